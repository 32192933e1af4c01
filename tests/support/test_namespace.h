// Whether this process runs inside the private namespaces that scripts/in-netns or
// scripts/in-bridged-lab makes: only there may a test open the program's socket or search.
#pragma once

#include <ifaddrs.h>

#include <cstdlib>
#include <string>

inline bool inside_test_namespace() {
    if (!std::getenv("VORNEL_SIM_LOG")) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    // The lab's bridge ports: a printer's (vpN) or another device's (vdN).
    const bool lab = std::getenv("VORNEL_LAB_DIR") != nullptr;
    bool only_ours = true;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        const std::string name = a->ifa_name;
        only_ours = only_ours &&
                    (name == "lo" || name == "vt0" || (lab && (name.rfind("vp", 0) == 0 || name.rfind("vd", 0) == 0)));
    }
    freeifaddrs(list);
    return only_ours;
}
