// Outcome names.
#include "provisioning/outcome.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Puts outcomes into words and sorts them into those that met the user's request and those that
// did not. Both functions depend on the status alone, and a value outside the enum has an empty
// name and does not count as planned.
const char* status_name(outcome_status status) {
    switch (status) {
    case outcome_status::changed: return "changed";
    case outcome_status::unchanged: return "unchanged";
    case outcome_status::would_change: return "would change";
    case outcome_status::refused: return "refused";
    case outcome_status::not_answered: return "not answered";
    case outcome_status::not_found: return "not found";
    case outcome_status::not_verified: return "not verified";
    case outcome_status::ambiguous: return "ambiguous";
    case outcome_status::send_failed: return "send failed";
    case outcome_status::not_sent: return "not sent";
    }
    return "";
}

// A new status counts as a failure until it is added here. not_verified is one too, although the
// printer confirmed.
bool as_planned(outcome_status status) {
    return status == outcome_status::changed || status == outcome_status::unchanged ||
           status == outcome_status::would_change;
}

}  // namespace vornel::provisioning
