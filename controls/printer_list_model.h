// printer_list_model: the printer list's rows, one per registry record, with texts made on demand.
#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

#include "provisioning/conflicts.h"
#include "controls/namespace.h"

namespace vornel::registry {
struct device_info;
}

namespace vornel::controls {

// The rows of the main dialog's printer list. A row is a pointer to a record the registry owns
// (valid until its clear()); cell texts are made when asked for, nothing is kept per row but
// the pointer, its sort key and its place. The main dialog appends a row per printer found,
// reports changed records, and clears the rows before the registry drops its records. Column c
// shows field c: 0 the ID, 1 the IP address, 2 the MAC address; the view inserts the columns
// with its titles, sorts when a heading is clicked and sets the filter the user types.
//
// A cell whose value another listed printer shares (the engine's conflict rules) says so in
// conflict_role, and every cell of its row names the others in its tooltip and description.
// The marks are made again once rows stop arriving (recount_delay_ms after the last), in one
// pass, so that a burst of answers is not slowed by them.
//
// Rows keep the order their records arrived in until sort() orders them by a column; from then
// on a new or changed record goes to its place in that order, and records with equal keys keep
// the order they arrived in, whichever the direction. Rows move by layout changes, so views and
// selections follow their records.
class printer_list_model : public QAbstractTableModel {
public:
    explicit printer_list_model(QObject* parent = nullptr);

    // Inserts a column titled `title` at `index` (past the end: appended); its index, or -1
    // when `index` is negative or every field has its column already.
    int insert_column(int index, const QString& title);

    // Records arrive one per answer, maybe 100,000 in a burst: they are buffered and shown in
    // one insertion as soon as the event loop runs, then at most once per flush interval while
    // the burst lasts. A batch costs its sorting plus one pass over the rows, never a pass per row.
    void append(const device_info* record);
    // Repaints the row of `record` (nothing if it is not shown yet: it shows its new values then),
    // and moves it or hides it when its new values say so.
    void updated(const device_info* record);
    // Drops every row, the buffered ones too; the order and the filter stay for the next rows.
    void clear();
    // The record of a shown row, or nullptr.
    const device_info* record(int row) const;

    // Orders the rows by `column`'s values (see printer_sort_key); another column is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column the rows are sorted by, or -1 while they keep the order of arrival.
    int sort_column() const { return m_sort_column; }
    Qt::SortOrder sort_order() const { return m_sort_order; }
    // Shows only the records one of whose cell texts contains `text`, ignoring case; empty: all.
    void set_filter(const QString& text);
    const QString& filter() const { return m_filter; }
    // Every record listed, the ones the filter hides too (buffered ones not yet).
    int total_count() const { return static_cast<int>(m_arrived.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // True for a cell whose value another listed printer has too.
    static constexpr int conflict_role = Qt::UserRole + 1;
    static constexpr int field_count = 3;
    static constexpr int flush_interval_ms = 30;
    static constexpr int recount_delay_ms = 100;

private:
    // Records are numbered in the order they arrived; the vectors below are indexed by that number.
    void flush();
    bool accepts(const device_info& record) const;
    std::uint64_t directed_key(const device_info& record) const;
    // Whether the record numbered `a` goes before the one numbered `b`: by key, then by arrival.
    bool before(int a, int b) const;
    // The records the filter keeps, in the list's order.
    std::vector<int> accepted_in_order() const;
    // Makes `wanted` the rows: the new ones are inserted at the end, the rows then moved into
    // place in one layout change, and the rows no longer wanted removed from the end.
    void show_rows(const std::vector<int>& wanted);
    void append_rows(const std::vector<int>& numbers);
    void move_rows(std::vector<int> order);
    // Marks every record's shared fields again; repaints when a mark changed.
    void recount();
    // The conflicts of a record, one line per field and other printer; empty for none.
    QString conflict_text(std::size_t number) const;
    void repaint_all();

    QStringList m_titles;
    std::vector<const device_info*> m_arrived;
    QHash<const device_info*, int> m_number_of;
    std::vector<std::uint64_t> m_keys;   // the sort key, complemented when descending; empty while unsorted
    std::vector<char> m_accepted;        // whether the filter keeps it
    std::vector<int> m_row_of;           // its row, or -1 while the filter hides it
    std::vector<int> m_ordered;          // every record, in the list's order
    std::vector<int> m_shown;            // the rows: the records the filter keeps, in that order
    std::vector<std::uint8_t> m_shared;  // its shared fields as last counted (shared_fields)
    int m_sort_column = -1;
    Qt::SortOrder m_sort_order = Qt::AscendingOrder;
    QString m_filter;
    std::vector<const device_info*> m_pending;
    QTimer m_flush_timer;
    QTimer m_recount_timer;
    QElapsedTimer m_since_flush;
};

}  // namespace vornel::controls
