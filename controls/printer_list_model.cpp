// The printer list's rows: batched insertion, on-demand texts, the order of a sorted column,
// the filter, and row lookup by record.
#include "controls/printer_list_model.h"

#include <algorithm>
#include <cwchar>
#include <numeric>

#include "controls/sort_key.h"
#include "protocol/text_forms.h"
#include "l10n/translations.h"
#include "provisioning/messages.h"
#include "provisioning/record_text.h"
#include "registry/device_info.h"
#include "controls/namespace.h"
#include "controls/list_texts.h"

namespace vornel::controls {

namespace {

// The filter matches against these same texts, so what it finds is what the cells display. A
// column outside 0 to 2 has an empty text.
QString cell_text(const device_info& device, int column) {
    switch (column) {
    case 0: return QString::number(device.id);
    case 1: return QString::fromStdWString(ip_to_text(device.ip.data()));
    case 2: return QString::fromStdWString(mac_to_text(device.mac.data()));
    default: return {};
    }
}

// The field a column shows.
conflict_field field_of(int column) {
    switch (column) {
    case 0: return conflict_field::id;
    case 1: return conflict_field::ip;
    default: return conflict_field::mac;
    }
}

const wchar_t* conflict_heading(conflict_field field) {
    switch (field) {
    case conflict_field::ip: return list_texts::conflict_ip;
    case conflict_field::mac: return list_texts::conflict_mac;
    case conflict_field::id: return list_texts::conflict_id;
    }
    return L"";
}

// Others named in a tooltip; the rest are counted.
constexpr int conflicts_named = 3;

}  // namespace

printer_list_model::printer_list_model(QObject* parent) : QAbstractTableModel(parent) {
    m_flush_timer.setSingleShot(true);
    connect(&m_flush_timer, &QTimer::timeout, this, &printer_list_model::flush);
    m_recount_timer.setSingleShot(true);
    m_recount_timer.setInterval(recount_delay_ms);
    connect(&m_recount_timer, &QTimer::timeout, this, &printer_list_model::recount);
}

// Only the title is inserted; the field stays tied to the column's position. A title put in at 0
// pushes the old first title over column 1, which shows the IP address. With one column present,
// an index of 5 is cut to 1.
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
    if (m_flush_timer.isActive()) return;
    // After a quiet spell the first row shows at once; within a burst, once per interval.
    const qint64 since = m_since_flush.isValid() ? m_since_flush.elapsed() : flush_interval_ms;
    m_flush_timer.start(static_cast<int>(std::max<qint64>(0, flush_interval_ms - since)));
}

void printer_list_model::flush() {
    if (m_pending.empty()) return;
    const int first = static_cast<int>(m_arrived.size());
    const std::size_t total = m_arrived.size() + m_pending.size();
    m_arrived.reserve(total);
    m_accepted.reserve(total);
    m_row_of.reserve(total);
    m_number_of.reserve(static_cast<qsizetype>(total));
    for (const device_info* record : m_pending) {
        m_number_of.insert(record, static_cast<int>(m_arrived.size()));
        m_arrived.push_back(record);
        m_accepted.push_back(accepts(*record));
        m_row_of.push_back(-1);
        if (m_sort_column >= 0) m_keys.push_back(directed_key(*record));
    }
    m_pending = {};

    std::vector<int> arrived(total - static_cast<std::size_t>(first));
    std::iota(arrived.begin(), arrived.end(), first);
    const auto less = [this](int a, int b) { return before(a, b); };
    if (m_sort_column >= 0) std::sort(arrived.begin(), arrived.end(), less);
    // Unsorted, or sorted and every new record after the last one: the new rows go at the end.
    const bool at_end = m_ordered.empty() || !before(arrived.front(), m_ordered.back());
    const auto old_end = static_cast<std::ptrdiff_t>(m_ordered.size());
    m_ordered.insert(m_ordered.end(), arrived.begin(), arrived.end());
    if (at_end) {
        std::erase_if(arrived, [this](int number) { return !m_accepted[static_cast<std::size_t>(number)]; });
        append_rows(arrived);
    } else {
        std::inplace_merge(m_ordered.begin(), m_ordered.begin() + old_end, m_ordered.end(), less);
        show_rows(accepted_in_order());
    }
    m_recount_timer.start();
    m_since_flush.start();
}

