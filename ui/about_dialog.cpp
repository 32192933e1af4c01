// The About box: its template's lines, and under them whether writes go to each printer's own
// MAC address (and how to turn that on where they do not). OK and Escape end it.
#include "ui/about_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>

#include "l10n/translations.h"
#include "link/link_layer.h"
#include "res/resource.h"
#include "ui/dialog_units.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

QString link_mode_line() {
    const link_layer& link = link_layer::instance();
    switch (link.off_cause()) {
    case link_off_cause::none: {
        QStringList names;
        for (const std::string& name : link.interface_names()) names << QString::fromStdString(name);
        return formatted_message(window_texts::link_on, names.join(QStringLiteral(", ")).toStdWString().c_str());
    }
    case link_off_cause::could_not_drop: return message_text(window_texts::link_off_could_not_drop);
    case link_off_cause::no_interface: return message_text(window_texts::link_off_no_interface);
    default:
        return formatted_message(window_texts::link_off_no_capability,
                                 QCoreApplication::applicationFilePath().toStdWString().c_str());
    }
}

}  // namespace

about_dialog::about_dialog(QWidget* parent) : template_dialog(IDD_ABOUTBOX, parent) {
    // In the margins of the template's own lines, below them.
    const QSize base = dialog_base_units(font());
    const QRect place = to_pixels(14, 0, 149, 0, base);
    auto* mode = new QLabel(link_mode_line(), this);
    mode->setObjectName(QStringLiteral("link_mode"));
    mode->setWordWrap(true);
    mode->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the setcap line can be copied
    const int top = height();
    mode->setGeometry(place.x(), top, place.width(), mode->heightForWidth(place.width()));
    setFixedSize(width(), top + mode->height() + to_pixels(0, 0, 0, 7, base).height());
}

}  // namespace vornel::ui
