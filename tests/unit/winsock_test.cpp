// The socket layer's promises that POSIX does not make by itself.
#include "platform/winsock.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(Winsock, NoSocketGetsHandleZeroEvenWithStandardInputClosed) {
    // POSIX hands out the lowest free descriptor. With standard input closed that is 0, so a plain
    // socket() would return the very handle this test rules out.
    close(STDIN_FILENO);
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(s, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    closesocket(s);
}

TEST(Winsock, OlderVersionsAreRefused) {
    WSADATA data;
    EXPECT_NE(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_NE(WSAStartup(MAKEWORD(2, 1), &data), 0);
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

}  // namespace
