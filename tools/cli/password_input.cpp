// Reading passwords from the environment, a pipe or a terminal without echo.
#include "password_input.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// Gets a password as bytes from the first source that applies, then converts it to wide text. The
// prompt hides typing by switching off the terminal's echo, and this saved state is what both the
// normal path and the signal handler put back. It must therefore be filled before the handler is
// installed.
termios saved_terminal{};

// Ctrl-C or a kill at the prompt: the terminal gets its echo back before the process ends.
void restore_terminal_and_end(int signal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// End of input gives nullopt, but an empty line gives an empty string. One trailing carriage
// return is cut, so "abc\r" reads as "abc".
std::optional<std::string> read_line() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> read_bytes(const char* variable, const char* prompt) {
    protect_secrets();
    // A variable set to an empty string counts as set: it gives an empty password and no prompt.
    if (const char* value = std::getenv(variable)) return std::string(value);
    if (!isatty(STDIN_FILENO)) return read_line();
    std::fprintf(stderr, "%s", prompt);
    const bool terminal = tcgetattr(STDIN_FILENO, &saved_terminal) == 0;
    if (terminal) {
        // Installed before echo goes off, so that a signal in between cannot leave the terminal
        // silent.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, restore_terminal_and_end);
        termios quiet = saved_terminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    auto line = read_line();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    }
    std::fputc('\n', stderr);
    return line;
}

}  // namespace

// No input leaves the text empty with `unencodable` false; bytes that do not convert leave it
// empty with the flag true.
typed_password read_password(const char* variable, const char* prompt) {
    std::optional<std::string> bytes = read_bytes(variable, prompt);
    typed_password out;
    if (!bytes) return out;
    auto text = locale_to_wide_exact(*bytes);
    wipe(*bytes);
    out.unencodable = !text;
    if (text) out.text = std::move(*text);
    return out;
}

bool password_from_standard_input(const char* variable) { return !std::getenv(variable) && !isatty(STDIN_FILENO); }

}  // namespace vornel::cli
