// The console application object over QCoreApplication.
#include "platform/console_app.h"

#include <QCoreApplication>

#include "platform/message_loop.h"

namespace {

// Made before the application object, which reads the choice.
struct dispatcher_choice {
    dispatcher_choice() { prefer_own_event_dispatcher(); }
};

}  // namespace

struct CConsoleApp::impl : dispatcher_choice {
    impl(int& argc, char** argv) : application(argc, argv) {}
    QCoreApplication application;
};

CConsoleApp::CConsoleApp(int& argc, char** argv) : impl_(std::make_unique<impl>(argc, argv)) {}

CConsoleApp::~CConsoleApp() = default;
