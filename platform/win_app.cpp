// The application object over QApplication.
#include "platform/win_app.h"

#include <QApplication>
#include <QFileInfo>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "net/event_loop.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

CWinApp* the_app = nullptr;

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

// The title the version record gives the product: "Vornel", whatever the executable is called.
std::wstring product_title() { return find_version_record().product_name; }

}  // namespace

CWinApp::CWinApp() { the_app = this; }

CWinApp::~CWinApp() {
    if (the_app == this) the_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const { return load_icon_resource(id); }

CWinApp* AfxGetApp() { return the_app; }

std::wstring AfxGetAppTitle() {
    if (the_app && !the_app->m_pszAppName.empty()) return the_app->m_pszAppName;
    return product_title();
}

int AfxWinMain(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the text conversions follow the user's locale
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    prefer_own_event_dispatcher();
    toolkit_handler = qInstallMessageHandler(hold_start_up_message);
    QApplication application(argc, argv);
    qInstallMessageHandler(toolkit_handler);
    for (const QString& message : std::exchange(held_messages, {})) qWarning("%s", qPrintable(message));
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_pszAppName = product_title();
    const version_record& version = find_version_record();
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(version.file_version[0])
                                            .arg(version.file_version[1])
                                            .arg(version.file_version[2])
                                            .arg(version.file_version[3]));
    if (app->InitInstance()) QApplication::exec();
    return app->ExitInstance();
}
