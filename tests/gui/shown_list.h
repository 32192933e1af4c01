// The printer list as the main dialog sets it up, shown offscreen with numbered records: what
// the list's test suites share.
#pragma once

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <deque>
#include <vector>

#include "controls/printer_list_view.h"
#include "support/answers.h"

using namespace vornel::controls;

inline device_info numbered(int n) {
    return printer(1000 + n, {10, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 1},
                   static_cast<std::uint8_t>(n));
}

// Records as the registry would own them; a deque keeps their addresses while it grows.
inline std::deque<device_info> numbered_records(int count) {
    std::deque<device_info> records;
    for (int n = 0; n < count; ++n) records.push_back(numbered(n));
    return records;
}

// The list as the main dialog sets it up, in a shown window next to a button that can take the
// focus, with `count` numbered rows listed, or the records given.
struct shown_list {
    explicit shown_list(int count = 3) : shown_list(numbered_records(count)) {}
    explicit shown_list(std::deque<device_info> given) : records(std::move(given)) {
        const int count = static_cast<int>(records.size());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&button);
        layout->addWidget(&list);
        list.insert_centered_column(0, L"打印机ID", 100);
        list.insert_centered_column(1, L"IP地址", 150);
        list.insert_centered_column(2, L"MAC地址", 200);
        list.set_row_height(20);
        window.resize(500, 320);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const device_info& record : records) list.model().append(&record);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.model().rowCount() == count; }));
        QCoreApplication::processEvents();  // the view lays the new rows out
    }

    QRect cell(int row, int column) const { return list.visualRect(list.model().index(row, column)); }
    QImage rows() const { return list.viewport()->grab().toImage(); }
    QColor background() const { return list.viewport()->palette().color(QPalette::Base); }

    std::deque<device_info> records;
    // Keeps the list's context-menu requests, which reach it as its child's parent.
    struct window_widget : QDialog {
        void contextMenuEvent(QContextMenuEvent* event) override { reasons.push_back(event->reason()); }
        std::vector<QContextMenuEvent::Reason> reasons;
    } window;
    QPushButton button{QStringLiteral("搜索打印机"), &window};
    printer_list_view list{&window};
};
