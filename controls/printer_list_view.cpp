// The printer list's view: set-up, columns, row height, keyboard, focus frame, selection,
// sorting by a heading, type-ahead and copying rows.
#include "controls/printer_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/list_cell_delegate.h"
#include "controls/namespace.h"

namespace vornel::controls {

printer_list_view::printer_list_view(QWidget* parent)
    : QTreeView(parent), m_header(*new printer_list_header(this)), m_model(new printer_list_model(this)) {
    setHeader(&m_header);
    setModel(m_model);
    setItemDelegate(new list_cell_delegate(*this));
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a heading sorts; until then no heading shows an order and rows come as they answer.
    m_header.setSectionsClickable(true);
    connect(&m_header, &QHeaderView::sectionClicked, this, &printer_list_view::sort_by);
}

// Any double click in the list, on a row or below the rows: the dialog acts on the selection.
void printer_list_view::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit row_activated(indexAt(event->position().toPoint()).row());
}

int printer_list_view::insert_centered_column(int index, std::wstring_view title, int width) {
    m_header.m_align_codes += u'1';
    const int column =
        m_model->insert_column(index, QString::fromWCharArray(title.data(), static_cast<int>(title.size())));
    if (column >= 0 && width >= 0) setColumnWidth(column, width);
    return column;
}

void printer_list_view::set_row_height(int height) {
    m_row_height = height;
    doItemsLayout();
}

std::vector<int> printer_list_view::selected_rows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

const device_info* printer_list_view::first_selected_record() const {
    const std::vector<int> rows = selected_rows();
    return rows.empty() ? nullptr : m_model->record(rows.front());
}

std::vector<device_info> printer_list_view::shown_records() const {
    std::vector<device_info> records;
    records.reserve(static_cast<std::size_t>(m_model->rowCount()));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const device_info& shown = *m_model->record(row);
        device_info record;
        record.id = shown.id;
        record.ip = shown.ip;
        record.mask = shown.mask;
        record.gateway = shown.gateway;
        record.mac = shown.mac;
        record.dhcp = shown.dhcp;
        records.push_back(record);
    }
    return records;
}

void printer_list_view::sort_by(int column) {
    const bool ascending_now = m_model->sort_column() == column && m_model->sort_order() == Qt::AscendingOrder;
    const Qt::SortOrder order = ascending_now ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->sort(column, order);
    m_header.setSortIndicator(column, order);
    m_header.setSortIndicatorShown(true);
}

QString printer_list_view::selected_rows_text() const {
    const std::vector<int> rows = selected_rows();
    if (rows.empty()) return {};
    const int columns = m_model->columnCount();
    const auto line = [columns](const auto& cell) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) cells << cell(column);
        return cells.join(u'\t') + u'\n';
    };
    QString text = line([this](int column) { return m_model->headerData(column, Qt::Horizontal).toString(); });
    for (const int row : rows)
        text += line([this, row](int column) { return m_model->index(row, column).data().toString(); });
    return text;
}

// As the tree view's own type-ahead, with the list's sorted column in place of the current
// cell's: an IP address typed into a list sorted by address finds that address, not an ID.
void printer_list_view::keyboardSearch(const QString& search) {
    const int rows = m_model->rowCount();
    if (rows == 0 || m_model->columnCount() == 0) return;
    const bool continued = !search.isEmpty() && m_since_typed.isValid() &&
                           m_since_typed.elapsed() <= QApplication::keyboardInputInterval();
    m_since_typed.start();
    m_typed = continued ? m_typed + search : search;
    // One key typed again and again steps through the rows starting with it.
    const bool same_key = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    const QString wanted = same_key ? QString(m_typed.front()) : m_typed;
    const QModelIndex current = currentIndex();
    int start = current.isValid() ? current.row() : 0;
    if (current.isValid() && (!continued || same_key)) start = (start + 1) % rows;
    const int column = std::clamp(m_model->sort_column(), 0, m_model->columnCount() - 1);
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (m_model->index(row, column).data().toString().startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : 0));
            return;
        }
    }
}

// The frame around the view turns the highlight colour while the list has the keyboard
// focus, so that focus shows even with no current row; the cells keep their look.
bool printer_list_view::event(QEvent* event) {
    const bool handled = QTreeView::event(event);
    if (event->type() == QEvent::Paint && hasFocus() && frameWidth() > 0) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return handled;
}

void printer_list_view::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The Menu key is the platform's: it arrives as a context menu event of its own.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        request_context_menu(event->modifiers());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (const QString text = selected_rows_text(); !text.isEmpty()) QApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    // Enter is the dialog's: its default button (搜索打印机) takes it, as it did in the list it replaces.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    // Focus from the keyboard makes the first row current without selecting it: the first Down
    // selects that row instead of the next. Generally, Down with nothing selected selects the
    // current row.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        current.isValid() && !selectionModel()->hasSelection()) {
        setCurrentIndex(current);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Sent to the viewport like a right click, so that the parent gets either in the same way.
void printer_list_view::request_context_menu(Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const QPoint position = current.isValid() ? visualRect(current).center() : QPoint(0, 0);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, position, viewport()->mapToGlobal(position), modifiers);
    QApplication::sendEvent(viewport(), &request);
}

}  // namespace vornel::controls
