// list_cell_delegate: paints and sizes the printer list's cells.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>
#include <utility>

#include "controls/namespace.h"

namespace vornel::controls {

class printer_list_view;

// Paints every cell of a printer_list_view by the list's own rules: the cell's fill (highlight,
// background, by-column then by-cell overrides), its text colour, its own cell font, the
// header's alignment code, a vertical offset from the default GUI font, text cut at 255
// characters; no focus rectangle, grid or check box. A cell whose value another printer
// shares gets an amber fill and a warning triangle at its left (a shape, for whoever cannot
// tell the colour). Rows are the list's m_row_height
// high when it is positive. Made and owned by the list, which it reads at every paint.
class list_cell_delegate : public QStyledItemDelegate {
public:
    explicit list_cell_delegate(printer_list_view& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell font for a CreateFont-style height and width: a positive height is the cell
    // height (ascent plus descent), a negative one the character height, 0 the default 12; a
    // positive width is the average character width.
    static QFont cell_font(const QString& face, int height, int width);
    // The height of the font cell texts are centred by: the dialog font, 13 pixels a cell.
    static int default_gui_font_height();

    static constexpr int first_label_indent = 2;  // column 0's text starts this far in
    static constexpr int max_text_length = 255;

    static constexpr QRgb conflict_fill = 0xFFFFE08A;

private:
    const QFont& current_cell_font() const;
    // A warning triangle with an exclamation mark, `size` pixels high, at the left of `cell`.
    static void paint_conflict_mark(QPainter& painter, const QRect& cell, int size);

    const printer_list_view& m_list;
    // The cell font for the list's current height and width, made again when they change.
    mutable QFont m_cell_font;
    mutable std::optional<std::pair<int, int>> m_cell_font_key;
};

}  // namespace vornel::controls
