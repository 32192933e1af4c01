// Opening the SQLite journal: where it lives, the modes of what it creates, and the files it
// refuses (each left exactly as it was).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "journal/sqlite_journal.h"
#include "open_journal.h"
#include "support/temporary_folder.h"

using namespace vornel::journal;

namespace {

// Opens journals in temporary folders and checks what comes back, what appears on disk and with
// which modes. `sqlite_journal::open` yields either a journal or a string with the reason, and
// this helper reduces that to text the refusal tests can compare. Those tests build a file, note
// its bytes, try to open it, then compare bytes and folder contents again. Tests that depend on
// permissions run their check in a forked child, and the path tests swap environment variables for
// the length of one case. The umask and the environment belong to the whole process, so each
// change to them is undone.
std::string refusal(const std::string& path, bool read_only) {
    auto opened = sqlite_journal::open(path, read_only);
    if (const auto* why = std::get_if<std::string>(&opened)) return *why;
    return "(opened)";
}

journal_change a_change() {
    journal_change change;
    change.program = "vornel-cli";
    change.before.id = change.asked.id = 1001;
    change.before.ip = {10, 77, 0, 101};
    change.asked.ip = {10, 77, 0, 110};
    return change;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
    // Directory iteration has no fixed order, and callers compare the result with literal lists.
    std::sort(names.begin(), names.end());
    return names;
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper only; the calling test goes on and is
    // still marked as failed.
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string random_bytes(std::size_t count) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// An SQLite database that some program made with `sql`.
void write_database(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection to a WAL database folds the log into the file and removes the
    // side files, so the test starts from the database file alone.
    sqlite3_close(db);
}

struct refused_file {
    const char* name;
    // Creates the file at the path it is given. It runs once for each way of opening, so it must
    // not rely on anything left from an earlier call.
    std::function<void(const std::string&)> make;
    // Looked for anywhere in the message, after the check that the message starts with the path.
    std::string reason;
    // A read-only SQLite reader of a database in WAL mode makes the log and its index beside it
    // (empty, the file itself untouched), as any program reading it would.
    bool wal_mode = false;
};

void PrintTo(const refused_file& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public ::testing::TestWithParam<refused_file> {};

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        refused_file{"random_bytes", [](const std::string& path) { write_bytes(path, random_bytes(8192)); },
                     "not a Vornel journal: file is not a database"},
        refused_file{"a_text_file", [](const std::string& path) { write_bytes(path, "id,ip\n1001,10.77.0.101\n"); },
                     "not a Vornel journal: file is not a database"},
        refused_file{
            "damaged_after_the_header",
            [](const std::string& path) { write_bytes(path, std::string("SQLite format 3", 16) + random_bytes(4080)); },
            "not a Vornel journal: file is not a database"},
        refused_file{"newer_schema",
                     [](const std::string& path) {
                         // The WAL setting is stored in the file itself, so whoever opens it later
                         // uses WAL too, hence the `true` at the end of this case. Version 99
                         // against the known 3 is what must be reported, not a foreign database.
                         write_database(
                             path,
                             "PRAGMA journal_mode = WAL; PRAGMA application_id = 1450339948; PRAGMA user_version = 99;"
                             " CREATE TABLE entry (number INTEGER PRIMARY KEY, reshaped TEXT);");
                     },
                     "written by a newer Vornel: schema 99, this one knows 3", true},
        refused_file{"another_programs_database",
                     [](const std::string& path) {
                         // No application id is set, so it stays at SQLite's default of 0; the
                         // table and its row make this a database in use rather than an empty
                         // file.
                         write_database(path,
                                        "CREATE TABLE bookmark (url TEXT);"
                                        " INSERT INTO bookmark VALUES ('https://example.invalid/');");
                     },
                     "not a Vornel journal: a database of another program"},
        refused_file{"another_programs_mark",
                     [](const std::string& path) {
                         // The id differs from the one in the newer-schema case, while version 1
                         // is below the known 3, so the refusal has to come from the id.
                         write_database(path, "PRAGMA application_id = 305419896; PRAGMA user_version = 1;");
                     },
                     "not a Vornel journal: a database of another program"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(RefusedFile, ForReadingAndWritingAndLeftAsItWas) {
    for (const bool read_only : {true, false}) {
        SCOPED_TRACE(read_only ? "read-only" : "writing");
        // A new folder for each pass keeps side files made by the read-only open out of the
        // listing checked after the writing one.
        temporary_folder folder;
        const std::string path = folder / "journal.sqlite";
        GetParam().make(path);
        // Taken after the file is made and before it is opened, so any byte that opening changes
        // shows up below.
        const std::string bytes = file_bytes(path);
        const std::string reason = refusal(path, read_only);
        // `rfind` with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(reason.rfind(path + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
        EXPECT_EQ(file_bytes(path), bytes);
        if (GetParam().wal_mode) {
            EXPECT_EQ(names_in(folder.path()),
                      (std::vector<std::string>{"journal.sqlite", "journal.sqlite-shm", "journal.sqlite-wal"}));
            // An empty log means that opening wrote no pages, not even ones waiting to be merged
            // into the file.
            EXPECT_EQ(file_bytes(path + "-wal"), "");
        } else {
            EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"journal.sqlite"});
        }
    }
}

TEST(JournalOpen, RefusesPlacesWhereNoJournalCanBe) {
    temporary_folder folder;
    // This one empty file serves several cases: as a path component that is not a folder, and as a
    // file with nothing in it to read.
    write_bytes(folder / "a-file", "");
    const struct {
        const char* name;
        std::string path;
        bool read_only;
        std::string reason;
    } cases[] = {
        {"no path", "", false, "no place for the journal: set VORNEL_JOURNAL, XDG_STATE_HOME or HOME"},
        {"a folder", folder.path(), false, folder.path() + ": not a Vornel journal: not a file"},
        {"under a file", folder / "a-file/journal.sqlite", false, folder / "a-file/journal.sqlite: cannot be created"},
        {"absent, for reading", folder / "absent.sqlite", true, folder / "absent.sqlite: no journal yet"},
        {"under a file, for reading", folder / "a-file/journal.sqlite", true,
         folder / "a-file/journal.sqlite: no journal yet"},
        {"empty, for reading", folder / "a-file", true, folder / "a-file: no journal yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the start is compared, so a message may go on with further detail. The second call
        // to `refusal` is evaluated only when the check fails.
        EXPECT_EQ(refusal(c.path, c.read_only).rfind(c.reason, 0), 0u) << refusal(c.path, c.read_only);
    }
    // Neither the absent path nor the one below a file may leave anything behind, even after an
    // attempt to open for writing.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"a-file"});
    EXPECT_EQ(file_bytes(folder / "a-file"), "");
}

TEST(JournalOpen, MakesAnEmptyFileAJournal) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    // The same empty file is refused for reading as "no journal yet"; opened for writing, it
    // becomes a journal.
    write_bytes(path, "");
    auto journal = open_journal(path);
    ASSERT_TRUE(journal);
    EXPECT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(journal->record({a_change()})));
    EXPECT_EQ(journal->entries().size(), 1u);
}

TEST(JournalOpen, ReadOnlyRefusesToRecordAndChangesNothing) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    {
        // The block destroys the writer before the bytes are noted, so the comparison starts from
        // the file as a finished writer leaves it.
        auto writer = open_journal(path);
        ASSERT_TRUE(writer);
        writer->record({a_change()});
    }
    const std::string bytes = file_bytes(path);
    auto journal = open_journal(path, true);
    ASSERT_TRUE(journal);
    const auto number = journal->record({a_change()});
    ASSERT_TRUE(std::holds_alternative<std::string>(number));
    EXPECT_EQ(std::get<std::string>(number).rfind(path + ": the change cannot be recorded: ", 0), 0u)
        << std::get<std::string>(number);
    // A value here is a refusal, the reverse of what it might suggest. Entry 1 is the one the
    // writer recorded, and its outcome must still be unknown afterwards.
    EXPECT_TRUE(journal->settle({{1, journal_outcome::verified, ""}}).has_value());
    ASSERT_EQ(journal->entries().size(), 1u);
    EXPECT_EQ(journal->entries()[0].outcome, journal_outcome::unknown);
    // The reader is destroyed before the comparison, so anything written on closing would be
    // caught as well.
    journal.reset();
    EXPECT_EQ(file_bytes(path), bytes);
}

