// The window's batch on a floor of printers fresh from the factory, on the bridged lab
// (scripts/in-bridged-lab with net/factory-printers.txt): twenty printers answer from one
// address, each from its own device; the batch gives each its own address and ID by frames,
// and no printer takes another's.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <map>
#include <set>

#include "link/link_layer.h"
#include "net/net_service.h"
#include "support/eventually.h"
#include "support/program.h"
#include "ui/batch_dialog.h"

using namespace vornel::link;
using namespace vornel::net;
using namespace vornel::ui;

namespace {

constexpr int floor_size = 20;

// The list's rows as MAC -> (ID, IP).
std::map<std::string, std::pair<std::string, std::string>> identities(main_dialog& dialog) {
    std::map<std::string, std::pair<std::string, std::string>> shown;
    for (const auto& row : rows_of(dialog)) shown[row[2]] = {row[0], row[1]};
    return shown;
}

bool search(main_dialog& dialog, std::size_t expected) {
    dialog.control<QPushButton>(IDC_SEARCH)->click();
    return QTest::qWaitFor([&] { return rows_of(dialog).size() == expected; }, 15000);
}

TEST(FactoryFloor, TheWindowsBatchGivesEachPrinterItsOwnAddressAndId) {
    if (!std::getenv("VORNEL_LAB_DIR")) GTEST_SKIP() << "runs on the bridged lab (scripts/in-bridged-lab)";
    link_layer& link = link_layer::instance();
    link.open_and_drop_capabilities();
    ASSERT_TRUE(link.active()) << link.why_off();
    net_service::instance().set_frame_witness(&link);
    desktop_program app;
    run_program(app, [&](main_dialog& dialog) {
        ASSERT_TRUE(search(dialog, floor_size)) << rows_of(dialog).size() << " printers listed";
        for (const auto& [mac, shown] : identities(dialog)) EXPECT_EQ(shown.second, "10.77.0.100") << mac;
        dialog.m_printer_list->selectAll();
        dialog.m_printer_list->setFocus();
        EXPECT_TRUE(open_modal(
            [&] { QTest::keyClick(dialog.m_printer_list, Qt::Key_B, Qt::ControlModifier); },
            [&](QDialog& opened) {
                auto* batch = dynamic_cast<batch_dialog*>(&opened);
                ASSERT_NE(batch, nullptr);
                batch->m_dhcp->setChecked(false);
                batch->m_start_id->setText("101");
                // From .140 the plan takes .150, which the lab's other device holds.
                batch->m_start_ip->setText("10.77.0.140");
                const int at_150 = 10;
                ASSERT_EVENTUALLY_EQ(batch->m_preview->item(at_150, 5)->text(),
                                     QString("IP地址已被其他设备（MAC 02-00-00-00-0D-01）占用"), 10000);
                EXPECT_EQ(batch->m_note->text(), "计划中的IP地址已被其他设备占用，请修改起始IP地址!");
                EXPECT_EQ(batch->m_preview->item(at_150 - 1, 5)->text(), "将更改");
                batch->m_start_ip->setText("10.77.0.101");
                batch->m_password->setText("00000000");
                batch->m_apply->click();
                ASSERT_EVENTUALLY_EQ(batch->m_cancel->text(), QString("关闭"), 60000);
                QStringList states;
                for (int r = 0; r < batch->m_preview->rowCount(); ++r)
                    states << batch->m_preview->item(r, 0)->text() + " " + batch->m_preview->item(r, 5)->text();
                EXPECT_EQ(batch->m_note->text().toStdString(), "已更改 20，未核实 0，被拒绝 0，没有回应 0，未发送 0")
                    << states.join('\n').toStdString();
            }));
        // A fresh search: every printer answers as itself, its ID and address a pair as planned.
        ASSERT_TRUE(search(dialog, floor_size)) << rows_of(dialog).size() << " printers listed";
        std::set<std::string> addresses;
        for (const auto& [mac, shown] : identities(dialog)) {
            const int id = std::stoi(shown.first);
            EXPECT_EQ(shown.second, "10.77.0." + std::to_string(id)) << mac;
            addresses.insert(shown.second);
        }
        EXPECT_EQ(addresses.size(), static_cast<std::size_t>(floor_size));
        // The About box says the writes went by frames.
        QString mode;
        EXPECT_TRUE(open_modal([&] { dialog.system_menu()->actions().back()->trigger(); },
                               [&](QDialog& about) {
                                   if (const auto* line = about.findChild<QLabel*>("link_mode")) mode = line->text();
                                   QTest::keyClick(&about, Qt::Key_Return);
                               }));
        EXPECT_EQ(mode, "按MAC地址写入：已开启（vt0），每次写入只发给那一台打印机");
    });
}

}  // namespace
