// A journal kept in memory for the engine's tests: what was recorded and settled, and a
// refusal or a failure to settle on demand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "provisioning/journal.h"

using namespace vornel::provisioning;

class memory_journal : public change_journal {
public:
    std::string refusal;         // non-empty: every record is refused with it
    std::string settle_refusal;  // non-empty: every settle fails with it
    std::vector<journal_change> changes;
    std::vector<std::pair<journal_outcome, std::string>> settled;
    unsigned record_calls = 0, settle_calls = 0;

    std::variant<std::vector<std::int64_t>, std::string> record(const std::vector<journal_change>& batch) override {
        ++record_calls;
        if (!refusal.empty()) return refusal;
        std::vector<std::int64_t> numbers;
        for (const journal_change& change : batch) {
            changes.push_back(change);
            settled.emplace_back(journal_outcome::unknown, "");
            numbers.push_back(static_cast<std::int64_t>(changes.size()));
        }
        return numbers;
    }
    std::optional<std::string> settle(const std::vector<journal_settlement>& outcomes) override {
        ++settle_calls;
        if (!settle_refusal.empty()) return settle_refusal;
        for (const journal_settlement& s : outcomes)
            settled[static_cast<std::size_t>(s.entry - 1)] = {s.outcome, s.detail};
        return std::nullopt;
    }
};
