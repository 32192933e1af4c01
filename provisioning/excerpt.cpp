// Quotations of typed values cut short and made printable.
#include "provisioning/excerpt.h"

#include <cwchar>
#include <vector>

#include "protocol/text_forms.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

bool control(unsigned c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::wstring escaped(unsigned c) {
    wchar_t text[5];
    std::swprintf(text, 5, L"\\x%02X", c);
    return text;
}

// Each character as it is shown: itself, or its escape.
std::vector<std::wstring> shown_characters(const std::string& text) {
    std::vector<std::wstring> shown;
    if (const auto wide = locale_to_wide_exact(text)) {
        for (const wchar_t c : *wide)
            shown.push_back(control(static_cast<unsigned>(c)) ? escaped(static_cast<unsigned>(c)) : std::wstring(1, c));
    } else {
        // Not text in the codeset: ASCII stays readable, every other byte is shown by value.
        for (const unsigned char b : text)
            shown.push_back(b >= 0x80 || control(b) ? escaped(b) : std::wstring(1, static_cast<wchar_t>(b)));
    }
    return shown;
}

}  // namespace

std::string excerpt(const std::string& text) {
    std::wstring quoted;
    for (const std::wstring& c : shown_characters(text)) {
        if (quoted.size() + c.size() > excerpt_length) {
            quoted += L'\u2026';
            break;
        }
        quoted += c;
    }
    return wide_to_utf8(quoted);
}

}  // namespace vornel::provisioning
