// GoogleTest entry point for the desktop program's suites: offscreen widgets, inside the
// private namespaces of scripts/in-netns only, because these tests open the program's socket.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>

#include "support/temporary_folder.h"
#include "support/test_namespace.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's changes in these tests go to no journal, least of all the home folder's;
    // a test that checks the journal names one of its own.
    qputenv("VORNEL_JOURNAL", "off");
    // Nor what the window remembers (the history's size): a folder of the run's own.
    const temporary_folder config;
    qputenv("XDG_CONFIG_HOME", config.path().c_str());
    ::testing::InitGoogleTest(&argc, argv);
    if (!::testing::GTEST_FLAG(list_tests) && !inside_test_namespace()) {
        std::fprintf(stderr, "the program's tests run only inside scripts/in-netns\n");
        return 1;
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
