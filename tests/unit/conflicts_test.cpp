// Conflicts counted as printers come, change and go agree with the ones found in a whole list;
// CSV lines quote what needs it.
#include <gtest/gtest.h>

#include "provisioning/conflicts.h"
#include "provisioning/record_text.h"
#include "support/answers.h"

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

void expect_counts_agree(const std::vector<device_info>& printers, const conflict_counts& counts) {
    for (std::size_t i = 0; i < printers.size(); ++i)
        for (const conflict_field field : conflict_fields)
            EXPECT_EQ(counts.shared(conflict_keys_of(printers[i]), field), found_shared(printers, i, field))
                << "printer " << i << ", field " << static_cast<int>(field);
}

TEST(Conflicts, CountsKeptAsPrintersChangeAgreeWithTheWholeList) {
    std::vector<device_info> printers{printer(1, {10, 0, 0, 1}, 1), printer(2, {10, 0, 0, 1}, 2),
                                      printer(1, {10, 0, 0, 3}, 3), printer(-1, {10, 0, 0, 4}, 3),
                                      printer(5, {10, 0, 0, 5}, 5)};
    conflict_counts counts;
    for (const device_info& p : printers) counts.add(conflict_keys_of(p));
    expect_counts_agree(printers, counts);
    EXPECT_EQ(find_conflicts(printers).size(), 3u);  // ip 10.0.0.1, mac ...-03, id 1

    // Each change: the old values taken away, the new ones counted.
    const std::vector<std::pair<std::size_t, device_info>> changes{
        {1, printer(2, {10, 0, 0, 2}, 2)},   // the shared address freed
        {4, printer(1, {10, 0, 0, 3}, 5)},   // takes an ID and an address two others hold
        {2, printer(3, {10, 0, 0, 6}, 6)},   // leaves both
    };
    for (const auto& [i, changed] : changes) {
        counts.remove(conflict_keys_of(printers[i]));
        printers[i] = changed;
        counts.add(conflict_keys_of(printers[i]));
        expect_counts_agree(printers, counts);
    }
    counts.clear();
    EXPECT_FALSE(counts.any_shared(conflict_keys_of(printers[0])));
}

TEST(RecordText, CsvLinesQuoteOnlyWhatNeedsIt) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"id", "ip", "mac"}, "id,ip,mac"},
        {{"a,b", "say \"hi\"", "two\nlines", ""}, "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\","},
        {{"carriage\r"}, "\"carriage\r\""},
    };
    for (const auto& [cells, line] : cases) EXPECT_EQ(csv_line(cells), line);
    device_info p = printer(-7, {10, 0, 0, 1}, 2, 1);
    EXPECT_EQ(records_csv({p}), "id,ip,mac,mask,gateway,dhcp\n-7,10.0.0.1,00-1A-2B-3C-4D-02,255.255.255.0,10.0.0.254,on\n");
}

}  // namespace
