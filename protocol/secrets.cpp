// Wiping with explicit_bzero, which the optimiser may not drop; protection through prctl.
#include "protocol/secrets.h"

#include <sys/prctl.h>

#include <cstring>

#include "protocol/namespace.h"

namespace vornel::protocol {

void wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

void wipe(std::wstring& text) {
    explicit_bzero(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

// An empty vector's data may be null, which explicit_bzero must never be given.
void wipe(std::uint8_t* data, std::size_t size) {
    if (size) explicit_bzero(data, size);
}

void protect_secrets() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace vornel::protocol
