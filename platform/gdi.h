// Drawing: device contexts over QPainter, fonts, stock objects, system colours and
// metrics, icons, and text drawing with the Win32 alignment flags.
#pragma once

#include <string>

#include "platform/gui_types.h"

class CWnd;
class QPainter;

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();
    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
public:
    // A positive height is the font's cell height, a negative one its character height.
    BOOL CreateFontW(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, DWORD bItalic,
                     DWORD bUnderline, DWORD cStrikeOut, DWORD nCharSet, DWORD nOutPrecision, DWORD nClipPrecision,
                     DWORD nQuality, DWORD nPitchAndFamily, const wchar_t* lpszFacename);
};

// A device context: what is drawn goes to the painter it wraps, with the font and text
// colour selected into it.
class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    static CDC* FromHandle(HDC hDC);
    HDC GetSafeHdc() const { return m_hDC; }

    void FillSolidRect(const RECT* rect, COLORREF color);
    // Both return the object that was selected before.
    HGDIOBJ SelectObject(CFont* font);
    HGDIOBJ SelectStockObject(int index);
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
    COLORREF SetTextColor(COLORREF color);
    BOOL DrawIcon(int x, int y, HICON icon);

    HDC m_hDC = nullptr;

protected:
    // Makes this object the context of `painter`; for contexts that the platform opens.
    void attach_painter(QPainter* painter);
};

// The context for painting a window from inside its WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

private:
    QPainter* m_painter;
};

HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
COLORREF GetSysColor(int index);
int GetSystemMetrics(int index);
// Draws `text` (count -1: up to the terminator) in `rect`, clipped to it; returns the text's height.
int DrawTextW(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format);
// Icon resource `id`, drawn in every size from its vector source; shared, never freed.
HICON load_icon_resource(UINT id);
