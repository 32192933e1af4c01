// Start-up and shutdown.
#include "ui/vornel_app.h"

#include <cstdio>

#include "platform/message_box.h"
#include "provisioning/messages.h"
#include "ui/vornel_dlg.h"
#include "ui/window_journal.h"

BOOL CVornelApp::InitInstance() {
    CWinApp::InitInstance();
    network = std::make_unique<network_session>();
    if (!network->opened()) return fail_start_up();
    window_journal::instance().open();

    CVornelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

// Without the network there is nothing to show: say why rather than vanish.
BOOL CVornelApp::fail_start_up() {
    std::fprintf(stderr, "vornel: cannot open the UDP socket or read the local interfaces\n");
    AfxMessageBox(messages::cannot_start);
    exit_code = 1;
    return FALSE;
}

int CVornelApp::ExitInstance() {
    window_journal::instance().close();
    network.reset();
    CWinApp::ExitInstance();
    return exit_code;
}
