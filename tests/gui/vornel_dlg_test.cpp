// The main dialog: rows from the registry's reports, the buttons on the selected row, the
// search, the refusal messages, and the About box.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/menu.h"
#include "net/net_service.h"
#include "support/program.h"
#include "support/request_capture.h"

namespace {

using row = std::vector<std::string>;

// The last argument becomes the last byte of the MAC, so 0x07 is shown as 00-1A-2B-3C-4D-07 and
// the rows can be told apart. The ID -1 is there to catch IDs shown as unsigned numbers.
const device_info first = printer(1, {127, 0, 0, 1}, 0x01);
const device_info second = printer(-1, {127, 0, 0, 2}, 0x02);
const device_info third = printer(7, {127, 0, 0, 3}, 0x07);

// Feeds a ready-made discovery answer in as if it came from the printer's own address, so a test
// can fill the list without a search.
void announce(const device_info& d) { deliver(discovery(d), d.ip); }

void select_rows(CVornelDlg& dialog, std::initializer_list<int> rows) {
    // The rows must already be listed: topLevelItem gives null for an index beyond the last row.
    // The calls add up to one selection only if the list allows several selected rows.
    for (const int i : rows) printer_list(dialog)->topLevelItem(i)->setSelected(true);
}

TEST(MainDialog, RowsInAnswerOrderWithTheIdSigned) {
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        EXPECT_TRUE(rows_of(dialog).empty());  // printers appear only after a search
        for (const auto& d : {first, second, third}) announce(d);
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"1", "127.0.0.1", "00-1A-2B-3C-4D-01"},
                                                     {"-1", "127.0.0.2", "00-1A-2B-3C-4D-02"},
                                                     {"7", "127.0.0.3", "00-1A-2B-3C-4D-07"}}));
        const QStringList headings{printer_list(dialog)->headerItem()->text(0), printer_list(dialog)->headerItem()->text(1),
                                   printer_list(dialog)->headerItem()->text(2)};
        EXPECT_EQ(headings, (QStringList{"打印机ID", "IP地址", "MAC地址"}));
    });
}

TEST(MainDialog, NoSelectionGivesTheSameMessageForBothButtonsAndADoubleClick) {
    CVornelApp app;
    message_box_log boxes;
    run_program(app, [&](CVornelDlg& dialog) {
        announce(first);
        QWidget& window = *widget_of(dialog.m_hWnd);
        // A false result means that no dialog opened over the window, so the handler has nothing
        // to do. The message box is recorded in boxes instead.
        EXPECT_FALSE(click_into_modal(child<QPushButton>(window, IDC_SET_PRINTER), [](QDialog&) {}));
        EXPECT_FALSE(click_into_modal(child<QPushButton>(window, IDC_CHANGE_PASSWORD), [](QDialog&) {}));
        QTreeWidget* list = printer_list(dialog);
        // Only one row is listed, so a point five pixels above the viewport's lower edge lies in
        // the empty area below it and the double click hits no item.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    });
    const std::wstring message = L"没有选择要设置的打印机!";
    EXPECT_EQ(boxes.texts(), (std::vector<std::wstring>{message, message, message}));
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.type, MB_OK);  // the main dialog's boxes have no icon
        EXPECT_EQ(box.caption, AfxGetAppTitle());
    }
}

TEST(MainDialog, BothButtonsAndADoubleClickActOnTheFirstSelectedRow) {
    request_capture requests;
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        for (const auto& d : {first, second, third}) announce(d);
        // Row 2 is selected before row 1, yet row 1's address is expected below. "First" therefore
        // means first in the list, not first selected.
        select_rows(dialog, {2, 1});
        QWidget& window = *widget_of(dialog.m_hWnd);
        EXPECT_TRUE(click_into_modal(child<QPushButton>(window, IDC_SET_PRINTER), [](QDialog& param) {
            EXPECT_EQ(param.windowTitle(), "参数设置");
            EXPECT_EQ(child<QLineEdit>(param, IDC_IP)->text(), "127.0.0.2");
        }));
        EXPECT_TRUE(click_into_modal(child<QPushButton>(window, IDC_CHANGE_PASSWORD), [](QDialog& password) {
            EXPECT_EQ(password.windowTitle(), "修改密码");
            // The new password and its confirmation get the same text, so the two agree and OK
            // leads to a request.
            for (const int id : {IDC_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD})
                child<QLineEdit>(password, id)->setText("12345678");
            child<QPushButton>(password, IDOK)->click();
        }));
        const auto request = requests.next();
        ASSERT_TRUE(request);
        EXPECT_EQ(header_id(*request), -1);  // row 1's printer
        QTreeWidget* list = printer_list(dialog);
        // visualItemRect answers in viewport coordinates, so the double click has to go to the
        // viewport and not to the list widget.
        const QRect second_row = list->visualItemRect(list->topLevelItem(1));
        EXPECT_TRUE(open_modal([&] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second_row.center()); },
                               [](QDialog& param) { EXPECT_EQ(child<QLineEdit>(param, IDC_IP)->text(), "127.0.0.2"); }));
    });
}

