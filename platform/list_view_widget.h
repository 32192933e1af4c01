// The report-view list control and its header as widgets: a QTreeWidget that answers the
// list-view messages, asks its parent to measure and draw rows when it is owner-drawn, and
// a header whose height comes from its layout message.
#pragma once

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/list_view_types.h"
#include "platform/window.h"

class header_widget : public QHeaderView, public window_procedure {
public:
    explicit header_widget(QWidget* parent);

    void attach(HWND handle) { m_handle = handle; }
    // HDM_LAYOUT: the header at the top of the given rectangle, at its natural height.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The height that HDM_LAYOUT gives, through whatever procedure the handle has now.
    QSize sizeHint() const override;

private:
    HWND m_handle = nullptr;
};

class list_view_widget : public QTreeWidget, public window_procedure {
public:
    static constexpr int item_data_role = Qt::UserRole;           // on column 0 of a row
    static constexpr int column_format_role = Qt::UserRole + 1;  // on the header item
    explicit list_view_widget(QWidget* parent);

    // Gives the list and its header their handles; the style comes from the handle.
    void attach(HWND handle);
    HWND handle() const { return m_handle; }
    HWND header_handle() const { return m_headerHandle; }
    int row_height() const { return m_rowHeight; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The label rectangle of a cell in the coordinates rows are drawn in.
    bool sub_item_rect(int item, int sub_item, int area, RECT& rect) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void apply_style();
    // Asks the parent for the row height, as a list view does when its size is reported.
    void measure_rows();
    void notify(UINT code, int item) const;

    HWND m_handle = nullptr;
    HWND m_headerHandle = nullptr;
    header_widget* m_header;
    bool m_ownerDraw = false;
    int m_rowHeight = 0;  // 0 until the parent has measured
};
