// `vornel-cli passwd PRINTER`: the current password and the new one, never on the command line.
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "commands.h"
#include "interruption.h"
#include "journal_access.h"
#include "password_input.h"
#include "protocol/secrets.h"
#include "report.h"
#include "single_printer.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// Changes one printer's password, in steps ordered so that whatever can fail early does so before
// a request is sent. The printer's name is parsed first, then the passwords are read and checked,
// then the journal and the network are opened, and last a single-row run is made. Once the
// passwords are read, each return goes through `finish`, which wipes them.
struct passwd_options {
    search_options search;
    std::string printer;
};

int run_passwd(const passwd_options& options) {
    const output_format format = options.search.format();
    int status = exit_usage;
    const auto name = named_printer(options.printer, format, status);
    if (!name) return status;
    // The order of these two reads is the order of lines in a pipe: current, then new. With
    // VORNEL_PASSWORD set, the first line is already the new one.
    typed_password current = read_password("VORNEL_PASSWORD", "Current password: ");
    typed_password next = read_password("VORNEL_NEW_PASSWORD", "New password: ");
    // The environment and a pipe give the new password once; a person types it twice.
    const bool typed = !std::getenv("VORNEL_NEW_PASSWORD") && isatty(STDIN_FILENO);
    // `typed` implies the variable is unset, so this read prompts. Otherwise the copy makes the
    // confirmation match by itself.
    typed_password confirm = typed ? read_password("VORNEL_NEW_PASSWORD", "New password again: ") : next;
    const auto finish = [&](int result) {
        for (typed_password* p : {&current, &next, &confirm}) wipe(p->text);
        return result;
    };
    // Has to precede password_entry_error: an unencodable password has an empty text, which would
    // be judged in its place.
    if (const auto refused = refuse_unencodable(format, current, entry_field::password)) return finish(*refused);
    for (const typed_password* p : {&next, &confirm})
        if (const auto refused = refuse_unencodable(format, *p, entry_field::new_password)) return finish(*refused);
    if (const auto problem = password_entry_error(current.text, next.text, confirm.text))
        return finish(report_entry_problem(format, *problem, "", ""));
    std::optional<int> failed;
    const auto journal = open_journal_for_changes(format, failed);
    if (failed) return finish(*failed);
    const network_session network(options.search.interface_name);
    if (const auto unusable = network_unusable(network, options.search)) return finish(*unusable);
    // Comes after the prompts, because read_password puts these signals back to their default
    // action when a prompt ends.
    catch_interruptions();
    change_options changes = change_options_of(options.search, {}, network);
    changes.journalled = journal != nullptr;
    change_run run(change_row{0, *name, {}}, current.text, next.text, changes, std::chrono::steady_clock::now());
    return finish(run_single(run, journal.get(), options.search));
}

}  // namespace

command add_passwd_command(CLI::App& app) {
    // The parser fills these fields after this function has returned; the lambda's shared copy
    // keeps them alive until then.
    auto options = std::make_shared<passwd_options>();
    CLI::App* passwd = app.add_subcommand("passwd", "change one printer's password");
    passwd->add_option("PRINTER", options->printer, printer_help)->required();
    add_search_options(*passwd, options->search);
    return {passwd, [options] { return run_passwd(*options); }};
}

}  // namespace vornel::cli
