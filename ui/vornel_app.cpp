// Start-up and shutdown.
#include "ui/vornel_app.h"

#include <cstdio>

#include "l10n/translations.h"
#include "provisioning/messages.h"
#include "ui/cjk_font_check.h"
#include "ui/message_box.h"
#include "ui/vornel_dlg.h"
#include "ui/window_writes.h"

// The session must be open before window_writes::open, which keeps a raw pointer to it and reads
// its neighbour table at once. The dialog is a local, so its destructor has detached it from both
// singletons before ExitInstance closes anything.
bool CVornelApp::InitInstance() {
    network = std::make_unique<network_session>();
    if (!network->opened()) return fail_start_up();
    window_writes::instance().open({}, {}, network.get());
    warn_without_cjk_font();

    CVornelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.exec();
    m_pMainWnd = nullptr;
    return true;
}

// Without the network there is nothing to show: say why rather than vanish.
bool CVornelApp::fail_start_up() {
    std::fprintf(stderr, "vornel: cannot open the UDP socket or read the local interfaces\n");
    show_message_box(nullptr, message_text(messages::cannot_start), box_icon::exclamation);
    exit_code = 1;
    return false;
}

int CVornelApp::ExitInstance() {
    // The writes go first because they still point at the session that reset() destroys.
    window_writes::instance().close();
    network.reset();
    return exit_code;
}
