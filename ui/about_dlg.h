// CAboutDlg: the About box, opened from the main dialog's menu.
#pragma once

#include "ui/template_dialog.h"

class CAboutDlg : public template_dialog {
public:
    explicit CAboutDlg(QWidget* parent);
};
