// The printer list beyond showing rows: sorting by a heading, new and changed records in their
// sorted place, selections that follow their records, type-ahead in the sorted column, the
// filter and its bar, copying rows, and the marks of printers that share a value.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <climits>

#include "controls/list_cell_delegate.h"
#include "shown_list.h"
#include "ui/printer_filter_bar.h"

using namespace vornel::controls;
using namespace vornel::ui;

namespace {

device_info with_mac(std::int32_t id, ipv4_bytes ip, mac_bytes mac) {
    device_info d = printer(id, ip);
    d.mac = mac;
    return d;
}

// The records in the order the list shows them, as their places among `records`.
std::vector<int> shown_order(const shown_list& shown) {
    std::vector<int> order;
    for (int row = 0; row < shown.list.model().rowCount(); ++row) {
        const device_info* record = shown.list.model().record(row);
        int place = 0;
        while (&shown.records[static_cast<std::size_t>(place)] != record) ++place;
        order.push_back(place);
    }
    return order;
}

void click_heading(printer_list_view& list, int column) {
    QHeaderView& header = list.m_header;
    const QPoint centre(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
}

void select_row(printer_list_view& list, int row) {
    list.selectionModel()->select(list.model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Each column has equal keys, and numbers whose texts sort the other way.
std::deque<device_info> sort_records() {
    return {
        with_mac(10, {10, 0, 0, 9}, {0, 0, 0, 0, 0, 0x0A}),          // 0
        with_mac(-1, {10, 0, 0, 10}, {0, 0, 0, 0, 0, 0x0A}),         // 1
        with_mac(9, {10, 0, 0, 9}, {0, 0, 0, 0, 1, 0}),              // 2
        with_mac(10, {9, 255, 0, 1}, {0xFF, 0, 0, 0, 0, 0}),         // 3
        with_mac(INT32_MIN, {10, 0, 0, 10}, {0, 0, 0, 0, 0, 0x09}),  // 4
        with_mac(INT32_MAX, {200, 1, 1, 1}, {0, 0, 0, 0, 0, 0x0A}),  // 5
    };
}

// A first click sorts ascending, a second descending, a third ascending again; equal keys keep
// the order they arrived in both ways.
TEST(ListSort, AHeadingClickSortsByValueAndEqualKeysKeepTheirArrivalOrder) {
    struct sort_case {
        const char* name;
        int column;
        std::vector<int> ascending, descending;
    };
    const std::vector<sort_case> cases{
        {"id_signed", 0, {4, 1, 2, 0, 3, 5}, {5, 0, 3, 2, 1, 4}},
        {"ip_by_bytes", 1, {3, 0, 2, 1, 4, 5}, {5, 1, 4, 0, 2, 3}},
        {"mac_by_bytes", 2, {4, 0, 1, 5, 2, 3}, {3, 2, 0, 1, 5, 4}},
    };
    for (const sort_case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_list shown(sort_records());
        QHeaderView& header = shown.list.m_header;
        EXPECT_EQ(shown_order(shown), (std::vector<int>{0, 1, 2, 3, 4, 5}));  // as they answered
        EXPECT_FALSE(header.isSortIndicatorShown());
        for (const auto& [order, want] :
             {std::pair{Qt::AscendingOrder, c.ascending}, std::pair{Qt::DescendingOrder, c.descending},
              std::pair{Qt::AscendingOrder, c.ascending}}) {
            click_heading(shown.list, c.column);
            EXPECT_EQ(shown_order(shown), want);
            EXPECT_TRUE(header.isSortIndicatorShown());
            EXPECT_EQ(header.sortIndicatorSection(), c.column);
            EXPECT_EQ(header.sortIndicatorOrder(), order);
        }
    }
}

// Answers that come after the sort take their places, in batches of every size, ties after
// the rows that came before them; the selected printer stays selected wherever it moves.
TEST(ListSort, NewRecordsGoToTheirSortedPlaceAndTheSelectionFollows) {
    shown_list shown(0);
    for (int n = 0; n < 3000; ++n) {
        const int address = (n * 7919) % 3000 / 2;  // shuffled, each address twice
        shown.records.push_back(
            printer(n, {10, 1, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)}));
    }
    printer_list_view& list = shown.list;
    const auto list_records = [&](int from, int to) {
        for (int n = from; n < to; ++n) list.model().append(&shown.records[static_cast<std::size_t>(n)]);
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        list.model().clear();
        list_records(0, 1000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.model().rowCount() == 1000; }));
        list.model().sort(1, order);
        select_row(list, 500);
        const device_info* selected = list.first_selected_record();
        list_records(1000, 2000);
        for (int pass = 0; pass < 10; ++pass) {
            list_records(2000 + pass * 100, 2100 + pass * 100);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.model().rowCount() == 3000; }));
        const std::vector<int> places = shown_order(shown);
        for (std::size_t row = 1; row < places.size(); ++row) {
            const device_info& above = shown.records[static_cast<std::size_t>(places[row - 1])];
            const device_info& below = shown.records[static_cast<std::size_t>(places[row])];
            const bool in_order = order == Qt::AscendingOrder ? above.ip < below.ip : above.ip > below.ip;
            ASSERT_TRUE(above.ip == below.ip ? places[row - 1] < places[row] : in_order) << "row " << row;
        }
        ASSERT_EQ(list.selected_rows().size(), 1u);
        EXPECT_EQ(list.first_selected_record(), selected);
    }
}

