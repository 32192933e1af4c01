// The local IPv4 address table, over getifaddrs.
#pragma once

#include "platform/win_types.h"

constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

// One local IPv4 address. Addresses and masks in network byte order.
struct MIB_IPADDRROW {
    DWORD dwAddr;
    DWORD dwIndex;
    DWORD dwMask;
    DWORD dwBCastAddr;
    DWORD dwReasmSize;
    unsigned short unused1;
    unsigned short wType;
};

struct MIB_IPADDRTABLE {
    DWORD dwNumEntries;
    MIB_IPADDRROW table[1];
};

// Fills `pIpAddrTable` with one row per local IPv4 address. When `*pdwSize` is too small,
// stores the size needed there and answers ERROR_INSUFFICIENT_BUFFER.
DWORD GetIpAddrTable(MIB_IPADDRTABLE* pIpAddrTable, DWORD* pdwSize, BOOL bOrder);
