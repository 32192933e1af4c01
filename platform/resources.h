// The application's resources as the windowing code reads them: dialog templates, strings
// and icons, looked up by number. The resources themselves are data in res/.
#pragma once

#include <string>
#include <vector>

#include "platform/gui_types.h"

// One control of a dialog template; the window class and style say what it is.
struct dialog_item {
    int id;  // -1: a control the code never addresses
    const wchar_t* window_class;  // L"Button", L"Edit", L"Static", L"SysListView32"
    const wchar_t* text;
    short x, y, cx, cy;  // dialog units
    DWORD style;
    UINT icon = 0;  // an icon control's resource number
};

struct dialog_template {
    UINT id;
    DWORD style;
    DWORD ex_style;
    short cx, cy;  // dialog units
    const wchar_t* caption;
    int point_size;
    const wchar_t* font;
    std::vector<dialog_item> items;  // template order, which is the tab order
};

const dialog_template* find_dialog_template(UINT id);
// FALSE, leaving `text` alone, when the string table has no such entry.
BOOL LoadStringW(UINT id, std::wstring& text);
// The SVG source of an icon resource, or null.
const char* find_icon_svg(UINT id);

struct version_record {
    WORD file_version[4];
    const wchar_t* file_description;
    const wchar_t* product_name;
};

const version_record& find_version_record();
