// The version record.
#include "res/resources.h"
#include "res/version.h"
#include "res/namespace.h"

namespace vornel::res {

// Returns the same static record each time, so the reference stays valid; the fourth version
// number is 0.
const version_record& find_version_record() {
    static const version_record record{
        {VORNEL_VERSION_MAJOR, VORNEL_VERSION_MINOR, VORNEL_VERSION_PATCH, 0}, L"Vornel", L"Vornel"};
    return record;
}

}  // namespace vornel::res
