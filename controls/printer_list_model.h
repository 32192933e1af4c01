// printer_list_model: the printer list's rows, one per registry record, with texts made on demand.
#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <vector>

struct device_info;

// The rows of the main dialog's printer list. A row is a pointer to a record the registry owns
// (valid until its clear()); cell texts are made when asked for, nothing is kept per row but
// the pointer and its place. The main dialog appends a row per printer found, reports changed
// records, and clears the rows before the registry drops its records. Column c shows field c:
// 0 the ID, 1 the IP address, 2 the MAC address; the view inserts the columns with its titles.
class printer_list_model : public QAbstractTableModel {
public:
    explicit printer_list_model(QObject* parent = nullptr);

    // Inserts a column titled `title` at `index` (past the end: appended); its index, or -1
    // when `index` is negative or every field has its column already.
    int insert_column(int index, const QString& title);

    // Records arrive one per answer, maybe 100,000 in a burst: they are buffered and shown in
    // one insertion as soon as the event loop runs, then at most once per flush interval while
    // the burst lasts.
    void append(const device_info* record);
    // Repaints the row of `record` (nothing if it is not shown yet: it shows its new values then).
    void updated(const device_info* record);
    // Drops every row, the buffered ones too.
    void clear();
    // The record of a shown row, or nullptr.
    const device_info* record(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int field_count = 3;
    static constexpr int flush_interval_ms = 30;

private:
    void flush();

    QStringList m_titles;
    std::vector<const device_info*> m_rows;
    QHash<const device_info*, int> m_rowOf;
    std::vector<const device_info*> m_pending;
    QTimer m_flushTimer;
    QElapsedTimer m_sinceFlush;
};
