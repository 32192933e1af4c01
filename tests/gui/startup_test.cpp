// Start-up and shutdown of the program, and the program end to end against the simulated
// printers of tests/net/printers.txt.
#include <fcntl.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "net/net_service.h"
#include "journal/sqlite_journal.h"
#include "support/program.h"
#include "support/temporary_folder.h"

using namespace vornel::net;
using namespace vornel::journal;

namespace {

// Whether any modal window showed up while `run` ran.
bool window_shown_during(const std::function<void()>& run) {
    // The zero-interval timer fires in any event loop that `run` enters, including the nested loop
    // of a modal dialog. It notes the dialog and rejects it, so a blocking exec() returns and the
    // test can't hang.
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            modal->done(QDialog::Rejected);
        }
    });
    watch.start(0);
    run();
    // If `run` never entered an event loop the timer has not fired yet; this gives it a turn
    // before `shown` is read.
    QCoreApplication::processEvents();
    return shown;
}

// The failed start has to be reported through exactly one message box, which the log collects, and
// must leave the descriptor that `taken` opened in place. A modal window seen by the timer would
// be an additional one.
TEST(StartUp, ANetworkAlreadyTakenSaysSoWithoutTouchingIt) {
    network_session taken;  // as if another session held the program's socket
    ASSERT_TRUE(taken.opened());
    const int socket = net_service::instance().descriptor();
    desktop_program app;
    message_box_log boxes;
    EXPECT_FALSE(window_shown_during([&] { EXPECT_FALSE(app.run()); }));
    EXPECT_EQ(net_service::instance().descriptor(), socket);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Vornel");
    EXPECT_EQ(app.shut_down(), 1);
}

TEST(StartUp, FailingOpenSaysSoAndEndsWithStatusOne) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own while none are left";
#endif
    desktop_program app;
    message_box_log boxes;
    // No descriptor left for the socket.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit saved = limit;
    // dup returns the lowest free number, and closing it frees it again. With 0 to 11 in use it
    // gives 12, and a soft limit of 12 allows only numbers below 12, so the next open fails while
    // those already open keep working.
    const int lowest_free = dup(0);
    close(lowest_free);
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    setrlimit(RLIMIT_NOFILE, &limit);
    // Starts as true, so the check below passes only if run() really returned false.
    bool started = true;
    const bool shown = window_shown_during([&] { started = app.run(); });
    // Restored before the checks, since reporting and later tests may need descriptors. Only the
    // soft limit was lowered, so no privilege is needed to raise it again.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(started);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(net_service::instance().listeners().empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Vornel");
    EXPECT_EQ(app.shut_down(), 1);
}

TEST(StartUp, ShutdownClosesTheSocketHoweverTheDialogEnds) {
    desktop_program app;
    int socket_during_run = 0;
    EXPECT_TRUE(run_program(app, [&](main_dialog& dialog) {
        socket_during_run = net_service::instance().descriptor();
        // Datagrams pass from the network service to the registry, and from there to the dialog;
        // each stage has exactly one listener while the dialog is open.
        EXPECT_EQ(net_service::instance().listeners(), std::vector<datagram_listener*>{&printer_registry::instance()});
        EXPECT_EQ(printer_registry::instance().listeners(), std::vector<registry_listener*>{&dialog});
        dialog.control<QPushButton>(IDCANCEL)->click();  // "退出"
    }));
    EXPECT_GT(socket_during_run, 0);
    // F_GETFD fails with -1 on a closed descriptor. Check this before anything else is opened,
    // because the system may hand out the same number again.
    EXPECT_EQ(fcntl(socket_during_run, F_GETFD), -1);
    EXPECT_TRUE(net_service::instance().listeners().empty());
    EXPECT_TRUE(printer_registry::instance().listeners().empty());  // the dialog left on destroy
}

