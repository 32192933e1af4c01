// Runs a modal dialog in a test: `while_open` runs once the dialog's loop has started,
// then every modal window still open is closed, so that no test can hang on a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/message_box.h"
#include "ui/template_dialog.h"

// Ends every modal dialog still open, innermost first.
using namespace vornel::ui;

inline void close_modal_windows() {
    while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->done(QDialog::Rejected);
}

inline int run_modal(QDialog& dialog, const std::function<void()>& while_open) {
    QTimer::singleShot(0, [&] {
        while_open();
        // A dialog whose change is with the journal takes no input until it is recorded.
        static_cast<void>(QTest::qWaitFor([&] { return dialog.isEnabled() || !dialog.isVisible(); }, 5000));
        close_modal_windows();
    });
    return dialog.exec();
}

// Answers every message box and keeps what it was asked, while it lives.
class message_box_log {
public:
    message_box_log() {
        set_message_box_answerer([this](const message_box_request& request) { boxes.push_back(request); });
    }
    ~message_box_log() { set_message_box_answerer(nullptr); }
    std::vector<std::wstring> texts() const {
        std::vector<std::wstring> result;
        for (const auto& box : boxes) result.push_back(box.text.toStdWString());
        return result;
    }

    std::vector<message_box_request> boxes;
};
