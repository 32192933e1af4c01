// CMenu: a window's system menu. Linux window managers own the title-bar menu, so the
// dialog shows this one as its context menu; choosing an item sends WM_SYSCOMMAND.
#pragma once

#include "platform/gui_types.h"

class QMenu;
class QWidget;

class CMenu {
public:
    explicit CMenu(QMenu* menu) : m_menu(menu) {}

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const wchar_t* lpszNewItem = nullptr);

    QMenu* m_menu;
};

// The system menu of a top-level window, made on first use with its close item.
QMenu* system_menu(QWidget* window);
