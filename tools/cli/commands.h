// vornel-cli's commands, each in a file of its own that registers it with CLI11.
#pragma once

#include "cli_options.h"
#include "namespace.h"

namespace vornel::cli {

command add_search_command(CLI::App& app);
command add_set_command(CLI::App& app);
command add_passwd_command(CLI::App& app);
command add_apply_command(CLI::App& app);
command add_history_command(CLI::App& app);
command add_undo_command(CLI::App& app);
command add_watch_command(CLI::App& app);
command add_printers_command(CLI::App& app);

}  // namespace vornel::cli
