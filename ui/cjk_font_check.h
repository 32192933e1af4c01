// The window's texts are Chinese: without a font that has the characters every text is a box.
#pragma once

// Says so once, on standard error and in a box in English, with the package that gives one.
// Nothing when a font covers Simplified Chinese.

#include "ui/namespace.h"

namespace vornel::ui {

void warn_without_cjk_font();

}  // namespace vornel::ui
