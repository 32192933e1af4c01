// Drives the desktop program in a test: the network brought up as start-up does, the main
// dialog run through the application object, nested dialogs opened by clicks, and every
// modal window closed in the end so that no test can hang.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "registry/device_manager.h"
#include "net/network_session.h"
#include "res/resource.h"
#include "support/modal.h"
#include "ui/vornel_app.h"
#include "ui/vornel_dlg.h"

// Runs the program: start-up with `while_open` called on the main dialog once it is up,
// then shutdown. Returns InitInstance's result.
inline BOOL run_program(CVornelApp& app, const std::function<void(CVornelDlg&)>& while_open) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<CVornelDlg*>(app.m_pMainWnd)) while_open(*dialog);
        close_modal_windows();
    });
    timer.start(0);
    const BOOL result = app.InitInstance();
    app.ExitInstance();
    return result;
}

// Runs `open`, which opens a modal dialog (a click, a double click, a menu item); `inside`
// runs on that dialog's window, which is then closed if it is still open. Returns whether a
// dialog opened.
inline bool open_modal(const std::function<void()>& open, const std::function<void(QDialog&)>& inside) {
    QWidget* opener = QApplication::activeModalWidget();
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == opener) return;
        opened = true;
        inside(*dialog);
        if (dialog->isVisible()) dialog->done(IDCANCEL);
    });
    timer.start(0);
    open();
    return opened;
}

inline bool click_into_modal(QAbstractButton* button, const std::function<void(QDialog&)>& inside) {
    return open_modal([button] { button->click(); }, inside);
}

template <class Widget = QWidget>
Widget* child(QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QString::number(id));
}

inline QTreeWidget* printer_list(CVornelDlg& dialog) { return control<QTreeWidget>(dialog, IDC_PRINTER_LIST); }

// The three cells of every row.
inline std::vector<std::vector<std::string>> rows_of(CVornelDlg& dialog) {
    std::vector<std::vector<std::string>> rows;
    QTreeWidget* list = printer_list(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString()});
    }
    return rows;
}
