// printer_filter_bar: the filter under the main dialog's printer list and its count.
#pragma once

#include <QRect>
#include <QWidget>

#include "ui/namespace.h"

namespace vornel::controls {
class printer_list_view;
}
class QLabel;
class QLineEdit;

namespace vornel::ui {

// A one-line field under the printer list that keeps only the rows containing its text, and
// the count of rows shown out of those listed. Hidden until open_filter(); opening shrinks the
// list to make room inside the fixed dialog, closing clears the filter and gives the list its
// height back. Made and owned by the main dialog, which opens it on Ctrl+F and closes it on Escape;
// the dialog's own shortcuts work from its field too.
class printer_filter_bar : public QWidget {
public:
    printer_filter_bar(printer_list_view& list, QWidget& dialog);

    // Shows the bar with the focus in its field, its text selected when it is open already.
    void open_filter();
    // Hides the bar and shows every row; the list gets the focus if the bar had it.
    void close_filter();
    bool is_open() const { return !isHidden(); }

    QLineEdit& field() const { return *m_field; }
    QLabel& count() const { return *m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_count();

    printer_list_view& m_list;
    QLineEdit* m_field;
    QLabel* m_count;
    QRect m_list_geometry;  // the list's own, while the bar takes part of it
};

}  // namespace vornel::ui
