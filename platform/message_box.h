// Message boxes: every box the program shows goes through show_message_box, which tests
// can answer without a window.
#pragma once

#include <functional>
#include <string>

#include "platform/gui_types.h"

struct message_box_request {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

// Shows a modal box with an OK button, over `owner` (or the active window); returns the
// button pressed (IDOK).
int show_message_box(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// While set, boxes are handed to `answer` instead of being shown; an empty function
// restores real boxes. For tests.
void set_message_box_answerer(std::function<int(const message_box_request&)> answer);

// The application's box: captioned with the application's title, the exclamation icon when
// `type` names no icon.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
