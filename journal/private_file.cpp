// Creating the journal's file and folders with modes for their owner alone.
#include "journal/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "journal/namespace.h"

namespace vornel::journal {

namespace {

// `error` is errno as the failed call left it, before building text can change it.
std::string failure(const std::string& path, const char* what, int error) {
    return path + ": " + what + ": " + std::strerror(error);
}

std::optional<std::string> create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            if (::chmod(partial.c_str(), 0700) == 0) continue;  // mkdir's mode passed through the umask
            const int error = errno;
            return failure(partial, "cannot be made private", error);
        }
        const int error = errno;
        if (error != EEXIST) return failure(partial, "folder cannot be created", error);
    }
    return std::nullopt;
}

// A folder whose new files take its group (set-group-ID) is shared with that group, as the
// watch's state folder is with the people who may change the site's printers.
bool shared_with_group(const std::filesystem::path& folder) {
    struct stat status {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &status) == 0 && (status.st_mode & S_ISGID) != 0;
}

}  // namespace

std::optional<std::string> create_private_file(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (auto why = create_private_folders(folder)) return why;
    const mode_t mode = shared_with_group(folder) ? 0660 : 0600;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (file < 0) {
        const int error = errno;
        return error == EEXIST ? std::nullopt : std::optional(failure(path, "cannot be created", error));
    }
    const int changed = ::fchmod(file, mode);  // open's mode, too, passed through the umask
    const int error = errno;
    ::close(file);
    if (changed != 0) return failure(path, "cannot be made private", error);
    return std::nullopt;
}

}  // namespace vornel::journal
