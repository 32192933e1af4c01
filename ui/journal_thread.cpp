// The window's journal calls, run one after another on their own thread.
#include "ui/journal_thread.h"

#include "journal/sqlite_journal.h"

#include <QCoreApplication>

#include <utility>

#include "ui/namespace.h"

namespace vornel::ui {

journal_thread::journal_thread(std::string path) : there(new QObject) {
    there->moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        there,
        [this, path = std::move(path)] {
            auto opened = sqlite_journal::open(path, false);
            if (auto* ready = std::get_if<std::unique_ptr<sqlite_journal>>(&opened))
                journal = std::move(*ready);
            else
                problem = std::get<std::string>(opened);
        },
        Qt::QueuedConnection);
}

journal_thread::~journal_thread() {
    // Queued after every call made so far: they run first.
    QMetaObject::invokeMethod(
        there,
        [this] {
            // Closed here because a member's destructor would run on the destroying thread; quit
            // comes after it, so the loop ends with the journal already closed.
            journal.reset();
            thread.quit();
        },
        Qt::QueuedConnection);
    thread.wait();
    // Deleted only after wait(), when no functor can still be running on it.
    delete there;
}

void journal_thread::finish() {
    QMetaObject::invokeMethod(
        there, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(&here);
}

template <class Result>
void journal_thread::call(std::function<Result(sqlite_journal&)> work,
                          std::function<Result(const std::string&)> unusable,
                          std::function<void(const Result&)> reply) {
    QMetaObject::invokeMethod(
        there,
        [this, work = std::move(work), unusable = std::move(unusable), reply = std::move(reply)] {
            Result result = journal ? work(*journal) : unusable(problem);
            if (reply)
                QMetaObject::invokeMethod(
                    &here, [reply, result = std::move(result)] { reply(result); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void journal_thread::record(std::vector<journal_change> changes, std::function<void(const recorded&)> reply) {
    call<recorded>([changes = std::move(changes)](sqlite_journal& j) { return j.record(changes); },
                   [](const std::string& why) { return recorded(why); }, std::move(reply));
}

void journal_thread::settle(std::vector<journal_settlement> outcomes, std::function<void(const settled&)> reply) {
    call<settled>([outcomes = std::move(outcomes)](sqlite_journal& j) { return j.settle(outcomes); },
                  [](const std::string& why) { return settled(why); }, std::move(reply));
}

void journal_thread::history(std::function<void(const read&)> reply) {
    call<read>(
        [](sqlite_journal& j) {
            kept_history kept{j.entries(), {}};
            const std::vector<stored_event> events = j.watch_events();
            kept.events.reserve(events.size());
            for (const stored_event& e : events) kept.events.push_back(e.event);
            return read(std::move(kept));
        },
        [](const std::string& why) { return read(why); }, std::move(reply));
}

}  // namespace vornel::ui
