// The messages' language from the locale variables.
#include "l10n/language_choice.h"

#include <cstdlib>
#include "l10n/namespace.h"

namespace vornel::l10n {

namespace {

bool is_c_locale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// Unset and empty look the same to the caller. The view points into the environment itself, so it
// holds only until the variable is changed.
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool wants_english(const locale_environment& environment) {
    std::string_view locale = environment.lc_all;
    if (locale.empty()) locale = environment.lc_messages;
    if (locale.empty()) locale = environment.lang;
    std::string_view choice = locale;
    // LANG=zh_CN.UTF-8 with LANGUAGE=en:zh chooses "en"; under LANG=C the same LANGUAGE is passed
    // over. Without a colon, find gives npos and substr keeps the whole text.
    if (!is_c_locale(locale) && !environment.language.empty())
        choice = environment.language.substr(0, environment.language.find(':'));
    return choice.starts_with("en");
}

bool environment_wants_english() {
    return wants_english({variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")});
}

}  // namespace vornel::l10n
