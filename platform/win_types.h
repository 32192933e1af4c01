// The plain Win32 value types and constants that the system's code is written against.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct HWND__;
using HWND = HWND__*;  // an entry of the platform's window table, never a pointer to memory

struct RECT {
    long left;
    long top;
    long right;
    long bottom;
};

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr DWORD WS_POPUP = 0x80000000u;
