// Start-up and shutdown.
#include "ui/vornel_app.h"

#include "core/device_manager.h"
#include "net/dispatch_center.h"
#include "net/net_service.h"
#include "platform/winsock.h"
#include "ui/vornel_dlg.h"

BOOL CVornelApp::InitInstance() {
    CWinApp::InitInstance();
    WSADATA socket_layer;
    if (WSAStartup(MAKEWORD(2, 2), &socket_layer) != 0) return FALSE;
    const RECT rect{0, 0, 1, 1};
    if (!dispatch_center::instance().Create(nullptr, rect, nullptr, WS_POPUP, 0)) return FALSE;
    if (!net_service::instance().open()) return FALSE;
    if (!net_service::instance().add_listener(&device_manager::instance())) return FALSE;

    CVornelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

int CVornelApp::ExitInstance() {
    net_service::instance().remove_listener(&device_manager::instance());
    net_service::instance().close();
    dispatch_center::instance().DestroyWindow();
    WSACleanup();
    return CWinApp::ExitInstance();
}
