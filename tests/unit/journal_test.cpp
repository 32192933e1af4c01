// The SQLite journal's entries: what is recorded comes back, several processes write at once,
// a process that dies before the outcome leaves its entry unknown, and no password is written.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <regex>
#include <set>

#include "journal/sqlite_journal.h"
#include "open_journal.h"
#include "support/temporary_folder.h"

using namespace vornel::journal;

namespace {

// Sets six settings by hand and nothing else. The braces at each call keep the address bytes in
// the order they are read, so {10, 77, 0, 101} is 10.77.0.101.
device_info printer(std::int32_t id, ipv4_bytes ip, mac_bytes mac, ipv4_bytes mask, ipv4_bytes gateway,
                    std::uint8_t dhcp) {
    device_info device;
    device.id = id;
    device.ip = ip;
    device.mac = mac;
    device.mask = mask;
    device.gateway = gateway;
    device.dhcp = dhcp;
    return device;
}

// The usual "before" state, with DHCP off. Tests derive their asked state from a copy, so it stays
// the same for each of them.
const device_info office =
    printer(1001, {10, 77, 0, 101}, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {255, 255, 255, 0}, {10, 77, 0, 1}, 0);

// Takes the record by value, so the caller's copy, often the shared office, is left alone and only
// the address differs.
device_info moved(device_info device, ipv4_bytes ip) {
    device.ip = ip;
    return device;
}

// The default undo_of of 0 marks a change that takes nothing back. The program name is fixed here
// and the round trip test looks for that very text; write_entries replaces it to tell its writers
// apart.
journal_change change_of(const device_info& before, const device_info& asked,
                         journal_kind kind = journal_kind::parameters, std::int64_t undo_of = 0) {
    journal_change change;
    change.kind = kind;
    change.program = "vornel-cli";
    change.before = before;
    change.asked = asked;
    change.undo_of = undo_of;
    return change;
}

// Records a batch of one and gives back its number. A refusal is reported with its reason but does
// not stop the calling test, which goes on with the number 0.
std::int64_t recorded(sqlite_journal& journal, const journal_change& change) {
    auto numbers = journal.record({change});
    if (const auto* why = std::get_if<std::string>(&numbers)) {
        ADD_FAILURE() << *why;
        return 0;
    }
    return std::get<std::vector<std::int64_t>>(numbers).front();
}

// Compares field by field, so a failure names the setting that was lost. DHCP is compared as the
// raw byte, not as on or off.
void expect_settings(const device_info& stored, const device_info& expected) {
    EXPECT_EQ(stored.id, expected.id);
    EXPECT_EQ(stored.ip, expected.ip);
    EXPECT_EQ(stored.mac, expected.mac);
    EXPECT_EQ(stored.mask, expected.mask);
    EXPECT_EQ(stored.gateway, expected.gateway);
    EXPECT_EQ(stored.dhcp, expected.dhcp);
}

// Writes the form the journal's own times are expected to have. Its fields have a fixed width and
// run from year to second, so comparing two such texts as strings orders them by time.
std::string utc_text(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Looks up the effective user first, then USER, then falls back to the bare user number, so there
// is a name to expect even where the account has no passwd entry.
std::string expected_user() {
    if (const passwd* entry = getpwuid(geteuid())) return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : std::to_string(geteuid());
}

// The buffer starts as zeros and gethostname is told it is one byte shorter, so the last byte
// stays zero and a cut name still ends properly.
std::string expected_host() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

struct round_trip_case {
    const char* name;
    journal_change change;
    std::optional<journal_outcome> outcome;  // none: never settled
    std::string detail;
};

TEST(JournalEntries, ComeBackAsRecordedAndSettledNewestFirst) {
    // Values at the ends of their ranges: the largest signed 32-bit ID, address bytes of 0 and
    // 255, and a MAC with both 0xFF and 0x00, to show that none is cut, sign-changed or taken for
    // missing.
    device_info edges = printer(2147483647, {0, 0, 0, 0}, {0xFF, 0xAB, 0x00, 0x01, 0xCD, 0xEF}, {255, 255, 255, 255},
                                {255, 255, 255, 255}, 1);
    device_info dhcp_on = office;
    dhcp_on.dhcp = 1;
    // The password case has equal before and asked settings, since such a change alters none of
    // them. Adding or removing a case also changes the outcome counts expected at the end of the
    // test.
    const std::vector<round_trip_case> cases{
        {"confirmed", change_of(office, moved(office, {10, 77, 0, 110})), journal_outcome::confirmed, ""},
        {"verified", change_of(office, dhcp_on), journal_outcome::verified, "a search shows the new values"},
        {"refused password", change_of(office, office, journal_kind::password), journal_outcome::refused,
         "code 3: the password is wrong"},
        {"unanswered, all-ones and zero addresses", change_of(edges, moved(edges, {192, 168, 1, 9})),
         journal_outcome::unanswered, ""},
        {"send failed", change_of(office, moved(office, {10, 77, 0, 111})), journal_outcome::send_failed,
         "Network is unreachable"},
        {"never settled", change_of(office, moved(office, {10, 77, 0, 112})), std::nullopt, ""},
        {"an undo", change_of(moved(office, {10, 77, 0, 110}), office, journal_kind::parameters, 1),
         journal_outcome::confirmed, "taken back"},
    };
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    std::vector<std::int64_t> numbers;
    // Taken before the first entry, as latest is after the last one. Both have whole seconds, so
    // the later comparisons allow equality: all entries may fall within one second.
    const std::string earliest = utc_text(std::time(nullptr));
    {
        // This journal lives in its own block, so it is closed before the file is opened again and
        // the checks read what reached the file.
        auto journal = open_journal(path);
        ASSERT_TRUE(journal);
        for (const auto& c : cases) {
            numbers.push_back(recorded(*journal, c.change));
            if (c.outcome) {
                // settle answers with a reason when it fails, so no value means the outcome was
                // kept.
                EXPECT_EQ(journal->settle({{numbers.back(), *c.outcome, c.detail}}), std::nullopt);
            }
        }
    }
    const std::string latest = utc_text(std::time(nullptr));

    // Read-only is enough from here on, and shows that listing, looking up and counting entries
    // need no write access.
    auto journal = open_journal(path, true);
    ASSERT_TRUE(journal);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto entry = journal->entry(numbers[i]);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->number, numbers[i]);
        EXPECT_TRUE(std::regex_match(entry->time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << entry->time;
        EXPECT_LE(earliest, entry->time);
        EXPECT_LE(entry->time, latest);
        EXPECT_EQ(entry->user, expected_user());
        EXPECT_EQ(entry->host, expected_host());
        EXPECT_EQ(entry->program, "vornel-cli");
        EXPECT_EQ(entry->kind, c.change.kind);
        expect_settings(entry->before, c.change.before);
        expect_settings(entry->asked, c.change.asked);
        // A case that was never settled has no outcome of its own and must read back as unknown.
        EXPECT_EQ(entry->outcome, c.outcome.value_or(journal_outcome::unknown));
        EXPECT_EQ(entry->detail, c.detail);
        EXPECT_EQ(entry->undo_of, c.change.undo_of);
    }
    std::vector<std::int64_t> listed;
    for (const auto& entry : journal->entries()) listed.push_back(entry.number);
    // The numbers were gathered in recording order, so the reversed range is the newest-first
    // list.
    EXPECT_EQ(listed, std::vector<std::int64_t>(numbers.rbegin(), numbers.rend()));
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), numbers.size());
    // The number after the last one recorded belongs to no entry, and looking it up gives an empty
    // result rather than a failure.
    EXPECT_FALSE(journal->entry(numbers.back() + 1));
    // By outcome: unknown, confirmed, verified, refused, unanswered, send failed.
    EXPECT_EQ(journal->outcomes(), (outcome_counts{1, 2, 1, 1, 1, 1}));
}

