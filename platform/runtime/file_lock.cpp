#include "platform/runtime/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/runtime/errors.h"

namespace tessaly::rt {

namespace {
// The locks this process holds: the descriptor that holds each and how many
// holders share it.
struct HeldLock {
    int fd = -1;
    int count = 0;
};
std::map<std::string, HeldLock>& locks_held() {
    static std::map<std::string, HeldLock> locks;
    return locks;
}
}  // namespace

std::optional<FileLock> FileLock::try_lock(const std::string& path) {
    auto it = locks_held().find(path);
    if (it != locks_held().end()) {
        ++it->second.count;
        return FileLock(path);
    }
    // The last holder removes the file before it lets go: a lock taken on a
    // file that is no longer the one at the path is no lock, so try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw RuntimeError(errno == ENOENT ? err::path_not_found : err::path_file_access, path);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        struct stat held_file {}, at_path {};
        if (::fstat(fd, &held_file) == 0 && ::stat(path.c_str(), &at_path) == 0 && held_file.st_dev == at_path.st_dev &&
            held_file.st_ino == at_path.st_ino) {
            locks_held()[path] = HeldLock{fd, 1};
            return FileLock(path);
        }
        ::close(fd);
    }
    return std::nullopt;
}

FileLock::FileLock(FileLock&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

FileLock::~FileLock() {
    if (path_.empty()) return;
    auto it = locks_held().find(path_);
    if (it == locks_held().end() || --it->second.count > 0) return;
    ::unlink(path_.c_str());
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    locks_held().erase(it);
}

}  // namespace tessaly::rt
