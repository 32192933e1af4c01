// When a search sends its requests and when it may end, and what it found.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "provisioning/moment.h"
#include "provisioning/conflicts.h"
#include "provisioning/printer_name.h"
#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

struct search_plan {
    milliseconds listen{3000};  // how long at most; the least time, too, when `listen_given`
    bool listen_given = false;  // the user asked for this time: the search never ends sooner
    unsigned passes = 12;       // search requests, spread evenly over `listen`
    // Printers the caller knows of (a watch, its list): the passes go at least far enough apart
    // for the answers of one to be taken in before the next one's come, however many answer.
    std::size_t expected = 0;
    // Printers the caller is after: the search ends once each has answered (and a quiet
    // interval has shown no second printer of that name), else when the time is up.
    std::vector<printer_name> wanted;
};

// A search, sans-I/O: the front end sends a search request when a step says so, feeds every
// newly listed record, and calls advance again at the step's time or after a record.
class search_session {
public:
    search_session(search_plan plan, moment start);
    // A search already over: the printers a front end has listed, in its order.
    explicit search_session(std::vector<device_info> listed);

    struct step {
        bool send = false;  // send one search request now
        bool done = false;  // the search is over; `next` means nothing
        moment next;        // call advance again by then
    };
    step advance(moment now);

    // A record that answered; one equal to a record found before is not counted again.
    void found(const device_info& record, moment now);

    // The printers in the order they answered.
    const std::vector<device_info>& printers() const { return found_printers; }
    unsigned passes_sent() const { return sent; }

    // How long no new printer may answer before a search without a given time ends: two passes'
    // worth, and never less than a second, so that a printer a little late is not missed.
    milliseconds quiet_interval() const;

private:
    bool wanted_answered() const;
    moment pass_time(unsigned pass) const;
    // How long the expected printers' answers to one pass take to be taken in.
    milliseconds intake_time() const;

    search_plan plan;
    moment start;
    moment last_news;
    unsigned sent = 0;
    bool over = false;
    std::vector<device_info> found_printers;
    std::unordered_set<std::string> seen;  // each found record's fields, as bytes
    // The wanted names no record has answered to yet, by field, as conflict_keys_of numbers them.
    std::array<std::unordered_set<std::uint64_t>, conflict_fields.size()> unanswered;
};

}  // namespace vornel::provisioning
