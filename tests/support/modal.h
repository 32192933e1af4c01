// Runs a modal dialog in a test: `while_open` runs once the dialog's loop has started,
// then every modal window still open is closed, so that no test can hang on a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/widget_window.h"

// Ends every modal dialog still open, innermost first.
inline void close_modal_windows() {
    while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->done(IDCANCEL);
}

inline std::intptr_t run_modal(CDialog& dialog, const std::function<void()>& while_open) {
    QTimer::singleShot(0, [&] {
        while_open();
        close_modal_windows();
    });
    return dialog.DoModal();
}

// The widget of control `id` of a running dialog.
template <class Widget = QWidget>
Widget* control(const CWnd& dialog, int id) {
    return qobject_cast<Widget*>(widget_of(GetDlgItem(dialog.m_hWnd, id)));
}

// Answers every message box with OK and keeps what it was asked, while it lives.
class message_box_log {
public:
    message_box_log() {
        set_message_box_answerer([this](const message_box_request& request) {
            boxes.push_back(request);
            return IDOK;
        });
    }
    ~message_box_log() { set_message_box_answerer(nullptr); }
    std::vector<std::wstring> texts() const {
        std::vector<std::wstring> result;
        for (const auto& box : boxes) result.push_back(box.text);
        return result;
    }

    std::vector<message_box_request> boxes;
};
