// Asking the window manager for a dialog frame of fixed size without minimise or maximise
// boxes, as a modal frame is on Windows.
#pragma once

#include "ui/namespace.h"

class QWidget;

namespace vornel::ui {

// Call once the window's native surface exists and before it is shown; a no-op where there
// is no X11 window manager to ask (offscreen, Wayland).
void ask_for_fixed_frame(QWidget* window);

}  // namespace vornel::ui
