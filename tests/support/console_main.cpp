// GoogleTest entry point for suites that need the main thread's event loop.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/console_app.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    CConsoleApp application(argc, argv);
    return RUN_ALL_TESTS();
}