TEST(MainDialog, SearchEmptiesTheListAtOnce) {
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        for (const auto& d : {first, second}) announce(d);
        // The checks follow the click without turning the event loop here, so answers to the new
        // search get no chance to fill the list again first.
        child<QPushButton>(*widget_of(dialog.m_hWnd), IDC_SEARCH)->click();
        EXPECT_TRUE(rows_of(dialog).empty());
        EXPECT_TRUE(device_manager::instance().records().empty());
    });
}

TEST(MainDialog, AWriteAnswerRewritesAllThreeCells) {
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        for (const auto& d : {first, third}) announce(d);
        device_info moved = third;
        moved.id = 70;
        moved.ip = {127, 0, 0, 30};
        moved.mac = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
        deliver(datagram(write_command, item_parameters, parameters_length, 7, block_of(moved)), third.ip);
        EXPECT_EQ(rows_of(dialog), (std::vector<row>{{"1", "127.0.0.1", "00-1A-2B-3C-4D-01"},
                                                     {"70", "127.0.0.30", "AA-BB-CC-DD-EE-FF"}}));
    });
}

// Sends a password request to the listed printer, so that one answer from it is awaited.
void await_answer_from(const device_info& d) {
    // The request needs the registry's own record, not the test's copy, so the printer must have
    // been announced before. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    device_info* record = device_manager::instance().find_device(d.id);
    ASSERT_NE(record, nullptr);
    device_manager::instance().change_password(L"12345678", *record);
}

TEST(MainDialog, RefusalsShowTwoLineMessagesNestedWhileABoxIsOpen) {
    CVornelApp app;
    std::vector<message_box_request> shown;
    int depth = 0, deepest = 0;
    // This refusal names the parameters item although the awaited requests are password requests.
    // It still counts as the answer to one of them, and the box text is the same apart from its
    // first line.
    const bytes timeout = datagram(write_command | status_bit, item_parameters, parameters_length, 7, {status_timeout});
    set_message_box_answerer([&](const message_box_request& box) {
        shown.push_back(box);
        // Depth rises on entry and falls on exit. A box opened from within another brings it to 2,
        // whereas boxes shown one after the other would leave deepest at 1.
        deepest = std::max(deepest, ++depth);
        // A second refusal arrives while the first box is still open, then one nobody asked for.
        if (shown.size() == 1) {
            // The nested box finds two entries in shown and skips this branch, which ends the
            // recursion. Of the two requests, the first refusal used up one and this delivery uses
            // the other, so the next delivery must open nothing.
            deliver(timeout, third.ip);
            deliver(timeout, third.ip);
        }
        --depth;
        return IDOK;
    });
    run_program(app, [&](CVornelDlg&) {
        for (const auto& d : {first, third}) announce(d);
        await_answer_from(third);
        await_answer_from(third);
        deliver(datagram(write_command | status_bit, item_password, password_length, 7, {status_password_error}), third.ip);
    });
    // The answerer refers to locals of this test, so it is taken out before an ASSERT below can
    // leave the function.
    set_message_box_answerer(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, L"密码错误!\r\n打印机：7 参数设置失败!");
    EXPECT_EQ(shown[1].text, L"设置超时!\r\n打印机：7 参数设置失败!");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(deepest, 2);
}

