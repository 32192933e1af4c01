// The platform's table of window handles: each live handle names a window procedure and,
// for a visible window, the widget that shows it. Posted messages go through a per-handle
// QObject so that they are delivered by whichever event loop runs.
#pragma once

#include "platform/window.h"

class QObject;

// A fresh handle for `procedure`; `widget` (a QWidget) is null for hidden windows.
HWND register_window(window_procedure* procedure, QObject* widget = nullptr);
// Removes the handle; messages still queued for it are dropped.
bool unregister_window(HWND hWnd);
// Puts `procedure` in front; returns the procedure that was there, or null for no window.
window_procedure* replace_window_procedure(HWND hWnd, window_procedure* procedure);
window_procedure* find_window_procedure(HWND hWnd);
QObject* window_object(HWND hWnd);
// The handle of a registered widget, or null.
HWND window_handle(const QObject* widget);
