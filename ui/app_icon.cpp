// The application's icon from res/vornel.svg.
#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "res/resource.h"
#include "res/resources.h"
#include "ui/namespace.h"

namespace vornel::ui {

// Draws the SVG once, at seven sizes, into a function-local static, so later calls return the same
// icon; the first call needs the GUI application object to exist, as QPixmap does.
const QIcon& app_icon() {
    static const QIcon icon = [] {
        QSvgRenderer renderer{QByteArray(find_icon_svg(IDR_MAINFRAME))};
        QIcon rendered;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            // Painting must end before the pixmap is copied into the icon.
            painter.end();
            rendered.addPixmap(pixmap);
        }
        return rendered;
    }();
    return icon;
}

}  // namespace vornel::ui
