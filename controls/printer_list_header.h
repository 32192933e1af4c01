// printer_list_header: the header of the printer list.
#pragma once

#include <QHeaderView>
#include <QString>

#include "controls/namespace.h"

namespace vornel::controls {

// The printer list's header, made and owned by printer_list_view. It keeps the per-column alignment
// codes its cells are drawn with and scales its natural height; it paints as Qt's standard
// header, every title centred.
class printer_list_header : public QHeaderView {
public:
    explicit printer_list_header(QWidget* parent = nullptr);

    // The style's natural header height times m_height_scale, truncated.
    QSize sizeHint() const override;

    // One code per column in insertion order: '0' left, '1' centre, '2' right; others centre.
    QString m_align_codes;
    float m_height_scale = 1.0f;
};

}  // namespace vornel::controls
