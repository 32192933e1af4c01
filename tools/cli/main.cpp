// vornel-cli: search, set, passwd and apply over the same engine as the desktop program,
// without windows. Everything that can be checked without the printers is checked before
// anything is sent.
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "l10n/translations.h"
#include "link/link_layer.h"
#include "net/event_loop.h"
#include "net/net_service.h"
#include "protocol/standard_descriptors.h"
#include "res/version.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

constexpr const char* footer =
    "Passwords never come from the command line: the current one from VORNEL_PASSWORD, the new one\n"
    "from VORNEL_NEW_PASSWORD, else from standard input one per line, else from a prompt.\n"
    "Exit status: 0 done as asked, 1 refused, not answered, not as planned or no network to search,\n"
    "2 bad usage or input.";

}  // namespace

}  // namespace vornel::cli

int main(int argc, char** argv) {
    using namespace vornel::cli;
    const int closed = open_standard_descriptors();
    // Frames are opened while the program may, before it reads any input; its rights go then.
    link_layer& link = link_layer::instance();
    link.open_and_drop_capabilities();
    if (link.active()) net_service::instance().set_frame_witness(&link);
    // A reader that went away must not end the program silently after a change was sent: the
    // failed write is noticed by finish_output, which says what was done.
    std::signal(SIGPIPE, SIG_IGN);
    std::setlocale(LC_ALL, "");
    CLI::App app{"Finds the network printers on this computer's IPv4 networks and changes their settings.",
                 "vornel-cli"};
    app.set_version_flag("--version", std::string("vornel-cli ") + VORNEL_VERSION + "\n" + link_mode_text());
    app.footer(footer);
    app.require_subcommand(1, 1);
    app.fallthrough(false);
    const std::vector<command> commands{add_search_command(app), add_set_command(app),     add_passwd_command(app),
                                        add_apply_command(app),  add_history_command(app), add_undo_command(app),
                                        add_watch_command(app),  add_printers_command(app)};
    // `vornel-cli help` as well as --help.
    if (argc >= 2 && std::string(argv[1]) == "help") {
        std::fputs(app.help().c_str(), stdout);
        return finish_output(exit_done);
    }
    const bool known = std::any_of(commands.begin(), commands.end(),
                                   [&](const command& c) { return argc >= 2 && c.app->get_name() == argv[1]; });
    if (argc >= 2 && argv[1][0] != '-' && !known) {
        note(std::string("unknown command ") + argv[1] +
             " (the commands are search, set, passwd, apply, history, undo, watch and printers)");
        return exit_usage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? finish_output(exit_done) : exit_usage;
    }
    if (output_closed_at_start(closed & (1 << STDOUT_FILENO))) return exit_failed;
    prefer_own_event_dispatcher();
    QCoreApplication application(argc, argv);
    install_translations();
    for (const command& c : commands)
        if (c.app->parsed()) return c.run();
    return exit_usage;
}