// Any host can send refusals for a listed printer's ID; only the one that answers a request
// opens a box, however many arrive while it is open.
TEST(MainDialog, AFloodOfRefusalsOpensOneBoxPerRequest) {
    CVornelApp app;
    int boxes = 0;
    set_message_box_answerer([&](const message_box_request&) {
        ++boxes;
        QTest::qWait(100);  // the box stays open a while: its loop handles the flood meanwhile
        return IDOK;
    });
    const int flooder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(flooder, 0);
    int delivered = 0;
    run_program(app, [&](CVornelDlg&) {
        announce(first);
        await_answer_from(first);
        sockaddr_in program{};
        socklen_t size = sizeof program;
        // The request sent just before gives the socket its port, which getsockname reads back.
        // The address is then replaced by loopback, so that the flood reaches that port from this
        // host.
        getsockname(net_service::instance().udp_socket, reinterpret_cast<sockaddr*>(&program), &size);
        program.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bytes refusal = datagram(write_command | status_bit, item_password, password_length, 1, {status_password_error});
        for (int i = 0; i < 100000; ++i) {
            // Counts the datagrams the kernel accepted for sending, not those the program read: a
            // successful comparison adds 1.
            delivered += sendto(flooder, refusal.data(), refusal.size(), 0, reinterpret_cast<sockaddr*>(&program),
                                sizeof program) > 0;
            if (i % 200 == 0) QCoreApplication::processEvents();
        }
        QTest::qWait(200);
        bool responsive = false;
        // A zero timer fires only when the event loop gets round to it, so this shows whether the
        // program still handles its events after the flood.
        QTimer::singleShot(0, [&] { responsive = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return responsive; }, 10000));
        EXPECT_EQ(boxes, 1);
        await_answer_from(first);  // a new request gets its own box
        deliver(refusal, first.ip);
    });
    close(flooder);
    set_message_box_answerer(nullptr);
    // Confirms that the single box was not owed to sends that failed.
    EXPECT_EQ(delivered, 100000);
    EXPECT_EQ(boxes, 2);
}

// A burst of answers must not lay out and paint the list once per row.
TEST(MainDialog, ABurstOfAnswersIsListedWithoutARepaintPerRow) {
    class paint_counter : public QObject {
    public:
        int paints = 0;
        // Returning false passes each event on, so counting does not keep the list from painting.
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        QTreeWidget* list = printer_list(dialog);
        // Item views paint on their viewport, so a filter on the list itself would miss these
        // events.
        list->viewport()->installEventFilter(&counter);
        device_manager::instance().search();  // gives the socket its port; the five simulated printers answer too
        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in program{};
        socklen_t size = sizeof program;
        getsockname(net_service::instance().udp_socket, reinterpret_cast<sockaddr*>(&program), &size);
        program.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < 3000; ++i) {
            // The index is spread over the last two address bytes: i = 300 gives ID 301 and
            // address 10.1.1.44. No two answers made here share an ID or an address.
            const bytes answer =
                discovery(printer(i + 1, {10, 1, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)}));
            sendto(sender, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&program), sizeof program);
            if (i % 100 == 99) QCoreApplication::processEvents();  // a small receive buffer must not lose any
        }
        close(sender);
        // 3000 answers sent here and five from the simulated printers make 3005 rows, so a lost or
        // merged answer shows up as a wrong count.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 3005; }, 10000)) << list->topLevelItemCount();
        // Paints during shutdown would otherwise be counted too.
        list->viewport()->removeEventFilter(&counter);
    });
    // The sending loop turns the event loop 30 times, so the limit leaves room for a few paints
    // per turn but not for one per row.
    EXPECT_LT(counter.paints, 100);
}

TEST(MainDialog, SystemMenuEndsWithTheAboutItemWhichOpensTheAboutBox) {
    CVornelApp app;
    run_program(app, [&](CVornelDlg& dialog) {
        QMenu* menu = system_menu(widget_of(dialog.m_hWnd));
        const QList<QAction*> actions = menu->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
        EXPECT_EQ(actions.back()->text(), "关于 Vornel(&A)...");
        QString title;
        EXPECT_TRUE(open_modal([&] { actions.back()->trigger(); }, [&](QDialog& about) {
            title = about.windowTitle();
            // Return has to close the box, so that its modal loop ends and trigger() comes back.
            QTest::keyClick(&about, Qt::Key_Return);
        }));
        EXPECT_EQ(title, "关于 Vornel");
    });
}

TEST(MainDialog, EnterInTheListSearchesEscapeEndsTheProgram) {
    CVornelApp app;
    bool closed = false;
    run_program(app, [&](CVornelDlg& dialog) {
        // With a row listed beforehand, an empty list after Return shows that a search began.
        announce(first);
        QTreeWidget* list = printer_list(dialog);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(rows_of(dialog).empty());
        QTest::keyClick(list, Qt::Key_Escape);
        // The window may be destroyed or merely hidden by now, and either counts as closed. The
        // null test comes first, so isVisible is not called on a missing widget.
        closed = !widget_of(dialog.m_hWnd) || !widget_of(dialog.m_hWnd)->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
