// The main dialog: rows from the registry's reports, the buttons on the selected row, the
// search, how each change ended, the About box, and the list's sorting and filter.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "net/net_service.h"
#include "support/eventually.h"
#include "support/program.h"
#include "support/request_capture.h"
#include "ui/printer_filter_bar.h"

using namespace vornel::net;
using namespace vornel::ui;

namespace {

using row = std::vector<std::string>;

const device_info first = printer(1, {127, 0, 0, 1}, 0x01);
const device_info second = printer(-1, {127, 0, 0, 2}, 0x02);
const device_info third = printer(7, {127, 0, 0, 3}, 0x07);

void announce(const device_info& d) { deliver(discovery(d), d.ip); }

// Lists `printers` and waits for their rows.
void list(main_dialog& dialog, std::initializer_list<device_info> printers) {
    for (const auto& d : printers) announce(d);
    ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), printers.size());
}

void select_rows(main_dialog& dialog, std::initializer_list<int> rows) {
    printer_list_view* list = dialog.m_printer_list;
    for (const int i : rows)
        list->selectionModel()->select(list->QAbstractItemView::model()->index(i, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Opens the password dialog on the first selected row and sends a change.
void send_password_change(main_dialog& dialog) {
    EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_CHANGE_PASSWORD), [](QDialog& password) {
        for (const int id : {IDC_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD})
            child<QLineEdit>(password, id)->setText("12345678");
        child<QPushButton>(password, IDOK)->click();
    }));
}

// A refused password change that was sent again asks once more with the new password; tests
// that look at refusals keep their requests from being sent again.
void no_resend_in_this_test() {
    change_runner::instance().close();
    change_runner::instance().open({milliseconds{60000}, milliseconds{60000}, milliseconds{120000}});
}

TEST(MainDialog, RowsInAnswerOrderWithTheIdSigned) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        EXPECT_TRUE(rows_of(dialog).empty());  // printers appear only after a search
        list(dialog, {first, second, third});
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"1", "127.0.0.1", "00-1A-2B-3C-4D-01"},
                                                     {"-1", "127.0.0.2", "00-1A-2B-3C-4D-02"},
                                                     {"7", "127.0.0.3", "00-1A-2B-3C-4D-07"}}));
        EXPECT_EQ(dialog.m_printer_list->accessibleName(), "打印机列表");  // what a screen reader calls it
        const QAbstractItemModel* model = dialog.m_printer_list->QAbstractItemView::model();
        QStringList headings;
        for (int column = 0; column < 3; ++column) headings << model->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(headings, (QStringList{"打印机ID", "IP地址", "MAC地址"}));
    });
}

TEST(MainDialog, NoSelectionGivesTheSameMessageForBothButtonsAndADoubleClick) {
    desktop_program app;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first});
        EXPECT_FALSE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [](QDialog&) {}));
        EXPECT_FALSE(click_into_modal(dialog.control<QPushButton>(IDC_CHANGE_PASSWORD), [](QDialog&) {}));
        QWidget* viewport = dialog.m_printer_list->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 5));
    });
    const std::wstring message = L"没有选择要设置的打印机!";
    EXPECT_EQ(boxes.texts(), (std::vector<std::wstring>{message, message, message}));
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.icon, box_icon::none);  // the main dialog's boxes have no icon
        EXPECT_EQ(box.caption, "Vornel");
    }
}

TEST(MainDialog, BothButtonsAndADoubleClickActOnTheFirstSelectedRow) {
    request_capture requests;
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second, third});
        select_rows(dialog, {2, 1});
        EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [&](QDialog& param) {
            EXPECT_EQ(param.windowTitle(), "参数设置");
            EXPECT_EQ(param.parentWidget(), &dialog);  // above the main window, not a task of its own
            EXPECT_EQ(child<QLineEdit>(param, IDC_IP)->text(), "127.0.0.2");
        }));
        send_password_change(dialog);
        const auto request = requests.next();
        ASSERT_TRUE(request);
        EXPECT_EQ(header_id(*request), -1);  // row 1's printer
        printer_list_view* list = dialog.m_printer_list;
        const QRect second_row = list->visualRect(list->QAbstractItemView::model()->index(1, 1));
        EXPECT_TRUE(
            open_modal([&] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second_row.center()); },
                       [](QDialog& param) { EXPECT_EQ(child<QLineEdit>(param, IDC_IP)->text(), "127.0.0.2"); }));
    });
}

