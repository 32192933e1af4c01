// Planning a batch by a table: consecutive addresses past held ones, a printer keeping its own,
// IDs when asked for, DHCP, plans that run out, entries refused, and conflicts flagged.
#include "provisioning/batch_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/text_forms.h"
#include "support/answers.h"

using namespace vornel::provisioning;
using namespace vornel::protocol;

namespace {

// Listed in this order; 5 shares 3's address, 4 holds ID 9.
const std::vector<device_info> listing = {
    printer(1, {10, 1, 0, 20}, 1), printer(2, {10, 1, 0, 21}, 2), printer(3, {10, 1, 0, 11}, 3),
    printer(4, {10, 1, 0, 30}, 4), printer(9, {10, 1, 0, 13}, 9), printer(6, {10, 1, 0, 30}, 6),
};

struct plan_case {
    const char* name;
    std::vector<std::size_t> selected;
    batch_settings settings;
    const wchar_t* problem;         // nullptr: planned
    std::vector<std::string> rows;  // "ID IP", then " dhcp" when on, " ip!" / " id!" for conflicts
};

// GoogleTest finds this by argument type and prints the case's name on a failure instead of the
// struct's raw bytes.
void PrintTo(const plan_case& c, std::ostream* os) { *os << c.name; }

// An empty ID leaves each printer the ID it has; an empty start address is accepted only with DHCP
// on.
batch_settings fixed(const wchar_t* start, const wchar_t* id = L"") {
    return {start, L"255.255.255.0", L"10.1.0.1", 0, id};
}
batch_settings dhcp(const wchar_t* start, const wchar_t* id = L"") {
    return {start, L"255.255.255.0", L"10.1.0.1", 1, id};
}

// Builds the text that the table's rows are compared with, so the order of the suffixes matters.
// The ID prints as signed: 4294967295 shows as -1.
std::string shown(const batch_row& row) {
    std::string text = std::to_string(row.after.id) + " " + wide_to_utf8(ip_to_text(row.after.ip.data()));
    if (row.after.dhcp) text += " dhcp";
    if (row.ip_conflict) text += " ip!";
    if (row.id_conflict) text += " id!";
    return text;
}

class BatchPlan : public ::testing::TestWithParam<plan_case> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPlan,
    ::testing::Values(
        plan_case{"held_addresses_are_passed_over",
                  {0, 1, 3},
                  fixed(L"10.1.0.10"),
                  nullptr,
                  {"1 10.1.0.10", "2 10.1.0.12", "4 10.1.0.14"}},
        plan_case{
            "each_printer_keeps_its_own_address", {0, 1}, fixed(L"10.1.0.20"), nullptr, {"1 10.1.0.20", "2 10.1.0.21"}},
        plan_case{
            "an_own_address_another_printer_holds_is_passed_over", {3}, fixed(L"10.1.0.30"), nullptr, {"4 10.1.0.31"}},
        plan_case{"consecutive_ids_from_the_start_id",
                  {0, 1, 3},
                  fixed(L"10.1.0.40", L" 100 "),
                  nullptr,
                  {"100 10.1.0.40", "101 10.1.0.41", "102 10.1.0.42"}},
        plan_case{"the_largest_id_reads_as_the_printers_signed_one",
                  {0},
                  fixed(L"10.1.0.40", L"4294967295"),
                  nullptr,
                  {"-1 10.1.0.40"}},
        plan_case{"dhcp_without_a_start_address_keeps_the_addresses",
                  {0, 1},
                  dhcp(L""),
                  nullptr,
                  {"1 10.1.0.20 dhcp", "2 10.1.0.21 dhcp"}},
        plan_case{
            "dhcp_checks_the_start_address_for_its_form_only", {0}, dhcp(L"127.0.0.5"), nullptr, {"1 127.0.0.5 dhcp"}},
        plan_case{"planned_id_another_printer_holds",
                  {0, 1},
                  fixed(L"10.1.0.40", L"8"),
                  nullptr,
                  {"8 10.1.0.40", "9 10.1.0.41 id!"}},
        plan_case{"a_kept_address_another_printer_holds", {3}, dhcp(L""), nullptr, {"4 10.1.0.30 dhcp ip!"}},
        plan_case{"two_planned_printers_sharing_an_address",
                  {3, 5},
                  dhcp(L""),
                  nullptr,
                  {"4 10.1.0.30 dhcp ip!", "6 10.1.0.30 dhcp ip!"}},
        plan_case{
            "last_address_of_the_subnet", {0, 1}, fixed(L"10.1.0.253"), nullptr, {"1 10.1.0.253", "2 10.1.0.254"}},
        plan_case{"running_into_the_subnets_broadcast",
                  {0, 1, 3},
                  fixed(L"10.1.0.253"),
                  L"从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!",
                  {}},
        plan_case{"running_past_the_last_address_with_dhcp",
                  {0, 1, 3},
                  dhcp(L"255.255.255.253"),
                  L"从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!",
                  {}},
        plan_case{"ids_running_past_the_largest",
                  {0, 1},
                  fixed(L"10.1.0.40", L"4294967295"),
                  L"从起始ID起，没有足够的ID分配给所选的打印机!",
                  {}},
        plan_case{"nothing_selected_plans_nothing", {}, fixed(L"10.1.0.40", L"4294967295"), nullptr, {}},
        plan_case{"start_id_zero", {0}, fixed(L"10.1.0.40", L"0"), L"ID不能为0!", {}},
        plan_case{"start_id_not_a_number", {0}, fixed(L"10.1.0.40", L"-3"), L"请输入一个正整数。", {}},
        plan_case{"no_start_address_with_dhcp_off", {0}, fixed(L""), L"IP地址不合法!", {}},
        plan_case{"start_address_short_form", {0}, fixed(L"10.1.40"), L"IP地址不合法!", {}},
        plan_case{"start_address_the_subnets_network", {0}, fixed(L"10.1.0.0"), L"IP地址不合法!", {}},
        plan_case{"mask_with_a_gap", {0}, {L"10.1.0.40", L"255.0.255.0", L"10.1.0.1", 0, L""}, L"子网掩码不合法!", {}},
        plan_case{
            "gateway_not_an_address", {0}, {L"10.1.0.40", L"255.255.255.0", L"gw", 0, L""}, L"网关地址不合法!", {}},
        plan_case{"mask_checked_with_dhcp_and_no_start_address",
                  {0},
                  {L"", L"255.255.255.255", L"10.1.0.1", 1, L""},
                  L"子网掩码不合法!",
                  {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(BatchPlan, PlansOrRefuses) {
    const plan_case& c = GetParam();
    std::vector<const device_info*> listed;
    for (const device_info& d : listing) listed.push_back(&d);
    const batch_plan plan = plan_batch(listed, c.selected, c.settings);
    if (c.problem) {
        ASSERT_TRUE(plan.problem);
        EXPECT_EQ(plan.problem->message, c.problem);
        EXPECT_TRUE(plan.rows.empty());
        return;
    }
    ASSERT_FALSE(plan.problem) << wide_to_utf8(plan.problem->message);
    std::vector<std::string> rows;
    for (const batch_row& row : plan.rows) rows.push_back(shown(row));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(plan.any_conflict(), std::any_of(c.rows.begin(), c.rows.end(),
                                               [](const std::string& r) { return r.find('!') != std::string::npos; }));
}

// The rows carry what the printers reported and the plan's mask and gateway; a row is a change
// only where the plan differs from the report.
TEST(BatchPlanRows, BeforeAndAfter) {
    device_info kept = printer(1, {10, 1, 0, 20}, 1);
    kept.mask = {255, 255, 255, 0};
    kept.gateway = {10, 1, 0, 1};
    const device_info moved = printer(2, {10, 1, 0, 21}, 2);
    const batch_plan plan = plan_batch({&kept, &moved}, {0, 1}, fixed(L"10.1.0.20"));
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_FALSE(plan.rows[0].changed());
    EXPECT_TRUE(plan.rows[1].changed());  // only its gateway differs
    EXPECT_EQ(plan.rows[1].before.gateway, (ipv4_bytes{10, 0, 0, 254}));
    EXPECT_EQ(plan.rows[1].after.gateway, (ipv4_bytes{10, 1, 0, 1}));
    EXPECT_EQ(plan.rows[1].after.mask, (ipv4_bytes{255, 255, 255, 0}));
    EXPECT_EQ(plan.rows[1].printer, 1u);
    const batch_plan switched = plan_batch({&kept}, {0}, dhcp(L""));
    EXPECT_TRUE(switched.rows[0].changed());  // DHCP alone is a change
}

}  // namespace
