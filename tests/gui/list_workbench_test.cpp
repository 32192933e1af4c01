// The printer list beyond showing rows: sorting by a heading, new and changed records in their
// sorted place, selections that follow their records.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <climits>

#include "shown_list.h"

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

void click_heading(CListCtrlCl& list, int column) {
    QHeaderView& header = list.m_headerCtrl;
    const QPoint centre(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, centre);
}

void select_row(CListCtrlCl& list, int row) {
    list.selectionModel()->select(list.model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Each column has equal keys, and numbers whose texts sort the other way.
std::deque<device_info> sort_records() {
    return {
        with_mac(10, {10, 0, 0, 9}, {0, 0, 0, 0, 0, 0x0A}),           // 0
        with_mac(-1, {10, 0, 0, 10}, {0, 0, 0, 0, 0, 0x0A}),          // 1
        with_mac(9, {10, 0, 0, 9}, {0, 0, 0, 0, 1, 0}),               // 2
        with_mac(10, {9, 255, 0, 1}, {0xFF, 0, 0, 0, 0, 0}),          // 3
        with_mac(INT32_MIN, {10, 0, 0, 10}, {0, 0, 0, 0, 0, 0x09}),   // 4
        with_mac(INT32_MAX, {200, 1, 1, 1}, {0, 0, 0, 0, 0, 0x0A}),   // 5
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
        QHeaderView& header = shown.list.m_headerCtrl;
        EXPECT_EQ(shown_order(shown), (std::vector<int>{0, 1, 2, 3, 4, 5}));  // as they answered
        EXPECT_FALSE(header.isSortIndicatorShown());
        for (const auto& [order, want] : {std::pair{Qt::AscendingOrder, c.ascending},
                                          std::pair{Qt::DescendingOrder, c.descending},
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
    CListCtrlCl& list = shown.list;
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
    CListCtrlCl& list = shown.list;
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
    CListCtrlCl& list = shown.list;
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
    CListCtrlCl& list = shown.list;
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

}  // namespace