TEST(MainDialog, SearchEmptiesTheListAtOnce) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second});
        dialog.control<QPushButton>(IDC_SEARCH)->click();
        EXPECT_TRUE(rows_of(dialog).empty());
        EXPECT_TRUE(printer_registry::instance().records().empty());
    });
}

// The row follows the change's outcome, not any answer: one from the printer's address that
// answers nothing asked leaves it; the confirmation of the dialog's change rewrites all three cells.
TEST(MainDialog, AConfirmedChangeRewritesAllThreeCells) {
    desktop_program app;
    request_capture requests;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        no_resend_in_this_test();
        list(dialog, {first, third});
        device_info moved = third;
        moved.id = 70;
        moved.ip = {127, 0, 0, 30};
        moved.mac = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
        moved.dhcp = 1;  // so that a loopback address passes the dialog's checks
        deliver(confirmation(moved), third.ip);
        select_rows(dialog, {1});
        EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [](QDialog& param) {
            child<QCheckBox>(param, IDC_DHCP)->setChecked(true);
            child<QLineEdit>(param, IDC_PRINTER_ID)->setText("70");
            child<QLineEdit>(param, IDC_IP)->setText("127.0.0.30");
            child<QLineEdit>(param, IDC_MAC)->setText("AA-BB-CC-DD-EE-FF");
            child<QLineEdit>(param, IDC_PASSWORD)->setText("12345678");
            child<QPushButton>(param, IDOK)->click();
        }));
        EXPECT_TRUE(requests.next());
        EXPECT_EQ(rows_of(dialog)[1], (row{"7", "127.0.0.3", "00-1A-2B-3C-4D-07"}));
        deliver(confirmation(moved), third.ip);
        ASSERT_EVENTUALLY_EQ(rows_of(dialog), (std::vector<row>{{"1", "127.0.0.1", "00-1A-2B-3C-4D-01"},
                                                                {"70", "127.0.0.30", "AA-BB-CC-DD-EE-FF"}}));
    });
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(MainDialog, RefusalsShowTwoLineMessagesOnePerRequestNestedWhileABoxIsOpen) {
    desktop_program app;
    request_capture requests;
    std::vector<message_box_request> shown;
    int depth = 0, deepest = 0;
    set_message_box_answerer([&](const message_box_request& box) {
        shown.push_back(box);
        deepest = std::max(deepest, ++depth);
        // The second request's refusal arrives while the first box is open, then one nobody asked for.
        if (shown.size() == 1) {
            deliver(password_refusal(7, status_timeout), third.ip);
            deliver(password_refusal(7, status_timeout), third.ip);
            // A real box runs the event loop while it is open: the second box opens inside it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
        }
        --depth;
    });
    run_program(app, [&](main_dialog& dialog) {
        no_resend_in_this_test();
        list(dialog, {first, third});
        select_rows(dialog, {1});
        send_password_change(dialog);
        send_password_change(dialog);
        deliver(password_refusal(7, status_password_error), third.ip);
        ASSERT_EVENTUALLY_EQ(shown.size(), 2u);
    });
    set_message_box_answerer(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "密码错误!\r\n打印机：7 参数设置失败!");
    EXPECT_EQ(shown[1].text, "设置超时!\r\n打印机：7 参数设置失败!");
    EXPECT_EQ(shown[0].icon, box_icon::none);
    EXPECT_EQ(deepest, 2);
}

