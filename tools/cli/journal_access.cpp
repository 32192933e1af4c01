// Opening the journal, or saying why not.
#include "journal_access.h"

#include <unistd.h>
#include "namespace.h"

namespace vornel::cli {

// Turns the configured journal path into an open journal, or into a reason to stop. Both functions
// return nullptr for two cases that callers tell apart by `status`: unset means go on without a
// journal, set means the failure is already reported and the value is the exit status. Neither
// clears `status`, so it must come in empty.
std::unique_ptr<sqlite_journal> open_journal_for_changes(output_format format, std::optional<int>& status) {
    const auto path = journal_path();
    if (!path) return nullptr;
    auto opened = sqlite_journal::open(*path, false);
    if (auto* journal = std::get_if<std::unique_ptr<sqlite_journal>>(&opened)) return std::move(*journal);
    status = report_failure(format, "cannot use the journal " + *path + ": " + std::get<std::string>(opened) +
                                        "; nothing was sent (VORNEL_JOURNAL=off goes without a journal)");
    return nullptr;
}

std::unique_ptr<sqlite_journal> open_journal_to_read(output_format format, std::optional<int>& status) {
    const auto path = journal_path();
    if (!path) {
        status = report_failure(format, "the journal is off (VORNEL_JOURNAL=off)");
        return nullptr;
    }
    // Tested before opening, so that a file not made yet counts as an empty history instead of a
    // failure.
    if (access(path->c_str(), F_OK) != 0) return nullptr;
    auto opened = sqlite_journal::open(*path, true);
    if (auto* journal = std::get_if<std::unique_ptr<sqlite_journal>>(&opened)) return std::move(*journal);
    status = report_failure(format, "cannot read the journal " + *path + ": " + std::get<std::string>(opened));
    return nullptr;
}

}  // namespace vornel::cli
