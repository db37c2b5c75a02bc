#pragma once
// The file system as the program sees it: names are looked up in their folder
// without regard to case (the data files were made on a system that ignored
// case), the on-disk spelling is kept, and a new file takes the spelling the
// code gives. Paths are plain strings with "/" separators, built from the
// program folder; this layer never changes the process's current folder.
//
// Failures throw RuntimeError with the old runtime's numbers: 53 file not found,
// 76 path not found, 75 path/file access, 70 permission denied, 58 file already
// exists, 55 file already open.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::rt {

// How a replaced file is put in place. Both write a temporary beside the
// target and rename it over the target, so a reader sees the old file or the
// new one, never part of either. Synced files (everything a user saves) are
// also flushed to the disk before and after the rename, so they survive a
// power loss; staged files (the working copies the program lays in its own
// folder and makes again whenever it needs them) skip the two syncs.
enum class Durability { Synced, Staged };

// folder + "/" + name (no doubled separator; an empty folder gives the name).
std::string join(std::string_view folder, std::string_view name);

// Compares two names without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b);

// The path of `name` in `folder`: the existing entry (file or folder) whose name
// equals it without regard to case, in its on-disk spelling; when there is none,
// folder/name as given. An exact match wins over other case variants. `name` is
// one name, without separators.
std::string resolve(const std::string& folder, std::string_view name);
// The spelling resolve() would choose for `name` among the names of one
// listing of its folder (list()); nullptr when none matches. For a caller
// that looks up many names, most of them absent, in one folder.
const std::string* spelling_in(const std::vector<std::string>& listing, std::string_view name);

// The listings of one job (a run, an import, a restore, a backup, an
// upgrade). While one lives, a name looked up and not found as given is
// looked for in one listing of its folder, made the first time the job looks
// there, instead of a pass over the folder for every name; whatever this
// program writes, renames or removes in the folder meanwhile is kept in that
// listing, so a lookup answers as the disk would. What other programs do to
// the folder is not seen: a job holds one while only it writes there, and
// ends it before it hands the folder to another (the engine). They nest;
// the listings go with the outermost.
class JobListings {
public:
    JobListings();
    ~JobListings();
    JobListings(const JobListings&) = delete;
    JobListings& operator=(const JobListings&) = delete;
};
// How many folders the lookups have read whole since the program started:
// for the tests that a job reads each of its folders once.
long folder_passes_so_far();

// A relative path of the old code ("reports\rports01.ctl", "keydata/ytdinc.dat")
// under `base`: "\" and "/" both separate, each step is resolved as resolve()
// does, "." steps are dropped. A ".." step or an absolute path throws 75: the old
// relative names never leave the program folder.
std::string resolve_path(const std::string& base, std::string_view relative);

// Refuses a bare data-file name that would reach outside its folder: empty,
// holding "/" or "\", ".." or a NUL byte -> RuntimeError 75 (Path/File access
// error). Returns the name unchanged otherwise.
const std::string& checked_data_name(const std::string& name);
bool is_plain_data_name(std::string_view name);
// A name read from a file that is to name a direct sub-folder: a plain data
// name that is not "." either.
bool is_plain_folder_name(std::string_view name);

// True when the entry itself (not what it points to) is a symbolic link.
bool is_symbolic_link(const std::string& path);
// True when the entry itself is a FIFO, a device or a socket: opening one
// may block for ever or read without end, so it is judged before any open.
bool is_special_file(const std::string& path);

bool exists_file(const std::string& path);  // a file, not a folder
bool exists_dir(const std::string& path);   // a folder
bool exists_entry(const std::string& path); // either

// FileLen: size in bytes; 53 when there is no such file.
std::int64_t file_length(const std::string& path);

// FileCopy: the target is replaced whole (written beside it, then renamed), so a
// failed copy leaves an old target as it was; a staged copy skips the syncs. 53 when the source is missing, 76
// when the target's folder is missing, 75 when either is a folder, 70 when the
// target cannot be written or a writer of this program has either file open.
void copy_file(const std::string& source, const std::string& target, Durability durability = Durability::Synced);
// A working copy that the program makes again whenever it needs one (an
// engine's inputs in the program folder): as a staged copy_file, with the same
// errors, but an old copy's storage is written over rather than freed. Its name
// shows the old copy, then none, then the new one: never part of either. A
// failed copy leaves no copy at all, where copy_file would keep the old one.
void copy_working_copy(const std::string& source, const std::string& target);

// Kill: 53 when there is no such file, 75 when it is a folder or open for
// writing in this program, 55 when another program holds a lock on it, 70
// when it cannot be removed.
void remove_file(const std::string& path);
// True when another program holds a lock on the file (a viewer that has it
// open); such a file is not to be deleted or replaced.
bool locked_by_another_program(const std::string& path);
// Kill with a pattern in the last step ("folder/*.rpt"): removes every matching
// file; 53 when none matches (as the old Kill did).
void remove_files(const std::string& folder, std::string_view pattern);

// Name ... As: 53 when `from` is missing, 58 when `to` already exists (unless it
// is the same entry in another case), 76 when `to`'s folder is missing, 75
// otherwise.
void rename(const std::string& from, const std::string& to);

// MkDir: 75 when the entry exists, 76 when the parent is missing.
void make_dir(const std::string& path);
// RmDir: 76 when missing, 75 when not empty or not a folder.
void remove_dir(const std::string& path);

enum class EntryKind { Files, Folders, Both };

// Dir: names (on-disk spelling, no folder) of the entries of `folder` matching
// `pattern` ("*" any run, "?" one character, no case), sorted without regard to
// case. "*.*" matches every name, with or without a point. Our own writers'
// temporaries are never listed. A missing folder gives an empty list.
std::vector<std::string> list(const std::string& folder, std::string_view pattern = "*",
                              EntryKind kind = EntryKind::Files);
bool matches_pattern(std::string_view name, std::string_view pattern);

// Removes the temporaries of our atomic writer in `folder` whose writing
// process is no longer running (one that was killed mid-save); a live
// process's temporary, another program's on the same folder included, stays.
// Never throws; returns how many went.
int remove_stale_temporaries(const std::string& folder);

// Free bytes available to this user on the file system of `path` (a file or a
// folder); -1 when the path cannot be used.
std::int64_t free_bytes(const std::string& path);
// Test seam: free_bytes answers from `free` while it is set (empty: the disk).
void set_free_bytes_for_tests(std::function<std::int64_t(const std::string& path)> free);

}  // namespace tessaly::rt
