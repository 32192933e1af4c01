// CVornelApp: brings the network up in order, runs the main dialog, and takes everything
// down in reverse once it has closed. A failure before the dialog is reported on standard
// error and in a message box, and the program ends with status 1.
#pragma once

#include <memory>

#include "net/network_session.h"
#include "platform/win_app.h"

class CVornelApp : public CWinApp {
public:
    // Runs the whole program; always FALSE, so no application message loop follows.
    BOOL InitInstance() override;
    // 0 after a run of the main dialog, 1 when start-up failed.
    int ExitInstance() override;

private:
    BOOL fail_start_up();

    int exit_code = 0;
    std::unique_ptr<network_session> network;
};
