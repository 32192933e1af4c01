// Drives the desktop program in a test: the network brought up as start-up does, the main
// dialog run through the application object, nested dialogs opened by clicks, and every
// modal window closed in the end so that no test can hang.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/network_session.h"
#include "registry/printer_registry.h"
#include "res/resource.h"
#include "support/modal.h"
#include "ui/desktop_program.h"
#include "ui/main_dialog.h"
#include "ui/change_runner.h"

// The network and the window's writes, as start-up brings them up, for a dialog run alone.
using namespace vornel::net;
using namespace vornel::registry;
using namespace vornel::res;
using namespace vornel::ui;

struct window_session {
    window_session() { change_runner::instance().open(); }
    // The window's writes journalled in `journal` (a path, or "off"); the tests' default after.
    explicit window_session(const std::string& journal) {
        setenv("VORNEL_JOURNAL", journal.c_str(), 1);
        change_runner::instance().open();
        setenv("VORNEL_JOURNAL", "off", 1);
    }
    ~window_session() { change_runner::instance().close(); }
    network_session network;
};

// Runs the program: start-up with `while_open` called on the main dialog once it is up,
// then shutdown. Returns run's result.
inline bool run_program(desktop_program& app, const std::function<void(main_dialog&)>& while_open) {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (app.main_window) while_open(*app.main_window);
        close_modal_windows();
    });
    timer.start(0);
    const bool result = app.run();
    app.shut_down();
    return result;
}

// Runs `open`, which opens a modal dialog (a click, a double click, a menu item); `inside`
// runs on that dialog's window, which is then closed if it is still open. Returns whether a
// dialog opened.
inline bool open_modal(const std::function<void()>& open, const std::function<void(QDialog&)>& inside) {
    QWidget* opener = QApplication::activeModalWidget();
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == opener) return;
        opened = true;
        inside(*dialog);
        if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    });
    timer.start(0);
    open();
    return opened;
}

// Makes `window` the active one and waits until it is: the offscreen platform gives the focus
// back to no window when a dialog closes, as a window manager does.
inline bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

inline bool click_into_modal(QAbstractButton* button, const std::function<void(QDialog&)>& inside) {
    return open_modal([button] { button->click(); }, inside);
}

template <class Widget = QWidget>
Widget* child(QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QString::number(id));
}

// The three cells of every row, as the list shows them.
inline std::vector<std::vector<std::string>> rows_of(main_dialog& dialog) {
    std::vector<std::vector<std::string>> rows;
    const QAbstractItemModel* model = dialog.m_printer_list->QAbstractItemView::model();
    for (int row = 0; row < model->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 3; ++column)
            cells.push_back(model->data(model->index(row, column)).toString().toStdString());
        rows.push_back(cells);
    }
    return rows;
}
