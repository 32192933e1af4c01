// The list view over QTreeWidget. Rows are drawn by the parent's WM_DRAWITEM handler
// when the list is owner-drawn; columns, items and the background answer the LVM messages.
#include "platform/list_view_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/device_context.h"
#include "platform/widget_window.h"
#include "platform/wnd.h"

namespace {

// A list view leaves this gap before the label of the first column.
constexpr int first_label_indent = 2;

// Carries the height that measure_rows stores into Qt's layout: the view asks its delegate for a
// size when it lays rows out, and row_height() is read afresh each time. Until the parent has
// given a positive height, the styled delegate's own height stands. The width is left as Qt
// computed it.
class row_height_delegate : public QStyledItemDelegate {
public:
    explicit row_height_delegate(list_view_widget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->row_height() > 0) size.setHeight(m_list->row_height());
        return size;
    }

private:
    const list_view_widget* m_list;
};

// Right and bottom come from the width and height because QRect::right() is left + width - 1,
// while a RECT ends just outside its area. A QRect at x 10 of width 5 gives left 10 and right 15,
// where right() would say 14.
RECT to_rect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

header_widget::header_widget(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// Places the header in the caller's WINDOWPOS and takes its strip off the caller's rectangle. With
// a rectangle of 0, 0, 300, 200 and a natural height of 24, the header gets 300 by 24 at the
// origin and the rectangle's top becomes 24.
LRESULT header_widget::WindowProc(UINT message, WPARAM, LPARAM lParam) {
    if (message != HDM_LAYOUT) return 0;
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    // The call must name QHeaderView: this class's own sizeHint sends HDM_LAYOUT and would recurse
    // without end.
    const int height = QHeaderView::sizeHint().height();
    *layout->pwpos = {m_handle,
                      nullptr,
                      static_cast<int>(layout->prc->left),
                      static_cast<int>(layout->prc->top),
                      static_cast<int>(layout->prc->right - layout->prc->left),
                      height,
                      0};
    // Comes after pwpos is filled, since the header's y is the old top.
    layout->prc->top += height;
    return TRUE;
}

// The rectangle starts at top 0, so its top after HDM_LAYOUT is the header's height. A procedure
// put in front of the header can pass the message on and then add to it: 24 plus 6 makes the
// header 30 high. Before attach there is no handle to ask, and Qt's own size is used.
QSize header_widget::sizeHint() const {
    const QSize natural = QHeaderView::sizeHint();
    if (!m_handle) return natural;
    const QWidget* list = parentWidget();
    RECT area{0, 0, list ? list->width() : natural.width(), list ? list->height() : natural.height()};
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    SendMessage(m_handle, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    return {natural.width(), static_cast<int>(area.top)};
}

list_view_widget::list_view_widget(QWidget* parent) : QTreeWidget(parent), m_header(new header_widget(this)) {
    setHeader(m_header);
    m_header->setStretchLastSection(false);
    m_header->setSectionsMovable(false);
    // QTreeWidget starts with one column; with none, columnCount() covers just the columns added
    // later, and the index checks below rely on it.
    setColumnCount(0);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new row_height_delegate(this));
    // A selection holds one index per cell, so a selected row of three columns appears three
    // times; taking column 0 alone gives one notice per row. Rows that lose the selection are
    // reported as well as rows that gain it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QItemSelection& change : {selected, deselected})
                    for (const QModelIndex& index : change.indexes())
                        if (index.column() == 0) notify(LVN_ITEMCHANGED, index.row());
            });
}

// The handle is stored first because apply_style reads the style through it. The header is
// registered as a control of its own, so its procedure can be replaced separately from the list's.
// Each call gives the header a fresh handle, so a list is attached once.
void list_view_widget::attach(HWND handle) {
    m_handle = handle;
    m_headerHandle = register_control(m_header, m_header, 0, WS_CHILD | WS_VISIBLE);
    m_header->attach(m_headerHandle);
    apply_style();
}

void list_view_widget::apply_style() {
    const DWORD style = window_style(m_handle);
    m_ownerDraw = style & LVS_OWNERDRAWFIXED;
    setSelectionMode(style & LVS_SINGLESEL ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    viewport()->update();
}

// The parent may overwrite itemHeight; if it does not, the suggestion stands. With a font height
// of 16 it is offered 18, and a handler that sets 30 makes every row 30 high. The new layout at
// the end is what makes Qt ask the delegate again.
void list_view_widget::measure_rows() {
    if (!m_ownerDraw) return;
    const int id = GetDlgCtrlID(m_handle);
    MEASUREITEMSTRUCT measure{ODT_LISTVIEW, static_cast<UINT>(id), 0, 0,
                              static_cast<UINT>(fontMetrics().height() + 2), 0};
    SendMessage(GetParent(m_handle), WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&measure));
    m_rowHeight = static_cast<int>(measure.itemHeight);
    doItemsLayout();
}

