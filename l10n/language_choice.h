// Which language the user's locale asks for: Chinese, the program's own, unless English.
#pragma once

#include <string_view>
#include "l10n/namespace.h"

namespace vornel::l10n {

// The environment variables that choose the messages' language, empty when unset.
struct locale_environment {
    std::string_view language;     // LANGUAGE: a colon-separated list, first choice first
    std::string_view lc_all;       // LC_ALL
    std::string_view lc_messages;  // LC_MESSAGES
    std::string_view lang;         // LANG
};

// In gettext's order: the messages' locale is the first of LC_ALL, LC_MESSAGES and LANG that is
// set; LANGUAGE's first entry overrides it unless that locale is C or POSIX (as gettext ignores
// LANGUAGE then). English when the choice starts with "en"; Chinese for anything else.
bool wants_english(const locale_environment& environment);

// wants_english for this process's environment.
bool environment_wants_english();

}  // namespace vornel::l10n
