#pragma once
// Internal to the runtime layer: the commit-or-discard file that every writer
// and copy goes through, the error numbers of system failures, and the
// program's own table of files open for writing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/files.h"

namespace tessaly::rt::detail {

// The runtime's number for a failed system call's errno; `missing` is the number
// to give when the entry does not exist (53 for a file, 76 for a folder).
int error_for_errno(int error_number, int missing);

// The path with every step that does not exist as spelled looked up without
// regard to case; steps that are found nowhere keep the given spelling.
std::string locate(const std::string& path);

// Whether a name is one of our writers' temporaries (never listed, never copied).
bool is_temporary_name(std::string_view name);
// The name of a new temporary beside `name` for this process: ".~tsy.<name>.<pid>.<n>".
std::string new_temporary_name(std::string_view name);
// Whether the process that made the temporary `name` is no longer running.
bool temporary_owner_gone(std::string_view name);
// The kill seam (textfile.h): a file is about to be put in place or removed.
void count_replace();
// The bare names in `folder` that an unfinished save unit's intent file holds
// (the intent files themselves, their temporaries and the kept old files):
// the sweep of stale temporaries leaves them to the recovery.
std::vector<std::string> names_held_by_intents(const std::string& folder);

// The folder part of a path: "" for a bare name, "/" for an entry of the root.
std::string parent_of(const std::string& path);
// The folder part and the last name of a path, as parent_of() splits it.
std::pair<std::string, std::string> split_last(const std::string& path);

// Keeps a job's listing of the folder of `path` (when it has one) true to a
// change this program made: the entry is now there (`present`) or gone.
void note_in_listings(const std::string& path, bool present);

// Files open for writing in this program, by located absolute path.
bool is_open_for_writing(const std::string& located_path);
void mark_open_for_writing(const std::string& located_path);
void unmark_open_for_writing(const std::string& located_path);

// Counts one low-level write for the test seam; true when this one must fail.
bool injected_write_failure();
// Counts one sync for the test seam; true when this one must fail.
bool injected_sync_failure();
// Writes every byte to `fd`, again after an interrupted write; returns the
// runtime's error number (0 when all went).
int write_fully(int fd, std::string_view bytes);
// Up to `room` bytes, read again after a signal; 0 at the end. A failed read
// is the runtime's 57 on `name`.
std::size_t read_some(int fd, char* into, std::size_t room, const std::string& name);

// fsync, counted for syncs_so_far().
int counted_fsync(int fd);
// Makes the renames done in the folder durable (one counted sync).
void sync_folder(const std::string& folder);
// A save unit's sync phase: fsyncs every descriptor, each by itself, side
// by side on a few threads (the files' write-backs were started as they were
// written). Each is counted. Returns each one's errno, 0 where it went: a
// failure is only ever that file's own.
std::vector<int> sync_together(const std::vector<int>& fds);
// Runs step(i) once for every i below n, on a few threads when there are
// enough steps that wait on the disk, and returns when all are done. A step
// must not throw.
void side_by_side(std::size_t n, const std::function<void(std::size_t)>& step);

// A temporary beside the target that replaces it on commit.
class AtomicFile {
public:
    // `target` is located already. Throws RuntimeError 76, 75 or 70.
    explicit AtomicFile(const std::string& target, Durability durability = Durability::Synced);
    ~AtomicFile();  // discards when not committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes (buffered); returns the runtime's error number (0 when taken).
    // The first failure poisons the file: later writes do nothing and commit throws.
    int write(std::string_view bytes);
    // Syncs (unless staged), closes and renames over the target; throws the
    // first error and discards the temporary when anything failed.
    void commit();
    // commit() in its two steps, for files saved as one unit: prepare()
    // flushes, syncs and closes the temporary; publish() renames it over the
    // target and, unless told not to, syncs the folder so the rename lasts.
    // Either throws its error after discarding the temporary.
    //
    // A unit of several files syncs them together instead (`defer_sync`):
    // prepare() then flushes the temporary, starts its write-back and keeps
    // it open; the unit fsyncs pending_sync_fd() with the others and hands
    // the result to finish_sync(), which closes it (or throws the error,
    // discarding the temporary).
    void prepare(bool defer_sync = false);
    int pending_sync_fd() const { return sync_pending_ ? fd_ : -1; }
    void finish_sync(int sync_errno);
    //
    // A staged file put in place by itself (`alone`) may trade names with
    // the file it replaces (see traded_into_place); one of a unit is always
    // renamed, as the unit's journal and its recovery take a temporary that
    // is still there for one not yet renamed.
    void publish(bool sync_folder_after = true, bool alone = true);
    void discard();
    int error() const { return error_; }
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temp_; }

private:
    int flush();
    // Closes the temporary after its sync; throws the first error, discarding it.
    void close_prepared();

    std::string target_;
    std::string temp_;
    std::string buffer_;
    int fd_ = -1;
    // The bytes flushed in full chunks so far (where the next chunk starts).
    std::int64_t written_ = 0;
    int error_ = 0;
    bool done_ = false;
    Durability durability_;
    bool prepared_ = false;
    bool sync_pending_ = false;
};

}  // namespace tessaly::rt::detail
