// The socket-layer operations the system names, over POSIX sockets. socket, sendto,
// setsockopt, inet_addr, inet_ntoa, htons and ntohs are the C library's own.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

#include "platform/win_types.h"

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr long FD_READ = 0x01;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr int WSAEMSGSIZE = 10040;

constexpr WORD MAKEWORD(unsigned low, unsigned high) { return static_cast<WORD>((low & 0xFF) | (high & 0xFF) << 8); }

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

// 0 when the requested version is 2.2 or later. Makes sure descriptors 0 to 2 are open,
// so that no socket ever gets the handle 0 that means "no socket".
int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData);
int WSACleanup();

// Posts `wMsg` to `hWnd` with the socket as wParam and the event as lParam once for every
// datagram that arrives, in order. Makes the socket non-blocking. SOCKET_ERROR when the
// socket or the event loop is not usable.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent);

// One datagram, the oldest not yet read: from the socket's own queue, which any event loop
// (a nested modal one too) fills, else from the kernel. A datagram longer than `len` is an
// error and is lost, as the printers' protocol expects, instead of arriving cut short.
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen);
// Datagrams dropped because the socket's own queue was full (1,000,000 datagrams or 64 MiB),
// besides those the kernel dropped.
std::uint64_t queue_drops(SOCKET s);
int WSAGetLastError();
int closesocket(SOCKET s);
