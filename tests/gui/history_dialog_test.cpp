// The change history: the journal newest first, the printer filter, undo of one entry through the
// window's writes (journalled with the entry it undoes), and undos refused with nothing sent; its
// columns inside the dialog, its times local, its size remembered; the watch's events beside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <ctime>

#include "journal/sqlite_journal.h"
#include "journal/stamp.h"
#include "l10n/translations.h"
#include "provisioning/watch_list.h"
#include "support/eventually.h"
#include "support/program.h"
#include "support/request_capture.h"
#include "support/temporary_folder.h"
#include "ui/history_dialog.h"

using namespace vornel::l10n;
using namespace vornel::ui;

namespace {

// DHCP on: the loopback addresses the requests go to are checked for their form only.
const device_info a_before = printer(1, {127, 0, 0, 1}, 0x01, 1);
const device_info b_before = printer(2, {127, 0, 0, 2}, 0x02, 1);

device_info with_id(device_info d, std::int32_t id) {
    d.id = id;
    return d;
}

const device_info a_now = with_id(a_before, 21);

// Entry 1 gave printer A ID 21, entry 2 printer B ID 22, entry 3 changed A's password.
const std::vector<journal_change> first_changes = {
    {journal_kind::parameters, "vornel-cli", a_before, a_now, 0},
    {journal_kind::parameters, "vornel", b_before, with_id(b_before, 22), 0},
    {journal_kind::password, "vornel", a_now, a_now, 0},
};

// Every setting of printer C changed at once: more than the change column has room for.
const device_info c_before = printer(3, {127, 0, 0, 3}, 0x03, 1);
device_info everything_changed() {
    device_info d = c_before;
    d.id = 30;
    d.ip = {127, 0, 0, 30};
    d.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x30};
    d.mask = {255, 255, 0, 0};
    d.gateway = {10, 0, 255, 254};
    d.dhcp = 0;
    return d;
}
const char* const long_change =
    "id 3 -> 30, ip 127.0.0.3 -> 127.0.0.30, mac 00-1A-2B-3C-4D-03 -> 00-1A-2B-3C-4D-30, "
    "mask 255.255.255.0 -> 255.255.0.0, gateway 10.0.0.254 -> 10.0.255.254, dhcp on -> off";

// Adds `changes` to the journal, each verified.
void write_journal(const std::string& path, const std::vector<journal_change>& changes) {
    auto opened = sqlite_journal::open(path, false);
    auto& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    for (const journal_change& change : changes)
        journal.settle(
            {{std::get<std::vector<std::int64_t>>(journal.record({change})).front(), journal_outcome::verified, ""}});
}

// Gives every entry the same time, as the journal writes it: UTC.
void stamp_entries(const std::string& path, const char* utc) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string update = std::string("UPDATE entry SET time = '") + utc + "'";
    EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Three searches of a watch a minute apart from 2026-12-16T10:27:21Z: A and B appear; B takes A's
// ID 21, a conflict; A goes, and the conflict ends.
void keep_watch_rounds(const std::string& path) {
    auto opened = sqlite_journal::open(path, false);
    auto& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    const wall_time first = *vornel::journal::utc_time("2026-12-16T10:27:21Z");
    watch_list watch(1);
    const std::vector<device_info> rounds[] = {
        {a_now, b_before}, {a_now, with_id(b_before, 21)}, {with_id(b_before, 21)}};
    for (int minute = 0; minute < 3; ++minute) {
        const wall_time at = first + std::chrono::minutes(minute);
        const auto events = watch.round(rounds[minute], at);
        ASSERT_FALSE(journal.keep_watch(at, watch.printers(), watch.conflicts(), events));
    }
}

// The process's time zone for a test, as it was after.
struct time_zone_for_test {
    explicit time_zone_for_test(const char* zone) : kept(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~time_zone_for_test() {
        kept.isNull() ? qunsetenv("TZ") : qputenv("TZ", kept);
        tzset();
    }
    QByteArray kept;
};

std::vector<journal_entry> journal_entries(const std::string& path) {
    auto opened = sqlite_journal::open(path, true);
    return std::get<std::unique_ptr<sqlite_journal>>(opened)->entries();
}

std::vector<std::vector<std::string>> cells(const QTableWidget& table, std::initializer_list<int> columns) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<std::string> shown;
        for (const int column : columns) shown.push_back(table.item(row, column)->text().toStdString());
        rows.push_back(shown);
    }
    return rows;
}

void select_entry(history_dialog& history, const char* number) {
    for (int row = 0; row < history.table().rowCount(); ++row)
        if (history.table().item(row, 0)->text() == number) history.table().selectRow(row);
}