// Puts an entry at a time of the test's choosing, as if recorded then.
void set_time(const std::string& path, std::int64_t number, const std::string& time) {
    // Opens a second connection while the test's journal is still open. The update is outside any
    // explicit transaction, so SQLite commits it at once and the journal's next read sees it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE entry SET time = ?1 WHERE number = ?2", -1, &update, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and -1 makes it read up to the
    // terminating zero.
    sqlite3_bind_text(update, 1, time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(update, 2, number);
    // An UPDATE gives no rows, so success is SQLITE_DONE. That would also be the answer if no
    // entry had this number.
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

// Runs fixed SQL on the file from outside, as another program or a failing disk would.
void run_sql(const std::string& path, const char* sql) {
    // Triggers created here are stored in the file, so they also act on the journal connection the
    // test already holds.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A run's changes are recorded whole or not at all, and outcomes that cannot be kept are said:
// the file fails on the third insert of a batch, then on every update.
TEST(JournalEntries, ABatchIsRecordedWholeOrNotAtAllAndAFailedSettleIsSaid) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    auto journal = open_journal(path);
    ASSERT_TRUE(journal);
    std::vector<journal_change> batch;
    for (std::uint8_t last : {110, 111, 112}) batch.push_back(change_of(office, moved(office, {10, 77, 0, last})));
    const auto whole = journal->record(batch);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(whole));
    const auto numbers = std::get<std::vector<std::int64_t>>(whole);
    // Numbers come back in the order of the batch and without gaps, so each change can be matched
    // to its number by position.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{numbers[0], numbers[0] + 1, numbers[0] + 2}));

    // Three entries exist by now. The second batch's inserts see counts of 3, 4 and 5, so the
    // third one fails after two have gone in. RAISE(ABORT) undoes only the failing statement, so
    // those two vanish only if the journal rolls back the whole batch.
    run_sql(path,
            "CREATE TRIGGER full_disk BEFORE INSERT ON entry "
            "WHEN (SELECT count(*) FROM entry) >= 5 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
            "CREATE TRIGGER locked BEFORE UPDATE ON entry BEGIN SELECT RAISE(ABORT, 'database is locked'); END;");
    const auto refused = journal->record(batch);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_NE(std::get<std::string>(refused).find("database or disk is full"), std::string::npos);
    EXPECT_EQ(journal->entries().size(), 3u) << "a batch that failed part way left entries behind";

    const auto failed =
        journal->settle({{numbers[0], journal_outcome::confirmed, ""}, {numbers[1], journal_outcome::refused, ""}});
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find("database is locked"), std::string::npos) << *failed;
    // The refused settle must leave no outcome behind, neither the first nor the second.
    for (const auto& entry : journal->entries()) EXPECT_EQ(entry.outcome, journal_outcome::unknown);
}

