// CAboutDlg: the About box, opened from the main dialog's system menu.
#pragma once

#include "platform/dialog.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};
