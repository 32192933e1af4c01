// The parameter dialog: each check in its order with its message, what counts as a change,
// and when the request goes out and the password is kept.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <map>
#include <optional>

#include "journal/sqlite_journal.h"
#include "support/eventually.h"
#include "support/program.h"
#include "support/request_capture.h"
#include "support/temporary_folder.h"
#include "ui/password_dialog.h"
#include "ui/parameter_dialog.h"

using namespace vornel::ui;

namespace {

// DHCP on: the loopback address that the requests go to is checked for its syntax only.
const device_info record = printer(1, {127, 0, 0, 1}, 1, 1);

// Types `typed` over the filled dialog (the password 12345678 unless given) and presses OK;
// IDC_DHCP takes "on" or "off".
struct param_case {
    const char* name;
    // Keyed by control ID, so a control appears at most once and the test visits the entries in
    // the order of their IDs, not as written here. The texts are UTF-8.
    std::map<int, const char*> typed;
    // Accepted does not mean that a request goes out: nothing_changed has neither a message nor a
    // value in sent.
    const wchar_t* message;            // nullptr: accepted
    // Signed, so the 4294967295 typed by id_largest_with_spaces is expected as -1, the same 32
    // bits.
    std::optional<std::int32_t> sent;  // the new ID in the request, when one goes out
};

// GoogleTest finds this through the argument's type and uses it in failure reports, which would
// otherwise show the case as raw bytes.
void PrintTo(const param_case& c, std::ostream* os) { *os << c.name; }

// Holds nothing itself: the passwords, the message log and the dialog are made in the test's body,
// so a case does not start with what the one before it typed or kept.
class ParameterDialog : public ::testing::TestWithParam<param_case> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterDialog,
    ::testing::Values(
        param_case{"id_zero_wins_over_everything",
                   {{IDC_PRINTER_ID, "0"}, {IDC_IP, "bad"}, {IDC_PASSWORD, ""}},
                   L"ID不能为0!",
                   {}},
        param_case{"id_letters", {{IDC_PRINTER_ID, "abc"}}, L"请输入一个正整数。", {}},
        param_case{"id_digits_then_letters", {{IDC_PRINTER_ID, "12abc"}}, L"请输入一个正整数。", {}},
        param_case{"id_beyond_32_bits", {{IDC_PRINTER_ID, "99999999999"}}, L"请输入一个正整数。", {}},
        param_case{"id_one_beyond_32_bits", {{IDC_PRINTER_ID, "4294967296"}}, L"请输入一个正整数。", {}},
        param_case{"id_exponent", {{IDC_PRINTER_ID, "1e3"}}, L"请输入一个正整数。", {}},
        param_case{"id_hexadecimal", {{IDC_PRINTER_ID, "0x10"}}, L"请输入一个正整数。", {}},
        param_case{"id_negative", {{IDC_PRINTER_ID, "-1"}}, L"请输入一个正整数。", {}},
        param_case{"id_largest_with_spaces", {{IDC_PRINTER_ID, " 4294967295 "}}, nullptr, -1},
        param_case{"ip_all_ones", {{IDC_IP, "255.255.255.255"}}, L"IP地址不合法!", {}},
        param_case{"ip_empty", {{IDC_IP, ""}}, L"IP地址不合法!", {}},
        param_case{"ip_octal_looking", {{IDC_IP, "010.077.000.150"}}, L"IP地址不合法!", {}},
        param_case{"ip_three_numbers", {{IDC_IP, "10.77.150"}}, L"IP地址不合法!", {}},
        param_case{"ip_trailing_junk", {{IDC_IP, "192.168.1.5 junk"}}, L"IP地址不合法!", {}},
        param_case{"ip_zero_passes_with_dhcp", {{IDC_IP, "0.0.0.0"}}, nullptr, 1},
        param_case{"static_ip_zero", {{IDC_DHCP, "off"}, {IDC_IP, "0.0.0.0"}}, L"IP地址不合法!", {}},
        param_case{"static_ip_loopback", {{IDC_DHCP, "off"}}, L"IP地址不合法!", {}},
        param_case{"static_ip_multicast", {{IDC_DHCP, "off"}, {IDC_IP, "224.0.0.1"}}, L"IP地址不合法!", {}},
        param_case{"static_ip_network", {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.0"}}, L"IP地址不合法!", {}},
        param_case{"static_ip_broadcast", {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.255"}}, L"IP地址不合法!", {}},
        param_case{"static_mask_with_a_gap",
                   {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.5"}, {IDC_MASK, "255.0.255.0"}},
                   L"子网掩码不合法!",
                   {}},
        param_case{"static_mask_zero",
                   {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.5"}, {IDC_MASK, "0.0.0.0"}},
                   L"子网掩码不合法!",
                   {}},
        param_case{"static_gateway_outside_the_subnet_passes", {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.5"}}, nullptr, 1},
        param_case{"static_point_to_point_mask_has_no_broadcast",
                   {{IDC_DHCP, "off"}, {IDC_IP, "10.77.0.255"}, {IDC_MASK, "255.255.255.254"}},
                   nullptr,
                   1},
        param_case{"mask_all_ones", {{IDC_MASK, "255.255.255.255"}}, L"子网掩码不合法!", {}},
        param_case{"mask_with_a_gap_passes_with_dhcp", {{IDC_MASK, "255.0.255.0"}}, nullptr, 1},
        param_case{"gateway_empty", {{IDC_GATEWAY, ""}}, L"网关地址不合法!", {}},
        param_case{"gateway_hexadecimal", {{IDC_GATEWAY, "0x0a.0.0.1"}}, L"网关地址不合法!", {}},
        param_case{"mac_with_colons", {{IDC_MAC, "00:1A:2B:3C:4D:09"}}, nullptr, 1},
        param_case{"mac_without_separators", {{IDC_MAC, "001A2B3C4D09"}}, L"MAC地址不合法!", {}},
        param_case{"mac_full_width", {{IDC_MAC, "００-1A-2B-3C-4D-09"}}, L"MAC地址不合法!", {}},
        param_case{"mac_not_hexadecimal", {{IDC_MAC, "ZZ-ZZ-ZZ-ZZ-ZZ-ZZ"}}, L"MAC地址不合法!", {}},
        param_case{"mac_one_bad_digit", {{IDC_MAC, "00-1A-2B-3C-4D-5G"}}, L"MAC地址不合法!", {}},
        param_case{"mac_broadcast", {{IDC_MAC, "FF-FF-FF-FF-FF-FF"}}, L"MAC地址不合法!", {}},
        param_case{"mac_group", {{IDC_MAC, "01-00-5E-00-00-01"}}, L"MAC地址不合法!", {}},
        param_case{"mac_all_zeros", {{IDC_MAC, "00-00-00-00-00-00"}}, L"MAC地址不合法!", {}},
        param_case{"mac_lower_case_is_a_change", {{IDC_MAC, "00-1a-2b-3c-4d-01"}}, nullptr, 1},
        param_case{"password_empty", {{IDC_PASSWORD, ""}}, L"请输入密码!", {}},
        param_case{"password_seven", {{IDC_PASSWORD, "1234567"}}, L"密码必须为8个字符!", {}},
        param_case{"password_nine", {{IDC_PASSWORD, "123456789"}}, L"密码必须为8个字符!", {}},
        param_case{"password_eight_characters_nine_bytes", {{IDC_PASSWORD, "pässwor1"}}, L"密码必须为8个字符!", {}},
        param_case{"password_of_chinese_characters", {{IDC_PASSWORD, "密码密码密码密码"}}, L"密码必须为8个字符!", {}},
        param_case{"nothing_changed", {}, nullptr, {}},
        param_case{"only_the_password_changed", {{IDC_PASSWORD, "abcdefgh"}}, nullptr, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Runs one case through the real dialog, then compares four results: the boxes shown, the way the
// dialog ended, the captured request and the stored password.
TEST_P(ParameterDialog, ChecksThenSendsOnlyAChange) {
    const param_case& c = GetParam();
    window_session session;
    request_capture requests;
    // Many cases expect that nothing arrives. Without an open network and a bound capture they
    // would pass whatever the dialog did, so the test stops here instead.
    ASSERT_TRUE(session.network.opened() && requests.bound);
    device_info& device = listed(record);
    printer_passwords passwords;
    message_box_log boxes;
    // The dialog works on this record and this password store, and the test reads both after the
    // run. They are declared before it and so outlive it.
    parameter_dialog dialog(&device, passwords, nullptr);
    // The callback runs while the dialog is open. A refused case leaves it open when the callback
    // returns, and the run then ends as Rejected.
    const auto result = run_modal(dialog, [&] {
        QWidget& window = dialog;
        // Typed before the case's own texts so that a case can replace it. The store is still
        // empty here, so without this line a case about another field would lack the password it
        // needs to be accepted.
        child<QLineEdit>(window, IDC_PASSWORD)->setText("12345678");
        for (const auto& [id, text] : c.typed) {
            // The DHCP control is a check box and is set by state; the others are line edits. A
            // text other than "on" unticks it.
            if (id == IDC_DHCP)
                child<QCheckBox>(window, id)->setChecked(std::string(text) == "on");
            else
                child<QLineEdit>(window, id)->setText(QString::fromUtf8(text));
        }
        // click() runs the connected slots before it returns, so a refused input has already
        // produced its message when the next lines look at the window.
        child<QPushButton>(window, IDOK)->click();
        if (c.message) {
            EXPECT_TRUE(window.isVisible());  // the dialog stays open with what was typed
            // Only the message about the ID's format is tied to the focus here: the field to
            // correct must have it, ready for typing.
            if (std::wstring(c.message) == L"请输入一个正整数。") {
                EXPECT_EQ(window.focusWidget(), child(window, IDC_PRINTER_ID));
            }
        }
    });
    // Compares the whole list, so a second box would fail too. With ID 0, a bad IP and an empty
    // password only the message for the ID may appear.
    EXPECT_EQ(boxes.texts(), c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    for (const auto& box : boxes.boxes) EXPECT_EQ(box.icon, box_icon::exclamation);
    // An unchanged dialog also ends as Accepted: having nothing to send is no error.
    EXPECT_EQ(result, c.message ? QDialog::Rejected : QDialog::Accepted);
    const std::optional<bytes> request = requests.next();
    // Fatal on a mismatch because the block below dereferences the request whenever the case
    // expects one.
    ASSERT_EQ(request.has_value(), c.sent.has_value());
    if (c.sent) {
        // The size is settled first, since the decoding below reads at fixed offsets into the
        // buffer.
        ASSERT_EQ(request->size(), set_params_request_size);
        // The header keeps the old ID even when the ID is what changes: id_largest_with_spaces has
        // 1 here and -1 in the block below.
        EXPECT_EQ(header_id(*request), 1);  // the printer's current ID
        // The parameter block comes after the header and one text field, so both sizes are skipped
        // to reach it.
        EXPECT_EQ(decode_parameter_block(request->data() + header_size + text_field_size).id, *c.sent);
        EXPECT_EQ(passwords.of(&device), L"12345678");  // kept for the next time
    } else {
        // Holds for accepted cases as well: only_the_password_changed types a valid password, but
        // with no request going out it is not stored.
        EXPECT_EQ(passwords.of(&device), L"");
    }
    EXPECT_TRUE(device.equals(record));  // only the printer's answer changes the record
}

// Opens two dialogs in a row on the same record and store. The first shows how the fields are
// filled and sends a change; the second shows that the password of that change comes back.
TEST(ParameterDialogRun, FillsFromTheRecordAndShowsTheStoredPasswordNextTime) {
    window_session session;
    request_capture requests;
    device_info& device = listed(record);
    printer_passwords passwords;
    // Set before the dialog is built, which is when it can still affect the filled text. The bits
    // of -1 read as unsigned give 4294967295.
    device.id = -1;
    parameter_dialog first(&device, passwords, nullptr);
    run_modal(first, [&] {
        QWidget& window = first;
        EXPECT_EQ(child<QLineEdit>(window, IDC_PRINTER_ID)->text(), "4294967295");  // unsigned here
        EXPECT_EQ(child<QLineEdit>(window, IDC_IP)->text(), "127.0.0.1");
        EXPECT_EQ(child<QLineEdit>(window, IDC_MASK)->text(), "255.255.255.0");
        EXPECT_EQ(child<QLineEdit>(window, IDC_GATEWAY)->text(), "10.0.0.254");
        EXPECT_EQ(child<QLineEdit>(window, IDC_MAC)->text(), "00-1A-2B-3C-4D-01");
        // Empty because nothing has been stored for this record yet; the second dialog below shows
        // the other case.
        EXPECT_EQ(child<QLineEdit>(window, IDC_PASSWORD)->text(), "");
        EXPECT_TRUE(child<QCheckBox>(window, IDC_DHCP)->isChecked());
        child<QLineEdit>(window, IDC_PASSWORD)->setText("abcdefgh");
        // A password alone is no change and would not be kept, so the ID is changed as well to
        // make a request go out.
        child<QLineEdit>(window, IDC_PRINTER_ID)->setText("5");
        child<QPushButton>(window, IDOK)->click();
    });
    // The password is kept only along with a request, so the second half would mean nothing if
    // none had been sent.
    ASSERT_TRUE(requests.next());
    // Gets the same record pointer as the first dialog, because the store looks passwords up by
    // it.
    parameter_dialog second(&device, passwords, nullptr);
    run_modal(second, [&] {
        auto* password = child<QLineEdit>(second, IDC_PASSWORD);
        EXPECT_EQ(password->text(), "abcdefgh");
        // The stored password is filled in but shown masked.
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    });
}

// The fields hold a valid change and a valid password, so OK would have sent them; that nothing
// leaves is due to Cancel alone.
TEST(ParameterDialogRun, CancelNeitherSendsNorKeepsThePassword) {
    window_session session;
    request_capture requests;
    device_info& device = listed(record);
    printer_passwords passwords;
    parameter_dialog dialog(&device, passwords, nullptr);
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            QWidget& window = dialog;
                            // Another loopback address passes because DHCP is on in the record,
                            // which leaves only the syntax to check.
                            child<QLineEdit>(window, IDC_IP)->setText("127.0.0.9");
                            child<QLineEdit>(window, IDC_PASSWORD)->setText("12345678");
                            child<QPushButton>(window, IDCANCEL)->click();
                        }),
              QDialog::Rejected);
    EXPECT_FALSE(requests.next());
    EXPECT_EQ(passwords.of(&device), L"");
}

// A DHCP value the printer reported that is neither 0 nor 1 shows half-ticked and, untouched,
// is no change.
TEST(ParameterDialogRun, AThirdDhcpStateIsShownAndKept) {
    window_session session;
    request_capture requests;
    // The last argument is the DHCP value: 2 here, where the shared record has 1.
    device_info& device = listed(printer(1, {127, 0, 0, 1}, 1, 2));
    printer_passwords passwords;
    parameter_dialog dialog(&device, passwords, nullptr);
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            EXPECT_EQ(child<QCheckBox>(dialog, IDC_DHCP)->checkState(), Qt::PartiallyChecked);
                            // The password is needed to get past the checks; not being a change
                            // itself, it leaves the DHCP box as the only thing that could cause a
                            // request.
                            child<QLineEdit>(dialog, IDC_PASSWORD)->setText("12345678");
                            child<QPushButton>(dialog, IDOK)->click();
                        }),
              QDialog::Accepted);
    // Had the half-ticked box been read back as plain on or off, it would differ from the 2 in the
    // record and a request would have gone out.
    EXPECT_FALSE(requests.next());
}

// A change that cannot be journalled is not sent: both dialogs say why and stay open.
TEST(ParameterDialogRun, AChangeTheJournalCannotRecordIsNotSent) {
    const temporary_folder folder;
    window_session session(folder.path());  // a folder is no journal
    request_capture requests;
    device_info& device = listed(record);
    printer_passwords passwords;
    // Shared by both dialogs below, so the count of boxes goes on from 1 to 2.
    message_box_log boxes;
    parameter_dialog parameters(&device, passwords, nullptr);
    // Rejected although the input is valid: the dialog does not close by itself when the change
    // cannot be recorded, so the run ends it.
    EXPECT_EQ(run_modal(parameters,
                        [&] {
                            child<QLineEdit>(parameters, IDC_PRINTER_ID)->setText("5");
                            child<QLineEdit>(parameters, IDC_PASSWORD)->setText("12345678");
                            child<QPushButton>(parameters, IDOK)->click();
                            // The failure comes back from another thread after click() has
                            // returned, so the box has to be waited for. If the wait fails, the
                            // assertion leaves only this callback, not the test.
                            ASSERT_EVENTUALLY_EQ(boxes.boxes.size(), 1u);  // the journal's thread says why
                            EXPECT_TRUE(parameters.isVisible());
                            // The dialog is disabled while a change waits for the journal; enabled
                            // again, it lets the user retry or cancel.
                            EXPECT_TRUE(parameters.isEnabled());
                        }),
              QDialog::Rejected);
    password_dialog password(&device, passwords, nullptr);
    run_modal(password, [&] {
        // One text in all three fields passes the checks, since a new password may equal the
        // current one. Only the journal is left to stop the change.
        for (const int id : {IDC_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD})
            child<QLineEdit>(password, id)->setText("12345678");
        child<QPushButton>(password, IDOK)->click();
        ASSERT_EVENTUALLY_EQ(boxes.boxes.size(), 2u);
        EXPECT_TRUE(password.isVisible());
        EXPECT_TRUE(password.isEnabled());
    });
    // Asserted again at the level of the test, because a failure inside the callbacks above does
    // not end it.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // Only the fixed first line is compared; what follows the line break is left open.
    for (const auto& box : boxes.boxes)
        EXPECT_TRUE(box.text.startsWith("无法记录此次更改，未发送!\r\n")) << box.text.toStdString();
    EXPECT_FALSE(requests.next());
}

// Two printers answer from the address the write would go to: the window says so in its own
// words, and nothing is sent.
TEST(ParameterDialogRun, AWriteTwoPrintersWouldTakeIsRefusedInTheWindowsWords) {
    window_session session;
    request_capture requests;
    device_info& device = listed(record);
    listed(printer(2, {127, 0, 0, 1}, 2));
    printer_passwords passwords;
    message_box_log boxes;
    parameter_dialog dialog(&device, passwords, nullptr);
    run_modal(dialog, [&] {
        // A real change is needed, as without one there would be no write to refuse.
        child<QLineEdit>(dialog, IDC_PRINTER_ID)->setText("5");
        child<QLineEdit>(dialog, IDC_PASSWORD)->setText("12345678");
        child<QPushButton>(dialog, IDOK)->click();
        ASSERT_EVENTUALLY_EQ(boxes.boxes.size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        // Closes the dialog from the callback, since the refusal leaves it open.
        dialog.reject();
    });
    // Ends the test when the list is empty, before its first element is read.
    ASSERT_EQ(boxes.texts().size(), 1u);
    // The two literals join into one string. It carries the number of printers, 2, and the shared
    // address.
    EXPECT_EQ(boxes.texts()[0],
              L"2 台打印机都使用IP地址 127.0.0.1，无法按地址区分，每台都会接受这次更改，未发送!"
              L"请逐台连接，分别设置各自的地址。");
    EXPECT_FALSE(requests.next());
}

// Another program holds the journal's write lock: the change waits for it on the journal's
// thread while the window goes on (its loop runs, the dialog takes no second OK), and is sent
// once the lock is let go.
TEST(ParameterDialogRun, TheWindowGoesOnWhileAnotherProgramHoldsTheJournal) {
    const temporary_folder folder;
    const std::string journal_file = folder / "journal.sqlite";
    // Opens the journal and closes it at once, as the temporary result is destroyed at the end of
    // the statement. The file then exists as a journal before the other connection locks it.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<sqlite_journal>>(sqlite_journal::open(journal_file, false)));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(journal_file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write, and
    // nothing would be held while the dialog runs.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Started only after the lock is taken, so the session's journal meets it from the beginning.
    window_session session(journal_file);
    request_capture requests;
    device_info& device = listed(record);
    printer_passwords passwords;
    parameter_dialog parameters(&device, passwords, nullptr);
    EXPECT_EQ(run_modal(parameters,
                        [&] {
                            child<QLineEdit>(parameters, IDC_PRINTER_ID)->setText("5");
                            child<QLineEdit>(parameters, IDC_PASSWORD)->setText("12345678");
                            child<QPushButton>(parameters, IDOK)->click();
                            int ticks = 0;
                            // Ticks only while the event loop runs, which makes it the proof that
                            // the window is not blocked.
                            QTimer tick;
                            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
                            tick.start(10);
                            QTest::qWait(500);
                            // 500 ms at 10 ms would give about 50 ticks. Asking for 5 leaves room
                            // for a slow machine but still fails if the loop is blocked
                            // throughout.
                            EXPECT_GE(ticks, 5) << "the window's loop stood still";
                            EXPECT_FALSE(parameters.isEnabled());
                            // Must come before the COMMIT: it shows that the change is recorded
                            // first and sent afterwards.
                            EXPECT_FALSE(requests.next());
                            // Ends the other program's transaction and with it the lock, which
                            // lets the waiting change go on.
                            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
                            std::optional<bytes> request;
                            // The assignment inside the condition keeps the request that the
                            // successful poll has taken, for the check of its header.
                            ASSERT_EVENTUALLY((request = requests.next()).has_value());
                            EXPECT_EQ(header_id(*request), 1);
                        }),
              QDialog::Accepted);
    sqlite3_close(other);
}

}  // namespace