// Refusals nobody asked for (forged, or repeated) open no box: only one that answers a request
// does, however many arrive while it is open.
TEST(MainDialog, AFloodOfRefusalsOpensOneBoxPerRequest) {
    desktop_program app;
    request_capture requests;
    int boxes = 0;
    set_message_box_answerer([&](const message_box_request&) {
        ++boxes;
        QTest::qWait(100);  // the box stays open a while: its loop handles the flood meanwhile
    });
    const int flooder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(flooder, 0);
    int delivered = 0;
    run_program(app, [&](main_dialog& dialog) {
        no_resend_in_this_test();
        list(dialog, {first});
        select_rows(dialog, {0});
        send_password_change(dialog);
        sockaddr_in program{};
        socklen_t size = sizeof program;
        getsockname(net_service::instance().descriptor(), reinterpret_cast<sockaddr*>(&program), &size);
        program.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bytes refused = password_refusal(1, status_password_error);
        for (int i = 0; i < 100000; ++i) {
            delivered += sendto(flooder, refused.data(), refused.size(), 0, reinterpret_cast<sockaddr*>(&program),
                                sizeof program) > 0;
            if (i % 200 == 0) QCoreApplication::processEvents();
        }
        QTest::qWait(200);
        bool responsive = false;
        QTimer::singleShot(0, [&] { responsive = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return responsive; }, 10000));
        EXPECT_EQ(boxes, 1);
        send_password_change(dialog);  // a new request gets its own box
        deliver(refused, first.ip);
        ASSERT_EVENTUALLY_EQ(boxes, 2);
    });
    close(flooder);
    set_message_box_answerer(nullptr);
    EXPECT_EQ(delivered, 100000);
    EXPECT_EQ(boxes, 2);
}

// A printer that stops answering: the request is sent again, then the user is told which
// printer did not confirm, and its row keeps what it last reported.
TEST(MainDialog, AnUnconfirmedChangeIsReportedNamingThePrinter) {
    desktop_program app;
    request_capture requests;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        // Resent sooner and given up sooner than a user's three seconds.
        change_runner::instance().close();
        change_runner::instance().open({milliseconds{20}, milliseconds{40}, milliseconds{300}});
        list(dialog, {first});
        select_rows(dialog, {0});
        send_password_change(dialog);
        ASSERT_EVENTUALLY_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.texts()[0], L"打印机：1（127.0.0.1, 00-1A-2B-3C-4D-01）没有回应，设置可能没有生效!");
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"1", "127.0.0.1", "00-1A-2B-3C-4D-01"}}));
    });
    int sent = 0;
    while (requests.next()) ++sent;
    EXPECT_GT(sent, 2);  // sent again while unanswered
}

// A burst of answers must not lay out and paint the list once per row.
TEST(MainDialog, ABurstOfAnswersIsListedWithoutARepaintPerRow) {
    class paint_counter : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        QWidget* viewport = dialog.m_printer_list->viewport();
        viewport->installEventFilter(&counter);
        printer_registry::instance().search();  // gives the socket its port; the five simulated printers answer too
        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in program{};
        socklen_t size = sizeof program;
        getsockname(net_service::instance().descriptor(), reinterpret_cast<sockaddr*>(&program), &size);
        program.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < 3000; ++i) {
            const bytes answer =
                discovery(printer(i + 1, {10, 1, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)}));
            sendto(sender, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&program), sizeof program);
            if (i % 100 == 99) QCoreApplication::processEvents();  // a small receive buffer must not lose any
        }
        close(sender);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows_of(dialog).size() == 3005; }, 10000)) << rows_of(dialog).size();
        viewport->removeEventFilter(&counter);
    });
    EXPECT_LT(counter.paints, 100);
}

