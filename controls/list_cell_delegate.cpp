// The printer list's cell painting: fill, text colour, cell font, alignment and offset.
#include "controls/list_cell_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

#include "controls/printer_list_view.h"
#include "controls/printer_list_model.h"
#include "controls/namespace.h"

namespace vornel::controls {

namespace {

std::optional<QColor> column_color(const std::vector<cell_color>& colors, int column) {
    for (const cell_color& entry : colors)
        if (entry.column == column) return entry.color;
    return std::nullopt;
}

std::optional<QColor> color_of_cell(const std::vector<cell_color>& colors, int row, int column) {
    for (const cell_color& entry : colors)
        if (entry.column == column && entry.row == row) return entry.color;
    return std::nullopt;
}

// A column without a code gets a null QChar, which falls through to centred.
Qt::Alignment horizontal_alignment(const QString& codes, int column) {
    const QChar code = column >= 0 && column < codes.size() ? codes[column] : QChar();
    if (code == u'0') return Qt::AlignLeft;
    if (code == u'2') return Qt::AlignRight;
    return Qt::AlignHCenter;
}

}  // namespace

list_cell_delegate::list_cell_delegate(printer_list_view& list) : QStyledItemDelegate(&list), m_list(list) {}

QFont list_cell_delegate::cell_font(const QString& face, int height, int width) {
    QFont font(face);
    if (height < 0) {
        font.setPixelSize(-height);
    } else {
        const int cell = height > 0 ? height : 12;
        font.setPixelSize(cell);
        // The first pixel size is a trial: if the font measures taller than the cell, it is scaled
        // down in proportion. For a cell of 12 measuring 14, 12 * 12 / 14 gives 10 pixels.
        const int measured = QFontMetrics(font).height();
        if (measured > cell) font.setPixelSize(std::max(1, cell * cell / measured));
    }
    if (width > 0) {
        const int natural = QFontMetrics(font).averageCharWidth();
        // Stretch is a percentage of the natural width: 8 wanted over 6 natural gives 133. The
        // clamp keeps it within the range QFont accepts.
        if (natural > 0) font.setStretch(std::clamp(100 * width / natural, 1, 4000));
    }
    return font;
}

int list_cell_delegate::default_gui_font_height() {
    // Measured once, on the first call, and kept for the life of the process; font metrics need
    // the GUI application to exist by then.
    static const int height = QFontMetrics(cell_font(QStringLiteral("MS Shell Dlg"), 13, 0)).height();
    return height;
}

const QFont& list_cell_delegate::current_cell_font() const {
    const std::pair key{m_list.m_cell_font_height, m_list.m_cell_font_width};
    if (m_cell_font_key != key) {
        m_cell_font = cell_font(QStringLiteral("宋体"), key.first, key.second);
        m_cell_font_key = key;
    }
    return m_cell_font;
}

void list_cell_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    const bool conflict = index.data(printer_list_model::conflict_role).toBool();

    QColor fill;
    if (selected) {
        fill = option.palette.color(QPalette::Active, QPalette::Highlight);
    } else {
        fill = conflict ? QColor::fromRgb(conflict_fill) : m_list.viewport()->palette().color(QPalette::Base);
        if (const auto color = column_color(m_list.m_column_back_colors, column)) fill = *color;
        if (const auto color = color_of_cell(m_list.m_cell_back_colors, row, column)) fill = *color;
    }
    painter->fillRect(option.rect, fill);
    if (conflict) paint_conflict_mark(*painter, option.rect, std::min(option.rect.height() - 4, 14));

    // A selected row keeps the highlight text colour so that it stays readable.
    QColor text_color = m_list.m_cell_text_color;
    if (const auto color = column_color(m_list.m_column_text_colors, column)) text_color = *color;
    if (const auto color = color_of_cell(m_list.m_cell_text_colors, row, column)) text_color = *color;
    if (selected) text_color = option.palette.color(QPalette::Active, QPalette::HighlightedText);

    // Centred by the default GUI font's height, not the cell font's.
    QRect label = option.rect;
    if (column == 0) label.setLeft(label.left() + first_label_indent);
    label.translate(0, (label.height() - default_gui_font_height()) / 2);

    painter->save();
    painter->setFont(current_cell_font());
    painter->setPen(text_color);
    painter->drawText(label,
                      static_cast<int>(horizontal_alignment(m_list.m_header.m_align_codes, column) | Qt::AlignTop),
                      index.data(Qt::DisplayRole).toString().left(max_text_length));
    painter->restore();
}

void list_cell_delegate::paint_conflict_mark(QPainter& painter, const QRect& cell, int size) {
    // Too small to be legible: with the size paint() passes, rows under 10 pixels high show no
    // mark.
    if (size < 6) return;
    const QRectF box(cell.left() + first_label_indent + 2, cell.top() + (cell.height() - size) / 2.0, size, size);
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top());
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
    painter.setBrush(QColor(0xFF, 0xC1, 0x07));
    painter.drawPath(triangle);
    // Stroke width grows with the mark, 2.5 at size 14. The round cap turns the single point below
    // into the dot of the exclamation mark.
    painter.setPen(QPen(Qt::black, size / 7.0 + 0.5, Qt::SolidLine, Qt::RoundCap));
    const qreal x = box.center().x();
    painter.drawLine(QPointF(x, box.top() + size * 0.35), QPointF(x, box.top() + size * 0.68));
    painter.drawPoint(QPointF(x, box.top() + size * 0.84));
    painter.restore();
}

QSize list_cell_delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_list.m_row_height > 0) size.setHeight(m_list.m_row_height);
    return size;
}

}  // namespace vornel::controls
