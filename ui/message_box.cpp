// Message boxes over QMessageBox.
#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "l10n/translations.h"
#include "res/resources.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// Shows a message in a modal box with one button, or hands it to a stored function when one is
// set. Setting and showing share the static returned here by reference, so a new function takes
// effect with the next box. It starts empty, which means real boxes.
std::function<void(const message_box_request&)>& answerer() {
    static std::function<void(const message_box_request&)> answer;
    return answer;
}

}  // namespace

QString product_title() { return QString::fromWCharArray(find_version_record().product_name); }

void set_message_box_answerer(std::function<void(const message_box_request&)> answer) {
    answerer() = std::move(answer);
}

void show_message_box(QWidget* owner, const QString& text, box_icon icon) {
    if (answerer()) {
        answerer()({owner, text, product_title(), icon});
        return;
    }
    // The answerer above gets the text as passed; only the real box turns "a\r\nb" into "a\nb".
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == box_icon::exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, product_title(), body,
                    QMessageBox::Ok, owner ? owner : QApplication::activeModalWidget());
    // Otherwise Qt may guess that a message is rich text and interpret its angle brackets.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(message_text(window_texts::ok_button));  // like every other button
    box.exec();
}

}  // namespace vornel::ui
