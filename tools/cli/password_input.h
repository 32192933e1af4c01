// Where vornel-cli takes passwords from: never the command line.
#pragma once

#include <optional>
#include <string>

#include "namespace.h"

namespace vornel::cli {

struct typed_password {
    std::wstring text;         // empty when none could be had
    bool unencodable = false;  // the bytes are not text in the locale's character set
};

// From the environment variable when it is set, else the next line of standard input when
// that is not a terminal, else typed at a prompt without echo.
typed_password read_password(const char* variable, const char* prompt);
// Whether a password would be read from standard input (no variable, no terminal).
bool password_from_standard_input(const char* variable);

}  // namespace vornel::cli
