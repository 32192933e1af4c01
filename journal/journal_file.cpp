// Checks of the journal's file made before SQLite opens it.
#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "journal/private_file.h"
#include "journal/namespace.h"

namespace vornel::journal {

namespace {

// Every SQLite database starts so; an empty file is a database not yet written.
constexpr char sqlite_header[] = "SQLite format 3";  // with its terminating zero: 16 bytes

std::optional<std::string> check_header(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        return path + ": cannot be read: " + std::strerror(error);
    }
    char start[sizeof sqlite_header] = {};
    const ssize_t length = ::read(file, start, sizeof start);
    const int error = errno;
    ::close(file);
    if (length < 0) return path + ": cannot be read: " + std::strerror(error);
    if (length == 0) return std::nullopt;
    if (length < static_cast<ssize_t>(sizeof start) || std::memcmp(start, sqlite_header, sizeof start) != 0) {
        return path + ": not a Vornel journal: file is not a database";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_journal_file(const std::string& path, bool read_only) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        // Absent, or a folder on the way is a file: no journal there yet.
        if (error != ENOENT && error != ENOTDIR) return path + ": cannot be read: " + std::strerror(error);
        if (read_only) return path + ": no journal yet";
        return create_private_file(path);
    }
    if (!S_ISREG(status.st_mode)) return path + ": not a Vornel journal: not a file";
    return check_header(path);
}

}  // namespace vornel::journal