// Presses 撤销; a password prompt, if one opens, is answered with 12345678.
bool undo_with_password(history_dialog& history) {
    return open_modal([&] { history.undo_button().click(); },
                      [](QDialog& ask) {
                          static_cast<QInputDialog&>(ask).setTextValue("12345678");
                          ask.accept();
                      });
}

// Opens the history with Ctrl+H from the list, once it shows what the journal's thread read.
bool open_history(main_dialog& dialog, const std::function<void(history_dialog&)>& inside) {
    if (!activate(dialog)) return false;
    return open_modal([&] { QTest::keyClick(dialog.m_printer_list, Qt::Key_H, Qt::ControlModifier); },
                      [&](QDialog& opened) {
                          auto& history = static_cast<history_dialog&>(opened);
                          ASSERT_EVENTUALLY(history.undo_button().isEnabled());
                          inside(history);
                      });
}

class HistoryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VORNEL_JOURNAL", journal_file.c_str(), 1);
        write_journal(journal_file, first_changes);
    }
    void TearDown() override {
        setenv("VORNEL_JOURNAL", "off", 1);
        use_english(false);
    }

    temporary_folder folder;
    std::string journal_file = folder / "journal.sqlite";
};

TEST_F(HistoryDialog, ListsNewestFirstFiltersByPrinterAndUndoesOneEntry) {
    request_capture requests;
    message_box_log boxes;
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        const QList<QAction*> actions = dialog.system_menu()->actions();
        const auto item =
            std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "更改历史(&H)..."; });
        ASSERT_NE(item, actions.end());
        EXPECT_EQ((*item)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        for (const device_info& d : {a_now, with_id(b_before, 7)}) deliver(discovery(d), d.ip);
        ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), 2u);
        dialog.m_printer_list->selectionModel()->select(dialog.m_printer_list->QAbstractItemView::model()->index(0, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
            QTableWidget& table = history.table();
            EXPECT_EQ(table.accessibleName(), "更改记录");
            EXPECT_EQ(history.filter().accessibleName(), "按打印机ID、IP地址或MAC地址筛选");
            EXPECT_EQ(history.undo_button().accessibleName(), "撤销所选更改");
            EXPECT_FALSE(history.status().isVisible());
            // Filled with the selected printer's MAC address: its entries only.
            EXPECT_EQ(history.filter().text(), "00-1A-2B-3C-4D-01");
            EXPECT_EQ(cells(table, {0}), (std::vector<std::vector<std::string>>{{"3"}, {"1"}}));
            history.filter().clear();
            EXPECT_EQ(cells(table, {0, 3, 4, 5, 6}),
                      (std::vector<std::vector<std::string>>{
                          {"3", "vornel", "00-1A-2B-3C-4D-01, 21, 127.0.0.1", "密码", "已验证"},
                          {"2", "vornel", "00-1A-2B-3C-4D-02, 2, 127.0.0.2", "id 2 -> 22", "已验证"},
                          {"1", "vornel-cli", "00-1A-2B-3C-4D-01, 1, 127.0.0.1", "id 1 -> 21", "已验证"}}));
            QTest::keyClicks(&history.filter(), "127.0.0.2");
            EXPECT_EQ(cells(table, {0}), (std::vector<std::vector<std::string>>{{"2"}}));
            history.filter().clear();

            // Entry 1: printer A still shows ID 21, so ID 1 goes back, journalled as undoing 1.
            select_entry(history, "1");
            EXPECT_TRUE(undo_with_password(history));
            // Sent once the journal's thread has recorded it.
            std::optional<bytes> request;
            ASSERT_EVENTUALLY((request = requests.next()).has_value());
            EXPECT_EQ(header_id(*request), 21);
            EXPECT_EQ(decode_parameter_block(request->data() + header_size + text_field_size).id, 1);
            const auto entries = journal_entries(journal_file);
            ASSERT_EQ(entries.size(), 4u);
            EXPECT_EQ(entries[0].undo_of, 1);
            EXPECT_EQ(entries[0].asked.id, 1);
            ASSERT_EVENTUALLY_EQ(table.item(0, 0)->text(), QString("4"));
            EXPECT_EQ(cells(table, {0, 6})[0], (std::vector<std::string>{"4", "未知（撤销 1）"}));
            // The printer confirms: the history shows it once the write settles.
            deliver(confirmation(a_before), a_before.ip);
            ASSERT_EVENTUALLY_EQ(table.item(0, 6)->text(), QString("已确认（撤销 1）"));
        }));
    });
    EXPECT_TRUE(boxes.texts().empty());
}

