// The application object of a program without windows: it lets the event loop, posted
// messages and socket notifications run on the main thread.
#pragma once

#include <memory>

class CConsoleApp {
public:
    CConsoleApp(int& argc, char** argv);
    ~CConsoleApp();

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};
