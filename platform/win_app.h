// CWinApp: the one application object. AfxWinMain brings up the toolkit, names the
// application after its executable, and runs InitInstance and ExitInstance in order.
#pragma once

#include <string>

#include "platform/gui_types.h"

class CWnd;

class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // TRUE: run the application's own message loop. A dialog program returns FALSE.
    virtual BOOL InitInstance();
    // The process's exit code.
    virtual int ExitInstance();
    HICON LoadIcon(UINT id) const;

    std::wstring m_pszAppName;  // the product's title from the version record: "Vornel"
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
// The application's title, for captions: the product's title from the version record.
std::wstring AfxGetAppTitle();
int AfxWinMain(int argc, char** argv);