TEST(JournalEntries, SinceATimeOrADate) {
    const std::vector<std::string> times{"2026-12-15T23:59:59Z", "2026-12-16T10:27:21Z", "2026-12-17T00:00:00Z"};
    // The bound is inclusive: 10:27:21 still shows the entry of that second and 10:27:22 does not.
    // A date alone starts at its midnight, so 2026-12-16 leaves out the entry made one second
    // before it. An empty text sets no bound.
    const struct {
        std::string since;
        std::vector<std::size_t> shown;  // indexes into times, newest first
    } cases[] = {
        {"", {2, 1, 0}},
        {"2026-12-15", {2, 1, 0}},
        {"2026-12-16", {2, 1}},
        {"2026-12-16T10:27:21Z", {2, 1}},
        {"2026-12-16T10:27:22Z", {2}},
        {"2026-12-18", {}},
    };
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    auto journal = open_journal(path);
    ASSERT_TRUE(journal);
    std::vector<std::int64_t> numbers;
    for (const auto& time : times) {
        numbers.push_back(recorded(*journal, change_of(office, moved(office, {10, 77, 0, 120}))));
        // record stamps the present time, so the wanted time can only be put in afterwards.
        set_time(path, numbers.back(), time);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE("since " + c.since);
        std::vector<std::int64_t> expected, shown;
        for (const std::size_t i : c.shown) expected.push_back(numbers[i]);
        for (const auto& entry : journal->entries(c.since)) shown.push_back(entry.number);
        EXPECT_EQ(shown, expected);
    }
}