// Sorted by ID with IDs answering in ascending order, every batch goes at the end: the view
// sees insertions only, as it does without sorting.
TEST(ListSort, RecordsArrivingInOrderAreAppended) {
    shown_list shown(5);
    printer_list_view& list = shown.list;
    list.sort_by(0);
    QSignalSpy inserted(&list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&list.model(), &QAbstractItemModel::layoutChanged);
    const std::deque<device_info> more = numbered_records(20);
    for (std::size_t n = 5; n < 20; ++n) list.model().append(&more[n]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.model().rowCount() == 20; }));
    EXPECT_EQ(moved.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 5);
}

// Sorting moves rows: the selection, the current row and the buttons' record stay with the
// printers selected; a click on a heading selects nothing itself.
TEST(ListSort, SelectedRecordsStaySelectedThroughASort) {
    shown_list shown(sort_records());
    printer_list_view& list = shown.list;
    select_row(list, 1);
    select_row(list, 3);
    list.selectionModel()->setCurrentIndex(list.model().index(3, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(list.first_selected_record(), &shown.records[1]);
    click_heading(list, 2);
    click_heading(list, 2);  // MAC addresses descending: 3, 2, 0, 1, 5, 4
    EXPECT_EQ(list.selected_rows(), (std::vector<int>{0, 3}));
    EXPECT_EQ(list.first_selected_record(), &shown.records[3]);
    EXPECT_EQ(list.currentIndex(), list.model().index(0, 1));
}

// A printer whose settings changed moves to its new place; one the filter no longer keeps goes.
TEST(ListSort, AChangedRecordMovesToItsPlaceOrLeavesTheFilter) {
    shown_list shown(5);
    printer_list_view& list = shown.list;
    printer_list_model& model = list.model();
    list.sort_by(1);
    select_row(list, 0);
    shown.records[0].ip = {10, 9, 9, 9};
    model.updated(&shown.records[0]);
    EXPECT_EQ(shown_order(shown), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(list.selected_rows(), (std::vector<int>{4}));
    EXPECT_EQ(model.index(4, 1).data().toString(), "10.9.9.9");

    model.set_filter("10.0.");
    EXPECT_EQ(shown_order(shown), (std::vector<int>{1, 2, 3, 4}));
    shown.records[2].ip = {10, 9, 9, 8};
    model.updated(&shown.records[2]);
    EXPECT_EQ(shown_order(shown), (std::vector<int>{1, 3, 4}));
    shown.records[0].ip = {10, 0, 0, 0};
    model.updated(&shown.records[0]);
    EXPECT_EQ(shown_order(shown), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(model.total_count(), 5);
}

// What typing in the list selects: the first row, from the top, whose sorted column starts
// with the typed text (any case); the ID column while nothing is sorted.
TEST(ListTypeAhead, TypingFindsTheTextInTheSortedColumn) {
    struct typing_case {
        const char* name;
        int sorted;  // -1: not sorted
        const char* typed;
        int selected;
    };
    const std::vector<typing_case> cases{
        {"ids_while_unsorted", -1, "10.80.39.5", 0},  // "10." is no ID: the last match, ID 10, stays
        {"ip_when_sorted_by_ip", 1, "10.80.39.5", 1},   {"ip_prefix_when_sorted_by_ip", 1, "10.80.3", 2},
        {"mac_in_any_case", 2, "00-1a-2b-3c-4d-0c", 2}, {"signed_id", 0, "-", 3},
    };
    for (const typing_case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_list shown(std::deque<device_info>{
            printer(10, {10, 80, 39, 50}, 0x0A),
            printer(1080, {10, 80, 39, 5}, 0x0B),
            printer(7, {10, 80, 3, 9}, 0x0C),
            printer(-3, {192, 168, 0, 1}, 0x0D),
        });
        if (c.sorted >= 0) shown.list.sort_by(c.sorted);
        QTest::keyClicks(&shown.list, c.typed);
        EXPECT_EQ(shown.list.first_selected_record(), &shown.records[static_cast<std::size_t>(c.selected)]);
        EXPECT_EQ(shown.list.selected_rows().size(), 1u);
    }
}

// The filter over 20,000 printers through its bar: the rows whose cells contain the text, in the
// list's order, and the count of them out of all listed.
TEST(ListFilter, TheBarKeepsTheRowsContainingItsTextAndCountsThem) {
    shown_list shown(20000);
    printer_filter_bar bar(shown.list, shown.window);
    bar.open_filter();
    EXPECT_EQ(bar.field().accessibleName(), "筛选打印机");
    EXPECT_EQ(bar.count().accessibleName(), "筛选结果");
    struct filter_case {
        QString text;
        std::vector<int> first_rows;  // numbers of the first records shown
        int shown;
    };
    const std::vector<filter_case> cases{
        {"4d-0A", {10, 266, 522}, 79},   // MAC addresses ending 0A, in any case
        {"1010", {10, 9100, 9101}, 12},  // IDs 1010, 10100-10109, 11010
        {"10.10.78.", {2638}, 1},        // an IP address
        {"zz", {}, 0},
        {"", {0, 1, 2}, 20000},
    };
    for (const filter_case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bar.field().setText(c.text);
        const printer_list_model& model = shown.list.model();
        EXPECT_EQ(model.rowCount(), c.shown);
        for (std::size_t row = 0; row < c.first_rows.size(); ++row)
            EXPECT_EQ(model.record(static_cast<int>(row)), &shown.records[static_cast<std::size_t>(c.first_rows[row])]);
        EXPECT_EQ(bar.count().text(), QString("显示 %1 / 共 20000").arg(c.shown));
        EXPECT_EQ(bar.count().accessibleDescription(), bar.count().text());
    }

    // Sorted, the rows it keeps follow the order; new answers join when they contain the text.
    bar.field().setText("4D-0A");
    shown.list.sort_by(0);
    shown.list.sort_by(0);
    EXPECT_EQ(shown.list.model().record(0), &shown.records[19978]);
    const std::deque<device_info> more = numbered_records(20256);
    for (std::size_t n = 20000; n < more.size(); ++n) shown.list.model().append(&more[n]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.list.model().total_count() == 20256; }));
    EXPECT_EQ(shown.list.model().record(0), &more[20234]);
    EXPECT_EQ(bar.count().text(), "显示 80 / 共 20256");

    bar.close_filter();
    EXPECT_FALSE(bar.is_open());
    EXPECT_TRUE(bar.field().text().isEmpty());
    EXPECT_EQ(shown.list.model().rowCount(), 20256);
}

// Ctrl+C: the selected rows in the list's order under a line of titles, tab-separated.
TEST(ListCopy, CtrlCCopiesTheSelectedRowsInTheListsOrder) {
    shown_list shown(5);
    printer_list_view& list = shown.list;
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.setText("before");
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "before");  // nothing selected, nothing copied

    list.sort_by(1);
    list.sort_by(1);
    select_row(list, 2);
    select_row(list, 0);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(),
              "打印机ID\tIP地址\tMAC地址\n"
              "1004\t10.0.4.1\t00-1A-2B-3C-4D-04\n"
              "1002\t10.0.2.1\t00-1A-2B-3C-4D-02\n");
}

