// Text forms of addresses, and conversions between wide text and the locale's 8-bit codeset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/wire.h"
#include "protocol/namespace.h"

namespace vornel::protocol {

// Dotted decimal without leading zeros, as inet_ntoa writes it.
std::wstring ip_to_text(const std::uint8_t* address);
// Any form inet_addr accepts; no address for unreadable text and for 255.255.255.255,
// which shares the parser's failure value.
std::optional<ipv4_bytes> text_to_ip(const std::wstring& text);
// An address as a user types it: four decimal numbers from 0 to 255 joined by dots, spaces
// around allowed, no short, octal or hexadecimal forms (inet_pton's rules). 255.255.255.255
// stays unreadable, as text_to_ip has it.
std::optional<ipv4_bytes> typed_text_to_ip(const std::wstring& text);

// Six upper-case hexadecimal pairs joined by '-'.
std::wstring mac_to_text(const std::uint8_t* mac);
// Overwrites `mac` only when `text` is exactly 17 bytes; separators are not looked at
// and a character that is not a hexadecimal digit counts as 0.
void text_to_mac(const std::string& text, std::uint8_t* mac);
// A MAC address as a user types it: six pairs of hexadecimal digits in either case, joined
// all by '-' or all by ':'.
std::optional<mac_bytes> typed_text_to_mac(const std::wstring& text);

// The locale's codeset (setlocale(LC_ALL, "") at start) stands in for the ANSI code page;
// a character it cannot represent becomes '?', in both directions.
std::string wide_to_locale(const std::wstring& text);
// The same conversion, or nothing when a character has no form in the codeset: for text
// that must reach the printer as typed.
std::optional<std::string> wide_to_locale_exact(const std::wstring& text);
std::wstring locale_to_wide(const std::string& text);
// The same conversion, or nothing when the bytes are not text in the codeset: for what a user
// typed that goes on to a printer.
std::optional<std::wstring> locale_to_wide_exact(const std::string& text);
// The locale's codeset as nl_langinfo names it ("UTF-8", "ANSI_X3.4-1968"), for messages.
std::string locale_codeset_name();
// The same conversion into UTF-8, for text written to a terminal or a file.
std::string wide_to_utf8(const std::wstring& text);

// The whole text, spaces around allowed, as a decimal number from 0 to 4294967295; nothing
// for a sign, another character or a larger number.
std::optional<std::uint32_t> text_to_unsigned(const std::wstring& text);
// A printer ID's 32 bits, from either form it is shown in: unsigned (0 to 4294967295, as the
// parameter dialog shows it) or signed (-2147483648 to -1, as listings and exports print it);
// spaces around allowed, nothing between the sign and the digits.
std::optional<std::uint32_t> text_to_id_bits(const std::wstring& text);

}  // namespace vornel::protocol