// A journal of one entry whose folder and file get `folder_mode` and `file_mode` and, under
// root (who may write any file), another owner; `check` then runs in a child that is that owner
// and says whether it found what it should. Skipped where the child cannot become them.
void check_as_owner(mode_t folder_mode, mode_t file_mode, const std::function<bool(const std::string&)>& check) {
    temporary_folder folder;
    const std::string path = folder / "journal.sqlite";
    {
        auto writer = open_journal(path);
        ASSERT_TRUE(writer);
        writer->record({a_change()});
    }
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(chown(folder.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), file_mode), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), folder_mode), 0);
    const std::string bytes = file_bytes(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: once the user id is given up, the process may no longer
        // change its group. Status 77 tells the parent that the switch failed, apart from 0 and 1
        // for the check itself.
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(77);
        // `_exit` skips destructors and exit handlers, so the child neither removes the folder the
        // parent still needs nor runs the test program's own shutdown.
        _exit(check(path) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Restored before the assertions that may return early, because a folder with mode 0500 would
    // keep its owner from deleting what is in it.
    ASSERT_EQ(chmod(folder.path().c_str(), 0700), 0);
    // A child killed by a signal has no exit status to read and counts as a failure.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become another user to own the file";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(file_bytes(path), bytes);
}

TEST(JournalOpen, RefusesForWritingAFileItsUserMayNotWrite) {
    // The folder stays writable and only the file is read-only, so the refusal must come from the
    // file's own mode.
    check_as_owner(0700, 0400, [](const std::string& path) {
        const std::string reason = refusal(path, false);
        const bool refused = reason == path + ": read-only: changes cannot be recorded in it";
        // The child's test results never reach the parent, only its exit status does, so the
        // reason goes to stderr.
        if (!refused) std::fprintf(stderr, "the file's owner was told: %s\n", reason.c_str());
        return refused;
    });
}

// SQLite reads a journal in write-ahead logging through a -shm file it makes beside it; a folder
// that takes no new file (as on a read-only mount) must not keep the history from being read.
TEST(JournalOpen, ReadsAJournalInAFolderItsReaderMayNotWrite) {
    check_as_owner(0500, 0400, [](const std::string& path) {
        auto opened = sqlite_journal::open(path, true);
        if (const auto* why = std::get_if<std::string>(&opened)) {
            std::fprintf(stderr, "the reader was told: %s\n", why->c_str());
            return false;
        }
        const auto entries = std::get<std::unique_ptr<sqlite_journal>>(opened)->entries();
        // The single name proves that no -shm or -wal file was made beside the journal while it
        // was read.
        return entries.size() == 1 && entries[0].asked.id == 1001 &&
               names_in(std::filesystem::path(path).parent_path()).size() == 1;
    });
}

mode_t mode_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask keeps the set-user-ID, set-group-ID and sticky bits along with the permissions, so
    // an unexpected special bit fails the comparison too.
    return status.st_mode & 07777;
}

