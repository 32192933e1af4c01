// The English translation: every Chinese text of the sources has a finished English one with
// the same printf specifiers, and the locale variables choose the language as gettext does.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <set>

#include "l10n/language_choice.h"
#include "l10n/translations.h"
#include "provisioning/messages.h"

using namespace vornel::l10n;
using namespace vornel::provisioning;

namespace {

// One translation element of the .ts file. An unfinished one is kept with its flag, so
// expect_english can report it as unfinished rather than as missing.
struct translation {
    QString text;
    bool finished;
};
// Context, then source text.
using translation_table = std::map<QString, std::map<QString, translation>>;

// A file that cannot be opened fails the running test but does not stop it: the caller gets an
// empty text. The checks for empty lists further down then name the source again, this time as one
// without texts.
QString source_file(const char* path) {
    QFile file(QStringLiteral(VORNEL_SOURCE_DIR "/") + QLatin1String(path));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path;
    return QString::fromUtf8(file.readAll());
}

// Walks the XML once and remembers the last context name and source text seen, since in a .ts file
// both stand before the translation they belong to. If a source text occurs twice in one context,
// the later translation replaces the earlier one.
translation_table read_ts() {
    translation_table table;
    QXmlStreamReader xml(source_file("res/translations/vornel_en.ts"));
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // "unfinished", "vanished" and "obsolete" translations are not compiled.
            const bool finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            // The type attribute had to be read first: readElementText moves the reader on to the
            // closing tag, which has no attributes. A translation without a type attribute yields
            // an empty value and so counts as finished.
            table[context][source] = {xml.readElementText(), finished};
        }
    }
    // atEnd() is also true after a parse error, so a damaged file ends the loop quietly. Without
    // this check it would show only as a row of missing translations.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return table;
}

// Turns the characters between the quotes into the text the compiler would make of them. Besides
// n, r and t, an escaped character stands for itself, which covers \" and \\.
QString unescaped(const QString& literal) {
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        // A backslash in last place has no partner and is kept as it is; the ++i below would
        // otherwise step past the end.
        if (literal[i] != u'\\' || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const QChar next = literal[++i];
        text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next == u't' ? QChar(u'\t') : next;
    }
    return text;
}