// In a child: opens the journal and records `count` changes, each settled. The exit code says
// how far it came: 0 all, 1 not opened, 2 a change not recorded.
int write_entries(const std::string& path, const std::string& program, int count) {
    // Opens the journal directly instead of through open_journal, because a test failure noted in
    // a child would stay in that process. The parent learns of trouble from the exit code, and the
    // reason goes to stderr.
    auto opened = sqlite_journal::open(path, false);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return 1;
    }
    auto& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    journal_change change = change_of(office, moved(office, {10, 77, 0, 130}));
    change.program = program;
    for (int i = 0; i < count; ++i) {
        const auto numbers = journal.record({change});
        if (const auto* why = std::get_if<std::string>(&numbers)) {
            std::fprintf(stderr, "%s\n", why->c_str());
            return 2;
        }
        // A reason from settle also ends in exit code 2, so code 0 means each change was both
        // recorded and settled.
        if (journal.settle({{std::get<std::vector<std::int64_t>>(numbers).front(), journal_outcome::confirmed, ""}}))
            return 2;
    }
    return 0;
}

TEST(JournalProcesses, TwoWritingAtOnceLoseNothing) {
    constexpr int each = 200;
    temporary_folder folder;
    const std::string path = folder / "state/journal.sqlite";  // absent: both create it
    // The pipe holds both children back until they exist, so that their first opening and their
    // writes overlap.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* program : {"writer-a", "writer-b"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A pipe reports end of file only when no process holds its write end, so a child that
            // kept its own copy would wait for itself for ever.
            close(start[1]);
            char go;
            (void)!read(start[0], &go, 1);  // end of file once the parent lets both go
            // _exit leaves without running the test program's exit handlers or flushing output
            // buffers copied from the parent, and keeps the child out of the rest of the test.
            _exit(write_entries(path, program, each));
        }
        children.push_back(child);
    }
    close(start[0]);
    // Nothing is ever written to the pipe. Closing the parent's write end is the signal to start.
    close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    auto journal = open_journal(path, true);
    ASSERT_TRUE(journal);
    const auto entries = journal->entries();
    EXPECT_EQ(entries.size(), 2u * each);
    std::set<std::int64_t> numbers;
    std::map<std::string, int> per_program;
    for (const auto& entry : entries) {
        numbers.insert(entry.number);
        ++per_program[entry.program];
        EXPECT_EQ(entry.outcome, journal_outcome::confirmed);
    }
    // Equal sizes mean no number was given to both writers.
    EXPECT_EQ(numbers.size(), entries.size());
    EXPECT_EQ(per_program, (std::map<std::string, int>{{"writer-a", each}, {"writer-b", each}}));
}

TEST(JournalProcesses, AnEntryWhoseProgramWasKilledStaysUnknown) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = sqlite_journal::open(path, false);
        if (auto* journal = std::get_if<std::unique_ptr<sqlite_journal>>(&opened)) {
            (*journal)->record({change_of(office, moved(office, {10, 77, 0, 140}))});
        }
        // SIGKILL cannot be caught, so no destructor runs and nothing gets a chance to tidy up.
        // Should the signal fail, the normal exit below makes the parent's check fail.
        raise(SIGKILL);  // before the change's outcome, and before the connection closes
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto journal = open_journal(path, true);
    ASSERT_TRUE(journal);
    const auto entries = journal->entries();
    // The entry is there although its connection was never closed, so record must have committed
    // it before returning.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].outcome, journal_outcome::unknown);
    EXPECT_EQ(entries[0].asked.ip, (ipv4_bytes{10, 77, 0, 140}));
}

}  // namespace
