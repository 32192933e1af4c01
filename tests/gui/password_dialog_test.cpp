// The password dialog: its checks in order, the password slot around the request, Cancel.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <map>

#include "support/program.h"
#include "support/request_capture.h"
#include "ui/password_dialog.h"

using namespace vornel::ui;

namespace {

struct password_case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* old_password;
    const char* new_password;
    const char* confirm;
    // A message here also means that the slot keeps its old content.
    const wchar_t* message;  // nullptr: sent
};

// Shows the case by its name in failure reports instead of as raw bytes.
void PrintTo(const password_case& c, std::ostream* os) { *os << c.name; }

// Carries only the parameter; the session, slot and dialog are made anew in the test's body for
// each case.
class PasswordDialog : public ::testing::TestWithParam<password_case> {};

// The rows fix the order and reach of the checks. All fields empty has its own message, but an
// empty current password beside two filled fields counts as a wrong length. Length is not just a
// count of characters: "pässwor1" has 8 of them but 9 bytes in UTF-8 and is refused. The repeat is
// compared with regard to case, and a new password equal to the current one is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordDialog,
    ::testing::Values(
        password_case{"all_empty", "", "", "", L"密码不能为空!"},
        password_case{"current_empty", "", "abcdefgh", "abcdefgh", L"密码必须为8个字符!"},
        password_case{"new_nine", "12345678", "abcdefghi", "abcdefghi", L"密码必须为8个字符!"},
        password_case{"current_seven", "1234567", "abcdefgh", "abcdefgh", L"密码必须为8个字符!"},
        password_case{"new_eight_characters_nine_bytes", "12345678", "pässwor1", "pässwor1", L"密码必须为8个字符!"},
        password_case{"new_of_chinese_characters", "12345678", "密码密码密码密码", "密码密码密码密码",
                      L"密码必须为8个字符!"},
        password_case{"current_eight_characters_nine_bytes", "pässwor1", "abcdefgh", "abcdefgh", L"密码必须为8个字符!"},
        password_case{"repeat_differs_in_case", "12345678", "abcdefgh", "ABCDEFGH", L"确认密码输入错误!"},
        password_case{"new_equal_to_current", "12345678", "12345678", "12345678", nullptr},
        password_case{"ordinary_change", "12345678", "abcdefgh", "abcdefgh", nullptr}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Follows one case from the typed fields to the captured request and the password slot, which is
// left alone by a refusal and emptied by a request.
TEST_P(PasswordDialog, ChecksThenSendsWithTheSlotEmptiedAfterwards) {
    const password_case& c = GetParam();
    window_session session;
    request_capture requests;
    ASSERT_TRUE(session.network.opened() && requests.bound);
    device_info& device = listed(printer(5, {127, 0, 0, 1}));
    printer_passwords passwords;
    // Filled beforehand so that the end of the test can tell an emptied slot from one that was not
    // touched.
    passwords.of(&device) = L"reported";
    message_box_log boxes;
    password_dialog dialog(&device, passwords, nullptr);
    const auto result = run_modal(dialog, [&] {
        QWidget& window = dialog;
        EXPECT_EQ(child<QLineEdit>(window, IDC_PASSWORD)->text(), "");  // nothing comes from the record
        child<QLineEdit>(window, IDC_PASSWORD)->setText(QString::fromUtf8(c.old_password));
        child<QLineEdit>(window, IDC_NEW_PASSWORD)->setText(QString::fromUtf8(c.new_password));
        child<QLineEdit>(window, IDC_CONFIRM_PASSWORD)->setText(QString::fromUtf8(c.confirm));
        child<QPushButton>(window, IDOK)->click();
    });
    // The whole list is compared, so exactly one box is allowed for a refusal and none for a
    // request.
    EXPECT_EQ(boxes.texts(), c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    EXPECT_EQ(result, c.message ? QDialog::Rejected : QDialog::Accepted);
    const std::optional<bytes> request = requests.next();
    ASSERT_EQ(request.has_value(), c.message == nullptr);
    // A refusal ends here: the slot must still hold its old text, and there is no request to take
    // apart.
    if (!request) {
        EXPECT_EQ(passwords.of(&device), L"reported");
        return;
    }
    // Checked before the two fields are decoded at fixed offsets from the start of the request.
    ASSERT_EQ(request->size(), password_request_size);
    EXPECT_EQ(header_id(*request), 5);
    // The current password follows the header directly and the new one comes a text field later;
    // swapped, they would fail in ordinary_change, where the two differ.
    EXPECT_EQ(decode_text_field(request->data() + header_size), c.old_password);
    EXPECT_EQ(decode_text_field(request->data() + header_size + text_field_size), c.new_password);
    // No answer arrives in this test, so the slot stays empty.
    EXPECT_EQ(passwords.of(&device), L"");  // until the printer's answer fills it
}

// The three fields would pass the checks and cause a request on OK, so the result shows that
// leaving with Escape is what prevents it.
TEST(PasswordDialogRun, CancelSendsNothingAndLeavesTheSlot) {
    window_session session;
    request_capture requests;
    device_info& device = listed(printer(5, {127, 0, 0, 1}));
    printer_passwords passwords;
    passwords.of(&device) = L"reported";
    password_dialog dialog(&device, passwords, nullptr);
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            QWidget& window = dialog;
                            child<QLineEdit>(window, IDC_PASSWORD)->setText("12345678");
                            child<QLineEdit>(window, IDC_NEW_PASSWORD)->setText("abcdefgh");
                            child<QLineEdit>(window, IDC_CONFIRM_PASSWORD)->setText("abcdefgh");
                            // Sent to the dialog itself, as QDialog treats Escape as a rejection.
                            QTest::keyClick(&window, Qt::Key_Escape);
                        }),
              QDialog::Rejected);
    EXPECT_FALSE(requests.next());
    EXPECT_EQ(passwords.of(&device), L"reported");
}

// The new password is kept only once the printer's answer says it has it; a new search drops all.
TEST(PrinterPasswords, TheNewOneIsKeptOnceThePrinterConfirmsIt) {
    // The store works without a dialog or network. It looks passwords up by the record's address,
    // so these two objects serve as the keys throughout.
    const device_info printer_a = printer(5, {127, 0, 0, 1}), printer_b = printer(6, {127, 0, 0, 2});
    printer_passwords passwords;
    passwords.of(&printer_a) = L"12345678";
    // Announces the new password: the old one goes at once, and the new one shows only after
    // confirmed() for the same record.
    passwords.expect(&printer_a, L"abcdefgh");
    EXPECT_EQ(passwords.of(&printer_a), L"");
    // Must neither fill this printer's slot nor use up what is expected for the other one, which
    // the next confirmation still delivers.
    passwords.confirmed(&printer_b);  // another printer's answer
    EXPECT_EQ(passwords.of(&printer_b), L"");
    passwords.confirmed(&printer_a);
    EXPECT_EQ(passwords.of(&printer_a), L"abcdefgh");
    // With nothing expected any more, a repeated answer must not overwrite the kept password with
    // an empty one.
    passwords.confirmed(&printer_a);  // an answer twice keeps it
    EXPECT_EQ(passwords.of(&printer_a), L"abcdefgh");
    passwords.clear();
    EXPECT_EQ(passwords.of(&printer_a), L"");
}

}  // namespace
