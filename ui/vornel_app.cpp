// Start-up and shutdown.
#include "ui/vornel_app.h"

#include <cstdio>

#include "core/device_manager.h"
#include "net/dispatch_center.h"
#include "net/net_service.h"
#include "platform/message_box.h"
#include "platform/winsock.h"
#include "ui/vornel_dlg.h"

BOOL CVornelApp::InitInstance() {
    CWinApp::InitInstance();
    WSADATA socket_layer;
    if (WSAStartup(MAKEWORD(2, 2), &socket_layer) != 0) return fail_start_up();
    const RECT rect{0, 0, 1, 1};
    if (!dispatch_center::instance().Create(nullptr, rect, nullptr, WS_POPUP, 0)) return fail_start_up();
    if (!net_service::instance().open()) return fail_start_up();
    if (!net_service::instance().add_listener(&device_manager::instance())) return fail_start_up();

    CVornelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

// Without the network there is nothing to show: say why rather than vanish.
BOOL CVornelApp::fail_start_up() {
    std::fprintf(stderr, "vornel: cannot open the UDP socket or read the local interfaces\n");
    AfxMessageBox(L"无法打开网络连接（UDP套接字或本机网络接口），程序将退出。");
    exit_code = 1;
    return FALSE;
}

int CVornelApp::ExitInstance() {
    net_service::instance().remove_listener(&device_manager::instance());
    net_service::instance().close();
    dispatch_center::instance().DestroyWindow();
    WSACleanup();
    CWinApp::ExitInstance();
    return exit_code;
}
