// Between the handle table and the widgets: how the windowing code finds a handle's widget
// and gives a new control its handle, identifier and style.
#pragma once

#include "platform/window.h"

class QWidget;

QWidget* widget_of(HWND hWnd);
// The window's style bits, as created or changed by ModifyStyle.
DWORD window_style(HWND hWnd);
// Registers `widget` under a fresh handle with its own (native) procedure.
HWND register_control(QWidget* widget, window_procedure* procedure, int id, DWORD style);

// The behaviour of a control that handles no message itself.
class plain_control_procedure : public window_procedure {
public:
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override { return 0; }
    static plain_control_procedure* instance();
};
