// Pass schedule and end of a search.
#include "provisioning/search_session.h"

#include <algorithm>

#include "provisioning/printer_index.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// What tells two answers apart, so that a printer answering every pass is found once.
std::string fields_of(const device_info& d) {
    std::string bytes(reinterpret_cast<const char*>(&d.id), sizeof d.id);
    for (const auto* part : {&d.ip, &d.mask, &d.gateway}) bytes.append(part->begin(), part->end());
    bytes.append(d.mac.begin(), d.mac.end());
    bytes.push_back(static_cast<char>(d.dhcp));
    return bytes;
}

// How long taking in one answer may take: twice what the network adapter needs on a slow machine
// (2.5 to 3 µs a printer with 100,000 answering at once).
constexpr std::chrono::microseconds answer_intake{5};

}  // namespace

search_session::search_session(search_plan asked, moment at) : plan(std::move(asked)), start(at), last_news(at) {
    plan.passes = std::max(plan.passes, 1u);
    for (const printer_name& name : plan.wanted) {
        const auto [field, key] = name_key(name);
        unanswered[static_cast<std::size_t>(field)].insert(key);
    }
}

search_session::search_session(std::vector<device_info> listed) : start(), last_news(), over(true) {
    found_printers = std::move(listed);  // nothing more is found: `seen` stays empty
}

milliseconds search_session::intake_time() const {
    return std::chrono::ceil<milliseconds>(answer_intake * plan.expected);
}

milliseconds search_session::quiet_interval() const {
    return std::max({milliseconds(1000), 2 * plan.listen / plan.passes, 2 * intake_time()});
}

moment search_session::pass_time(unsigned pass) const {
    return start + std::max(pass * plan.listen / plan.passes, pass * intake_time());
}

bool search_session::wanted_answered() const {
    return std::all_of(unanswered.begin(), unanswered.end(), [](const auto& keys) { return keys.empty(); });
}

search_session::step search_session::advance(moment now) {
    const moment end = start + plan.listen;
    if (over || now >= end) return {false, true, now};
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
    if (over || !seen.insert(fields_of(record)).second) return;
    const conflict_keys keys = conflict_keys_of(record);
    for (const conflict_field field : conflict_fields)
        unanswered[static_cast<std::size_t>(field)].erase(keys.of(field));
    found_printers.push_back(record);
    last_news = now;
}

}  // namespace vornel::provisioning
