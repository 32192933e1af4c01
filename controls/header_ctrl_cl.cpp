// The printer list's header: fixed sections, centred titles, a scaled height.
#include "controls/header_ctrl_cl.h"

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setStretchLastSection(false);
    setSectionsMovable(false);
}

QSize CHeaderCtrlCl::sizeHint() const {
    const QSize natural = QHeaderView::sizeHint();
    return {natural.width(), static_cast<int>(m_heightScale * static_cast<float>(natural.height()))};
}
