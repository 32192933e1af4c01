// Device contexts, fonts and icons over QPainter, QFont and QIcon.
#include "platform/gdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include <map>

#include "platform/device_context.h"
#include "platform/resources.h"
#include "platform/widget_window.h"
#include "platform/wnd.h"

namespace {

// What a font handle points to, for stock fonts and created ones alike.
struct gdi_font {
    QFont font;
};

// What an HICON points to; the objects live in the map inside load_icon_resource.
struct icon_object {
    QIcon icon;
};

// Handles are plain pointers in disguise. The casts check nothing, so each handle must really
// point to the type asked for.
device_context* context_of(HDC hdc) { return reinterpret_cast<device_context*>(hdc); }
gdi_font* font_of(HGDIOBJ object) { return reinterpret_cast<gdi_font*>(object); }
QColor to_qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF to_colorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
// The right and bottom edges of a RECT lie outside it: left 10 and right 30 make a width of 20.
QRect to_qrect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Windows sizes a font by its cell height (ascent + descent) when the height is positive,
// by its character height when negative.
QFont make_font(const wchar_t* face, int height) {
    QFont font(QString::fromWCharArray(face));
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // A height of 0 asks for a default, here a cell of 12 pixels.
    const int cell = height > 0 ? height : 12;
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    // The pixel size sets the character height, and the cell is usually taller, so the size is
    // scaled down by the measured ratio. For a cell of 16 that measures 19, 256 / 19 gives 13. A
    // font that measures too small is not enlarged.
    if (measured > cell) font.setPixelSize(std::max(1, cell * cell / measured));
    return font;
}

// The fonts are static and built on the first call. Their handles must never be stored in a
// CGdiObject, whose DeleteObject would call delete on them. An index other than these two gives
// null.
gdi_font* stock_font(int index) {
    // The dialog font at 8 points (13 pixels a cell) and the bold system font.
    static gdi_font gui{make_font(L"MS Shell Dlg", 13)};
    static gdi_font system = [] {
        gdi_font f{make_font(L"System", 16)};
        f.font.setBold(true);
        return f;
    }();
    if (index == DEFAULT_GUI_FONT) return &gui;
    if (index == SYSTEM_FONT) return &system;
    return nullptr;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

// Deletes the object as a gdi_font, so a derived class that holds anything else needs its own
// deletion. The font must no longer be selected in a context that is still used, as the context
// keeps just the pointer. A second call returns FALSE.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    delete font_of(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

BOOL CFont::CreateFontW(int nHeight, int, int, int, int nWeight, DWORD bItalic, DWORD bUnderline, DWORD cStrikeOut,
                        DWORD, DWORD, DWORD, DWORD, DWORD, const wchar_t* lpszFacename) {
    // An object that already holds a font refuses another; overwriting the handle would leak the
    // first one.
    if (m_hObject) return FALSE;
    QFont font = make_font(lpszFacename ? lpszFacename : L"", nHeight);
    // Weight 0, FW_DONTCARE, leaves the face's own weight; others are clamped to the range Qt
    // accepts.
    if (nWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(nWeight, 1, 1000)));
    font.setItalic(bItalic != 0);
    font.setUnderline(bUnderline != 0);
    font.setStrikeOut(cStrikeOut != 0);
    m_hObject = reinterpret_cast<HGDIOBJ>(new gdi_font{font});
    return TRUE;
}

// Frees the context record but not the painter, which belongs to whoever attached it.
CDC::~CDC() { delete context_of(m_hDC); }

// A new context has no font, which means the painter's own, and black text. The pointer back to
// this object is what FromHandle returns. Call it once per object, since an earlier record would
// not be freed.
void CDC::attach_painter(QPainter* painter) {
    m_hDC = reinterpret_cast<HDC>(new device_context{painter, nullptr, RGB(0, 0, 0), this});
}

CDC* CDC::FromHandle(HDC hDC) { return hDC ? context_of(hDC)->owner : nullptr; }

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    context_of(m_hDC)->painter->fillRect(to_qrect(*rect), to_qcolor(color));
}

// A CFont without a created font has a null handle; the selection then stays as it was and the
// result is null.
HGDIOBJ CDC::SelectObject(CFont* font) { return ::SelectObject(m_hDC, font->m_hObject); }

