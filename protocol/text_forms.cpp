// Address text forms and codeset conversions over the C library (inet_ntoa, inet_addr, iconv).
#include "protocol/text_forms.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "protocol/secrets.h"
#include "protocol/namespace.h"

namespace vornel::protocol {

namespace {

// Converts with iconv, replacing every character that cannot be converted by '?' and
// noting it in `lossy`. `Out` is the target's code unit; `unit_size` the source's code unit
// size in bytes.
template <typename Out>
std::basic_string<Out> convert(const char* to, const char* from, const char* data, std::size_t size,
                               std::size_t unit_size, bool* lossy = nullptr) {
    std::basic_string<Out> result;
    iconv_t cd = iconv_open(to, from);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own failure value
    if (cd == reinterpret_cast<iconv_t>(-1)) return result;
    char* in = const_cast<char*>(data);
    std::size_t in_left = size;
    Out buffer[256];
    while (in_left > 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::size_t out_left = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
        // Appended before the result is examined: even when iconv stops at a bad character,
        // everything converted ahead of it is already in the buffer.
        result.append(buffer, static_cast<std::size_t>(reinterpret_cast<Out*>(out) - buffer));
        // E2BIG only means the buffer is full; the next round goes on from `in` with the buffer
        // empty again.
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL: the character at `in` has no form in the target, or is cut short.
        result.push_back(static_cast<Out>('?'));
        if (lossy) *lossy = true;
        const std::size_t skip = std::min(unit_size, in_left);
        in += skip;
        in_left -= skip;
        // Puts the converter back in its initial state, so that the bad input does not affect what
        // follows.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    wipe(reinterpret_cast<std::uint8_t*>(buffer), sizeof buffer);  // it may have held a password
    return result;
}

const char* locale_codeset() { return nl_langinfo(CODESET); }

// Every Linux locale's codeset is ASCII-compatible: ASCII text needs no converter, which
// matters when a burst of thousands of rows each shows two addresses.
template <typename Out, typename In>
bool copy_if_ascii(const std::basic_string<In>& text, std::basic_string<Out>& out) {
    // Where char is signed, a byte such as 0xE9 is negative, and the test against 0 rejects it.
    // Empty text passes and gives an empty result; on false `out` is untouched.
    if (!std::all_of(text.begin(), text.end(), [](In c) { return c >= 0 && c < 0x80; })) return false;
    out.assign(text.begin(), text.end());
    return true;
}

std::string wide_to(const char* codeset, const std::wstring& text, bool* lossy = nullptr) {
    if (std::string ascii; copy_if_ascii(text, ascii)) return ascii;
    return convert<char>(codeset, "WCHAR_T", reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                         sizeof(wchar_t), lossy);
}

std::wstring trim_spaces(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    // substr throws when given npos as its start, so text of nothing but spaces must leave here.
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

bool is_hex_digit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

// Anything that is not a hex digit counts as 0; callers that must refuse bad text check it
// beforehand.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// glibc's UTF-8 decoder still takes the old long forms of values past U+10FFFF: no character,
// and no UTF-8 writer gives them back, so they count as bytes that are not text. Each becomes
// '?', as an unconvertible byte does; true when there was one.
bool replace_non_characters(std::wstring& text) {
    bool any = false;
    for (wchar_t& c : text) {
        // The unsigned cast turns a negative wchar_t into a huge value, so the range test catches
        // it too. Surrogates, D800 to DFFF, are no characters on their own and are replaced as
        // well.
        if (static_cast<std::uint32_t>(c) <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) continue;
        c = L'?';
        any = true;
    }
    return any;
}

}  // namespace

std::string wide_to_locale(const std::wstring& text) { return wide_to(locale_codeset(), text); }

std::optional<std::string> wide_to_locale_exact(const std::wstring& text) {
    bool lossy = false;
    std::string result = wide_to(locale_codeset(), text, &lossy);
    if (!lossy) return result;
    wipe(result);
    return std::nullopt;
}

std::string wide_to_utf8(const std::wstring& text) { return wide_to("UTF-8", text); }

std::wstring locale_to_wide(const std::string& text) {
    if (std::wstring ascii; copy_if_ascii(text, ascii)) return ascii;
    std::wstring result = convert<wchar_t>("WCHAR_T", locale_codeset(), text.data(), text.size(), 1);
    replace_non_characters(result);
    return result;
}

std::optional<std::wstring> locale_to_wide_exact(const std::string& text) {
    if (std::wstring ascii; copy_if_ascii(text, ascii)) return ascii;
    bool lossy = false;
    std::wstring result = convert<wchar_t>("WCHAR_T", locale_codeset(), text.data(), text.size(), 1, &lossy);
    if (replace_non_characters(result)) lossy = true;
    if (!lossy) return result;
    wipe(result);
    return std::nullopt;
}

std::string locale_codeset_name() { return locale_codeset(); }

std::wstring ip_to_text(const std::uint8_t* address) {
    in_addr a;
    std::memcpy(&a.s_addr, address, 4);
    return locale_to_wide(inet_ntoa(a));
}

std::optional<ipv4_bytes> text_to_ip(const std::wstring& text) {
    const in_addr_t value = inet_addr(wide_to_locale(text).c_str());
    if (value == INADDR_NONE) return std::nullopt;
    ipv4_bytes address;
    std::memcpy(address.data(), &value, 4);
    return address;
}

std::optional<ipv4_bytes> typed_text_to_ip(const std::wstring& text) {
    const std::wstring dotted = trim_spaces(text);
    if (dotted.find_first_not_of(L"0123456789.") != std::wstring::npos) return std::nullopt;
    in_addr value{};
    if (inet_pton(AF_INET, wide_to_locale(dotted).c_str(), &value) != 1 || value.s_addr == INADDR_NONE)
        return std::nullopt;
    ipv4_bytes address;
    std::memcpy(address.data(), &value.s_addr, 4);
    return address;
}

std::wstring mac_to_text(const std::uint8_t* mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return locale_to_wide(text);
}

// Text of any other length leaves `mac` as it was, so the caller must have initialised it.
// Separators are not checked. For "00-1B-..." the second byte comes from characters 3 and 4: 1 *
// 16 + 11 = 27.
void text_to_mac(const std::string& text, std::uint8_t* mac) {
    if (text.size() != 17) return;
    for (std::size_t i = 0; i < 6; ++i)
        mac[i] = static_cast<std::uint8_t>(hex_digit(text[3 * i]) * 16 + hex_digit(text[3 * i + 1]));
}

std::optional<mac_bytes> typed_text_to_mac(const std::wstring& text) {
    if (text.size() != 17) return std::nullopt;
    const wchar_t separator = text[2];
    if (separator != L'-' && separator != L':') return std::nullopt;
    for (std::size_t i = 0; i < 17; ++i) {
        if (i % 3 == 2 ? text[i] != separator : !is_hex_digit(text[i])) return std::nullopt;
    }
    mac_bytes mac{};
    text_to_mac(wide_to_locale(text), mac.data());
    return mac;
}

std::optional<std::uint32_t> text_to_unsigned(const std::wstring& text) {
    const std::wstring digits = trim_spaces(text);
    if (digits.empty() || digits.find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
    // Drops leading zeros so that they do not count towards the length limit: "0000000000042"
    // becomes "42". For "000" the search finds nothing, and the minimum keeps the last digit,
    // giving "0".
    const std::wstring significant = digits.substr(std::min(digits.find_first_not_of(L'0'), digits.size() - 1));
    // The largest 32-bit value, 4294967295, has ten digits. Longer numbers stop here, before
    // stoull could throw; ten-digit ones that are too large, such as 4294967296, fail the next
    // test.
    if (significant.size() > 10) return std::nullopt;
    const unsigned long long value = std::stoull(significant);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> text_to_id_bits(const std::wstring& text) {
    const std::wstring number = trim_spaces(text);
    if (number.empty() || number[0] != L'-') return text_to_unsigned(number);
    // text_to_unsigned trims spaces, so without this test "- 5" would pass as a number.
    if (number.size() < 2 || number[1] < L'0' || number[1] > L'9') return std::nullopt;
    const auto magnitude = text_to_unsigned(number.substr(1));
    // The lowest signed 32-bit value is -2147483648, whose magnitude is 0x80000000.
    if (!magnitude || *magnitude > 0x80000000u) return std::nullopt;
    // Unsigned subtraction wraps to the two's complement bits: "-1" gives 0xFFFFFFFF and
    // "-2147483648" gives 0x80000000.
    return 0u - *magnitude;
}

}  // namespace vornel::protocol
