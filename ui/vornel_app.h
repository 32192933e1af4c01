// CVornelApp: brings the network up in order, runs the main dialog, and takes everything
// down in reverse once it has closed. A failure before the dialog ends the program quietly.
#pragma once

#include "platform/win_app.h"

class CVornelApp : public CWinApp {
public:
    // Runs the whole program; always FALSE, so no application message loop follows.
    BOOL InitInstance() override;
    int ExitInstance() override;
};
