// Dialogs from templates: data exchange with its prompt, keys and close box as commands,
// message boxes through the seam, and the system menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/menu.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "support/modal.h"

namespace {

// The parameter template with a number, a text and a check box exchanged.
class exchange_dialog : public CDialogEx {
public:
    exchange_dialog() : CDialogEx(IDD_PARAM_DLG) {}

    UINT number = 0;
    std::wstring text;
    int check = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_PRINTER_ID, number);
        DDX_Text(pDX, IDC_IP, text);
        DDX_Check(pDX, IDC_DHCP, check);
    }
};

struct number_case {
    const char* name;
    const char* typed;
    bool taken;
    UINT value;
};

void PrintTo(const number_case& c, std::ostream* os) { *os << c.name; }

class DdxNumber : public ::testing::TestWithParam<number_case> {};

INSTANTIATE_TEST_SUITE_P(Cases, DdxNumber,
                         ::testing::Values(number_case{"digits", "42", true, 42},
                                           number_case{"digits_then_letters", "12abc", false, 0},
                                           number_case{"blanks_around", "  7 ", true, 7},
                                           number_case{"beyond_32_bits", "4294967296", false, 0},
                                           number_case{"letters", "abc", false, 0},
                                           number_case{"empty", "", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DdxNumber, ReadsTheWholeNumberOrPromptsAndStops) {
    const number_case& c = GetParam();
    message_box_log boxes;
    exchange_dialog dialog;
    dialog.number = 5;
    dialog.text = L"before";
    run_modal(dialog, [&] {
        EXPECT_EQ(control<QLineEdit>(dialog, IDC_PRINTER_ID)->text(), "5");
        control<QLineEdit>(dialog, IDC_PRINTER_ID)->setText(QString::fromUtf8(c.typed));
        control<QLineEdit>(dialog, IDC_IP)->setText("after");
        control<QCheckBox>(dialog, IDC_DHCP)->setChecked(true);
        EXPECT_EQ(dialog.UpdateData(TRUE), c.taken ? TRUE : FALSE);
        if (c.taken) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(dialog.number, c.value);
            EXPECT_EQ(dialog.text, L"after");
            EXPECT_EQ(dialog.check, 1);
            return;
        }
        ASSERT_EQ(boxes.texts(), std::vector<std::wstring>{L"请输入一个正整数。"});
        EXPECT_EQ(boxes.boxes[0].caption, AfxGetAppTitle());
        EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        auto* edit = control<QLineEdit>(dialog, IDC_PRINTER_ID);
        EXPECT_EQ(widget_of(dialog.m_hWnd)->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), edit->text());
        EXPECT_EQ(dialog.text, L"before");  // the exchange stopped at the number
        EXPECT_EQ(dialog.check, 0);
    });
}

// The main template, recording the commands it receives.
class command_dialog : public CDialogEx {
public:
    command_dialog() : CDialogEx(IDD_VORNEL_DIALOG) {}

    std::vector<UINT> commands;
    void OnSearch() { commands.push_back(IDC_SEARCH); }
    void OnSysCommand(UINT id, LPARAM lParam) {
        commands.push_back(id);
        CDialogEx::OnSysCommand(id, lParam);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(command_dialog, CDialogEx)
    ON_WM_SYSCOMMAND()
    ON_BN_CLICKED(IDC_SEARCH, &command_dialog::OnSearch)
END_MESSAGE_MAP()

TEST(Dialog, EnterSendsTheDefaultButtonEscapeAndTheCloseBoxCancel) {
    command_dialog dialog;
    EXPECT_EQ(run_modal(dialog,
                        [&] {
                            QWidget* list = control(dialog, IDC_PRINTER_LIST);
                            list->setFocus();
                            QTest::keyClick(list, Qt::Key_Return);
                            EXPECT_EQ(dialog.commands, std::vector<UINT>{IDC_SEARCH});
                            QTest::keyClick(list, Qt::Key_Escape);
                        }),
              IDCANCEL);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    command_dialog closed;
    EXPECT_EQ(run_modal(closed, [&] { widget_of(closed.m_hWnd)->close(); }), IDCANCEL);
    EXPECT_EQ(closed.commands, std::vector<UINT>{SC_CLOSE});
}

TEST(Dialog, FirstTabStopHasTheFocusAndTheTemplateLaysOutInDialogUnits) {
    exchange_dialog dialog;
    run_modal(dialog, [&] {
        EXPECT_EQ(widget_of(dialog.m_hWnd)->focusWidget(), control(dialog, IDOK));
        EXPECT_TRUE(control<QPushButton>(dialog, IDOK)->isDefault());
        const QRect ok = control(dialog, IDOK)->geometry();
        const QRect cancel = control(dialog, IDCANCEL)->geometry();
        EXPECT_EQ(ok.size(), cancel.size());
        EXPECT_EQ(ok.top(), cancel.top());
        EXPECT_EQ(widget_of(dialog.m_hWnd)->windowTitle(), QString::fromUtf8("参数设置"));
        EXPECT_EQ(control<QLineEdit>(dialog, IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    });
}

TEST(Dialog, SystemMenuItemsSendSystemCommands) {
    command_dialog dialog;
    run_modal(dialog, [&] {
        CMenu* menu = dialog.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, L"关于 Vornel(&A)...");
        const QList<QAction*> actions = menu->m_menu->actions();
        ASSERT_EQ(actions.size(), 3);  // close, separator, the new item
        EXPECT_TRUE(actions[1]->isSeparator());
        actions[2]->trigger();
        EXPECT_EQ(dialog.commands, std::vector<UINT>{IDM_ABOUTBOX});
    });
}

TEST(MessageBox, WindowBoxHasNoIconApplicationBoxTheExclamation) {
    message_box_log boxes;
    command_dialog dialog;
    run_modal(dialog, [&] {
        dialog.MessageBox(L"一\r\n二");
        AfxMessageBox(L"三");
    });
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, AfxGetAppTitle());
    EXPECT_EQ(boxes.boxes[0].type, MB_OK);
    EXPECT_EQ(boxes.boxes[1].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(AfxGetAppTitle(), L"Vornel");  // the product's title, not the executable's lower-case name
}

TEST(MessageBox, ARealBoxIsCaptionedVornelWithItsOneButtonInChinese) {
    QString caption;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        caption = box->windowTitle();
        for (const QAbstractButton* button : box->buttons()) buttons << button->text();
        box->done(QMessageBox::Ok);
    });
    EXPECT_EQ(AfxMessageBox(L"三"), IDOK);
    EXPECT_EQ(caption, "Vornel");
    EXPECT_EQ(buttons, QStringList{"确定"});
}

}  // namespace
