// CListCtrl and CHeaderCtrl: the report-view list control and its header, attached to the
// widgets of a dialog's list-view control.
#pragma once

#include "platform/list_view_types.h"
#include "platform/wnd.h"

class CHeaderCtrl : public CWnd {};

class CListCtrl : public CWnd {
public:
    // The index the column got, or -1.
    int InsertColumn(int nCol, const wchar_t* lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    // The index the item got, or -1.
    int InsertItem(int nItem, const wchar_t* lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, const wchar_t* lpszText);
    // Only the item datum (LVIF_PARAM) is set through this.
    BOOL SetItem(const LVITEMW* pItem);
    ULONG_PTR GetItemData(int nItem) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();
    // The first item after `nItem` (-1: from the start) in the given state, or -1.
    int GetNextItem(int nItem, int nFlags) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const;
    HWND GetHeaderCtrl() const;

    // The parent's WM_DRAWITEM goes to DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);
};