// Printers sharing an IP address, a MAC address or an ID are marked in the shared cells, and
// every cell of their rows names the others; the marks follow changed values.
TEST(ListConflicts, SharedValuesAreMarkedAndNameTheOtherPrinters) {
    shown_list shown(std::deque<device_info>{
        with_mac(1, {10, 0, 0, 1}, {0, 0, 0, 0, 0, 1}),
        with_mac(2, {10, 0, 0, 1}, {0, 0, 0, 0, 0, 2}),
        with_mac(1, {10, 0, 0, 3}, {0, 0, 0, 0, 0, 3}),
        with_mac(4, {10, 0, 0, 4}, {0, 0, 0, 0, 0, 3}),
        with_mac(5, {10, 0, 0, 5}, {0, 0, 0, 0, 0, 5}),
    });
    const printer_list_model& model = shown.list.model();
    const auto marked = [&] {
        std::vector<std::string> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            std::string cells;
            for (int column = 0; column < 3; ++column)
                cells += model.index(row, column).data(printer_list_model::conflict_role).toBool() ? 'x' : '.';
            rows.push_back(cells);
        }
        return rows;
    };
    const auto marks_become = [&](const std::vector<std::string>& expected) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return marked() == expected; })) << testing::PrintToString(marked());
    };
    marks_become({"xx.", ".x.", "x.x", "..x", "..."});
    EXPECT_EQ(model.index(0, 2).data(Qt::ToolTipRole).toString(),
              "IP地址与其他打印机相同：\n打印机：2（10.0.0.1, 00-00-00-00-00-02）\n"
              "打印机ID与其他打印机相同：\n打印机：1（10.0.0.3, 00-00-00-00-00-03）");
    EXPECT_EQ(model.index(0, 0).data(Qt::AccessibleDescriptionRole), model.index(0, 2).data(Qt::ToolTipRole));
    EXPECT_FALSE(model.index(4, 0).data(Qt::ToolTipRole).isValid());

    // Painted: an amber cell where the value is shared, the list's own background elsewhere.
    const QImage painted = shown.rows();
    const auto right_edge = [&](int row, int column) {
        const QRect cell = shown.cell(row, column);
        return painted.pixelColor(cell.right() - 3, cell.center().y());
    };
    EXPECT_EQ(right_edge(0, 1), QColor::fromRgb(list_cell_delegate::conflict_fill));
    EXPECT_EQ(right_edge(0, 2), shown.background());

    shown.records[1].ip = {10, 0, 0, 2};  // printer 2 moved: printer 1's address is its own again
    shown.list.model().updated(&shown.records[1]);
    marks_become({"x..", "...", "x.x", "..x", "..."});

    // Beyond three others, the rest are counted.
    std::deque<device_info> same_ip;
    for (int n = 0; n < 5; ++n)
        same_ip.push_back(with_mac(n, {10, 0, 0, 9}, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(n)}));
    shown_list crowded(same_ip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crowded.list.model().index(0, 0).data(Qt::ToolTipRole).isValid(); }));
    const QStringList lines = crowded.list.model().index(0, 0).data(Qt::ToolTipRole).toString().split(u'\n');
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.back(), "另有 1 台");
}

}  // namespace
