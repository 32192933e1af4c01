// The application's icon, rendered from its SVG resource at the sizes window managers ask for.
#pragma once

#include <QIcon>

const QIcon& app_icon();
