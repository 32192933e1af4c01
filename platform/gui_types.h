// The Win32 numbers and records that the windowing code is written against: messages,
// notification codes, window and control styles, drawing constants and records.
#pragma once

#include "platform/win_types.h"

using COLORREF = DWORD;  // 0x00BBGGRR
using ULONG_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using LONG = long;

// The structs are declared without a body just to give each kind of handle its own pointer type,
// so that passing an HDC where an HICON is wanted does not compile.
struct HDC__;
using HDC = HDC__*;
// HFONT is the same type as HGDIOBJ, so a font passes to SelectObject without a cast.
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
using HFONT = HGDIOBJ;
struct HICON__;
using HICON = HICON__*;

// Each channel is cut to eight bits, so a value of 256 wraps to 0 and does not spill into the next
// channel. RGB(255, 128, 0) is 0x000080FF.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return c >> 8 & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return c >> 16 & 0xFF; }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31; the upper half of a 64-bit value is ignored.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>(v >> 16 & 0xFFFF); }
// Both words are widened before the shift. Left as a WORD, the high one would be promoted to int,
// and a value from 0x8000 up would run into the sign bit.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(low) | static_cast<WPARAM>(high) << 16; }

struct POINT {
    long x;
    long y;
};

// Window messages.
constexpr UINT WM_DESTROY = 0x0002;
// Sent by dialog_window from within Qt's paint event.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_STYLECHANGED = 0x007D;
// lParam carries the icon handle, and wParam is ICON_SMALL or ICON_BIG.
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
// The low four bits of wParam must be masked off before comparing it with an SC_ value.
constexpr UINT WM_SYSCOMMAND = 0x0112;
// A parent's message handed back to the control it concerns.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Notification codes.
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_CHANGE = 0x0300;
// These codes are negative numbers held in an unsigned field: -3 becomes 0xFFFFFFFD and -101
// becomes 0xFFFFFF9B. Compare them as UINT, not with a signed or wider value.
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);

// Larger notification records begin with this one, so a receiver can read the code through an
// NMHDR pointer first and then cast to the full record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Commands.
constexpr int IDOK = 1;
// Escape and the close box send this id as well, so its handler serves more than a Cancel button.
constexpr int IDCANCEL = 2;
constexpr UINT SC_CLOSE = 0xF060;

// Window, dialog and control styles.
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
// Two bits, one of which is WS_BORDER. A plain test for non-zero is also true for a window with
// just a border; compare the masked value with the whole constant.
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
// Belongs to the extended style word; the same bit in the ordinary style means something else.
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;
constexpr DWORD DS_FIXEDSYS = 0x0008u;
constexpr DWORD DS_SETFONT = 0x0040u;
constexpr DWORD DS_MODALFRAME = 0x0080u;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;
constexpr DWORD BS_PUSHBUTTON = 0x0000u;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001u;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003u;
// Button types are numbers in the low four bits, not flags. BS_AUTOCHECKBOX (3) contains the bit
// of BS_DEFPUSHBUTTON (1), so mask first and then compare for equality.
constexpr DWORD BS_TYPEMASK = 0x000Fu;
constexpr DWORD ES_PASSWORD = 0x0020u;
constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
constexpr DWORD SS_LEFT = 0x0000u;
constexpr DWORD SS_ICON = 0x0003u;
// As with buttons, the static type is a number to be masked and compared.
constexpr DWORD SS_TYPEMASK = 0x001Fu;
constexpr DWORD SS_NOPREFIX = 0x0080u;

// Showing windows and icons.
constexpr int SW_SHOW = 5;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

// Message boxes.
constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
// The message box icon is likewise a number within these bits.
constexpr UINT MB_ICONMASK = 0x000000F0u;

// Menus.
constexpr UINT MF_STRING = 0x0000u;
// MF_STRING is 0, so an ordinary entry is known by the absence of this bit.
constexpr UINT MF_SEPARATOR = 0x0800u;

// Drawing.
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr UINT DT_LEFT = 0x0000u;
constexpr UINT DT_CENTER = 0x0001u;
constexpr UINT DT_RIGHT = 0x0002u;
// Stock object indexes and colour indexes are separate ranges; COLOR_HIGHLIGHT is 13 too.
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int FW_DONTCARE = 0;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0;

// CDC::GetTextMetrics fills this by position, so the order of the members must not change.
struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmAveCharWidth;
};

// Owner drawing and window positions.
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001u;
// The state values are bits that can be set together: a selected item with the focus has 0x0011.
constexpr UINT ODS_SELECTED = 0x0001u;
constexpr UINT ODS_FOCUS = 0x0010u;
constexpr UINT SWP_NOSIZE = 0x0001u;
constexpr UINT SWP_NOMOVE = 0x0002u;
constexpr UINT SWP_NOZORDER = 0x0004u;
constexpr UINT SWP_NOACTIVATE = 0x0010u;
constexpr UINT SWP_NOOWNERZORDER = 0x0200u;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};

// Travels as the lParam of WM_DRAWITEM; CListCtrl::OnChildNotify casts it back and passes it to
// DrawItem.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

// The SWP_ bits in flags tell which fields to ignore: with SWP_NOSIZE, cx and cy mean nothing.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
