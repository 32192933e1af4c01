// Data exchange with the dialog's line edits and check boxes.
#include "platform/data_exchange.h"

#include <QCheckBox>
#include <QLineEdit>

#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "platform/message_box.h"
#include "platform/widget_window.h"
#include "platform/wnd.h"

// Moves values between a dialog's fields and its controls, in the direction m_bSaveAndValidate
// gives. Each exchange function returns at once after a failure, so later fields stay untouched
// while earlier ones keep what they took. The control is looked up before its value is checked,
// because Fail puts the focus on the last one looked up.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_hWndLastControl = GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    // Set before the control is looked for, so the exchange stops even when there is nothing to
    // focus.
    m_failed = true;
    QWidget* control = widget_of(m_hWndLastControl);
    if (!control) return;
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (pDX->failed() || rControl.m_hWnd) return;
    rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::wstring& value) {
    if (pDX->failed()) return;
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = GetWindowTextW(control);
    else SetWindowTextW(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    if (pDX->failed()) return;
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        SetWindowTextW(control, std::to_wstring(value));
        return;
    }
    const auto number = text_to_unsigned(GetWindowTextW(control));
    // On bad text the field keeps its old value.
    if (!number) {
        AfxMessageBox(messages::positive_integer);
        pDX->Fail();
        return;
    }
    value = *number;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->failed()) return;
    auto* box = qobject_cast<QCheckBox*>(widget_of(pDX->PrepareCtrl(nIDC)));
    if (!box) return;
    // 0 is unchecked, 1 checked and 2 partially checked; any other value, such as 5, shows as
    // unchecked and reads back as 0.
    if (pDX->m_bSaveAndValidate) value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    else box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
