// The printer list's rows: batched insertion, on-demand texts, row lookup by record.
#include "controls/printer_list_model.h"

#include <algorithm>

#include "protocol/text_forms.h"
#include "registry/device_info.h"

printer_list_model::printer_list_model(QObject* parent) : QAbstractTableModel(parent) {
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &printer_list_model::flush);
}

int printer_list_model::insert_column(int index, const QString& title) {
    if (index < 0 || m_titles.size() >= field_count) return -1;
    const int at = std::min(index, static_cast<int>(m_titles.size()));
    beginInsertColumns({}, at, at);
    m_titles.insert(at, title);
    endInsertColumns();
    return at;
}

void printer_list_model::append(const device_info* record) {
    m_pending.push_back(record);
    if (m_flushTimer.isActive()) return;
    // After a quiet spell the first row shows at once; within a burst, once per interval.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : flush_interval_ms;
    m_flushTimer.start(static_cast<int>(std::max<qint64>(0, flush_interval_ms - since)));
}

void printer_list_model::flush() {
    if (m_pending.empty()) return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(m_pending.size()) - 1);
    m_rowOf.reserve(first + static_cast<int>(m_pending.size()));
    for (const device_info* record : m_pending) {
        m_rowOf.insert(record, static_cast<int>(m_rows.size()));
        m_rows.push_back(record);
    }
    m_pending = {};
    endInsertRows();
    m_sinceFlush.start();
}

void printer_list_model::updated(const device_info* record) {
    const auto found = m_rowOf.constFind(record);
    if (found == m_rowOf.cend() || m_titles.isEmpty()) return;
    emit dataChanged(index(*found, 0), index(*found, static_cast<int>(m_titles.size()) - 1),
                     {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void printer_list_model::clear() {
    m_flushTimer.stop();
    beginResetModel();
    m_rows = {};
    m_rowOf = {};
    m_pending = {};
    endResetModel();
}

const device_info* printer_list_model::record(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int printer_list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int printer_list_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant printer_list_model::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const device_info* device = record(index.row());
    if (!device || index.parent().isValid()) return {};
    switch (index.column()) {
    case 0:
        return QString::number(device->id);
    case 1:
        return QString::fromStdWString(ip_to_text(device->ip.data()));
    case 2:
        return QString::fromStdWString(mac_to_text(device->mac.data()));
    default:
        return {};
    }
}

QVariant printer_list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
