// The undo check by a table: an entry, the printers listed now and the password in; the plan or
// the reason it is refused out, with the words the window and vornel-cli say.
#include "provisioning/undo_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// The address an undo has to bring back; new_ip is the one the entry's change gave the printer.
const ipv4_bytes old_ip = {10, 0, 0, 5};
const ipv4_bytes new_ip = {10, 0, 0, 9};

// Works on a copy, so `before` and `asked` stay as they are. The ID falls back to 11 when it is
// not given: a case built from `asked` that should differ in its address alone must pass 21.
device_info with(device_info d, const ipv4_bytes& ip, std::int32_t id = 11) {
    d.ip = ip;
    d.id = id;
    return d;
}

// The entry moved printer 11 from 10.0.0.5 to 10.0.0.9 and gave it ID 21.
const device_info before = with(printer(11, old_ip, 1), old_ip, 11);
// Only the address and the ID are replaced, so `asked` keeps the MAC of `before`. By that MAC the
// printer is found again in the list.
const device_info asked = with(before, new_ip, 21);

// Builds journal entry number 4 from `before` to `asked`. The defaults are the case that can be
// undone, so each row names only what departs from it.
undo_entry entry(journal_kind kind = journal_kind::parameters, journal_outcome outcome = journal_outcome::verified,
                 device_info from = before) {
    return {4, kind, outcome, from, asked};
}

// What check_undo gets, then what it must answer. An empty `text` means the row leaves the
// window's words unchecked, whereas `detail` is compared for every refusal.
struct undo_case {
    const char* name;
    undo_entry entry;
    std::vector<device_info> listed;
    std::wstring password = L"12345678";
    bool force = false;
    std::optional<undo_refusal> refused = {};  // none: planned back to `before`
    std::string detail = {};
    std::wstring text = {};  // the window's words, when refused
};

void PrintTo(const undo_case& c, std::ostream* os) { *os << c.name; }

