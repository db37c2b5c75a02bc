// The file a writer stages beside its target and publishes over it (see
// atomic_file.h): every write checked, the first failure kept, the target
// untouched until the staged file is whole.
#include "platform/runtime/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/runtime/errors.h"

namespace tessaly::rt::detail {

AtomicFile::AtomicFile(const std::string& target, Durability durability)
    : target_(target), durability_(durability) {
    auto [folder, name] = split_last(target);
    if (name.empty()) throw RuntimeError(err::bad_file_name, target);
    // A folder that is missing, or is no folder, fails the temporary's open
    // below with path not found (ENOENT, ENOTDIR): no look of its own.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw RuntimeError(err::path_file_access, target);
        // A read-only file stays protected although a rename could replace it.
        if (!(st.st_mode & S_IWUSR)) throw RuntimeError(err::permission_denied, target);
        mode = st.st_mode & 07777;
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = (folder.empty() ? std::string() : folder + "/") + detail::new_temporary_name(name);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int e = errno;
        temp_.clear();
        throw RuntimeError(e == ENOENT ? err::path_not_found : error_for_errno(e, err::path_not_found), target);
    }
    if (mode != 0666) ::fchmod(fd_, mode);
}

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::write(std::string_view bytes) {
    if (done_) return err::bad_file_name;
    if (error_) return error_;
    if (injected_write_failure()) return error_ = err::disk_full;
    buffer_.append(bytes);
    if (buffer_.size() < 65536) return 0;
    const std::size_t chunk = buffer_.size();
    if (flush() != 0) return error_;
    // A file that will be synced starts the write-back of each full chunk
    // as it goes, so that the disk works while the rest is made and the
    // sync at the end waits for the last chunk only, not for the whole file
    // at once: a large file's save then costs about what its bytes do.
    if (durability_ == Durability::Synced)
        ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(chunk), SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<std::int64_t>(chunk);
    return 0;
}

int AtomicFile::flush() {
    if (!error_) error_ = write_fully(fd_, buffer_);
    buffer_.clear();
    return error_;
}

void AtomicFile::commit() {
    prepare();
    publish();
}

void AtomicFile::prepare(bool defer_sync) {
    if (done_ || prepared_) return;
    if (!sync_pending_ && !error_) flush();
    if (!error_ && durability_ == Durability::Synced && defer_sync && !sync_pending_) {
        // Only a start: the unit's sync phase waits for it and reports.
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        sync_pending_ = true;
        return;
    }
    sync_pending_ = false;
    if (!error_ && durability_ == Durability::Synced && counted_fsync(fd_) != 0)
        error_ = error_for_errno(errno, err::device_io);
    close_prepared();
}

void AtomicFile::finish_sync(int sync_errno) {
    if (!sync_pending_) return;
    sync_pending_ = false;
    if (sync_errno != 0 && !error_) error_ = error_for_errno(sync_errno, err::device_io);
    close_prepared();
}

void AtomicFile::close_prepared() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && !error_) error_ = error_for_errno(errno, err::device_io);
    if (error_) {
        ::unlink(temp_.c_str());
        done_ = true;
        throw RuntimeError(error_, target_);
    }
    prepared_ = true;
}

namespace {

// A staged file takes the place of the file of its name by trading names
// with it, the old one removed after; renaming over a file instead makes
// ext4 (and others with its rule for replace-by-rename) write the new file
// out to the disk before the rename returns, a wait that only a synced file
// has a use for, and a synced one is on the disk already. Only a plain file
// is traded: whatever else holds the name is left to rename(), which judges
// it. False, nothing changed, when there is nothing to trade with or the
// filesystem cannot trade.
bool traded_into_place(const std::string& temp, const std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) return false;
    // A kill before this leaves the old file under the temporary's name,
    // which the sweep of stale temporaries takes away.
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

void AtomicFile::publish(bool sync_folder_after, bool alone) {
    if (done_) return;
    if (!prepared_) prepare();
    count_replace();
    if (alone && durability_ == Durability::Staged && traded_into_place(temp_, target_)) {
        done_ = true;
        note_in_listings(target_, true);
        return;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = error_for_errno(errno, err::path_file_access);
        ::unlink(temp_.c_str());
        done_ = true;
        throw RuntimeError(error_, target_);
    }
    done_ = true;
    note_in_listings(target_, true);
    if (durability_ == Durability::Staged || !sync_folder_after) return;
    // Make the rename itself durable; a failure here no longer loses data.
    sync_folder(parent_of(target_));
}

void AtomicFile::discard() {
    if (done_) return;
    done_ = true;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

}  // namespace tessaly::rt::detail
