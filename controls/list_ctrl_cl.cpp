// Drawing, measuring and column insertion of the coloured list.
#include "controls/list_ctrl_cl.h"

#include <optional>

namespace {

std::optional<COLORREF> column_color(const std::vector<CellColor>& colors, int column) {
    for (const CellColor& entry : colors)
        if (entry.column == column) return entry.color;
    return std::nullopt;
}

std::optional<COLORREF> cell_color(const std::vector<CellColor>& colors, int row, int column) {
    for (const CellColor& entry : colors)
        if (entry.column == column && entry.row == row) return entry.color;
    return std::nullopt;
}

UINT alignment_flag(const std::wstring& codes, int column) {
    const wchar_t code = static_cast<std::size_t>(column) < codes.size() ? codes[static_cast<std::size_t>(column)] : L'\0';
    if (code == L'0') return DT_LEFT;
    if (code == L'2') return DT_RIGHT;
    return DT_CENTER;
}

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlCl, CListCtrl)
    ON_WM_MEASUREITEM()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

void CListCtrlCl::PreSubclassWindow() {
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    CListCtrl::PreSubclassWindow();
    m_headerCtrl.SubclassWindow(GetHeaderCtrl());
}

int CListCtrlCl::InsertCenteredColumn(int index, const wchar_t* title, int width) {
    m_headerCtrl.m_alignCodes += L'1';
    return InsertColumn(index, title, LVCFMT_CENTER, width, -1);
}

void CListCtrlCl::SetRowHeight(int height) {
    m_rowHeight = height;
    RECT rect;
    GetWindowRect(&rect);
    WINDOWPOS position{m_hWnd,
                       nullptr,
                       0,
                       0,
                       static_cast<int>(rect.right - rect.left),
                       static_cast<int>(rect.bottom - rect.top),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

void CListCtrlCl::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct) {
    CListCtrl::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CListCtrlCl::MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct) {
    if (m_rowHeight > 0) lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CListCtrlCl::DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int item = static_cast<int>(lpDrawItemStruct->itemID);
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    for (int i = 0; SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)); ++i) {
        RECT label;
        if (!GetSubItemRect(item, i, LVIR_LABEL, label)) continue;
        wchar_t text[256] = {};
        LVITEMW cell{};
        cell.mask = LVIF_TEXT | LVIF_PARAM;
        cell.iItem = item;
        cell.iSubItem = i;
        cell.pszText = text;
        cell.cchTextMax = 256;
        SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&cell));

        RECT fill = label;
        if (i == 0) fill.left -= 2;
        if (selected) {
            dc->FillSolidRect(&fill, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            dc->FillSolidRect(&fill, static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)));
            if (const auto color = column_color(m_columnBackColors, i)) dc->FillSolidRect(&fill, *color);
            if (const auto color = cell_color(m_cellBackColors, item, i)) dc->FillSolidRect(&fill, *color);
        }

        dc->SelectStockObject(DEFAULT_GUI_FONT);
        const UINT alignment = alignment_flag(m_headerCtrl.m_alignCodes, i);
        // Centred by the default GUI font's height, not the cell font's.
        TEXTMETRICW metrics{};
        dc->GetTextMetrics(&metrics);
        const long offset = ((label.bottom - label.top) - metrics.tmHeight) / 2;
        label.top += offset;
        label.bottom += offset;

        // A selected row keeps the system's highlight text colour so that it stays readable.
        COLORREF text_color = m_cellTextColor;
        if (const auto color = column_color(m_columnTextColors, i)) text_color = *color;
        if (const auto color = cell_color(m_cellTextColors, item, i)) text_color = *color;
        dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);

        CFont font;
        font.CreateFontW(m_cellFontHeight, m_cellFontWidth, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
        dc->SelectObject(&font);
        DrawTextW(lpDrawItemStruct->hDC, text, -1, &label, alignment);
        dc->SelectStockObject(SYSTEM_FONT);
        font.DeleteObject();
    }
}
