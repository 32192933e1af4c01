// The watch's list in words.
#include "provisioning/watch_text.h"

#include <algorithm>

#include "provisioning/conflicts.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

std::string watch_state_text(const watched_printer& printer) {
    if (printer.gone) return "gone";
    if (printer.missed == 0) return "answering";
    return "missed " + std::to_string(printer.missed);
}

std::string conflict_marks(const watched_printer& printer, const std::vector<standing_conflict>& conflicts) {
    std::string marks;
    if (printer.gone || printer.missed != 0) return marks;
    for (const standing_conflict& c : conflicts) {
        const auto field = std::find_if(conflict_fields.begin(), conflict_fields.end(),
                                        [&c](conflict_field f) { return c.field == conflict_field_name(f); });
        if (field == conflict_fields.end() || conflict_value(printer.record, *field) != c.value) continue;
        if (!marks.empty()) marks += ", ";
        marks += c.field;
    }
    return marks;
}

std::chrono::seconds watch_age(wall_time searched, wall_time now) {
    return std::max(now - searched, std::chrono::seconds(0));
}

std::string age_text(std::chrono::seconds age) {
    using namespace std::chrono;
    const auto in = [](auto count, const char* unit) { return std::to_string(count) + unit + " ago"; };
    if (age < seconds(1)) return "just now";
    if (age < minutes(1)) return in(age.count(), " s");
    if (age < hours(1)) return in(duration_cast<minutes>(age).count(), " min");
    if (age < hours(48)) return in(duration_cast<hours>(age).count(), " h");
    const auto days = duration_cast<hours>(age).count() / 24;
    return in(days, " days");
}

}  // namespace vornel::provisioning