// Undos the engine refuses: a box says why, and nothing is sent or journalled.
TEST_F(HistoryDialog, RefusedUndosSendNothing) {
    request_capture requests;
    message_box_log boxes;
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        for (const device_info& d : {a_now, with_id(b_before, 7)}) deliver(discovery(d), d.ip);
        ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), 2u);
        EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
            EXPECT_EQ(history.filter().text(), "");  // no printer selected
            select_entry(history, "2");              // printer B shows ID 7, not the entry's 22
            EXPECT_TRUE(undo_with_password(history));
            select_entry(history, "3");  // a password change: refused before any prompt
            EXPECT_FALSE(undo_with_password(history));
            history.table().clearSelection();
            EXPECT_FALSE(undo_with_password(history));
            EXPECT_EQ(journal_entries(journal_file).size(), 3u);
        }));
    });
    EXPECT_EQ(boxes.texts(), (std::vector<std::wstring>{L"打印机的设置已不是这次更改后的样子，未发送!\r\nid 22 -> 7",
                                                        L"密码的更改不能撤销!", L"没有选择要撤销的更改!"}));
    EXPECT_FALSE(requests.next());
}

// Every column inside the dialog at its first size, in either language: the change elides, and its
// tooltip and its description for a screen reader hold it whole.
TEST_F(HistoryDialog, ColumnsFitTheDialogWithTheWholeChangeInTooltipAndDescription) {
    write_journal(journal_file, {{journal_kind::parameters, "vornel", c_before, everything_changed(), 0}});
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "english" : "chinese");
        use_english(english);
        desktop_program app;
        run_program(app, [&](main_dialog& dialog) {
            EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
                const QTableWidget& table = history.table();
                const QHeaderView& header = *table.horizontalHeader();
                std::vector<std::string> past_the_edge;
                for (int column = 0; column < table.columnCount(); ++column) {
                    const int right = header.sectionViewportPosition(column) + header.sectionSize(column);
                    if (right > table.viewport()->width())
                        past_the_edge.push_back(
                            header.model()->headerData(column, Qt::Horizontal).toString().toStdString() + " ends at " +
                            std::to_string(right));
                }
                EXPECT_EQ(past_the_edge, std::vector<std::string>{}) << "the viewport is " << table.viewport()->width();
                const QTableWidgetItem& change = *table.item(0, 5);  // the newest entry
                ASSERT_EQ(change.text().toStdString(), long_change);
                EXPECT_GT(table.fontMetrics().horizontalAdvance(change.text()), header.sectionSize(5));  // elided
                EXPECT_EQ(change.toolTip().toStdString(), long_change);
                QAccessibleInterface* cell =
                    QAccessible::queryAccessibleInterface(&history.table())->tableInterface()->cellAt(0, 5);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->text(QAccessible::Description).toStdString(), long_change);
            }));
        });
    }
}

// The journal's UTC times in the user's time zone (UTC+8 here) and the locale's form.
TEST_F(HistoryDialog, TimesAreLocalInTheLocalesForm) {
    stamp_entries(journal_file, "2026-12-16T10:27:21Z");
    const time_zone_for_test shanghai("Asia/Shanghai");
    const struct {
        bool english;
        QLocale locale;
        const char* shown;
    } cases[] = {{false, QLocale(QLocale::Chinese, QLocale::China), "2026/12/16 18:27"},
                 {true, QLocale(QLocale::English, QLocale::UnitedStates), "12/16/26 6:27 PM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        use_english(c.english);
        QLocale::setDefault(c.locale);
        desktop_program app;
        run_program(app, [&](main_dialog& dialog) {
            EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
                ASSERT_EQ(history.table().rowCount(), 3);
                for (int row = 0; row < 3; ++row)
                    EXPECT_EQ(history.table().item(row, 1)->text().toStdString(), c.shown);
            }));
        });
    }
    QLocale::setDefault(QLocale::system());
}

