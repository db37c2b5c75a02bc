#pragma once
// An advisory lock on a file, between processes: while one process holds it,
// another's try_lock gives nothing, and the lock goes with the holder (at
// its release, or when the process ends however it ends, so a killed program
// never leaves the lock behind). Within one process a second try_lock on the
// same path is given as well (counted), so nested work takes it freely.
#include <optional>
#include <string>

namespace tessaly::rt {

class FileLock {
public:
    // Takes the lock on `path` (the file is made when missing, and removed
    // again by the last holder of this process) without
    // waiting: nothing when another process holds it. A path that cannot be
    // opened throws RuntimeError.
    static std::optional<FileLock> try_lock(const std::string& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(std::string path) : path_(std::move(path)) {}
    std::string path_;  // empty once moved from
};

}  // namespace tessaly::rt