TEST(JournalOpen, CreatesFoldersAndFileForTheirOwnerAloneWhateverTheUmask) {
    // 0000 strips nothing, so a mode that is too open would show. 0277 strips even the owner's
    // write bit: a file asked for with 0600 would end as 0400 and a folder asked for with 0700 as
    // 0500, unless the modes are set regardless of the umask.
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        // `to_string` prints decimal, so 0277 appears in the trace as 191.
        SCOPED_TRACE("umask " + std::to_string(mask));
        temporary_folder folder;
        // 0755 differs from the 0700 expected of new folders, so a change to the existing folder
        // would be noticed.
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        const std::string path = folder / "state/vornel/journal.sqlite";
        const mode_t previous = umask(mask);
        auto journal = open_journal(path);
        // Put back before the first assertion that could leave the test, or later tests would run
        // under this mask.
        umask(previous);
        ASSERT_TRUE(journal);
        // The journal stays open after recording, so its log is still there for the mode check
        // below.
        ASSERT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(journal->record({a_change()})));
        EXPECT_EQ(mode_of(folder.path()), 0755u);  // already there: left alone
        EXPECT_EQ(mode_of(folder / "state"), 0700u);
        EXPECT_EQ(mode_of(folder / "state/vornel"), 0700u);
        EXPECT_EQ(mode_of(path), 0600u);
        EXPECT_EQ(mode_of(path + "-wal"), 0600u);
    }
}

