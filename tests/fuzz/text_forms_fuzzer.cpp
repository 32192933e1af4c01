// Fuzzes the text parsers and formatters with any bytes as the user's typing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = ansi_to_wide(text);
    text_to_ip(wide);
    scan_unsigned(wide);
    wide_to_ansi(wide);
    wide_to_utf8(wide);
    mac_bytes mac{};
    text_to_mac(text, mac.data());
    if (size >= 6) {
        ip_to_text(data);
        mac_to_text(data);
    }
    return 0;
}
