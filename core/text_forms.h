// Text forms of addresses, and conversions between wide text and the locale's 8-bit codeset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/wire.h"

// Dotted decimal without leading zeros, as inet_ntoa writes it.
std::wstring ip_to_text(const std::uint8_t* address);
// Any form inet_addr accepts; no address for unreadable text and for 255.255.255.255,
// which shares the parser's failure value.
std::optional<ipv4_bytes> text_to_ip(const std::wstring& text);

// Six upper-case hexadecimal pairs joined by '-'.
std::wstring mac_to_text(const std::uint8_t* mac);
// Overwrites `mac` only when `text` is exactly 17 bytes; separators are not looked at
// and a character that is not a hexadecimal digit counts as 0.
void text_to_mac(const std::string& text, std::uint8_t* mac);

// The locale's codeset (setlocale(LC_ALL, "") at start) stands in for the ANSI code page;
// a character it cannot represent becomes '?', in both directions.
std::string wide_to_ansi(const std::wstring& text);
std::wstring ansi_to_wide(const std::string& text);
// The same conversion into UTF-8, for text written to a terminal or a file.
std::string wide_to_utf8(const std::wstring& text);

// The number at the start of `text` (first 63 characters), read as the standard "%u" scan
// reads it: blanks skipped, an optional sign, digits up to the first other character.
std::optional<std::uint32_t> scan_unsigned(const std::wstring& text);

extern const wchar_t* const positive_integer_prompt;  // when scan_unsigned finds no number
