// The window's journal on a thread of its own, so that the window never waits on SQLite (another
// program may hold the write lock for seconds): each call runs there in the order it was made,
// and its answer comes back through the main thread's event loop.
#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "journal/journal_entry.h"
#include "provisioning/journal.h"
#include "provisioning/watch_list.h"
#include "ui/namespace.h"

namespace vornel::journal {
class sqlite_journal;
}

namespace vornel::ui {

class journal_thread {
public:
    // Opens the journal at `path` there; one that cannot be used answers every call with why.
    explicit journal_thread(std::string path);
    // Carries out every call made so far (their answers no longer come), then closes the journal.
    ~journal_thread();
    journal_thread(const journal_thread&) = delete;
    journal_thread& operator=(const journal_thread&) = delete;

    using recorded = std::variant<std::vector<std::int64_t>, std::string>;
    using settled = std::optional<std::string>;  // why the outcomes could not be kept, if not
    // What the history shows: the changes newest first, the watch's events oldest first.
    struct kept_history {
        std::vector<journal_entry> entries;
        std::vector<watch_event> events;
    };
    using read = std::variant<kept_history, std::string>;
    void record(std::vector<journal_change> changes, std::function<void(const recorded&)> reply);
    // `reply` may be empty: nobody waits for it.
    void settle(std::vector<journal_settlement> outcomes, std::function<void(const settled&)> reply);
    // Every entry and every event of the watch, or why the journal cannot be read.
    void history(std::function<void(const read&)> reply);
    // Waits until every call made so far has run there, and hands their answers over now. For
    // shutting down, when the loop will not run again.
    void finish();

private:
    // Runs `work` on the thread; what it returns is handed to `reply` on the main thread.
    template <class Result>
    void call(std::function<Result(sqlite_journal&)> work, std::function<Result(const std::string&)> unusable,
              std::function<void(const Result&)> reply);

    QThread thread;
    QObject* there;  // lives on the thread
    QObject here;    // answers are delivered through it, and dropped once it is gone
    // Touched only on the thread.
    std::unique_ptr<sqlite_journal> journal;
    std::string problem;
};

}  // namespace vornel::ui
