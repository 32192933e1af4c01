// The window in each language: Chinese by default, English with the English translation
// installed: buttons, column titles, tooltips, the menu, the dialogs' captions and labels,
// entry-check and refusal boxes, and no translated text cut by its control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "l10n/translations.h"
#include "support/eventually.h"
#include "support/program.h"
#include "support/request_capture.h"
#include "ui/printer_filter_bar.h"
#include "ui/window_texts.h"

using namespace vornel::l10n;
using namespace vornel::provisioning;
using namespace vornel::ui;

namespace {

// DHCP on: the loopback address is checked for its syntax only, so a bad mask is the first fault.
const device_info listed = printer(7, {127, 0, 0, 3}, 0x07, 1);

struct language_case {
    const char* name;
    bool english;
    const char* search;        // the main dialog's default button
    const char* first_column;  // the list's first column title
    const char* search_tip;
    const char* about_item;  // the menu's last item
    const char* param_caption;
    const char* mask_name;                 // the mask field's name for screen readers: its label
    const char* mask_refused;              // the box for a mask of three numbers
    const char* refused;                   // the box for a wrong password, printer 7
    const char* count;                     // the filter's count with the one printer shown
    std::vector<std::string> file_dialog;  // Qt's own texts in the export's file dialog: its labels, then its buttons
};

void PrintTo(const language_case& c, std::ostream* os) { *os << c.name; }

// The labels and buttons of a dialog whose text is wider than the control shows.
std::vector<std::string> cut_texts(QWidget& dialog) {
    std::vector<std::string> cut;
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        if (!text.isEmpty() && control->sizeHint().width() > control->width())
            cut.push_back(text.toStdString() + " (" + std::to_string(control->sizeHint().width()) + " > " +
                          std::to_string(control->width()) + ")");
    }
    return cut;
}

class Language : public ::testing::TestWithParam<language_case> {
protected:
    void SetUp() override { use_english(GetParam().english); }
    void TearDown() override { use_english(false); }
};

INSTANTIATE_TEST_SUITE_P(
    Cases, Language,
    ::testing::Values(language_case{"chinese_by_default",
                                    false,
                                    "搜索打印机",
                                    "打印机ID",
                                    "清空列表，在本机所有网络上重新搜索打印机",
                                    "关于 Vornel(&A)...",
                                    "参数设置",
                                    "子网掩码",
                                    "子网掩码不合法!",
                                    "密码错误!\r\n打印机：7 参数设置失败!",
                                    "显示 1 / 共 1",
                                    {"查找范围：", "文件名称(&N)：", "文件类型：", "保存(&S)", "取消"}},
                      language_case{"english_translation",
                                    true,
                                    "Search printers",
                                    "Printer ID",
                                    "Clear the list and search for printers again on all of this computer's networks",
                                    "&About Vornel...",
                                    "Printer settings",
                                    "Subnet mask",
                                    "Invalid subnet mask!",
                                    "Wrong password!\r\nPrinter: 7: setting the parameters failed!",
                                    "Showing 1 of 1",
                                    {"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(Language, TheWindowItsDialogsAndItsBoxesSpeakTheLanguage) {
    const language_case& c = GetParam();
    desktop_program app;
    request_capture requests;
    message_box_log boxes;
    std::vector<std::string> cut;
    run_program(app, [&](main_dialog& dialog) {
        EXPECT_EQ(dialog.control<QPushButton>(IDC_SEARCH)->text(), c.search);
        EXPECT_EQ(dialog.control(IDC_SEARCH)->toolTip(), c.search_tip);
        EXPECT_EQ(dialog.m_printer_list->header()->model()->headerData(0, Qt::Horizontal).toString(), c.first_column);
        EXPECT_EQ(dialog.system_menu()->actions().back()->text(), c.about_item);
        for (const std::string& text : cut_texts(dialog)) cut.push_back("main: " + text);

        deliver(discovery(listed), listed.ip);
        ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), 1u);
        // The filter's count has room for the longest it can say.
        QTest::keyClick(dialog.m_printer_list, Qt::Key_F, Qt::ControlModifier);
        const QLabel& count = dialog.m_filter_bar->count();
        EXPECT_EQ(count.text(), c.count);
        const QString widest = formatted_message(window_texts::filter_count, 100000, 100000);
        if (count.fontMetrics().horizontalAdvance(widest) > count.contentsRect().width())
            cut.push_back("filter: " + widest.toStdString());
        dialog.m_filter_bar->close_filter();
        dialog.m_printer_list->selectionModel()->select(dialog.m_printer_list->QAbstractItemView::model()->index(0, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [&](QDialog& param) {
            EXPECT_EQ(param.windowTitle(), c.param_caption);
            EXPECT_EQ(child<QLineEdit>(param, IDC_MASK)->accessibleName(), c.mask_name);
            for (const std::string& text : cut_texts(param)) cut.push_back("param: " + text);
            child<QLineEdit>(param, IDC_PASSWORD)->setText("12345678");
            child<QLineEdit>(param, IDC_MASK)->setText("1.2.3");
            child<QPushButton>(param, IDOK)->click();
        }));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text.toStdString(), c.mask_refused);

        EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_CHANGE_PASSWORD), [&](QDialog& password) {
            for (const std::string& text : cut_texts(password)) cut.push_back("password: " + text);
            for (const int id : {IDC_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD})
                child<QLineEdit>(password, id)->setText("12345678");
            child<QPushButton>(password, IDOK)->click();
        }));
        deliver(password_refusal(7, status_password_error), listed.ip);
        ASSERT_EVENTUALLY_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[1].text.toStdString(), c.refused);

        EXPECT_TRUE(open_modal([&] { dialog.system_menu()->actions().back()->trigger(); },
                               [&](QDialog& about) {
                                   for (const std::string& text : cut_texts(about)) cut.push_back("about: " + text);
                               }));
    });
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// Qt's own dialogs speak the window's language too: the file dialog the export (Ctrl+E) opens.
TEST_P(Language, QtsOwnFileDialogSpeaksTheLanguage) {
    const language_case& c = GetParam();
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        ASSERT_TRUE(activate(dialog));
        EXPECT_TRUE(open_modal([&] { QTest::keyClick(dialog.m_printer_list, Qt::Key_E, Qt::ControlModifier); },
                               [&](QDialog& opened) {
                                   ASSERT_NE(qobject_cast<QFileDialog*>(&opened), nullptr);
                                   std::vector<std::string> texts;
                                   for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                                       texts.push_back(opened.findChild<QLabel*>(label)->text().toStdString());
                                   const auto* box = opened.findChild<QDialogButtonBox*>("buttonBox");
                                   for (const QAbstractButton* button : box->buttons())
                                       texts.push_back(button->text().toStdString());
                                   EXPECT_EQ(texts, c.file_dialog);
                               }));
    });
}

}  // namespace
