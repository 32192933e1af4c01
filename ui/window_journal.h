// The window's changes in the journal: each recorded before a dialog sends it, and settled
// when the printer answers (confirmed or refused; an unanswered one stays "unknown").
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "journal/sqlite_journal.h"

// One per process. The application object opens it at start-up and closes it at shutdown; the
// dialogs record through it and the main dialog settles what the registry reports. Main thread.
class window_journal {
public:
    static window_journal& instance();

    // Opens the journal VORNEL_JOURNAL or the state folder names (nothing when it is off). A
    // journal that cannot be used is remembered: every change is then refused with its reason.
    void open();
    void close();

    // Records a change about to be sent to `device`; the reason when it cannot be recorded (then
    // the change must not be sent), else empty.
    std::string record(const device_info& device, const device_info& asked, journal_kind kind);
    // The change just recorded for `device` could not be sent.
    void not_sent(const device_info& device);
    // The registry's report of an answer from `device`: settles its oldest unsettled change.
    void answered(const device_info& device, std::uint8_t status);
    // The registry's records are about to go: their unsettled changes stay "unknown".
    void forget_records();

private:
    window_journal() = default;
    void settle_oldest(const device_info& device, journal_outcome outcome, const std::string& detail);

    std::unique_ptr<sqlite_journal> journal;
    std::string problem;
    std::unordered_map<const device_info*, std::deque<std::int64_t>> unsettled;
};
