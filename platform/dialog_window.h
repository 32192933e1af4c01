// The widget of a dialog built from a template: a QDialog whose controls have handles,
// and whose keys, close box and context menu become the commands a dialog receives.
#pragma once

#include <QDialog>

#include "platform/resources.h"
#include "platform/window.h"

class dialog_window : public QDialog, public window_procedure {
public:
    dialog_window(const dialog_template& layout, QWidget* owner);
    ~dialog_window() override;

    HWND handle() const { return m_handle; }
    // The control that takes the focus first: the first with a tab stop.
    QWidget* first_tab_stop() const { return m_firstTabStop; }

    // What the dialog does with a message its class leaves alone.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void add_control(const dialog_item& item, QSize base_units);

    HWND m_handle;
    QWidget* m_firstTabStop = nullptr;
};