void printer_list_model::updated(const device_info* record) {
    const auto found = m_number_of.constFind(record);
    if (found == m_number_of.cend()) return;
    const int number = *found;
    const auto at = static_cast<std::size_t>(number);
    bool moved = false;
    if (m_sort_column >= 0 && directed_key(*record) != m_keys[at]) {
        m_ordered.erase(std::find(m_ordered.begin(), m_ordered.end(), number));
        m_keys[at] = directed_key(*record);
        m_ordered.insert(
            std::lower_bound(m_ordered.begin(), m_ordered.end(), number, [this](int a, int b) { return before(a, b); }),
            number);
        moved = true;
    }
    const bool accepted = accepts(*record);
    if (moved || accepted != static_cast<bool>(m_accepted[at])) {
        m_accepted[at] = accepted;
        show_rows(accepted_in_order());
    }
    m_recount_timer.start();
    const int row = m_row_of[at];
    if (row < 0 || m_titles.isEmpty()) return;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_titles.size()) - 1),
                     {Qt::DisplayRole, Qt::AccessibleTextRole});
}

// Works over all numbered records, so one that the filter hides still counts as sharing a value
// with a visible one.
void printer_list_model::recount() {
    std::vector<conflict_keys> keys;
    keys.reserve(m_arrived.size());
    for (const device_info* record : m_arrived) keys.push_back(conflict_keys_of(*record));
    std::vector<std::uint8_t> shared = shared_fields(keys);
    // A printer whose answer came from another device is marked at its MAC address as well.
    for (std::size_t i = 0; i < m_arrived.size(); ++i)
        if (m_arrived[i]->claims_other_mac()) shared[i] |= 1 << static_cast<int>(conflict_field::mac);
    if (shared == m_shared) return;
    m_shared = std::move(shared);
    repaint_all();
}

void printer_list_model::repaint_all() {
    if (m_shown.empty() || m_titles.isEmpty()) return;
    // No roles are named, which means all of them: a mark alters the tooltip and description of
    // its whole row besides the cell itself.
    emit dataChanged(index(0, 0), index(static_cast<int>(m_shown.size()) - 1, static_cast<int>(m_titles.size()) - 1));
}

QString printer_list_model::conflict_text(std::size_t number) const {
    const conflict_keys keys = conflict_keys_of(*m_arrived[number]);
    QStringList lines;
    const device_info& printer = *m_arrived[number];
    if (printer.claims_other_mac()) {
        const std::string device = mac_text(*printer.frame_mac);  // ASCII
        lines << formatted_message(messages::answered_from_other, std::wstring(device.begin(), device.end()).c_str());
    }
    for (const conflict_field field : conflict_fields) {
        if (!shares(m_shared[number], field)) continue;
        lines << message_text(conflict_heading(field));
        int others = 0;
        for (std::size_t other = 0; other < m_arrived.size(); ++other) {
            if (other == number || conflict_keys_of(*m_arrived[other]).of(field) != keys.of(field)) continue;
            if (others++ < conflicts_named)
                lines << QString::fromStdWString(
                    printer_message(wide_message_text(list_texts::conflict_other).c_str(), *m_arrived[other]));
        }
        if (others > conflicts_named) {
            lines << formatted_message(list_texts::conflict_more, others - conflicts_named);
        }
    }
    return lines.join(u'\n');
}

void printer_list_model::clear() {
    m_flush_timer.stop();
    beginResetModel();
    m_arrived = {};
    m_number_of = {};
    m_keys = {};
    m_accepted = {};
    m_row_of = {};
    m_ordered = {};
    m_shown = {};
    m_shared = {};
    m_recount_timer.stop();
    m_pending = {};
    endResetModel();
}

// Goes from row to number through m_shown, then from number to record.
const device_info* printer_list_model::record(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_shown.size()) return nullptr;
    return m_arrived[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(row)])];
}

void printer_list_model::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= field_count) return;
    m_sort_column = column;
    m_sort_order = order;
    m_keys.resize(m_arrived.size());
    for (std::size_t number = 0; number < m_arrived.size(); ++number) m_keys[number] = directed_key(*m_arrived[number]);
    // before() is a total order (arrival breaks ties), so an unstable sort gives the stable result.
    std::sort(m_ordered.begin(), m_ordered.end(), [this](int a, int b) { return before(a, b); });
    show_rows(accepted_in_order());
}

