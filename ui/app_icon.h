// The application's icon, rendered from its SVG resource at the sizes window managers ask for.
#pragma once

#include <QIcon>

#include "ui/namespace.h"

namespace vornel::ui {

const QIcon& app_icon();

}  // namespace vornel::ui
