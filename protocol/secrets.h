// Wiping the buffers that held a password, so that no copy lingers in freed memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Overwrites the text's characters with zeros and empties it.
void wipe(std::string& text);
void wipe(std::wstring& text);
// Overwrites a request that carried a password once it is sent.
void wipe(std::uint8_t* data, std::size_t size);
