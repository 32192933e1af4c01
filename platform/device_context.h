// What a device-context handle leads to: the painter, the selected font and text colour.
#pragma once

#include "platform/gdi.h"

class QIcon;
class QPainter;

struct device_context {
    QPainter* painter = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF text_color = RGB(0, 0, 0);
    CDC* owner = nullptr;  // the CDC whose m_hDC this is
};

// A context over `painter` for the length of one drawing call, such as one owner-drawn row.
class painter_dc : public CDC {
public:
    explicit painter_dc(QPainter* painter) { attach_painter(painter); }
};

// The icon behind an icon handle; an empty icon for null.
QIcon qicon_of(HICON icon);
