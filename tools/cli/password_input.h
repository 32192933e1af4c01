// Where vornel-cli takes passwords from: never the command line.
#pragma once

#include <optional>
#include <string>

// From the environment variable when it is set, else the next line of standard input when
// that is not a terminal, else typed at a prompt without echo. Nothing when none can be had.
std::optional<std::string> read_password(const char* variable, const char* prompt);