TEST(MainDialog, TheMenuEndsWithTheAboutItemWhichOpensTheAboutBox) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        const QList<QAction*> actions = dialog.system_menu()->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
        EXPECT_EQ(actions.back()->text(), "关于 Vornel(&A)...");
        EXPECT_EQ(actions.back()->data().toUInt(), IDM_ABOUTBOX);
        QString title, mode;
        bool mode_inside = false;
        EXPECT_TRUE(open_modal([&] { actions.back()->trigger(); },
                               [&](QDialog& about) {
                                   title = about.windowTitle();
                                   // Here the program never opened its frame handles: the box says so and how to turn
                                   // them on.
                                   if (const auto* line = about.findChild<QLabel*>("link_mode")) {
                                       mode = line->text();
                                       mode_inside = about.rect().contains(line->geometry());
                                   }
                                   QTest::keyClick(&about, Qt::Key_Return);
                               }));
        EXPECT_EQ(title, "关于 Vornel");
        EXPECT_TRUE(mode.startsWith("按MAC地址写入：未开启")) << mode.toStdString();
        EXPECT_TRUE(mode.endsWith("setcap cap_net_raw+p " + QCoreApplication::applicationFilePath() + " 即可开启"))
            << mode.toStdString();
        EXPECT_TRUE(mode_inside);
    });
}

TEST(MainDialog, EnterInTheListSearchesEscapeEndsTheProgram) {
    desktop_program app;
    bool closed = false;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first});
        dialog.m_printer_list->setFocus();
        QTest::keyClick(dialog.m_printer_list, Qt::Key_Return);
        EXPECT_TRUE(rows_of(dialog).empty());
        QTest::keyClick(dialog.m_printer_list, Qt::Key_Escape);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(app.main_window, nullptr);
}

// Sorted by a heading, the rows move: the buttons still act on the printer selected on top,
// and a new answer takes its sorted place.
TEST(MainDialog, AfterASortTheButtonsActOnTheTopmostSelectedPrinter) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second, third});
        QHeaderView* header = dialog.m_printer_list->header();
        const QPoint ip_heading(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, ip_heading);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, ip_heading);  // descending
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"7", "127.0.0.3", "00-1A-2B-3C-4D-07"},
                                                     {"-1", "127.0.0.2", "00-1A-2B-3C-4D-02"},
                                                     {"1", "127.0.0.1", "00-1A-2B-3C-4D-01"}}));
        select_rows(dialog, {2, 1});
        const auto set_printer_shows = [&](const char* ip) {
            EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [&](QDialog& param) {
                EXPECT_EQ(child<QLineEdit>(param, IDC_IP)->text(), ip);
            }));
        };
        set_printer_shows("127.0.0.2");
        announce(printer(9, {127, 0, 0, 9}, 0x09));
        ASSERT_EVENTUALLY_EQ(rows_of(dialog).size(), 4u);
        EXPECT_EQ(rows_of(dialog)[0][1], "127.0.0.9");
        EXPECT_EQ(dialog.m_printer_list->selected_rows(), (std::vector<int>{2, 3}));
        set_printer_shows("127.0.0.2");
    });
}

// The menu sorts by each column and exports the list; Ctrl+1, 2, 3 sort without it.
TEST(MainDialog, TheMenuSortsByEachColumnAlsoFromTheKeyboard) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second, third});
        QStringList items;
        for (const QAction* action : dialog.system_menu()->actions()) {
            items << action->text();
            if (action->menu())
                for (const QAction* sort : action->menu()->actions())
                    items << "  " + sort->text() + " " + sort->shortcut().toString();
        }
        EXPECT_EQ(items,
                  (QStringList{"关闭", "", "排序(&S)", "  打印机ID Ctrl+1", "  IP地址 Ctrl+2", "  MAC地址 Ctrl+3",
                               "导出为CSV(&E)...", "批量设置(&B)...", "更改历史(&H)...", "", "关于 Vornel(&A)..."}));
        dialog.m_printer_list->setFocus();
        QTest::keyClick(dialog.m_printer_list, Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(rows_of(dialog)[0][0], "-1");
        QTest::keyClick(dialog.m_printer_list, Qt::Key_1, Qt::ControlModifier);  // the other way round
        EXPECT_EQ(rows_of(dialog)[0][0], "7");
        QTest::keyClick(dialog.m_printer_list, Qt::Key_3, Qt::ControlModifier);
        EXPECT_EQ(rows_of(dialog)[0][2], "00-1A-2B-3C-4D-01");
        EXPECT_EQ(dialog.m_printer_list->header()->sortIndicatorSection(), 2);
    });
}

