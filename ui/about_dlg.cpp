// The About box: its template says everything; OK and Escape end it.
#include "ui/about_dlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(QWidget* parent) : template_dialog(IDD_ABOUTBOX, parent) {}
