// The printer list's header: fixed sections, centred titles, a scaled height.
#include "controls/printer_list_header.h"
#include "controls/namespace.h"

namespace vornel::controls {

printer_list_header::printer_list_header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setStretchLastSection(false);
    setSectionsMovable(false);
}

QSize printer_list_header::sizeHint() const {
    const QSize natural = QHeaderView::sizeHint();
    return {natural.width(), static_cast<int>(m_height_scale * static_cast<float>(natural.height()))};
}

}  // namespace vornel::controls
