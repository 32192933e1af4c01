// Modal dialogs: the template becomes a dialog_window, this object is put in front of its
// procedure, and the window is torn down (WM_DESTROY first) before DoModal returns.
#include "platform/dialog.h"

#include <QApplication>

#include <memory>

#include "platform/dialog_window.h"
#include "platform/widget_window.h"
#include "platform/win_app.h"
#include "platform/window_table.h"

namespace {

// The window that owns a dialog created without a parent: the dialog running now, else
// the application's main window.
QWidget* default_owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    const CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? widget_of(app->m_pMainWnd->m_hWnd) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

std::intptr_t CDialog::DoModal() {
    const dialog_template* layout = find_dialog_template(m_nIDTemplate);
    if (!layout || m_hWnd) return -1;
    auto window = std::make_unique<dialog_window>(*layout, m_pParentWnd ? widget_of(m_pParentWnd->m_hWnd) : default_owner());
    SubclassWindow(window->handle());
    SendMessage(WM_INITDIALOG, 0, 0);
    const int result = window->exec();
    destroy_window_tree(window->handle());
    return result;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    const BOOL focus_first = OnInitDialog();
    auto* window = dynamic_cast<dialog_window*>(widget_of(m_hWnd));
    if (focus_first && window && window->first_tab_stop()) window->first_tab_stop()->setFocus();
    return focus_first;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
    if (auto* window = dynamic_cast<dialog_window*>(widget_of(m_hWnd))) window->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.failed();
}

void CDialog::DoDataExchange(CDataExchange*) {}