// The parent reads lParam as an NMHDR, the first member of NMLISTVIEW. The structure lives on the
// stack, so it is valid just during the call. The state fields stay 0: a handler of
// LVN_ITEMCHANGED must look up the selection itself.
void list_view_widget::notify(UINT code, int item) const {
    if (!m_handle) return;
    const int id = GetDlgCtrlID(m_handle);
    NMLISTVIEW info{{m_handle, static_cast<UINT_PTR>(id), code}, item, 0, 0, 0, 0, {0, 0}, 0};
    SendMessage(GetParent(m_handle), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
}

LRESULT list_view_widget::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_GETCOLUMNW: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= columnCount()) return FALSE;
        auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (column->mask & LVCF_FMT) column->fmt = headerItem()->data(index, list_view_widget::column_format_role).toInt();
        if (column->mask & LVCF_WIDTH) column->cx = columnWidth(index);
        return TRUE;
    }
    case LVM_GETITEMW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        const QTreeWidgetItem* row = topLevelItem(item->iItem);
        if (!row || item->iSubItem < 0 || item->iSubItem >= columnCount()) return FALSE;
        // One place is kept for the terminator: ten characters into a buffer of 8 give seven and a
        // null. A cchTextMax of 0 must be kept out, since 0 - 1 would turn into a huge unsigned
        // length.
        if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            const std::wstring text = row->text(item->iSubItem).toStdWString();
            const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
            std::copy_n(text.begin(), length, item->pszText);
            item->pszText[length] = L'\0';
        }
        // The value belongs to the row and is read from column 0, whichever sub-item was asked
        // for.
        if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(row->data(0, list_view_widget::item_data_role).toLongLong());
        return TRUE;
    }
    case LVM_GETBKCOLOR: {
        const QColor base = viewport()->palette().color(QPalette::Base);
        return static_cast<LRESULT>(RGB(base.red(), base.green(), base.blue()));
    }
    case WM_STYLECHANGED:
        apply_style();
        return 0;
    // Row heights are measured here and not on a style change, so a list switched to owner drawing
    // gets its height when its position is next reported.
    case WM_WINDOWPOSCHANGED:
        measure_rows();
        return 0;
    default:
        return 0;
    }
}

bool list_view_widget::sub_item_rect(int item, int sub_item, int area, RECT& rect) const {
    const QTreeWidgetItem* row = topLevelItem(item);
    if (!row || sub_item < 0 || sub_item >= columnCount()) return false;
    QRect cell = visualRect(indexFromItem(row, sub_item));
    // Just the left edge moves: a first cell from 0 to 100 becomes 2 to 100.
    if (area == LVIR_LABEL && sub_item == 0) cell.setLeft(cell.left() + first_label_indent);
    rect = to_rect(cell);
    return true;
}

// When owner-drawn, Qt's row painting is skipped entirely and the parent paints the whole row
// through the device context, which wraps Qt's painter during this call. The parent can find the
// cells with sub_item_rect.
void list_view_widget::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!m_ownerDraw) return QTreeWidget::drawRow(painter, option, index);
    painter_dc dc(painter);
    UINT state = selectionModel()->isSelected(index) ? ODS_SELECTED : 0;
    // The current row outlives the loss of focus, so both tests are needed.
    if (hasFocus() && currentIndex().row() == index.row()) state |= ODS_FOCUS;
    const int id = GetDlgCtrlID(m_handle);
    DRAWITEMSTRUCT draw{ODT_LISTVIEW,
                        static_cast<UINT>(id),
                        static_cast<UINT>(index.row()),
                        ODA_DRAWENTIRE,
                        state,
                        m_handle,
                        dc.GetSafeHdc(),
                        to_rect(option.rect),
                        static_cast<ULONG_PTR>(index.siblingAtColumn(0).data(list_view_widget::item_data_role).toLongLong())};
    SendMessage(GetParent(m_handle), WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
}

// A list view reports a double click wherever it lands, on a row or not.
void list_view_widget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // Off any row the index is invalid and its row is -1, which the parent receives as the item.
    // Qt's handling comes first, so a selection change it makes is reported before the double
    // click.
    notify(NM_DBLCLK, indexAt(event->position().toPoint()).row());
}
