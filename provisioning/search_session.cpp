// Pass schedule and end of a search.
#include "provisioning/search_session.h"

#include <algorithm>

#include "provisioning/printer_index.h"

search_session::search_session(search_plan plan, moment start)
    : plan(std::move(plan)), start(start), last_news(start) {
    this->plan.passes = std::max(this->plan.passes, 1u);
    for (const printer_name& name : this->plan.wanted) {
        const auto [field, key] = name_key(name);
        unanswered[static_cast<std::size_t>(field)].insert(key);
    }
}

milliseconds search_session::quiet_interval() const {
    return std::max(milliseconds(1000), 2 * plan.listen / plan.passes);
}

moment search_session::pass_time(unsigned pass) const { return start + pass * plan.listen / plan.passes; }

bool search_session::wanted_answered() const {
    return std::all_of(unanswered.begin(), unanswered.end(), [](const auto& keys) { return keys.empty(); });
}

search_session::step search_session::advance(moment now) {
    const moment end = start + plan.listen;
    if (now >= end) return {false, true, now};
    if (!plan.listen_given && sent > 0 && now >= last_news + quiet_interval() && wanted_answered())
        return {false, true, now};
    step next{false, false, end};
    if (sent < plan.passes && now >= pass_time(sent)) {
        next.send = true;
        ++sent;
    }
    if (sent < plan.passes) next.next = std::min(next.next, pass_time(sent));
    // Past the quiet interval the search waits for a wanted name, and waking now would spin: its
    // answer is looked at by the next pass (or the end), within its own quiet interval.
    const moment quiet_end = last_news + quiet_interval();
    if (!plan.listen_given && quiet_end > now) next.next = std::min(next.next, quiet_end);
    next.next = std::max(next.next, now);
    return next;
}

void search_session::found(const device_info& record, moment now) {
    device_info copy = record;
    copy.password.clear();
    const conflict_keys keys = conflict_keys_of(copy);
    for (const conflict_field field : conflict_fields) unanswered[static_cast<std::size_t>(field)].erase(keys.of(field));
    found_printers.push_back(std::move(copy));
    last_news = now;
}
