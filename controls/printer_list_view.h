// printer_list_view: the printer list of the main dialog, a view over printer_list_model.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QTreeView>

#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/printer_list_header.h"
#include "controls/printer_list_model.h"
#include "registry/device_info.h"
#include "controls/namespace.h"

namespace vornel::controls {

struct cell_color {
    std::int32_t row;  // looked at only in the by-cell lists
    std::int32_t column;
    QColor color;
};

// The main dialog's list of printers: a flat, row-selecting view (several rows with Shift and
// Ctrl) that owns its model, the delegate painting every cell and its header. The main dialog
// makes it, inserts the columns, feeds the model from the registry's notifications, and
// listens for row_activated. A context-menu request (right button, the Menu key, Shift+F10)
// is left to the parent, as a QContextMenuEvent. A click on a heading sorts by that column
// (again: the other way round); typing selects the next row whose sorted column starts with
// what was typed; Ctrl+C copies the selected rows.
class printer_list_view : public QTreeView {
    Q_OBJECT

public:
    explicit printer_list_view(QWidget* parent = nullptr);

    // Records the column's code ('1') in the header and inserts a centred column `width`
    // pixels wide (negative: the header's default); the new column's index, or -1.
    int insert_centered_column(int index, std::wstring_view title, int width);
    // Rows become `height` pixels high; 0 or less: the style's height.
    void set_row_height(int height);

    // The list's own model; QAbstractItemView::model(), through a base pointer, is the same object.
    printer_list_model& model() { return *m_model; }
    const printer_list_model& model() const { return *m_model; }
    // The selected rows, ascending.
    std::vector<int> selected_rows() const;
    // The record of the first selected row, or nullptr.
    const device_info* first_selected_record() const;
    // The records of the rows the list shows, in its order, without their passwords.
    std::vector<device_info> shown_records() const;
    // Sorts by `column`: ascending, or descending when it is sorted ascending already; the
    // heading shows the order from then on.
    void sort_by(int column);
    // The selected rows in the list's order as tab-separated lines, after a line of the titles;
    // empty when no row is selected.
    QString selected_rows_text() const;

    // Type-ahead: the column the list is sorted by, else the first.
    void keyboardSearch(const QString& search) override;

    printer_list_header& m_header;
    int m_row_height = 0;  // 0 or less: the style's height
    // Colour overrides, searched from the front; nothing in the program adds entries.
    std::vector<cell_color> m_column_back_colors;
    std::vector<cell_color> m_cell_back_colors;
    std::vector<cell_color> m_column_text_colors;
    std::vector<cell_color> m_cell_text_colors;
    QColor m_cell_text_color = Qt::black;
    int m_cell_font_height = 12;
    int m_cell_font_width = 0;

signals:
    // A double click in the list: on a row (its index) or below the rows (-1).
    void row_activated(int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Sends a keyboard context-menu event at the current row, which the parent receives.
    void request_context_menu(Qt::KeyboardModifiers modifiers);

    printer_list_model* m_model;
    QString m_typed;  // what was typed in a row within the keyboard input interval
    QElapsedTimer m_since_typed;
};

}  // namespace vornel::controls
