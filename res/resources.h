// The application's resources as data, looked up by number: dialog templates, strings, the
// icon and the version record. No toolkit types: the dialogs build their widgets from these.
#pragma once

#include <cstdint>

#include "res/namespace.h"

namespace vornel::res {

// What a template control is; the dialog builder makes the matching widget.
// An `icon` control shows the application's icon (IDR_MAINFRAME), the only one there is.
enum class control_kind { push_button, default_button, check_box, edit, password_edit, label, icon, list };

// One control of a dialog template.
struct dialog_item {
    int id;  // -1: a control the code never addresses
    control_kind kind;
    const wchar_t* text;
    short x, y, cx, cy;  // dialog units
    bool tab_stop;
};

struct dialog_template {
    unsigned id;
    bool app_window;  // the main window: shown in the task bar, owned by nobody
    short cx, cy;     // dialog units
    const wchar_t* caption;
    int point_size;
    const wchar_t* font;
    const dialog_item* items;  // template order, which is the tab order
    int item_count;
};

const dialog_template* find_dialog_template(unsigned id);
// Null when the string table has no such entry.
const wchar_t* find_string(unsigned id);
// The SVG source of an icon resource, or null.
const char* find_icon_svg(unsigned id);

struct version_record {
    std::uint16_t file_version[4];
    const wchar_t* file_description;
    const wchar_t* product_name;
};

const version_record& find_version_record();

}  // namespace vornel::res