class UndoCheck : public ::testing::TestWithParam<undo_case> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoCheck,
    ::testing::Values(
        undo_case{"goes_back", entry(), {printer(3, {10, 0, 0, 3}, 3), asked}},
        undo_case{
            "confirmed_and_unknown_may_be_undone", entry(journal_kind::parameters, journal_outcome::unknown), {asked}},
        undo_case{"password_change",
                  entry(journal_kind::password),
                  {asked},
                  L"12345678",
                  false,
                  undo_refusal::password_change,
                  "",
                  L"密码的更改不能撤销!"},
        undo_case{"refused_entry_was_never_taken",
                  entry(journal_kind::parameters, journal_outcome::refused),
                  {asked},
                  L"12345678",
                  false,
                  undo_refusal::never_taken,
                  "refused",
                  L"这次更改没有生效，无需撤销!"},
        undo_case{"send_failed_entry_was_never_taken",
                  entry(journal_kind::parameters, journal_outcome::send_failed),
                  {asked},
                  L"12345678",
                  false,
                  undo_refusal::never_taken,
                  "send failed"},
        undo_case{"printer_not_listed",
                  entry(),
                  {printer(3, {10, 0, 0, 3}, 3)},
                  L"12345678",
                  false,
                  undo_refusal::not_listed,
                  "00-1A-2B-3C-4D-01",
                  L"列表中没有这台打印机，请先搜索!\r\n00-1A-2B-3C-4D-01"},
        undo_case{"two_printers_with_its_mac",
                  entry(),
                  {asked, with(asked, {10, 0, 0, 7})},
                  L"12345678",
                  false,
                  undo_refusal::several_listed,
                  "00-1A-2B-3C-4D-01"},
        undo_case{"printer_changed_since",
                  entry(),
                  {with(asked, {10, 0, 0, 8}, 21)},
                  L"12345678",
                  false,
                  undo_refusal::changed_since,
                  "ip 10.0.0.9 -> 10.0.0.8",
                  L"打印机的设置已不是这次更改后的样子，未发送!\r\nip 10.0.0.9 -> 10.0.0.8"},
        undo_case{"printer_still_shows_the_old_values",
                  entry(),
                  {before},
                  L"12345678",
                  false,
                  undo_refusal::changed_since,
                  "id 21 -> 11, ip 10.0.0.9 -> 10.0.0.5"},
        undo_case{"no_password", entry(), {asked}, L"", false, undo_refusal::entry, "", L"请输入密码!"},
        undo_case{
            "short_password", entry(), {asked}, L"1234567", false, undo_refusal::entry, "", L"密码必须为8个字符!"},
        undo_case{"before_values_fail_the_checks",
                  entry(journal_kind::parameters, journal_outcome::verified, with(before, {127, 0, 0, 5})),
                  {asked},
                  L"12345678",
                  false,
                  undo_refusal::entry,
                  "127.0.0.5",
                  L"IP地址不合法!"},
        undo_case{
            "another_printer_holds_the_old_address",
            entry(),
            {asked, printer(3, old_ip, 3)},
            L"12345678",
            false,
            undo_refusal::address_taken,
            "id 3, ip 10.0.0.5, mac 00-1A-2B-3C-4D-03, mask 255.255.255.0, gateway 10.0.0.254, dhcp off",
            L"要恢复的IP地址已被列表中另一台打印机使用，未发送!\r\nid 3, ip 10.0.0.5, mac 00-1A-2B-3C-4D-03, mask "
            L"255.255.255.0, gateway 10.0.0.254, dhcp off"},
        undo_case{
            "force_takes_the_old_address_all_the_same", entry(), {asked, printer(3, old_ip, 3)}, L"12345678", true}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(UndoCheck, PlansTheBeforeValuesOrSaysWhyNot) {
    const undo_case& c = GetParam();
    std::vector<const device_info*> listed;
    for (const device_info& d : c.listed) listed.push_back(&d);
    const auto checked = check_undo(c.entry, listed, c.password, c.force);
    if (!c.refused) {
        ASSERT_TRUE(std::holds_alternative<undo_plan>(checked))
            << undo_problem_message(std::get<undo_problem>(checked), 4);
        const undo_plan& plan = std::get<undo_plan>(checked);
        EXPECT_EQ(listed[plan.printer]->mac, asked.mac);
        EXPECT_TRUE(plan.planned.equals(c.entry.before));
        EXPECT_EQ(plan.planned.dhcp, c.entry.before.dhcp);
        EXPECT_TRUE(plan.changes);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<undo_problem>(checked));
    const undo_problem& problem = std::get<undo_problem>(checked);
    EXPECT_EQ(problem.reason, *c.refused);
    EXPECT_EQ(problem.detail, c.detail);
    EXPECT_EQ(problem.failed_check.has_value(), problem.reason == undo_refusal::entry);
    if (!c.text.empty()) {
        EXPECT_EQ(undo_problem_text(problem, [](const wchar_t* text) { return std::wstring(text); }), c.text);
    }
    EXPECT_FALSE(undo_problem_message(problem, 4).empty());
    // Without printers only the entry itself is judged.
    const bool about_the_entry =
        problem.reason == undo_refusal::password_change || problem.reason == undo_refusal::never_taken;
    EXPECT_EQ(undo_entry_problem(c.entry).has_value(), about_the_entry);
}

// With DHCP on the addresses are the network's: a printer that got another one still shows the entry.
TEST(UndoCheckDhcp, AnAddressFromDhcpIsNoChangeSince) {
    device_info on = asked;
    on.dhcp = 1;
    const device_info shown = with(on, {10, 0, 0, 77}, 21);
    const auto checked =
        check_undo({4, journal_kind::parameters, journal_outcome::verified, before, on}, {&shown}, L"12345678");
    ASSERT_TRUE(std::holds_alternative<undo_plan>(checked));
    EXPECT_EQ(std::get<undo_plan>(checked).planned.ip, old_ip);
}

}  // namespace
