// Dialogs from templates: typed reads with their prompt, keys and close box, fields named by
// their labels, the menu, the frame, and message boxes through the seam.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "res/resource.h"
#include "support/modal.h"

using namespace vornel::res;

namespace {

// The parameter template, reading its ID field as a number.
class number_dialog : public template_dialog {
public:
    // No parent window is given. The using lines below put these two base members in this class's
    // public section, so a test's lambda can call them on the dialog directly.
    number_dialog() : template_dialog(IDD_PARAM_DLG, nullptr) {}
    using template_dialog::number_of;
    using template_dialog::set_text;
};

// One row of the table: the text put in the field and the number the read should give. No value
// means the read must refuse the text and prompt.
struct number_case {
    const char* name;
    const char* typed;
    std::optional<std::uint32_t> value;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const number_case& c, std::ostream* os) { *os << c.name; }

class NumberField : public ::testing::TestWithParam<number_case> {};

// 4294967296 is 2^32, one more than a 32-bit unsigned number can hold, so it must be refused
// rather than wrap to 0. Blanks around the digits are accepted, but letters after them are not:
// "12abc" must not read as 12.
INSTANTIATE_TEST_SUITE_P(Cases, NumberField,
                         ::testing::Values(number_case{"digits", "42", 42u},
                                           number_case{"digits_then_letters", "12abc", std::nullopt},
                                           number_case{"blanks_around", "  7 ", 7u},
                                           number_case{"beyond_32_bits", "4294967296", std::nullopt},
                                           number_case{"letters", "abc", std::nullopt},
                                           number_case{"empty", "", std::nullopt}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(NumberField, ReadsTheWholeNumberOrPromptsWithTheFieldSelected) {
    const number_case& c = GetParam();
    // Declared before the dialog, so it is in place for every box the read raises and is destroyed
    // after the dialog.
    message_box_log boxes;
    number_dialog dialog;
    run_modal(dialog, [&] {
        auto* edit = dialog.control<QLineEdit>(IDC_PRINTER_ID);
        edit->setText(QString::fromUtf8(c.typed));
        // Focus starts away from the field, so finding it on the field afterwards shows that the
        // failed read moved it there.
        dialog.control(IDOK)->setFocus();
        EXPECT_EQ(dialog.number_of(IDC_PRINTER_ID), c.value);
        // Tests whether a number is expected, not whether it is nonzero. The return below leaves
        // only the lambda.
        if (c.value) {
            EXPECT_TRUE(boxes.boxes.empty());
            return;
        }
        // An ASSERT returns from the lambda on a mismatch, so boxes[0] is not indexed when no box
        // was raised.
        ASSERT_EQ(boxes.texts(), std::vector<std::wstring>{L"请输入一个正整数。"});
        EXPECT_EQ(boxes.boxes[0].caption, "Vornel");
        EXPECT_EQ(boxes.boxes[0].icon, box_icon::exclamation);
        EXPECT_EQ(dialog.focusWidget(), edit);
        // In the empty case both sides are empty strings, so there the focus check above is what
        // counts.
        EXPECT_EQ(edit->selectedText(), edit->text());
    });
}

// The main template, counting its searches.
class main_template : public template_dialog {
public:
    main_template() : template_dialog(IDD_VORNEL_DIALOG, nullptr) {
        connect(control<QPushButton>(IDC_SEARCH), &QPushButton::clicked, this, [this] { ++searches; });
    }
    int searches = 0;
};

TEST(Dialog, EnterPressesTheDefaultButtonEscapeAndTheCloseBoxCancel) {
    main_template dialog;
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            // The key goes to the list, not to a button, so the count rises only
                            // if Enter reaches the dialog's default button.
                            QWidget* list = dialog.control(IDC_PRINTER_LIST);
                            list->setFocus();
                            QTest::keyClick(list, Qt::Key_Return);
                            EXPECT_EQ(dialog.searches, 1);
                            QTest::keyClick(list, Qt::Key_Escape);
                        }),
              QDialog::Rejected);
    // A second dialog, because Escape has already ended the first. Closing it must give the same
    // result without pressing the default button.
    main_template closed;
    EXPECT_EQ(run_modal(closed, [&] { closed.close(); }), QDialog::Rejected);
    EXPECT_EQ(closed.searches, 0);
}

