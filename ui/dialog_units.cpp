// Dialog units to pixels.
#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include "ui/namespace.h"

namespace vornel::ui {

// Measures a font, then scales template coordinates by it, four units to the base width and eight
// to the height.
QSize dialog_base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 52 letters 390 pixels wide average 7.5: 390 / 26 = 15, (15 + 1) / 2 = 8.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect to_pixels(int x, int y, int cx, int cy, QSize base) {
    const auto px = [&](int v) { return (v * base.width() + 2) / 4; };
    const auto py = [&](int v) { return (v * base.height() + 4) / 8; };
    return {px(x), py(y), px(cx), py(cy)};
}

}  // namespace vornel::ui
