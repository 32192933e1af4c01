// The start-up check for a Chinese font.
#include "ui/cjk_font_check.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

#include "l10n/translations.h"
#include "ui/message_box.h"
#include "ui/namespace.h"

namespace vornel::ui {

void warn_without_cjk_font() {
    // In English the window shows no Chinese character.
    if (english_in_use() || !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) return;
    const char* notice =
        "No font with Chinese characters is installed, so Vornel's texts show as boxes. "
        "Install one, for example the Debian package fonts-wqy-microhei (sudo apt install fonts-wqy-microhei), "
        "and start Vornel again.";
    std::fprintf(stderr, "vornel: %s\n", notice);
    show_message_box(nullptr, QString::fromUtf8(notice), box_icon::exclamation);
}

}  // namespace vornel::ui
