// vornel: the desktop program.
#include <QApplication>
#include <QFileInfo>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "l10n/translations.h"
#include "link/link_layer.h"
#include "net/event_loop.h"
#include "net/net_service.h"
#include "protocol/standard_descriptors.h"
#include "res/resources.h"
#include "res/version.h"
#include "ui/desktop_program.h"
#include "ui/namespace.h"

namespace vornel::ui {

namespace {

// Qt aborts when it cannot reach a display, after several lines of its own. While the
// toolkit starts, its messages are held back; a fatal one ends the program with one line.
QtMessageHandler toolkit_handler = nullptr;
QStringList held_messages;

void hold_start_up_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        held_messages.append(message);
        return;
    }
    QString reason = held_messages.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : held_messages.first();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        reason = QStringLiteral("no display (DISPLAY is not set)");
    std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(reason.trimmed()));
    std::_Exit(1);
}

}  // namespace

}  // namespace vornel::ui

int main(int argc, char** argv) {
    using namespace vornel::ui;
    open_standard_descriptors();
    // Frames are opened while the program may, before it reads any input; its rights go then.
    link_layer& link = link_layer::instance();
    link.open_and_drop_capabilities();
    if (link.active()) net_service::instance().set_frame_witness(&link);
    // Answered without a display: a packager's check or a user's question.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vornel %s\n%s\n", VORNEL_VERSION, link_mode_text().c_str());
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(
            "usage: vornel [--version | --help]\n"
            "Finds the network printers on this computer's IPv4 networks and changes their network\n"
            "settings and passwords. See vornel(1); vornel-cli does the same from scripts.\n");
        return 0;
    }
    std::setlocale(LC_ALL, "");  // the text conversions follow the user's locale
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    prefer_own_event_dispatcher();
    toolkit_handler = qInstallMessageHandler(hold_start_up_message);
    QApplication toolkit(argc, argv);
    qInstallMessageHandler(toolkit_handler);
    for (const QString& message : std::exchange(held_messages, {})) qWarning("%s", qPrintable(message));
    install_translations();
    const version_record& version = find_version_record();
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(version.file_version[0])
                                            .arg(version.file_version[1])
                                            .arg(version.file_version[2])
                                            .arg(version.file_version[3]));
    desktop_program app;
    app.run();
    return app.shut_down();
}
