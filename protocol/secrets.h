// Keeping passwords to the process: no copy lingers in freed memory, in a core dump or in
// another user's debugger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/namespace.h"

namespace vornel::protocol {

// Overwrites the text's characters with zeros and empties it.
void wipe(std::string& text);
void wipe(std::wstring& text);
// Overwrites a request that carried a password once it is sent.
void wipe(std::uint8_t* data, std::size_t size);

// Keeps the process out of core dumps and other users' debuggers from now on: it holds a
// password.
void protect_secrets();

}  // namespace vornel::protocol