// The watch's state folder is shared with a group by its set-group-ID bit: the journal made in it
// is the group's to read and write, its log beside it too, whatever the umask.
TEST(JournalOpen, CreatesTheFileForTheGroupOfAFolderSharedWithIt) {
    temporary_folder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 02770), 0);
    const std::string path = folder / "journal.sqlite";
    // This mask would cut a requested 0660 down to 0600 and lock the group out.
    const mode_t previous = umask(0077);
    auto journal = open_journal(path);
    umask(previous);
    ASSERT_TRUE(journal);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(journal->record({a_change()})));
    EXPECT_EQ(mode_of(path), 0660u);
    EXPECT_EQ(mode_of(path + "-wal"), 0660u);
}

// Sets the variables journal_path reads (nullptr: unset), and puts them back as they were.
class journal_environment {
public:
    journal_environment(const char* journal, const char* state, const char* home) {
        set("VORNEL_JOURNAL", journal);
        set("XDG_STATE_HOME", state);
        set("HOME", home);
    }
    ~journal_environment() {
        // A variable that was absent is unset again rather than set to an empty string, since the
        // two are different states.
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string because the pointer from `getenv` may not survive
        // the `setenv` that follows.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(JournalPath, FromTheEnvironment) {
    if (access(site_journal, F_OK) == 0) GTEST_SKIP() << "this host keeps a site journal, which comes first";
    // The rows run in order of precedence: VORNEL_JOURNAL, then XDG_STATE_HOME, then HOME. A
    // relative path is taken as it stands from the first but ignored in the second, and "off"
    // gives no path at all, even though the other two are set.
    const struct {
        const char *journal, *state, *home;
        std::optional<std::string> path;
    } cases[] = {
        {"/srv/vornel/journal.sqlite", "/state", "/home/ana", "/srv/vornel/journal.sqlite"},
        {"relative.sqlite", "/state", "/home/ana", "relative.sqlite"},
        {"off", "/state", "/home/ana", std::nullopt},
        {"", "/state", "/home/ana", "/state/vornel/journal.sqlite"},  // empty: as if unset
        {nullptr, "/state", "/home/ana", "/state/vornel/journal.sqlite"},
        {nullptr, "state", "/home/ana", "/home/ana/.local/state/vornel/journal.sqlite"},  // relative: ignored
        {nullptr, "", "/home/ana", "/home/ana/.local/state/vornel/journal.sqlite"},
        {nullptr, nullptr, "/home/ana", "/home/ana/.local/state/vornel/journal.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.journal ? c.journal : "(unset)") + " " + (c.state ? c.state : "(unset)"));
        // Lives for one pass of the loop, so each row starts from the real environment.
        journal_environment environment(c.journal, c.state, c.home);
        EXPECT_EQ(journal_path(), c.path);
    }
}

TEST(JournalPath, WithoutHomeFromTheUserDatabase) {
    const passwd* entry = getpwuid(geteuid());
    if (!entry) GTEST_SKIP() << "no user database entry for this user";
    if (access(site_journal, F_OK) == 0) GTEST_SKIP() << "this host keeps a site journal, which comes first";
    // With all three unset, the home folder can come only from the user database entry of the
    // effective user.
    journal_environment environment(nullptr, nullptr, nullptr);
    EXPECT_EQ(journal_path(), std::string(entry->pw_dir) + "/.local/state/vornel/journal.sqlite");
}

}  // namespace
