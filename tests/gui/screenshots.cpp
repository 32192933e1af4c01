// vornel-screenshots: runs the program against the simulated printers (inside scripts/in-netns),
// searches, selects a row, opens each dialog and saves pictures of them for the README.
//
//   vornel-screenshots [--english] --main FILE [--param FILE] [--message FILE] [--password FILE] [--about FILE]
//   vornel-screenshots [--english] --sorted FILE [--batch FILE] [--history FILE [--history-events FILE]]
// --sorted: the list sorted by IP address, conflicts marked; --batch: the batch dialog on four
// printers with its preview; --history: the change history after one change; --history-events:
// its events' tab after two searches of a watch, the second after that change. The journal is
// a temporary file, never the user's.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <map>

#include "journal/sqlite_journal.h"
#include "l10n/translations.h"
#include "support/program.h"
#include "link/link_layer.h"
#include "provisioning/watch_list.h"
#include "registry/printer_registry.h"
#include "support/test_namespace.h"
#include "ui/batch_dialog.h"
#include "ui/history_dialog.h"

using namespace vornel::l10n;
using namespace vornel::link;
using namespace vornel::ui;

namespace {

std::vector<device_info> listed_records() {
    std::vector<device_info> listed;
    for (const auto& record : printer_registry::instance().records()) listed.push_back(*record);
    return listed;
}

// What a site's watch would have kept: a search an hour ago that found `earlier` less its last
// printer, and one now that found `now`.
void keep_watch(const QString& journal_file, std::vector<device_info> earlier, const std::vector<device_info>& now) {
    auto opened = sqlite_journal::open(journal_file.toStdString(), false);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "vornel-screenshots: %s\n", why->c_str());
        return;
    }
    auto& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    const wall_time at = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    if (!earlier.empty()) earlier.pop_back();
    watch_list watch;
    for (const auto& [found, searched] : {std::pair(earlier, at - std::chrono::hours(1)), std::pair(now, at)})
        if (const auto why =
                journal.keep_watch(searched, watch.printers(), watch.conflicts(), watch.round(found, searched)))
            std::fprintf(stderr, "vornel-screenshots: %s\n", why->c_str());
}

