// The desktop program's search, timed: vornel's application object on the offscreen
// platform, "搜索打印机" pressed once, rows counted as the list gets them, until N are listed
// or a second passes without a new one. Meanwhile a key press is queued for the list every
// 10 ms (posted, behind the work the event loop has yet to do) and the longest it waited to be
// handled is printed on a second line ("key_wait_ms=..."). Run inside scripts/in-netns.
//   window_search N
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdlib>

#include "net/event_loop.h"
#include "net/net_service.h"
#include "probe_report.h"
#include "support/program.h"

using namespace vornel::net;

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prefer_own_event_dispatcher();  // as vornel does
    const int expected = argc > 1 ? std::atoi(argv[1]) : 20000;
    QApplication application(argc, argv);
    desktop_program app;
    using clock_type = std::chrono::steady_clock;
    int listed = 0;
    double last_ms = 0;
    std::uint32_t drops = 0;
    long search_cpu = 0;
    double key_wait_ms = 0;
    run_program(app, [&](main_dialog& dialog) {
        QAbstractItemView* list = dialog.m_printer_list;
        const long cpu_at_start = cpu_us();
        const auto start = clock_type::now();
        auto last = start;
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] { last = clock_type::now(); });
        dialog.control<QPushButton>(IDC_SEARCH)->click();
        // An event loop like the dialog's own, checked now and then.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (list->model()->rowCount() >= expected || clock_type::now() - last >= std::chrono::seconds(1))
                loop.quit();
        });
        check.start(10);
        // Key presses queue behind what the event loop has yet to do, as a user's do; each one's
        // wait is measured from when it was queued to when the list handles it.
        struct key_watch : QObject {
            clock_type::time_point queued;
            double longest_ms = 0;
            bool pending = false;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::KeyPress && pending) {
                    longest_ms = std::max(
                        longest_ms, std::chrono::duration<double, std::milli>(clock_type::now() - queued).count());
                    pending = false;
                }
                return false;
            }
        } keys;
        list->setFocus();
        list->installEventFilter(&keys);
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (keys.pending) return;
            keys.pending = true;
            keys.queued = clock_type::now();
            QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        });
        press.start(10);
        loop.exec();
        list->removeEventFilter(&keys);
        key_wait_ms = keys.longest_ms;
        listed = list->model()->rowCount();
        last_ms = std::chrono::duration<double, std::milli>(last - start).count();
        search_cpu = cpu_us() - cpu_at_start;
        drops = net_service::instance().drops();
    });
    print_probe_report(static_cast<std::size_t>(listed), last_ms, search_cpu, drops);
    std::printf("key_wait_ms=%.1f\n", key_wait_ms);
    return 0;
}