// Ctrl+F opens the filter in room the list gives up inside the dialog; Escape closes it, from
// the field or the list, before a further Escape ends the program.
TEST(MainDialog, CtrlFOpensAFilterUnderTheListThatEscapeClosesFirst) {
    desktop_program app;
    bool closed = false;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second, third});
        printer_list_view* printers = dialog.m_printer_list;
        printer_filter_bar& bar = *dialog.m_filter_bar;
        const QRect whole = printers->geometry();
        const QSize size = dialog.size();
        EXPECT_FALSE(bar.is_open());
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar.is_open());
        EXPECT_TRUE(bar.field().hasFocus());
        EXPECT_EQ(bar.field().accessibleName(), "筛选打印机");
        EXPECT_EQ(bar.count().accessibleName(), "筛选结果");
        EXPECT_EQ(printers->geometry().topLeft(), whole.topLeft());
        EXPECT_EQ(printers->width(), whole.width());
        EXPECT_LT(printers->geometry().bottom(), bar.geometry().top());
        EXPECT_EQ(bar.geometry().bottom(), whole.bottom());
        EXPECT_EQ(bar.geometry().left(), whole.left());
        EXPECT_EQ(bar.geometry().width(), whole.width());
        EXPECT_EQ(dialog.size(), size);

        QTest::keyClicks(&bar.field(), "127.0.0.3");
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"7", "127.0.0.3", "00-1A-2B-3C-4D-07"}}));
        EXPECT_EQ(bar.count().text(), "显示 1 / 共 3");
        QTest::keyClick(&bar.field(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(bar.is_open());
        EXPECT_EQ(rows_of(dialog).size(), 3u);
        EXPECT_EQ(printers->geometry(), whole);
        EXPECT_TRUE(printers->hasFocus());

        QTest::keyClick(printers, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(&bar.field(), "127.0.0.2");
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(bar.is_open());
        EXPECT_EQ(rows_of(dialog).size(), 3u);
        QTest::keyClick(printers, Qt::Key_Escape);
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
}

// The window's shortcuts work from the filter's field too, though a line edit takes Ctrl+E for
// "end of line" with X11's key bindings (ui_shortcuts_on_x11 runs this there); Ctrl+A and Ctrl+C
// in the field still select and copy its text, not the rows.
TEST(MainDialog, TheWindowsShortcutsWorkFromTheFilterField) {
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        list(dialog, {first, second, third});
        select_rows(dialog, {2});
        QLineEdit& field = dialog.m_filter_bar->field();
        QTest::keyClick(dialog.m_printer_list, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(&field, "127.0.0");
        const struct {
            Qt::Key key;
            const char* opens;  // the title of the dialog it opens
        } dialogs[] = {{Qt::Key_E, "导出打印机列表"}, {Qt::Key_B, "批量设置"}, {Qt::Key_H, "更改历史"}};
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.opens);
            ASSERT_TRUE(activate(dialog));
            field.setFocus();
            ASSERT_TRUE(field.hasFocus());
            QString opened;
            EXPECT_TRUE(open_modal([&] { QTest::keyClick(&field, d.key, Qt::ControlModifier); },
                                   [&](QDialog& shown) { opened = shown.windowTitle(); }));
            EXPECT_EQ(opened.toStdString(), d.opens);
        }
        ASSERT_TRUE(activate(dialog));
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_2, Qt::ControlModifier);
        EXPECT_EQ(dialog.m_printer_list->header()->sortIndicatorSection(), 1);

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field.selectedText(), "127.0.0");
        QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "127.0.0");
        EXPECT_EQ(field.text(), "127.0.0");
    });
}

}  // namespace