HGDIOBJ CDC::SelectStockObject(int index) { return ::SelectObject(m_hDC, GetStockObject(index)); }

BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const {
    const device_context* dc = context_of(m_hDC);
    const gdi_font* font = font_of(dc->font);
    // The selected font is kept in the context and not set on the painter, so it has to be looked
    // up here.
    const QFontMetrics fm(font ? font->font : dc->painter->font());
    *metrics = {fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth()};
    return TRUE;
}

// The colour is just stored; DrawTextW applies it on its next call.
COLORREF CDC::SetTextColor(COLORREF color) {
    device_context* dc = context_of(m_hDC);
    const COLORREF previous = dc->text_color;
    dc->text_color = color;
    return previous;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!icon) return FALSE;
    const int size = GetSystemMetrics(SM_CXICON);
    context_of(m_hDC)->painter->drawPixmap(x, y, qicon_of(icon).pixmap(size, size));
    return TRUE;
}

// Valid only while the window's widget is handling a paint event, as Qt demands for painters on
// widgets.
CPaintDC::CPaintDC(CWnd* window) : m_painter(new QPainter(widget_of(window->m_hWnd))) { attach_painter(m_painter); }

// Deleting the painter ends the painting. The base destructor runs afterwards and frees the
// context record without touching the painter.
CPaintDC::~CPaintDC() { delete m_painter; }

HGDIOBJ GetStockObject(int index) { return reinterpret_cast<HGDIOBJ>(stock_font(index)); }

// The first selection returns null because a context starts without a font.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    if (!hdc || !object) return nullptr;
    device_context* dc = context_of(hdc);
    const HGDIOBJ previous = dc->font;
    dc->font = object;
    return previous;
}

// The palette is read on each call, so a changed theme shows at the next drawing. An index other
// than these two gives 0, which is black.
COLORREF GetSysColor(int index) {
    const QPalette palette = QApplication::palette();
    if (index == COLOR_HIGHLIGHT) return to_colorref(palette.color(QPalette::Active, QPalette::Highlight));
    if (index == COLOR_HIGHLIGHTTEXT) return to_colorref(palette.color(QPalette::Active, QPalette::HighlightedText));
    return 0;
}

int GetSystemMetrics(int index) { return index == SM_CXICON || index == SM_CYICON ? 32 : 0; }

int DrawTextW(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format) {
    device_context* dc = context_of(hdc);
    QString value = count < 0 ? QString::fromWCharArray(text) : QString::fromWCharArray(text, count);
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // DT_LEFT is 0 and cannot be tested for, so left is what remains; DT_CENTER wins when DT_RIGHT
    // is set as well.
    const Qt::Alignment horizontal = format & DT_CENTER ? Qt::AlignHCenter
                                     : format & DT_RIGHT ? Qt::AlignRight
                                                         : Qt::AlignLeft;
    QPainter* painter = dc->painter;
    // Saving and restoring keeps the font and pen set here from affecting later drawing with the
    // same painter.
    painter->save();
    if (const gdi_font* font = font_of(dc->font)) painter->setFont(font->font);
    painter->setPen(to_qcolor(dc->text_color));
    QRect bounds;
    // No word-wrap flag is passed, so lines break only at newlines. The bounds cover the whole
    // text and can be taller than the rectangle.
    painter->drawText(to_qrect(*rect), static_cast<int>(horizontal | Qt::AlignTop), value, &bounds);
    painter->restore();
    return bounds.height();
}

QIcon qicon_of(HICON icon) { return icon ? reinterpret_cast<icon_object*>(icon)->icon : QIcon(); }

HICON load_icon_resource(UINT id) {
    // Handles point into this map. Its nodes stay put when others are inserted, so an issued
    // handle stays valid; a container that moves its elements would break that.
    static std::map<UINT, icon_object> icons;
    if (const auto it = icons.find(id); it != icons.end()) return reinterpret_cast<HICON>(&it->second);
    const char* svg = find_icon_svg(id);
    if (!svg) return nullptr;
    QSvgRenderer renderer{QByteArray(svg)};
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it must be cleared before the drawing is laid
        // over it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter has to finish before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return reinterpret_cast<HICON>(&icons.emplace(id, icon_object{icon}).first->second);
}