// The window with a plain title bar drawn over it, since no window manager decorates it here.
void save(QWidget& window, const QString& file) {
    const QPixmap content = window.grab();
    const int bar = 30;
    QPixmap picture(content.width() + 2, content.height() + bar + 1);
    picture.fill(QColor(0x9a, 0xa4, 0xb1));
    QPainter painter(&picture);
    painter.fillRect(1, 1, content.width(), bar - 1, QColor(0xf3, 0xf5, 0xf8));
    painter.drawPixmap(8, (bar - 18) / 2 + 1, window.windowIcon().pixmap(18, 18));
    painter.setPen(QColor(0x20, 0x24, 0x2a));
    painter.drawText(QRect(32, 1, content.width() - 40, bar - 1), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawText(QRect(1, 1, content.width() - 12, bar - 1), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("✕"));
    painter.drawPixmap(1, bar, content);
    painter.end();
    if (!picture.save(file)) std::fprintf(stderr, "vornel-screenshots: cannot write %s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication application(argc, argv);
    std::map<QString, QString> files;
    int first = 1;
    if (argc > 1 && QByteArrayView(argv[1]) == "--english") {
        use_english(true);
        first = 2;
    }
    for (int i = first; i + 1 < argc; i += 2)
        files[QString::fromLocal8Bit(argv[i])] = QString::fromLocal8Bit(argv[i + 1]);
    if ((!files.count("--main") && !files.count("--sorted")) || !inside_test_namespace()) {
        std::fprintf(stderr,
                     "usage (inside scripts/in-netns): vornel-screenshots [--english] --main FILE [--param FILE] "
                     "[--message FILE] [--password FILE] [--about FILE], or [--english] --sorted FILE\n");
        return 2;
    }
    // The About box shows the mode of a packaged install, which may see frames.
    link_layer::instance().open_and_drop_capabilities();
    const QTemporaryDir journal_folder;
    qputenv("VORNEL_JOURNAL", journal_folder.filePath(QStringLiteral("journal.sqlite")).toLocal8Bit());
    desktop_program app;
    bool listed = false;
    run_program(app, [&](main_dialog& dialog) {
        QWidget& window = dialog;
        child<QPushButton>(window, IDC_SEARCH)->click();
        listed = QTest::qWaitFor([&] { return !rows_of(dialog).empty(); }, 5000);
        QTest::qWait(300);  // the rest of the answers
        if (!listed) return;
        printer_list_view* list = dialog.m_printer_list;
        if (files.count("--sorted")) {
            list->sort_by(1);
            save(window, files["--sorted"]);
            const auto select = [list](std::initializer_list<int> rows) {
                list->clearSelection();
                for (const int row : rows)
                    list->selectionModel()->select(list->QAbstractItemView::model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            };
            if (files.count("--batch")) {
                select({0, 1, 4, 5});
                open_modal([&] { dialog.on_batch_clicked(); },
                           [&](QDialog& shown) {
                               auto& batch = static_cast<batch_dialog&>(shown);
                               batch.m_start_ip->setText(QStringLiteral("10.77.0.110"));  // .112 is held: passed over
                               batch.m_start_id->setText(QStringLiteral("3001"));
                               batch.m_password->setFocus();
                               QCoreApplication::processEvents();
                               save(batch, files["--batch"]);
                           });
            }
            if (files.count("--history")) {
                const std::vector<device_info> before = listed_records();
                select({1});
                click_into_modal(child<QPushButton>(window, IDC_SET_PRINTER), [&](QDialog& param) {
                    child<QLineEdit>(param, IDC_PRINTER_ID)->setText(QStringLiteral("1012"));
                    child<QLineEdit>(param, IDC_PASSWORD)->setText(QStringLiteral("12345678"));
                    child<QPushButton>(param, IDOK)->click();
                });
                if (!QTest::qWaitFor([&] { return rows_of(dialog)[1][0] == "1012"; }, 5000))
                    std::fprintf(stderr, "vornel-screenshots: printer 1002 did not take its new ID\n");
                QTest::qWait(100);  // the journal settles with the answer
                if (files.count("--history-events"))
                    keep_watch(journal_folder.filePath(QStringLiteral("journal.sqlite")), before, listed_records());
                open_modal([&] { dialog.on_history_clicked(); },
                           [&](QDialog& shown) {
                               // The entries come from the journal's thread after the dialog opens.
                               auto& history = static_cast<history_dialog&>(shown);
                               if (!QTest::qWaitFor([&] { return history.table().rowCount() > 0; }, 5000))
                                   std::fprintf(stderr, "vornel-screenshots: the history shows no entry\n");
                               save(history, files["--history"]);
                               if (!files.count("--history-events")) return;
                               history.filter().clear();
                               history.tabs().setCurrentWidget(&history.events());
                               QCoreApplication::processEvents();
                               save(history, files["--history-events"]);
                           });
            }
            return;
        }
        const int rows = static_cast<int>(rows_of(dialog).size());
        list->selectionModel()->select(list->QAbstractItemView::model()->index(std::min(1, rows - 1), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        save(window, files["--main"]);
        if (files.count("--param") || files.count("--message"))
            click_into_modal(child<QPushButton>(window, IDC_SET_PRINTER), [&](QDialog& param) {
                child<QLineEdit>(param, IDC_PASSWORD)->setText("12345678");
                if (files.count("--param")) save(param, files["--param"]);
                if (!files.count("--message")) return;
                child<QLineEdit>(param, IDC_IP)->setText("010.077.000.150");  // refused: not four decimal numbers
                open_modal([&] { child<QPushButton>(param, IDOK)->click(); },
                           [&](QDialog& box) { save(box, files["--message"]); });
            });
        if (files.count("--password"))
            click_into_modal(child<QPushButton>(window, IDC_CHANGE_PASSWORD), [&](QDialog& password) {
                child<QLineEdit>(password, IDC_PASSWORD)->setText("12345678");
                child<QLineEdit>(password, IDC_NEW_PASSWORD)->setText("87654321");
                child<QLineEdit>(password, IDC_CONFIRM_PASSWORD)->setText("87654321");
                save(password, files["--password"]);
            });
        if (files.count("--about"))
            open_modal([&] { dialog.system_menu()->actions().back()->trigger(); },
                       [&](QDialog& about) { save(about, files["--about"]); });
    });
    if (!listed) std::fprintf(stderr, "vornel-screenshots: no printer answered\n");
    return listed ? 0 : 1;
}
