// Dialog units to pixels: templates give positions and sizes in dialog units, which follow the
// dialog font's average character width and height, so a layout keeps its proportions with
// whatever font fontconfig picks.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "ui/namespace.h"

namespace vornel::ui {

// The average width of the Latin letters (rounded as Windows rounds it) and the line height.
QSize dialog_base_units(const QFont& font);
QRect to_pixels(int x, int y, int cx, int cy, QSize base_units);

}  // namespace vornel::ui
