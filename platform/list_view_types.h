// The list-view and header numbers and records: styles, column and item records,
// messages and notifications.
#pragma once

#include "platform/gui_types.h"

constexpr DWORD LVS_REPORT = 0x0001u;
constexpr DWORD LVS_SINGLESEL = 0x0004u;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400u;
constexpr DWORD LVS_ALIGNLEFT = 0x0800u;

// These three are numbers in the low two bits of a format, not flags: mask with 3 before
// comparing.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVCF_FMT = 0x0001u;
constexpr UINT LVCF_WIDTH = 0x0002u;
constexpr UINT LVIF_TEXT = 0x0001u;
constexpr UINT LVIF_PARAM = 0x0004u;
// Zero, so it filters nothing in GetNextItem.
constexpr UINT LVNI_ALL = 0x0000u;
constexpr UINT LVNI_SELECTED = 0x0002u;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_LABEL = 2;

constexpr UINT LVM_GETBKCOLOR = 0x1000;
constexpr UINT LVM_GETITEMW = 0x104B;
constexpr UINT LVM_GETCOLUMNW = 0x105F;
constexpr UINT HDM_LAYOUT = 0x1205;

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    wchar_t* pszText;
    int cchTextMax;
    int iSubItem;
};

// The mask tells which fields count. CListCtrl::SetItem reads iItem in any case but lParam only
// with LVIF_PARAM.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    wchar_t* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// Sent with NM_DBLCLK and LVN_ITEMCHANGED.
struct NMLISTVIEW {
    // Has to stay first, so that a pointer to this record can also be read as an NMHDR.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

// Both pointers refer to records of the sender, and the answer to HDM_LAYOUT is written through
// them.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};
