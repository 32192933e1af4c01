// System menus over QMenu.
#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>

#include "platform/window.h"
#include "platform/window_table.h"

// Builds a window's system menu as a QMenu whose actions carry their command numbers as data. One
// connection on the whole menu sends the chosen number to the window as WM_SYSCOMMAND, so items
// appended later need no wiring of their own.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const wchar_t* lpszNewItem) {
    if (nFlags & MF_SEPARATOR) {
        m_menu->addSeparator();
        return TRUE;
    }
    QAction* action = m_menu->addAction(QString::fromWCharArray(lpszNewItem ? lpszNewItem : L""));
    action->setData(QVariant::fromValue(static_cast<qulonglong>(nIDNewItem)));
    return TRUE;
}

QMenu* system_menu(QWidget* window) {
    if (auto* menu = window->findChild<QMenu*>(QStringLiteral("system_menu"), Qt::FindDirectChildrenOnly)) return menu;
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("system_menu"));
    CMenu(menu).AppendMenu(MF_STRING, SC_CLOSE, L"关闭");
    QObject::connect(menu, &QMenu::triggered, window, [window](QAction* action) {
        // The handle is looked up at each choice, so the menu may be made before the window is
        // registered.
        SendMessage(window_handle(window), WM_SYSCOMMAND, action->data().toULongLong(), 0);
    });
    return menu;
}
