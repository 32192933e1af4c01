// The version record.
#include "platform/resources.h"

const version_record& find_version_record() {
    static const version_record record{{1, 0, 0, 0}, L"Vornel", L"Vornel"};
    return record;
}