void printer_list_model::set_filter(const QString& text) {
    if (text == m_filter) return;
    // A longer text keeps a subset of what the shorter one kept: only those need looking at.
    const bool narrower = text.contains(m_filter, Qt::CaseInsensitive);
    m_filter = text;
    for (std::size_t number = 0; number < m_arrived.size(); ++number)
        if (m_accepted[number] || !narrower) m_accepted[number] = accepts(*m_arrived[number]);
    show_rows(accepted_in_order());
}

// Each cell is searched by itself, so a text cannot match across two columns. Only inserted
// columns are looked at.
bool printer_list_model::accepts(const device_info& record) const {
    if (m_filter.isEmpty()) return true;
    for (int column = 0; column < m_titles.size(); ++column)
        if (cell_text(record, column).contains(m_filter, Qt::CaseInsensitive)) return true;
    return false;
}

std::uint64_t printer_list_model::directed_key(const device_info& record) const {
    const std::uint64_t key = printer_sort_key(record, m_sort_column);
    return m_sort_order == Qt::AscendingOrder ? key : ~key;
}

bool printer_list_model::before(int a, int b) const {
    if (m_sort_column < 0) return a < b;
    const std::uint64_t key_a = m_keys[static_cast<std::size_t>(a)], key_b = m_keys[static_cast<std::size_t>(b)];
    return key_a != key_b ? key_a < key_b : a < b;
}

std::vector<int> printer_list_model::accepted_in_order() const {
    std::vector<int> accepted;
    accepted.reserve(m_ordered.size());
    for (const int number : m_ordered)
        if (m_accepted[static_cast<std::size_t>(number)]) accepted.push_back(number);
    return accepted;
}

void printer_list_model::show_rows(const std::vector<int>& wanted) {
    std::vector<char> is_wanted(m_arrived.size(), 0);
    std::vector<int> added;
    for (const int number : wanted) {
        is_wanted[static_cast<std::size_t>(number)] = 1;
        if (m_row_of[static_cast<std::size_t>(number)] < 0) added.push_back(number);
    }
    append_rows(added);
    std::vector<int> order = wanted;
    order.reserve(m_shown.size());
    for (const int number : m_shown)
        if (!is_wanted[static_cast<std::size_t>(number)]) order.push_back(number);
    if (order != m_shown) move_rows(std::move(order));
    if (m_shown.size() > wanted.size()) {
        beginRemoveRows({}, static_cast<int>(wanted.size()), static_cast<int>(m_shown.size()) - 1);
        for (std::size_t row = wanted.size(); row < m_shown.size(); ++row)
            m_row_of[static_cast<std::size_t>(m_shown[row])] = -1;
        m_shown.resize(wanted.size());
        endRemoveRows();
    }
}

void printer_list_model::append_rows(const std::vector<int>& numbers) {
    if (numbers.empty()) return;
    const int first = static_cast<int>(m_shown.size());
    beginInsertRows({}, first, first + static_cast<int>(numbers.size()) - 1);
    for (const int number : numbers) {
        m_row_of[static_cast<std::size_t>(number)] = static_cast<int>(m_shown.size());
        m_shown.push_back(number);
    }
    endInsertRows();
}

void printer_list_model::move_rows(std::vector<int> order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    std::vector<int> numbers;
    numbers.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& index : from) numbers.push_back(m_shown[static_cast<std::size_t>(index.row())]);
    m_shown = std::move(order);
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        m_row_of[static_cast<std::size_t>(m_shown[row])] = static_cast<int>(row);
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i)
        to.push_back(index(m_row_of[static_cast<std::size_t>(numbers[static_cast<std::size_t>(i)])], from[i].column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int printer_list_model::rowCount(const QModelIndex& parent) const {
    // A row has no children. The tree view asks for them, and a count here would give every row a
    // copy of the list beneath it.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int printer_list_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant printer_list_model::data(const QModelIndex& index, int role) const {
    const device_info* device = record(index.row());
    if (!device || index.parent().isValid() || index.column() < 0 || index.column() >= field_count) return {};
    const auto number = static_cast<std::size_t>(m_shown[static_cast<std::size_t>(index.row())]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return cell_text(*device, index.column());
    // Records that arrived after the last recount have no entry in m_shared yet and count as
    // unmarked.
    case conflict_role: return number < m_shared.size() && shares(m_shared[number], field_of(index.column()));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (number >= m_shared.size() || m_shared[number] == 0) return {};
        return conflict_text(number);
    default: return {};
    }
}

QVariant printer_list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace vornel::controls
