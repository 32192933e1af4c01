// The console application object over QCoreApplication.
#include "platform/console_app.h"

#include <QCoreApplication>

struct CConsoleApp::impl {
    impl(int& argc, char** argv) : application(argc, argv) {}
    QCoreApplication application;
};

CConsoleApp::CConsoleApp(int& argc, char** argv) : impl_(std::make_unique<impl>(argc, argv)) {}

CConsoleApp::~CConsoleApp() = default;
