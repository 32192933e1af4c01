// The marks of printers that share a value agree with the conflicts found in a list; CSV lines
// quote what needs it.
#include <gtest/gtest.h>

#include "provisioning/conflicts.h"
#include "provisioning/record_text.h"
#include "support/answers.h"

using namespace vornel::provisioning;

namespace {

// Whether find_conflicts puts printer `i` of `printers` in a conflict over `field`.
bool found_shared(const std::vector<device_info>& printers, std::size_t i, conflict_field field) {
    const char* names[] = {"ip", "mac", "id"};
    for (const conflict& c : find_conflicts(printers))
        if (c.field == names[static_cast<std::size_t>(field)] &&
            std::find(c.printers.begin(), c.printers.end(), i) != c.printers.end())
            return true;
    return false;
}

void expect_marks_agree(const std::vector<device_info>& printers) {
    std::vector<conflict_keys> keys;
    for (const device_info& p : printers) keys.push_back(conflict_keys_of(p));
    const std::vector<std::uint8_t> shared = shared_fields(keys);
    ASSERT_EQ(shared.size(), printers.size());
    for (std::size_t i = 0; i < printers.size(); ++i)
        for (const conflict_field field : conflict_fields)
            EXPECT_EQ(shares(shared[i], field), found_shared(printers, i, field))
                << "printer " << i << ", field " << static_cast<int>(field);
}

// The marks of a whole list agree with the conflicts found in it, as its printers change.
TEST(Conflicts, MarksOfEveryPrinterAgreeWithTheConflictsFound) {
    std::vector<device_info> printers{printer(1, {10, 0, 0, 1}, 1), printer(2, {10, 0, 0, 1}, 2),
                                      printer(1, {10, 0, 0, 3}, 3), printer(-1, {10, 0, 0, 4}, 3),
                                      printer(5, {10, 0, 0, 5}, 5)};
    expect_marks_agree(printers);
    EXPECT_EQ(find_conflicts(printers).size(), 3u);  // ip 10.0.0.1, mac ...-03, id 1

    const std::vector<std::pair<std::size_t, device_info>> changes{
        {1, printer(2, {10, 0, 0, 2}, 2)},  // the shared address freed
        {4, printer(1, {10, 0, 0, 3}, 5)},  // takes an ID and an address two others hold
        {2, printer(3, {10, 0, 0, 6}, 6)},  // leaves both
    };
    for (const auto& [i, changed] : changes) {
        printers[i] = changed;
        expect_marks_agree(printers);
    }
    EXPECT_TRUE(shared_fields({}).empty());
}

TEST(RecordText, CsvLinesQuoteOnlyWhatNeedsIt) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"id", "ip", "mac"}, "id,ip,mac"},
        {{"a,b", "say \"hi\"", "two\nlines", ""}, "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\","},
        {{"carriage\r"}, "\"carriage\r\""},
    };
    for (const auto& [cells, line] : cases) EXPECT_EQ(csv_line(cells), line);
    device_info p = printer(-7, {10, 0, 0, 1}, 2, 1);
    EXPECT_EQ(records_csv({p}),
              "id,ip,mac,mask,gateway,dhcp\n-7,10.0.0.1,00-1A-2B-3C-4D-02,255.255.255.0,10.0.0.254,on\n");
}

}  // namespace
