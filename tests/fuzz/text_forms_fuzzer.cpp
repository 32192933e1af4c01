// Fuzzes the text parsers and formatters with any bytes as the user's typing, in the UTF-8
// locale the programs run in, and checks that what a parser accepts formats back to itself.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "protocol/text_forms.h"

using namespace vornel::protocol;

namespace {

void require(bool property) {
    if (!property) std::abort();
}

std::wstring trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = locale_to_wide(text);

    // The codeset conversions: what came in as text goes back out the same way.
    const std::string encoded = wide_to_locale(wide);
    require(locale_to_wide(encoded) == wide);
    require(wide_to_utf8(wide) == encoded);
    if (const auto exact = wide_to_locale_exact(wide)) require(*exact == encoded);

    // What a user may type formats back to itself.
    if (const auto ip = typed_text_to_ip(wide)) {
        require(ip_to_text(ip->data()) == trimmed(wide));
        require(text_to_ip(ip_to_text(ip->data())) == ip);
    }
    if (const auto mac = typed_text_to_mac(wide)) {
        std::wstring canonical = wide;
        for (wchar_t& c : canonical) c = c == L':' ? L'-' : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        require(mac_to_text(mac->data()) == canonical);
    }
    if (const auto number = text_to_unsigned(wide)) {
        std::wstring digits = trimmed(wide);
        digits.erase(0, std::min(digits.find_first_not_of(L'0'), digits.size() - 1));
        require(std::to_wstring(*number) == digits);
    }
    text_to_ip(wide);
    mac_bytes mac{};
    text_to_mac(text, mac.data());
    if (size >= 6) {
        ip_to_text(data);
        mac_to_text(data);
    }
    return 0;
}
