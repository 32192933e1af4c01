// The window's changes to printers: journalled, sent and resent through the engine's printer
// writes, with each outcome handed to whoever shows it.
#pragma once

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "journal/sqlite_journal.h"
#include "provisioning/printer_writes.h"
#include "registry/answer_listener.h"

// What the user reads when a change could not be journalled, and so was not sent.
QString not_journalled_message(const std::string& reason);

// One per process. The application object opens it once the network is up and closes it at
// shutdown; the editing dialogs send through it; the main dialog shows the outcomes. Main thread.
class window_writes : public answer_listener {
public:
    static window_writes& instance();

    // Opens the journal VORNEL_JOURNAL or the state folder names (none when it is off) and
    // listens to the registry's answers. A journal that cannot be used is remembered: every
    // change is then refused with its reason. `timing`: how long an unanswered request is sent
    // again before the user is told.
    void open(resend_timing timing = {});
    void close();

    // Where each settled write goes; called from the event loop's timer, never from inside a send.
    void on_settled(std::function<void(const write_outcome&)> show);

    // Sends a checked change of `before`'s parameters to `planned`; `undo_of`, the journal entry it
    // takes back (0 for none). The reason when it cannot be journalled (then nothing is sent).
    // Given `own`, this change's outcome goes there, from the same timer, instead of to
    // on_settled's function.
    std::optional<std::string> set_parameters(const device_info& before, const device_info& planned,
                                              const std::wstring& password, std::int64_t undo_of = 0,
                                              std::function<void(const write_outcome&)> own = {});
    std::optional<std::string> change_password(const device_info& before, const std::wstring& old_password,
                                               const std::wstring& new_password);

    void on_answer(const answer& decoded, const ipv4_bytes& sender) override;

    // The journal the window records in, for the history to read: null when it is off or could
    // not be used, and then journal_problem() says why (empty when off).
    const sqlite_journal* recorded() const { return journal.get(); }
    const std::string& journal_problem() const { return problem; }

private:
    window_writes() = default;
    // Sends what is due and sets the timer for the next time something is. What settles is told
    // from the timer, never from inside the dialog that sent.
    void send_due();
    // Hands out the requests settled since the last time, each once.
    void tell_settled();

    std::unique_ptr<sqlite_journal> journal;
    std::string problem;
    std::unique_ptr<printer_writes> writes;
    std::function<void(const write_outcome&)> show;
    std::unordered_map<std::size_t, std::function<void(const write_outcome&)>> owners;  // by request
    std::unique_ptr<QTimer> timer;
};
