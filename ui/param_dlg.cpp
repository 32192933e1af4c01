// The parameter dialog: filled from the record, checked in order of precedence, sent only
// when something changed.
#include "ui/param_dlg.h"

#include "provisioning/entry_checks.h"
#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "platform/message_box.h"
#include "provisioning/messages.h"
#include "res/resource.h"
#include "ui/window_journal.h"

// Edits one device's parameters through members that mirror the controls. OnInitDialog fills the
// members from the record and pushes them out; OK pulls them back, checks them, and compares them
// with the record. A difference is journalled first and then sent, while an unchanged entry just
// closes the dialog.
BEGIN_MESSAGE_MAP(param_dlg, CDialogEx)
    ON_BN_CLICKED(IDOK, &param_dlg::on_ok_clicked)
    ON_EN_CHANGE(IDC_PRINTER_ID, &param_dlg::on_edit_changed)
    ON_EN_CHANGE(IDC_IP, &param_dlg::on_edit_changed)
    ON_EN_CHANGE(IDC_PASSWORD, &param_dlg::on_edit_changed)
END_MESSAGE_MAP()

param_dlg::param_dlg(device_info* device) : CDialogEx(IDD_PARAM_DLG), device(device) {}

param_dlg::~param_dlg() { wipe(password_text); }

// Serves both directions: UpdateData(FALSE) writes the members to the controls, UpdateData(TRUE)
// reads them back.
void param_dlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PRINTER_ID, new_id);
    DDX_Text(pDX, IDC_IP, ip_text);
    DDX_Text(pDX, IDC_MASK, mask_text);
    DDX_Text(pDX, IDC_GATEWAY, gateway_text);
    DDX_Text(pDX, IDC_MAC, mac_text);
    DDX_Text(pDX, IDC_PASSWORD, password_text);
    DDX_Check(pDX, IDC_DHCP, use_dhcp);
}

BOOL param_dlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    protect_secrets();
    ip_text = ip_to_text(device->ip.data());
    mask_text = ip_to_text(device->mask.data());
    gateway_text = ip_to_text(device->gateway.data());
    mac_text = mac_to_text(device->mac.data());
    password_text = device->password;
    new_id = static_cast<UINT>(device->id);  // shown unsigned: a negative ID reads 2147483648 or more
    use_dhcp = device->dhcp;
    // The base OnInitDialog has already run one exchange with the members still unset, so this
    // second one is what makes the record's values appear.
    UpdateData(FALSE);
    return TRUE;
}

void param_dlg::on_ok_clicked() {
    // False when a field can't be converted, such as letters in the numeric ID; the dialog then
    // stays open.
    if (!UpdateData(TRUE)) return;
    const param_entry entry{new_id, ip_text, mask_text, gateway_text, mac_text, password_text, use_dhcp};
    if (const auto problem = param_entry_error(entry)) {
        AfxMessageBox(problem->message.c_str());
        return;
    }
    if (params_changed(entry, *device)) {
        window_journal& journal = window_journal::instance();
        // Recorded before sending, with the current record and the one planned from the entry. A
        // non-empty result is the reason for refusal, and returning here keeps the change from
        // going out.
        const std::string refused = journal.record(*device, planned_record(entry, *device), journal_kind::parameters);
        if (!refused.empty()) {
            AfxMessageBox((std::wstring(messages::not_journalled) + L"\r\n" + ansi_to_wide(refused)).c_str());
            return;
        }
        if (!send_param_entry(entry, *device)) journal.not_sent(*device);
    }
    CDialogEx::OnOK();
}

void param_dlg::on_edit_changed() {}
