// The application object over QApplication.
#include "platform/win_app.h"

#include <QApplication>
#include <QFileInfo>

#include <clocale>

#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

CWinApp* the_app = nullptr;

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
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdWString();
}

int AfxWinMain(int argc, char** argv) {
    std::setlocale(LC_ALL, "");  // the text conversions follow the user's locale
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_pszAppName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toStdWString();
    const version_record& version = find_version_record();
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(version.file_version[0])
                                            .arg(version.file_version[1])
                                            .arg(version.file_version[2])
                                            .arg(version.file_version[3]));
    if (app->InitInstance()) QApplication::exec();
    return app->ExitInstance();
}
