// The programs' texts in the user's language: the translator installed at start-up, and the
// lookups the window and vornel-cli pass their Chinese source texts through.
#pragma once

#include <QString>

#include <cwchar>
#include <iterator>
#include <string>
#include "l10n/namespace.h"

namespace vornel::l10n {

// Installs the English translation (a QCoreApplication must exist) when the locale asks for English
// (see language_choice.h); otherwise the Chinese source texts stay. Qt's own texts follow in the
// same language. Returns whether English is in use.
bool install_translations();
// Installs English, or removes it when `english` is false, whatever the locale says. For tests
// and the screenshots.
void use_english(bool english);
// Whether the English translation is installed.
bool english_in_use();

// A text of provisioning/messages.h in the user's language.
QString message_text(const wchar_t* chinese);
// The same, as a wide string (a printf format stays a format).
std::wstring wide_message_text(const wchar_t* chinese);
// A text of the dialog templates or the string table (res/) in the user's language.
QString resource_text(const wchar_t* chinese);
// A text of provisioning/messages.h already in UTF-8, translated when it is one of the table's
// texts as a whole; anything else comes back unchanged.
std::string utf8_message_text(const std::string& chinese);

// A printf-style text of provisioning/messages.h (%d, %ls, %02X): the format translated, then
// filled in.
template <typename... Args>
QString formatted_message(const wchar_t* chinese, Args... args) {
    const std::wstring format = wide_message_text(chinese);
    wchar_t text[512];
    const int length = std::swprintf(text, std::size(text), format.c_str(), args...);
    return length < 0 ? QString() : QString::fromWCharArray(text, length);
}

}  // namespace vornel::l10n
