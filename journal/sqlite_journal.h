// The journal kept in an SQLite file: every change sent to a printer, who sent it, and how it ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "journal/connection.h"
#include "journal/journal_entry.h"
#include "journal/watch_rows.h"
#include "provisioning/journal.h"
#include "journal/namespace.h"

namespace vornel::journal {

// The journal of a site whose host runs the watch's service (vornel-watch.service keeps it):
// one history of every change made there, by whoever may read and write it (group vornel).
inline constexpr const char* site_journal = "/var/lib/vornel/journal.sqlite";

// Where the journal lives: VORNEL_JOURNAL (a path, or "off" for none), else the site journal
// when this user may read and write it, else $XDG_STATE_HOME/vornel/journal.sqlite (an absolute
// one), else ~/.local/state/vornel/journal.sqlite, with the user database's home when HOME is
// unset. nullopt = off. Empty when there is no home at all; open() refuses that with a reason.
std::optional<std::string> journal_path();

// The journal in one SQLite file that the window, several vornel-cli processes and Ansible's runs
// write at once (write-ahead logging; a writer waits up to 5 s for another). Owns its connection;
// the front end that opened it calls it on its own thread.
class sqlite_journal final : public change_journal {
public:
    // Opens (creating it and its folders, mode 0700 for folders and 0600 for the file, when absent
    // and not read_only) or refuses with a reason a person understands, the file named in it: not a
    // database, another program's database, written by a newer Vornel, read-only when writing,
    // cannot be created. A refused file is left exactly as it was.
    static std::variant<std::unique_ptr<sqlite_journal>, std::string> open(const std::string& path, bool read_only);

    // One transaction: stamps time, user (the effective user's name, or $USER) and host; the
    // outcome is unknown until settled. A journal opened read_only refuses, as does a full disk,
    // and the file is then left as it was.
    std::variant<std::vector<std::int64_t>, std::string> record(const std::vector<journal_change>& changes) override;
    // One transaction.
    std::optional<std::string> settle(const std::vector<journal_settlement>& outcomes) override;

    // Newest first. `since`: ISO text compared with the time, a date ("2026-12-16") or a full time;
    // empty for all. An entry whose values do not read back (a file changed by hand) is left out.
    std::vector<journal_entry> entries(const std::string& since = {}) const;
    std::optional<journal_entry> entry(std::int64_t number) const;
    // How many changes it holds with each outcome.
    outcome_counts outcomes() const;

    // One search of a watch, in one transaction: the time it ended (`searched`, so that a search
    // that found nothing counts too), its list and standing conflicts replace those kept, and its
    // events are added. A journal opened read_only refuses.
    std::optional<std::string> keep_watch(wall_time searched, const std::vector<watched_printer>& printers,
                                          const std::vector<standing_conflict>& conflicts,
                                          const std::vector<watch_event>& events);
    // What the last watch kept, with when it last searched; empty when none ever ran here.
    stored_watch watch() const;
    // The watch's events from `since` (as `entries` takes it) and numbered above `after`, oldest
    // first: a reader that follows the journal asks for those after the last it has.
    std::vector<stored_event> watch_events(const std::string& since = {}, std::int64_t after = 0) const;

private:
    sqlite_journal(connection db, std::string path);
    // Runs `write` between BEGIN IMMEDIATE and COMMIT, rolled back when it or the commit fails.
    std::optional<std::string> in_transaction(const std::function<std::optional<std::string>()>& write);

    connection db_;
    std::string path_;
};

}  // namespace vornel::journal
