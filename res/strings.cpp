// The string table.
#include "res/resource.h"
#include "res/resources.h"
#include "res/namespace.h"

namespace vornel::res {

// Answers only for IDS_ABOUTBOX; any other number yields null.
const wchar_t* find_string(unsigned id) { return id == IDS_ABOUTBOX ? L"关于 Vornel(&A)..." : nullptr; }

}  // namespace vornel::res
