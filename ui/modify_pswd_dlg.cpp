// The password dialog.
#include "ui/modify_pswd_dlg.h"

#include "provisioning/entry_checks.h"
#include "protocol/secrets.h"
#include "platform/message_box.h"
#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "res/resource.h"
#include "ui/window_journal.h"

// Takes a password change for one device from typed fields to a sent request. OK copies the fields
// into the members, checks them, records the change in the journal and only then sends it. A
// failed check or a refused record keeps the dialog open with nothing sent.
BEGIN_MESSAGE_MAP(modify_pswd_dlg, CDialogEx)
    ON_BN_CLICKED(IDOK, &modify_pswd_dlg::on_ok_clicked)
    ON_EN_CHANGE(IDC_PASSWORD, &modify_pswd_dlg::on_edit_changed)
    ON_EN_CHANGE(IDC_NEW_PASSWORD, &modify_pswd_dlg::on_edit_changed)
    ON_EN_CHANGE(IDC_CONFIRM_PASSWORD, &modify_pswd_dlg::on_edit_changed)
    ON_BN_CLICKED(IDCANCEL, &modify_pswd_dlg::on_cancel_clicked)
END_MESSAGE_MAP()

modify_pswd_dlg::modify_pswd_dlg(device_info* device) : CDialogEx(IDD_MODIFY_PSWD_DLG), device(device) {}

modify_pswd_dlg::~modify_pswd_dlg() {
    // Runs however the dialog ended, so a cancelled entry is wiped as well.
    for (std::wstring* password : {&old_password, &new_password, &confirm_password}) wipe(*password);
}

BOOL modify_pswd_dlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    protect_secrets();
    return TRUE;
}

void modify_pswd_dlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, old_password);
    DDX_Text(pDX, IDC_NEW_PASSWORD, new_password);
    DDX_Text(pDX, IDC_CONFIRM_PASSWORD, confirm_password);
}

void modify_pswd_dlg::on_ok_clicked() {
    // Runs DoDataExchange in the saving direction; until then the three strings don't hold what
    // was typed.
    UpdateData(TRUE);
    if (const auto problem = password_entry_error(old_password, new_password, confirm_password)) {
        AfxMessageBox(problem->message.c_str());
        return;
    }
    window_journal& journal = window_journal::instance();
    // A password change alters no field of the record, so the same record stands for before and
    // after. An empty result means the entry was accepted.
    const std::string refused = journal.record(*device, *device, journal_kind::password);
    if (!refused.empty()) {
        AfxMessageBox((std::wstring(messages::not_journalled) + L"\r\n" + ansi_to_wide(refused)).c_str());
        return;
    }
    // The journal already has the entry, so a failed send is marked there, and the dialog closes
    // either way.
    if (!send_password_change(old_password, new_password, *device)) journal.not_sent(*device);
    CDialogEx::OnOK();
}

void modify_pswd_dlg::on_cancel_clicked() { CDialogEx::OnCancel(); }

void modify_pswd_dlg::on_edit_changed() {}
