// desktop_program: brings the network up in order, runs the main dialog, and takes everything
// down in reverse once it has closed. A failure before the dialog is reported on standard
// error and in a message box, and the program ends with status 1. Made by main once the
// QApplication exists.
#pragma once

#include <memory>

#include "net/network_session.h"
#include "ui/namespace.h"

namespace vornel::ui {

class main_dialog;

class desktop_program {
public:
    // Runs the whole program; false when start-up failed.
    bool run();
    // 0 after a run of the main dialog, 1 when start-up failed.
    int shut_down();

    // The main dialog while it runs, else null.
    main_dialog* main_window = nullptr;

private:
    bool fail_start_up();

    int exit_code = 0;
    std::unique_ptr<network_session> network;
};

}  // namespace vornel::ui