TEST(Dialog, FirstTabStopHasTheFocusAndTheTemplateLaysOutInDialogUnits) {
    number_dialog dialog;
    run_modal(dialog, [&] {
        EXPECT_EQ(dialog.focusWidget(), dialog.control(IDOK));
        EXPECT_TRUE(dialog.control<QPushButton>(IDOK)->isDefault());
        const QRect ok = dialog.control(IDOK)->geometry();
        const QRect cancel = dialog.control(IDCANCEL)->geometry();
        EXPECT_EQ(ok.size(), cancel.size());
        EXPECT_EQ(ok.top(), cancel.top());
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("参数设置"));
        EXPECT_EQ(dialog.control<QLineEdit>(IDC_PASSWORD)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // a fixed frame
        const Qt::WindowFlags flags = dialog.windowFlags();
        // The mask covers both hints, so either one being set fails the check.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    });
}

// Screen readers name each field after its label; the label's mnemonic-free text without the colon.
TEST(Dialog, EveryFieldIsNamedByItsLabel) {
    const std::pair<int, const char*> fields[] = {{IDC_PRINTER_ID, "设备ID"}, {IDC_IP, "IP地址"},
                                                  {IDC_MASK, "子网掩码"},     {IDC_GATEWAY, "网关"},
                                                  {IDC_MAC, "MAC地址"},       {IDC_PASSWORD, "密码"}};
    number_dialog dialog;
    for (const auto& [id, name] : fields) {
        auto* edit = dialog.control<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(name)) << id;
        // The accessible name alone could be set by hand; some label must also have this very
        // field as its buddy, the link its mnemonic follows.
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(), [edit](QLabel* label) { return label->buddy() == edit; }));
    }
    template_dialog password(IDD_MODIFY_PSWD_DLG, nullptr);
    EXPECT_EQ(password.control(IDC_CONFIRM_PASSWORD)->accessibleName(), QString::fromUtf8("新密码确认"));
}

TEST(Dialog, ShiftF10AndTheMenuKeyOpenTheMenuWithClose) {
    main_template dialog;
    run_modal(dialog, [&] {
        QMenu* menu = dialog.system_menu();
        EXPECT_EQ(menu->actions().front()->text(), "关闭");
        for (const bool shift_f10 : {true, false}) {
            bool shown = false;
            // Queued before the key is sent: the menu has to run its own event loop inside that
            // call for the timer to fire, note that the menu is visible and close it. Otherwise
            // shown is still false at the check below.
            QTimer::singleShot(0, [&] {
                shown = menu->isVisible();
                menu->close();
            });
            QWidget* focus = dialog.control(IDC_SEARCH);
            focus->setFocus();
            if (shift_f10) {
                QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
            } else {
                // What the platform makes of the Menu key: a context menu event from the keyboard.
                QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(2, 2), focus->mapToGlobal(QPoint(2, 2)));
                // sendEvent delivers before it returns, so the event can live on the stack; a
                // posted one would have to be on the heap.
                QApplication::sendEvent(focus, &menu_key);
            }
            EXPECT_TRUE(shown) << (shift_f10 ? "Shift+F10" : "Menu");
        }
    });
}

TEST(MessageBox, ABoxIsCaptionedVornelWithItsOneButtonInChinese) {
    QString caption, text;
    QStringList buttons;
    // The box blocks its caller, so its inspection is queued first and runs from the box's own
    // event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        caption = box->windowTitle();
        text = box->text();
        // The texts are copied out while the box is open; the checks run after it has gone.
        for (const QAbstractButton* button : box->buttons()) buttons << button->text();
        // Ends the box's loop, which lets show_message_box return.
        box->done(QMessageBox::Ok);
    });
    show_message_box(nullptr, QStringLiteral("一\r\n二"), box_icon::exclamation);
    EXPECT_EQ(caption, "Vornel");
    // The CR LF pair arrives as a single line feed, with no stray carriage return in the shown
    // text.
    EXPECT_EQ(text, "一\n二");
    EXPECT_EQ(buttons, QStringList{"确定"});
}

}  // namespace
