// Message boxes over QMessageBox.
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/widget_window.h"
#include "platform/win_app.h"

namespace {

// Hands each message box request to the installed answerer, if there is one, and otherwise runs a
// modal QMessageBox with a single button. The answerer is one static function object, shared by
// the setter and show_message_box.
std::function<int(const message_box_request&)>& answerer() {
    static std::function<int(const message_box_request&)> answer;
    return answer;
}

}  // namespace

void set_message_box_answerer(std::function<int(const message_box_request&)> answer) {
    answerer() = std::move(answer);
}

int show_message_box(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    if (answerer()) return answerer()({owner, text, caption, type});
    // Without an owner the box belongs to the active modal dialog; if there is none, it has no
    // parent.
    QWidget* parent = owner ? widget_of(owner) : QApplication::activeModalWidget();
    // The exclamation is the one icon carried over; a request for another icon shows none.
    const QMessageBox::Icon icon = (type & MB_ICONMASK) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon;
    QString body = QString::fromStdWString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QString::fromStdWString(caption), body, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));  // like every other button of the program
    box.exec();
    return IDOK;
}

int AfxMessageBox(const wchar_t* text, UINT type) {
    if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
    return show_message_box(nullptr, text, AfxGetAppTitle(), type);
}
