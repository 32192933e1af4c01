// template_dialog: a QDialog built from one of the dialog templates in res/. Every dialog of
// the window derives from it: the controls in template order (which is the tab order), laid
// out in dialog units, found by their control numbers, with typed reads and writes of the
// fields. The frame is fixed: no resizing, no minimise or maximise box.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "res/resources.h"
#include "ui/namespace.h"

class QMenu;

namespace vornel::ui {

class template_dialog : public QDialog {
public:
    // `parent` owns the dialog's window: a dialog stays above it and is not a task of its own.
    template_dialog(unsigned template_id, QWidget* parent);

    // Runs the dialog modally: prepare first, then the dialog's own loop. Accepted (1) after
    // OK, Rejected (0) after Cancel, Escape or the close box.
    int exec() override;

    // The control with this number, or null.
    template <class Widget = QWidget>
    Widget* control(int id) const {
        return findChild<Widget*>(QString::number(id));
    }

    // The window's menu (right-click, the Menu key or Shift+F10): "关闭", and what a dialog adds.
    QMenu* system_menu();

protected:
    // Fills the controls; true gives the focus to the first control with a tab stop.
    virtual bool prepare() { return true; }

    std::wstring text_of(int id) const;
    void set_text(int id, const std::wstring& text);
    // A check box: 0 clear, 1 ticked, 2 half-ticked (a value the printer reported that is neither).
    int check_state(int id) const;
    void set_check_state(int id, int state);
    // The field's whole text as a number 0-4294967295; else the user is told ("请输入一个正整数。"),
    // the field takes the focus with its text selected, and nothing is returned.
    std::optional<std::uint32_t> number_of(int id);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void add_control(const dialog_item& item, QSize base_units, QWidget*& pending_label);
    void fit_translated_texts(QSize base_units);

    QWidget* first_tab_stop = nullptr;
    // Controls whose text was translated: the template was drawn for the Chinese one.
    std::vector<QWidget*> translated;
};

}  // namespace vornel::ui