TEST(EndToEnd, SearchListsThePrintersAndANewAddressShowsOnceThePrinterAnswers) {
    const temporary_folder folder;
    const std::string journal_file = folder.path() + "/journal.sqlite";
    setenv("VORNEL_JOURNAL", journal_file.c_str(), 1);
    desktop_program app;
    message_box_log boxes;
    run_program(app, [&](main_dialog& dialog) {
        dialog.control<QPushButton>(IDC_SEARCH)->click();
        // A failed ASSERT returns from this lambda only; the checks after run_program still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows_of(dialog).size() == 5; }, 5000));
        std::vector<std::string> ids;
        for (const auto& r : rows_of(dialog)) ids.push_back(r[0]);
        // The printers may answer in any order, so the IDs are sorted before they are compared.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "7", "8"}));

        // Looks the row up afresh on each call, as rows may move. The results are used directly as
        // indexes, so the ID must be listed.
        const auto row_of = [&](const char* id) {
            const auto rows = rows_of(dialog);
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i][0] == id) return static_cast<int>(i);
            return -1;
        };
        const auto change_ip = [&](const char* id, const char* ip) {
            printer_list_view* list = dialog.m_printer_list;
            // ClearAndSelect drops the row left selected by the previous change. The qualified
            // call gets past the model() that printer_list_view declares itself.
            list->selectionModel()->select(list->QAbstractItemView::model()->index(row_of(id), 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            EXPECT_TRUE(click_into_modal(dialog.control<QPushButton>(IDC_SET_PRINTER), [&](QDialog& param) {
                child<QLineEdit>(param, IDC_IP)->setText(ip);
                child<QLineEdit>(param, IDC_PASSWORD)->setText("12345678");
                child<QPushButton>(param, IDOK)->click();
            }));
        };
        change_ip("1", "10.77.0.110");
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows_of(dialog)[row_of("1")][1] == "10.77.0.110"; }, 5000));
        change_ip("3", "10.77.0.111");  // printer 3's password is another one
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 5000));
        // The refused change leaves the row at its old address.
        EXPECT_EQ(rows_of(dialog)[row_of("3")][1], "10.77.0.102");
    });
    EXPECT_EQ(boxes.texts(), std::vector<std::wstring>{L"密码错误!\r\n打印机：3 参数设置失败!"});
    // The environment outlives this test but the folder does not, so later tests must not inherit
    // the path.
    setenv("VORNEL_JOURNAL", "off", 1);
    // Both changes are in the journal, recorded before they were sent and settled by the answers.
    auto opened = sqlite_journal::open(journal_file, true);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<sqlite_journal>>(opened));
    const auto entries = std::get<std::unique_ptr<sqlite_journal>>(opened)->entries();
    // Newest first: entry 0 is printer 3, which was changed second, and entry 1 is printer 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].program, "vornel");
    EXPECT_EQ(entries[0].before.id, 3);
    EXPECT_EQ(entries[0].outcome, journal_outcome::refused);
    EXPECT_EQ(entries[1].before.id, 1);
    EXPECT_EQ(entries[1].asked.ip, (ipv4_bytes{10, 77, 0, 110}));
    EXPECT_EQ(entries[1].outcome, journal_outcome::confirmed);
}

// The list exported from the window, read back by vornel-cli as a plan: every printer named
// in it already has what it says, so nothing would change.
TEST(EndToEnd, TheExportedListIsAPlanThatChangesNothing) {
    const temporary_folder folder;
    const QString plan = QString::fromStdString(folder.path() + "/printers.csv");
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        dialog.control<QPushButton>(IDC_SEARCH)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows_of(dialog).size() == 5; }, 5000));
        // Column 1 is the IP address. Sorting by it fixes the order of the exported lines,
        // whatever order the answers came in.
        dialog.m_printer_list->sort_by(1);
        EXPECT_EQ(dialog.export_list(plan), std::nullopt);
        // An empty result means success; a folder that does not exist must give an error instead.
        EXPECT_NE(dialog.export_list(QString::fromStdString(folder.path() + "/absent/printers.csv")), std::nullopt);
    });
    QFile written(plan);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(),
              "id,ip,mac,mask,gateway,dhcp\n"
              "1,10.77.0.100,00-1A-2B-3C-4D-01,255.255.255.0,10.77.0.254,off\n"
              "2,10.77.0.101,00-1A-2B-3C-4D-02,255.255.255.0,10.77.0.254,on\n"
              "3,10.77.0.102,00-1A-2B-3C-4D-03,255.255.255.0,10.77.0.254,off\n"
              "7,10.77.0.103,00-1A-2B-3C-4D-07,255.255.255.0,10.77.0.254,off\n"
              "8,10.77.0.104,00-1A-2B-3C-4D-08,255.255.255.0,10.77.0.254,off\n");

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORNEL_PASSWORD", "12345678");
    environment.insert("VORNEL_JOURNAL", "off");
    cli.setProcessEnvironment(environment);
    cli.start(VORNEL_CLI, {"apply", plan, "--dry-run", "--timeout", "1", "--format", "json"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    EXPECT_EQ(answer["status"].toString(), "done");
    // Comparing the whole object means that a count under any other key fails too; the 5 are the
    // five lines of the plan.
    EXPECT_EQ(answer["summary"].toObject(), (QJsonObject{{"unchanged", 5}}));
}

}  // namespace
