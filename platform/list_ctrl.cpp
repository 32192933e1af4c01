// CListCtrl's item and column operations on the list view widget.
#include "platform/list_ctrl.h"

#include "platform/list_view_widget.h"
#include "platform/widget_window.h"

namespace {

// Null when the window's widget is not a list view; the methods below then report failure or
// emptiness.
list_view_widget* list_of(HWND hWnd) { return dynamic_cast<list_view_widget*>(widget_of(hWnd)); }

// The alignment is a number in the low two bits, so other format bits do not disturb it.
// AlignCenter already includes the vertical centring that the other cases add.
Qt::Alignment alignment_of(int format) {
    if ((format & 3) == LVCFMT_CENTER) return Qt::AlignCenter;
    return ((format & 3) == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

int CListCtrl::InsertColumn(int nCol, const wchar_t* lpszColumnHeading, int nFormat, int nWidth, int) {
    list_view_widget* list = list_of(m_hWnd);
    if (!list || nCol < 0) return -1;
    // An index past the end appends: asking for 9 in a list of three columns gives 3. Callers
    // should go on with the returned index.
    const int index = std::min(nCol, list->columnCount());
    // Inserting through the model moves the columns from this index on one place to the right.
    if (!list->model()->insertColumns(index, 1)) return -1;
    QTreeWidgetItem* header = list->headerItem();
    header->setText(index, QString::fromWCharArray(lpszColumnHeading ? lpszColumnHeading : L""));
    header->setTextAlignment(index, alignment_of(nFormat));
    // The raw format is kept beside the Qt alignment, which could not give back its other bits.
    header->setData(index, list_view_widget::column_format_role, nFormat);
    if (nWidth >= 0) list->setColumnWidth(index, nWidth);
    return index;
}

// Positions past the end append, and rows from the index on move down by one. The tree owns the
// new item once it is inserted.
int CListCtrl::InsertItem(int nItem, const wchar_t* lpszItem) {
    list_view_widget* list = list_of(m_hWnd);
    if (!list || nItem < 0) return -1;
    const int index = std::min(nItem, list->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromWCharArray(lpszItem ? lpszItem : L""));
    list->insertTopLevelItem(index, item);
    return index;
}

// topLevelItem gives null for an index out of range, so a bad row fails here like a bad column.
// Column 0 is the item's own label.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const wchar_t* lpszText) {
    list_view_widget* list = list_of(m_hWnd);
    QTreeWidgetItem* item = list ? list->topLevelItem(nItem) : nullptr;
    if (!item || nSubItem < 0 || nSubItem >= list->columnCount()) return FALSE;
    item->setText(nSubItem, QString::fromWCharArray(lpszText ? lpszText : L""));
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEMW* pItem) {
    list_view_widget* list = list_of(m_hWnd);
    QTreeWidgetItem* item = list ? list->topLevelItem(pItem->iItem) : nullptr;
    if (!item) return FALSE;
    // The other mask bits are ignored, and the call still answers TRUE without LVIF_PARAM. The
    // datum is stored as 64 bits, wide enough for a pointer.
    if (pItem->mask & LVIF_PARAM)
        item->setData(0, list_view_widget::item_data_role, QVariant::fromValue<qlonglong>(pItem->lParam));
    return TRUE;
}

// The result is 0 both for a missing item and for one whose datum was never set, so 0 cannot tell
// them apart.
ULONG_PTR CListCtrl::GetItemData(int nItem) const {
    const list_view_widget* list = list_of(m_hWnd);
    const QTreeWidgetItem* item = list ? list->topLevelItem(nItem) : nullptr;
    return item ? static_cast<ULONG_PTR>(item->data(0, list_view_widget::item_data_role).toLongLong()) : 0;
}

int CListCtrl::GetItemCount() const {
    const list_view_widget* list = list_of(m_hWnd);
    return list ? list->topLevelItemCount() : 0;
}

BOOL CListCtrl::DeleteAllItems() {
    list_view_widget* list = list_of(m_hWnd);
    if (!list) return FALSE;
    // Deletes the items but keeps the columns. Whatever the item data points to is not freed; that
    // stays with the caller.
    list->clear();
    return TRUE;
}

// Feed each result back in to walk the list: with rows 2 and 5 selected, starting at -1 gives 2,
// then 5, then -1. Without LVNI_SELECTED each row matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    const list_view_widget* list = list_of(m_hWnd);
    if (!list) return -1;
    for (int i = std::max(nItem + 1, 0); i < list->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || list->topLevelItem(i)->isSelected()) return i;
    return -1;
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const {
    const list_view_widget* list = list_of(m_hWnd);
    return list && list->sub_item_rect(iItem, iSubItem, nArea, ref);
}

HWND CListCtrl::GetHeaderCtrl() const {
    const list_view_widget* list = list_of(m_hWnd);
    return list ? list->header_handle() : nullptr;
}

// TRUE tells the caller that the message is dealt with. pResult is left unwritten for WM_DRAWITEM.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

// Draws nothing; an owner-drawn list has to override it.
void CListCtrl::DrawItem(DRAWITEMSTRUCT*) {}
