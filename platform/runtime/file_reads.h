#pragma once
// The answers of files.h and textfile.h that a caller asking the same thing
// over and over gets with fewer trips to the disk: the type of an entry from
// the look that found it, and the files a stretch of work reads again and
// again read once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaly::rt {

// What a path names, the entry itself: a symbolic link is not followed, and
// File is any entry that is neither a folder nor a link.
enum class EntryType { Missing, Folder, File, Link };
// The type of `path`, looked up as exists_entry() looks it up (a name that
// is not there as given is found in another case, as resolve() finds it).
EntryType entry_type(const std::string& path);
// What one look at an entry tells (a symbolic link not followed), found as
// entry_type() finds it: for a road that judges a file before it opens it.
struct EntryLook {
    EntryType type = EntryType::Missing;
    bool special = false;    // a FIFO, a device or a socket
    std::int64_t size = 0;   // of a File
};
EntryLook look_at(const std::string& path);
// resolve(folder, name), and in `type` the entry_type() of the path it gives,
// from the same look at the disk when the name is there as given.
std::string resolve(const std::string& folder, std::string_view name, EntryType& type);

// While one is alive, a file that a TextReader (or read_whole_file) has read
// is read again from what was read, not from the disk: for a stretch of work
// that reads the same files several times over (the rebuild of the statement
// lines). Anything this program changes on the disk (a file put in place,
// removed, renamed or appended to, a folder made or removed) and any dialog
// put up (the user may change files while it is up) forgets every file read,
// so the next reader goes to the disk again. Nothing is kept once the last
// scope ends. A scope must not span the work of another program on the
// same files.
class ReadOnce {
public:
    ReadOnce();
    ~ReadOnce();
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;
};
// Forgets every file a ReadOnce scope kept.
void forget_files_read();

// Test seam: `watch` is told the path of every file a TextReader or
// read_whole_file reads from the disk (not those a ReadOnce scope gives
// again). An empty `watch` turns it off.
void watch_file_reads_for_tests(std::function<void(const std::string& path)> watch);

}  // namespace tessaly::rt
