// Journal outcome names.
#include "provisioning/journal.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Gives each journal outcome its lower-case name, with a space in "send failed" where the
// enumerator has an underscore; a value outside the enum yields an empty string.
const char* outcome_name(journal_outcome outcome) {
    switch (outcome) {
    case journal_outcome::unknown: return "unknown";
    case journal_outcome::confirmed: return "confirmed";
    case journal_outcome::verified: return "verified";
    case journal_outcome::refused: return "refused";
    case journal_outcome::unanswered: return "unanswered";
    case journal_outcome::send_failed: return "send failed";
    }
    return "";
}

}  // namespace vornel::provisioning