// The events the watch kept in the same journal, in a tab of their own: newest first, at local
// times, each kind in the window's language with its printer and what changed; the printer filter
// holds there too, and undo is for the changes alone.
TEST_F(HistoryDialog, TheWatchsEventsNewestFirstUnderTheSameFilter) {
    keep_watch_rounds(journal_file);
    const time_zone_for_test shanghai("Asia/Shanghai");
    using rows = std::vector<std::vector<std::string>>;
    const struct {
        bool english;
        QLocale locale;
        const char* tab;
        rows shown;
    } cases[] = {{false,
                  QLocale(QLocale::Chinese, QLocale::China),
                  "监视事件(&E)",
                  {{"2026/12/16 18:29", "冲突结束", "", "id 21"},
                   {"2026/12/16 18:29", "消失", "00-1A-2B-3C-4D-01, 21, 127.0.0.1", ""},
                   {"2026/12/16 18:28", "冲突开始", "00-1A-2B-3C-4D-01, 00-1A-2B-3C-4D-02", "id 21"},
                   {"2026/12/16 18:28", "设置改变", "00-1A-2B-3C-4D-02, 21, 127.0.0.2", "id 2 -> 21"},
                   {"2026/12/16 18:27", "出现", "00-1A-2B-3C-4D-02, 2, 127.0.0.2", ""},
                   {"2026/12/16 18:27", "出现", "00-1A-2B-3C-4D-01, 21, 127.0.0.1", ""}}},
                 {true,
                  QLocale(QLocale::English, QLocale::UnitedStates),
                  "Watch &events",
                  {{"12/16/26 6:29 PM", "conflict ended", "", "id 21"},
                   {"12/16/26 6:29 PM", "gone", "00-1A-2B-3C-4D-01, 21, 127.0.0.1", ""},
                   {"12/16/26 6:28 PM", "conflict began", "00-1A-2B-3C-4D-01, 00-1A-2B-3C-4D-02", "id 21"},
                   {"12/16/26 6:28 PM", "changed", "00-1A-2B-3C-4D-02, 21, 127.0.0.2", "id 2 -> 21"},
                   {"12/16/26 6:27 PM", "appeared", "00-1A-2B-3C-4D-02, 2, 127.0.0.2", ""},
                   {"12/16/26 6:27 PM", "appeared", "00-1A-2B-3C-4D-01, 21, 127.0.0.1", ""}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        use_english(c.english);
        QLocale::setDefault(c.locale);
        window_session session(journal_file);
        history_dialog history(nullptr, nullptr);
        history.show();
        ASSERT_EVENTUALLY(history.undo_button().isEnabled());
        EXPECT_EQ(history.tabs().tabText(1).toStdString(), c.tab);
        history.tabs().setCurrentWidget(&history.events());
        EXPECT_FALSE(history.undo_button().isEnabled());  // an event is no change to take back
        EXPECT_EQ(cells(history.events(), {0, 1, 2, 3}), c.shown);
        // B by its MAC address: its own events and the conflict it stood in.
        history.filter().setText("00-1A-2B-3C-4D-02");
        EXPECT_EQ(cells(history.events(), {1}), (rows{{c.shown[2][1]}, {c.shown[3][1]}, {c.shown[4][1]}}));
        EXPECT_EQ(history.table().rowCount(), 1);  // the changes are filtered too: entry 2
        history.tabs().setCurrentWidget(&history.table());
        EXPECT_TRUE(history.undo_button().isEnabled());
    }
    QLocale::setDefault(QLocale::system());
}

// The user's size for the history is the one it opens with next time.
TEST_F(HistoryDialog, OpensAtTheSizeItWasLeftAt) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        QSize left;
        EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
            left = history.size() + QSize(120, 90);
            history.resize(left);
        }));
        EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) { EXPECT_EQ(history.size(), left); }));
    });
}

// The undo's password prompt is Qt's: its buttons speak the window's language.
TEST_F(HistoryDialog, TheUndosPasswordPromptSpeaksTheWindowsLanguage) {
    const struct {
        bool english;
        const char* ok;
        const char* cancel;
    } cases[] = {{false, "确定", "取消"}, {true, "OK", "Cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        use_english(c.english);
        desktop_program app;
        run_program(app, [&](main_dialog& dialog) {
            EXPECT_TRUE(open_history(dialog, [&](history_dialog& history) {
                select_entry(history, "1");
                EXPECT_TRUE(open_modal([&] { history.undo_button().click(); },
                                       [&](QDialog& ask) {
                                           const auto* buttons = ask.findChild<QDialogButtonBox*>();
                                           ASSERT_NE(buttons, nullptr);
                                           EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().toStdString(), c.ok);
                                           EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(),
                                                     c.cancel);
                                       }));
            }));
        });
    }
}

// With the journal off, or a file that is no journal, the history says so and nothing can be undone.
TEST(HistoryDialogWithoutJournal, SaysWhy) {
    const temporary_folder folder;
    const struct {
        std::string journal;
        QString says;  // the start of what the history says
    } cases[] = {{"off", "更改记录已关闭（VORNEL_JOURNAL=off），没有历史可显示。"},
                 {folder.path(), "无法读取更改记录："}};  // a folder is no journal
    for (const auto& c : cases) {
        window_session session(c.journal);
        history_dialog history(nullptr, nullptr);
        history.show();
        ASSERT_EVENTUALLY(history.status().isVisible()) << c.journal.c_str();
        EXPECT_TRUE(history.status().text().startsWith(c.says)) << history.status().text().toStdString();
        EXPECT_EQ(history.table().rowCount(), 0);
        EXPECT_EQ(history.events().rowCount(), 0);
        EXPECT_FALSE(history.undo_button().isEnabled());
    }
}

}  // namespace
