// The English translation as a Qt translator, from the resource compiled at build time, and
// Qt's own translation of its dialogs and buttons in the same language.
#include "l10n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "l10n/language_choice.h"
#include "l10n/namespace.h"

namespace vornel::l10n {

namespace {

// The contexts of the hand-kept texts in res/translations/vornel_en.ts.
constexpr const char* messages_context = "messages";
constexpr const char* resources_context = "res";

// One translator for the process, built on first use, so removal names the same object that was
// installed.
QTranslator& english() {
    static QTranslator translator;
    return translator;
}

// Qt's texts (the file dialog, OK and Cancel) from the system's Qt translations; without them
// (qt6-translations-l10n not installed) they stay in English.
QTranslator& toolkit() {
    static QTranslator translator;
    return translator;
}

bool installed = false;

void use_toolkit_language(bool english) {
    QCoreApplication::removeTranslator(&toolkit());
    if (toolkit().load(english ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit());
}

}  // namespace

void use_english(bool wanted) {
    use_toolkit_language(wanted);
    if (!wanted) {
        QCoreApplication::removeTranslator(&english());
        installed = false;
        return;
    }
    if (english().isEmpty() && !english().load(QStringLiteral(":/i18n/vornel_en.qm"))) return;
    installed = QCoreApplication::installTranslator(&english());
}

// Returns what came of the request, not the wish: false too when English was wanted but could not
// be loaded.
bool install_translations() {
    use_english(environment_wants_english());
    return installed;
}

bool english_in_use() { return installed; }

// The Chinese text in UTF-8 is the lookup key; translate gives it back unchanged when no installed
// translator has it.
QString message_text(const wchar_t* chinese) {
    return QCoreApplication::translate(messages_context, QString::fromWCharArray(chinese).toUtf8().constData());
}

std::wstring wide_message_text(const wchar_t* chinese) { return message_text(chinese).toStdWString(); }

QString resource_text(const wchar_t* chinese) {
    return QCoreApplication::translate(resources_context, QString::fromWCharArray(chinese).toUtf8().constData());
}

std::string utf8_message_text(const std::string& chinese) {
    return QCoreApplication::translate(messages_context, chinese.c_str()).toStdString();
}

}  // namespace vornel::l10n
