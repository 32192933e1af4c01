// Whether this process runs inside the private namespaces that scripts/in-netns makes:
// only there may a test open the program's socket or search.
#pragma once

#include <ifaddrs.h>

#include <cstdlib>
#include <string>

inline bool inside_test_namespace() {
    if (!std::getenv("VORNEL_SIM_LOG")) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool only_ours = true;
    for (const ifaddrs* a = list; a; a = a->ifa_next)
        only_ours = only_ours && (std::string(a->ifa_name) == "lo" || std::string(a->ifa_name) == "vt0");
    freeifaddrs(list);
    return only_ours;
}
