// GoogleTest entry point for suites that need the main thread's event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <clocale>

#include "net/event_loop.h"

using namespace vornel::net;

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    prefer_own_event_dispatcher();
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
