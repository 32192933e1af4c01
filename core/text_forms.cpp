// Address text forms and codeset conversions over the C library (inet_ntoa, inet_addr, iconv).
#include "core/text_forms.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Converts with iconv, replacing every character that cannot be converted by '?'.
// `Out` is the target's code unit; `unit_size` the source's code unit size in bytes.
template <typename Out>
std::basic_string<Out> convert(const char* to, const char* from, const char* data, std::size_t size,
                               std::size_t unit_size) {
    std::basic_string<Out> result;
    iconv_t cd = iconv_open(to, from);
    // When iconv doesn't know the codeset pair, the result is empty, with no '?' in it.
    if (cd == reinterpret_cast<iconv_t>(-1)) return result;
    char* in = const_cast<char*>(data);
    std::size_t in_left = size;
    Out buffer[256];
    while (in_left > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t out_left = sizeof buffer;
        // iconv moves `in` and `out` forward and lowers both counts, so each round resumes where
        // the last one stopped; the output made before an error is still kept by the append below.
        const std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
        result.append(buffer, static_cast<std::size_t>(reinterpret_cast<Out*>(out) - buffer));
        // E2BIG only means that the 256-unit buffer is full, so the next round goes on with an
        // empty one.
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL: the character at `in` has no form in the target, or is cut short.
        result.push_back(static_cast<Out>('?'));
        // Steps over one source unit: a whole wchar_t for wide text, a single byte for 8-bit text.
        // Without this step the loop would meet the same bad input for ever, and the minimum keeps
        // in_left from wrapping below zero when a cut-off unit ends the text.
        const std::size_t skip = std::min(unit_size, in_left);
        in += skip;
        in_left -= skip;
        // Puts the converter back into its initial state, so that a failed sequence doesn't affect
        // the characters after it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return result;
}

const char* locale_codeset() { return nl_langinfo(CODESET); }

std::string wide_to(const char* codeset, const std::wstring& text) {
    // iconv counts bytes, not characters, hence the multiplication by sizeof(wchar_t).
    return convert<char>(codeset, "WCHAR_T", reinterpret_cast<const char*>(text.data()),
                         text.size() * sizeof(wchar_t), sizeof(wchar_t));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

std::string wide_to_ansi(const std::wstring& text) { return wide_to(locale_codeset(), text); }

std::string wide_to_utf8(const std::wstring& text) { return wide_to("UTF-8", text); }

std::wstring ansi_to_wide(const std::string& text) {
    return convert<wchar_t>("WCHAR_T", locale_codeset(), text.data(), text.size(), 1);
}

std::wstring ip_to_text(const std::uint8_t* address) {
    in_addr a;
    // Both sides hold the bytes in network order, so they are copied without swapping.
    std::memcpy(&a.s_addr, address, 4);
    // inet_ntoa returns a static buffer that its next call overwrites, so the text is converted at
    // once.
    return ansi_to_wide(inet_ntoa(a));
}

std::optional<ipv4_bytes> text_to_ip(const std::wstring& text) {
    // Short forms count too: "10.1" gives 10.0.0.1.
    const in_addr_t value = inet_addr(wide_to_ansi(text).c_str());
    if (value == INADDR_NONE) return std::nullopt;
    ipv4_bytes address;
    std::memcpy(address.data(), &value, 4);
    return address;
}

std::wstring mac_to_text(const std::uint8_t* mac) {
    // Six pairs, five dashes and the terminating zero make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return ansi_to_wide(text);
}

void text_to_mac(const std::string& text, std::uint8_t* mac) {
    if (text.size() != 17) return;
    // Pair i starts at 3 * i, so the last one takes characters 15 and 16 of the 17; "1F" gives 1 *
    // 16 + 15 = 31.
    for (std::size_t i = 0; i < 6; ++i)
        mac[i] = static_cast<std::uint8_t>(hex_digit(text[3 * i]) * 16 + hex_digit(text[3 * i + 1]));
}

const wchar_t* const positive_integer_prompt = L"请输入一个正整数。";

std::optional<std::uint32_t> scan_unsigned(const std::wstring& text) {
    const std::wstring head = text.substr(0, 63);
    unsigned value = 0;
    // "12abc" gives 12; text with no digits to read gives 0 or EOF instead of 1, and so no number.
    if (std::swscanf(head.c_str(), L"%u", &value) != 1) return std::nullopt;
    return value;
}