// The wide string literals of a C++ file, adjacent pieces joined, those with a character
// beyond ASCII or a key in the Chinese manner only (names such as L"MS Shell Dlg" are not translated).
std::vector<QString> chinese_literals(const char* path) {
    static const QRegularExpression literal(QStringLiteral(R"re(L"((?:[^"\\]|\\.)*)"((?:\s*L?"(?:[^"\\]|\\.)*")*))re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    std::vector<QString> texts;
    for (const auto& match : literal.globalMatch(source_file(path))) {
        QString text = unescaped(match.captured(1));
        for (const auto& more : piece.globalMatch(match.captured(2))) text += unescaped(more.captured(1));
        // A Latin text with a key in the Chinese manner, "(&D)", wants its English form too.
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7f; }) ||
            text.contains(QRegularExpression(QStringLiteral(R"re(\(&.\))re"))))
            texts.push_back(text);
    }
    return texts;
}

// The texts the window passes to QCoreApplication::translate itself: context and text.
std::vector<std::pair<QString, QString>> translate_calls(const char* path) {
    // Matches a call whose two arguments are each one narrow literal, with the closing parenthesis
    // right after the text. A new call has to keep that form to be checked here.
    static const QRegularExpression call(
        QStringLiteral(R"re(QCoreApplication::translate\(\s*"(\w+)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\))re"));
    std::vector<std::pair<QString, QString>> texts;
    for (const auto& match : call.globalMatch(source_file(path)))
        texts.emplace_back(match.captured(1), unescaped(match.captured(2)));
    return texts;
}

// Lists the printf specifiers in their order of appearance, flags, width and precision included:
// "%d of %5.1f" gives "%d" and "%5.1f". "%%" is listed too, which keeps its second percent sign
// from being taken for the start of another specifier.
QStringList specifiers(const QString& text) {
    static const QRegularExpression specifier(
        QStringLiteral(R"re(%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcspn%])re"));
    QStringList found;
    for (const auto& match : specifier.globalMatch(text)) found << match.captured();
    return found;
}

// Where the Chinese texts live, and the context of the translation file that holds their English.
struct text_source {
    const char* context;
    const char* path;
};
constexpr text_source wide_literal_sources[] = {
    {"messages", "provisioning/messages.h"},  // hand-kept: lupdate cannot read wide literals
    {"messages", "ui/window_texts.h"},
    {"messages", "controls/list_texts.h"},
    {"res", "res/dialogs.cpp"},  // the dialog templates' captions and controls
    {"res", "res/strings.cpp"},  // the string table
};
constexpr const char* translate_call_sources[] = {"ui/main_dialog.cpp"};

void expect_english(const translation_table& table, const QString& context, const QString& chinese, const char* path) {
    const std::string where = std::string(path) + ": \"" + chinese.toStdString() + "\"";
    const auto in_context = table.find(context);
    const auto found = in_context == table.end() ? nullptr : &in_context->second;
    if (!found || !found->contains(chinese)) {
        ADD_FAILURE() << where << " has no English in context \"" << context.toStdString()
                      << "\" of res/translations/vornel_en.ts";
        return;
    }
    const translation& english = found->at(chinese);
    EXPECT_TRUE(english.finished && !english.text.isEmpty()) << where << ": its English is not finished";
    EXPECT_EQ(specifiers(english.text).join(u' ').toStdString(), specifiers(chinese).join(u' ').toStdString())
        << where << ": the English \"" << english.text.toStdString() << "\" has other printf specifiers";
}

// Checks both directions. Each text found in the sources must have its English, and is noted in
// `used`; then each entry of the table must be in `used`, or it is stale. A text that occurs
// several times in one context is a single element there.
TEST(Translation, EveryChineseTextHasAFinishedEnglishOneWithTheSameSpecifiers) {
    const translation_table table = read_ts();
    std::set<std::pair<QString, QString>> used;
    for (const text_source& source : wide_literal_sources) {
        const auto texts = chinese_literals(source.path);
        // With no texts the loop below would check nothing and pass, for instance after a change
        // of style that the pattern no longer matches.
        EXPECT_FALSE(texts.empty()) << source.path << ": no Chinese text found";
        for (const QString& chinese : texts) {
            expect_english(table, QLatin1String(source.context), chinese, source.path);
            used.emplace(QLatin1String(source.context), chinese);
        }
    }
    for (const char* path : translate_call_sources) {
        const auto texts = translate_calls(path);
        EXPECT_FALSE(texts.empty()) << path << ": no translated text found";
        for (const auto& [context, chinese] : texts) {
            expect_english(table, context, chinese, path);
            used.emplace(context, chinese);
        }
    }
    // A Chinese text changed in the sources leaves its old entry behind.
    for (const auto& [context, messages] : table)
        for (const auto& [chinese, english] : messages)
            EXPECT_TRUE(used.contains({context, chinese}))
                << "res/translations/vornel_en.ts: \"" << chinese.toStdString() << "\" (context "
                << context.toStdString() << ") is no longer in the sources";
}

TEST(Translation, CompiledTranslationReplacesTheChineseTextsOnlyWhileInstalled) {
    use_english(true);
    ASSERT_TRUE(english_in_use());
    EXPECT_EQ(message_text(messages::bad_mask), QStringLiteral("Invalid subnet mask!"));
    EXPECT_EQ(resource_text(L"搜索打印机"), QStringLiteral("Search printers"));
    EXPECT_EQ(formatted_message(messages::refused_other, 0x42, 1205),
              QStringLiteral("Unknown error (0x42)!\r\nPrinter: 1205: setting the parameters failed!"));
    EXPECT_EQ(utf8_message_text("密码错误!\r\n打印机：%d 参数设置失败!"),
              "Wrong password!\r\nPrinter: %d: setting the parameters failed!");
    EXPECT_EQ(utf8_message_text("no printer answered"), "no printer answered");
    use_english(false);
    EXPECT_FALSE(english_in_use());
    EXPECT_EQ(message_text(messages::bad_mask), QStringLiteral("子网掩码不合法!"));
    EXPECT_EQ(formatted_message(messages::refused_password, 7), QStringLiteral("密码错误!\r\n打印机：7 参数设置失败!"));
}

// The four strings of a row are LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
// LC_ALL=en_GB.UTF-8 wins over zh_CN.UTF-8 in the two after it. LANGUAGE wins over all three, by
// its first entry, but not when the locale they give is C or POSIX.
TEST(Translation, LocaleVariablesChooseEnglishInGettextsOrder) {
    struct case_row {
        const char* what;
        locale_environment environment;
        bool english;
    };
    const case_row cases[] = {
        {"nothing set: the C locale", {}, false},
        {"LANG English", {"", "", "", "en_US.UTF-8"}, true},
        {"LANG Chinese", {"", "", "", "zh_CN.UTF-8"}, false},
        {"LANG C.UTF-8", {"", "", "", "C.UTF-8"}, false},
        {"LANG=en alone", {"", "", "", "en"}, true},
        {"LC_MESSAGES before LANG", {"", "", "zh_CN.UTF-8", "en_US.UTF-8"}, false},
        {"LC_ALL before LC_MESSAGES", {"", "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}, true},
        {"LANGUAGE's first entry before the locale", {"en:zh_CN", "", "", "zh_CN.UTF-8"}, true},
        {"LANGUAGE's first entry Chinese", {"zh_CN:en", "", "", "en_US.UTF-8"}, false},
        {"LANGUAGE ignored under the C locale", {"en", "", "", "C.UTF-8"}, false},
        {"LANGUAGE ignored under POSIX", {"en", "POSIX", "", ""}, false},
        {"another language: Chinese", {"", "", "", "de_DE.UTF-8"}, false},
    };
    for (const case_row& c : cases) EXPECT_EQ(wants_english(c.environment), c.english) << c.what;
}

}  // namespace
