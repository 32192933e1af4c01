// Conflicts, drops, interruptions and refused input, in words.
#include "report.h"

#include <csignal>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "l10n/translations.h"
#include "protocol/text_forms.h"
#include "provisioning/conflicts.h"
#include "provisioning/messages.h"
#include "provisioning/record_text.h"
#include "namespace.h"

namespace vornel::cli {

// Puts search findings, run results and refused input into words for the user. The search and
// interruption reports go to standard error through note, and the counting helpers are shared by
// the interruption report and run_done. The functions that return a status hand the problem to
// report_invalid or report_failure, or print the JSON themselves, so their callers need only
// return that status. Conflicts refer to printers by index into the list searched.
void report_search(const std::vector<device_info>& printers, std::uint64_t dropped) {
    for (const conflict& c : find_conflicts(printers)) {
        std::string line = "conflict: ";
        line.append(std::to_string(c.printers.size())).append(" printers share ").append(c.field).append(" ");
        line.append(c.value).append(":");
        for (const std::size_t i : c.printers) line.append("\n    ").append(record_summary(printers[i]));
        note(line);
    }
    for (const device_info& printer : printers) {
        if (!printer.claims_other_mac()) continue;
        const std::string device = mac_text(*printer.frame_mac);  // ASCII
        wchar_t text[256];
        std::swprintf(text, std::size(text), wide_message_text(messages::answered_from_other).c_str(),
                      std::wstring(device.begin(), device.end()).c_str());
        note(utf8_message(text) + ":\n    " + record_summary(printer));
    }
    if (dropped) {
        note(std::to_string(dropped) +
             " answers were dropped by the receive queue; search again, or let the kernel grant more "
             "(sudo sysctl -w net.core.rmem_max=16777216)");
    }
}

void report_interruption(const change_run& run, int signal) {
    // Each printer a request went to, up to a screenful; then how every row ended.
    constexpr std::size_t most_listed = 20;
    const auto outcomes = run.outcomes();
    // sigabbrev_np gives the name without its prefix, "INT" for SIGINT, hence the "SIG" put before
    // it.
    std::string text = std::string("interrupted by SIG") + sigabbrev_np(signal) + "; nothing more was sent";
    std::size_t sent = 0;
    for (const row_outcome& o : outcomes) {
        // The order of the two tests matters: rows without an attempt are skipped before `sent`
        // grows, and it keeps growing past the limit. With 23 printers asked, 20 are listed and
        // the line below says 23 - 20 = 3 more.
        if (!o.attempts || ++sent > most_listed) continue;
        text.append("\n    ").append(o.before ? record_summary(*o.before) : std::string("?"));
        text.append(": ").append(status_name(o.status));
        if (!o.message.empty()) text.append(" (").append(outcome_message(o)).append(")");
    }
    if (sent > most_listed)
        text.append("\n    and ").append(std::to_string(sent - most_listed)).append(" more printers requests went to");
    // These counts cover every row, also those no request went to, so they can add up to more than
    // the printers listed.
    note(text + "\n" + counts_text(status_counts(outcomes)));
    report_journal_problem(run);
}

// The result tells the caller whether there was a problem, so that it can weigh this in its exit
// status; without one nothing is printed.
bool report_journal_problem(const change_run& run) {
    if (!run.journal_problem()) return false;
    note("the journal could not keep how the changes ended: " + *run.journal_problem());
    return true;
}

// Keyed by name, so the counts come out in alphabetical order, and a status that no row has is
// absent instead of 0.
std::map<std::string, int> status_counts(const std::vector<row_outcome>& outcomes) {
    std::map<std::string, int> counts;
    for (const row_outcome& o : outcomes) ++counts[status_name(o.status)];
    return counts;
}

// Two "changed" and one "refused" give "2 changed, 1 refused"; an empty map gives an empty string.
std::string counts_text(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [status, count] : counts)
        text.append(text.empty() ? "" : ", ").append(std::to_string(count)).append(" ").append(status);
    return text;
}

std::string run_done(const change_run& run) {
    const auto outcomes = run.outcomes();
    // Counts rows with at least one attempt, not the attempts: a printer asked three times is
    // still one.
    const auto sent =
        std::count_if(outcomes.begin(), outcomes.end(), [](const row_outcome& o) { return o.attempts > 0; });
    std::string text = sent == 0   ? "nothing was sent"
                       : sent == 1 ? "the change was sent to 1 printer"
                                   : "changes were sent to " + std::to_string(sent) + " printers";
    return text + ": " + counts_text(status_counts(outcomes));
}

int report_entry_problem(output_format format, const entry_problem& problem, const std::string& where,
                         const std::string& value, int line) {
    // For a password neither the place nor the value is passed on, so what was typed cannot reach
    // the output; the field's key still tells which one was refused.
    const bool secret = problem.field == entry_field::password || problem.field == entry_field::new_password ||
                        problem.field == entry_field::confirm_password;
    return report_invalid(format, {secret ? std::string() : where, field_key(problem.field), secret ? "" : value,
                                   translated_message(problem.message.c_str()), field_rule(problem.field), line});
}

int report_run_problem(output_format format, const run_problem& p, const std::string& file) {
    // The engine says what stands in the way; this command's flag is ours to name.
    const std::string message = utf8_message_text(p.message) + (p.overridable ? "; --force gives it all the same" : "");
    // A problem that does not come from the input ends with exit_failed, not exit_usage. One from
    // an undo takes its own path, to keep the reason and detail in JSON.
    if (!p.input) return p.undo ? report_undo_refusal(format, *p.undo, message) : report_failure(format, message);
    std::string where;
    if (p.line)
        where = file + " line " + std::to_string(p.line) + (p.field.empty() ? "" : ", column " + p.field);
    else if (!p.field.empty())
        where = "--" + p.field;
    return report_invalid(format, {where, p.field, p.value, message, p.allowed, p.line});
}

// Outside JSON only the message is shown; JSON adds the reason's name and the detail for scripts.
// The exit status is the same either way.
int report_undo_refusal(output_format format, const undo_problem& problem, const std::string& message) {
    if (format != output_format::json) return report_failure(format, message);
    print_json({{"status", "failed"},
                {"message", message},
                {"refusal", undo_refusal_name(problem.reason)},
                {"detail", problem.detail}});
    return finish_output(exit_failed);
}

// nullopt means go on. A value means the refusal has been printed, and the caller must stop with
// it. The value field is left empty because the bytes at fault are the password itself.
std::optional<int> refuse_unencodable(output_format format, const typed_password& password, entry_field field) {
    if (!password.unencodable) return std::nullopt;
    return report_invalid(format, {"", field_key(field), "",
                                   translated_message(messages::password_unencodable) +
                                       " (the locale's character set is " + locale_codeset_name() + ")",
                                   field_rule(field), 0});
}

}  // namespace vornel::cli
