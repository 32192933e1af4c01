// The printer list's own words (Chinese): the tooltips of rows that share a value. Translated
// like every text, in the "messages" context.
#pragma once

#include "controls/namespace.h"

namespace vornel::controls {

namespace list_texts {

// A printer sharing a value with others, in its row's tooltip: the field, then the others
// (%d the other's ID, %ls its IP and MAC addresses); %d how many more are not named.
inline constexpr const wchar_t* conflict_ip = L"IP地址与其他打印机相同：";
inline constexpr const wchar_t* conflict_mac = L"MAC地址与其他打印机相同：";
inline constexpr const wchar_t* conflict_id = L"打印机ID与其他打印机相同：";
inline constexpr const wchar_t* conflict_other = L"打印机：%d（%ls）";
inline constexpr const wchar_t* conflict_more = L"另有 %d 台";

}  // namespace list_texts

}  // namespace vornel::controls
