// CListCtrlCl: the printer list of the main dialog. An owner-drawn report list that paints
// every cell itself (fill, text colour, its own cell font, per-column alignment, vertical
// centring), gives its rows a fixed height on request, and owns the header that keeps the
// alignment codes. The main dialog binds it to its list-view control.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/header_ctrl_cl.h"
#include "platform/gdi.h"
#include "platform/list_ctrl.h"

struct CellColor {
    std::int32_t row;  // looked at only in the by-cell lists
    std::int32_t column;
    COLORREF color;
};

class CListCtrlCl : public CListCtrl {
public:
    // Records the column's code ('1') in the header and inserts a centred column; the new
    // column's index, or -1.
    int InsertCenteredColumn(int index, const wchar_t* title, int width);
    // Rows get `height` pixels from the next measure request, which this call brings about.
    void SetRowHeight(int height);
    void MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct);
    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override;

    CHeaderCtrlCl m_headerCtrl;
    int m_rowHeight = 0;  // 0 or less: the platform's height
    // Colour overrides, searched from the front; nothing in the program adds entries.
    std::vector<CellColor> m_columnBackColors;
    std::vector<CellColor> m_cellBackColors;
    std::vector<CellColor> m_columnTextColors;
    std::vector<CellColor> m_cellTextColors;
    COLORREF m_cellTextColor = RGB(0, 0, 0);
    int m_cellFontHeight = 12;
    int m_cellFontWidth = 0;

protected:
    // Makes the list owner-drawn and attaches the header.
    void PreSubclassWindow() override;
    void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);

    DECLARE_MESSAGE_MAP()
};
