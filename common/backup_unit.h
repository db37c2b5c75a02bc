#pragma once
// A backup (scenario, chart workbooks, key data) and the restore of chart
// workbooks are each one unit: every copy is written and synced beside its
// target first, then all are put in place together (rt::SaveUnit), so the
// folder holds the whole old backup or the whole new one, never a mix of two
// dates. A kill during the renames leaves the unit's intent file there; the
// folder may lie anywhere (a stick, another disk), so each unit is also
// noted in the program folder's list of copies under way, which the next
// start settles.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly::common {

class FolderPicker;

// The program folder's list of unit copies under way: one line each, the
// process id, a tab and the target folder.
inline constexpr const char* copies_under_way_name = "backup.jobs";

struct UnitCopy {
    // Empty when every file is in place; else the bare names of the files
    // that were not copied (all of them: a unit is copied whole or not at all).
    std::vector<std::string> missed;
    bool disk_full = false;
    // The failure as the runtime gave it, naming the file concerned.
    std::string failure;
    bool ok() const { return missed.empty(); }
};

// How a unit copy treats what the target holds and what it reads.
struct UnitCopyRules {
    // A backup replaces the older backup in its folder whole: each file of
    // the target for whose bare name this is true (a name of the backup set)
    // and that the new set does not hold under that very name goes with the
    // unit. Unset: the target's other files stay (a restore).
    std::function<bool(const std::string& name)> older_backup_file;
    // When above 0, each source is read by read_backup_entry with this
    // bound: never through a link, never a special file.
    std::int64_t source_bound = 0;
};

// Copies each file into `target` under its name as found, as one unit.
UnitCopy copy_files_as_unit(const std::string& target, const std::vector<std::string>& files,
                            const UnitCopyRules& rules = {});

// ---- A backup's entries ---------------------------------------------------------
// What a restore makes sure of before it takes a backup's file. "" when the
// entry at `path` is a plain file of at most `bound` bytes; otherwise why
// not, naming it: a symbolic link (never followed), a special file (a FIFO,
// a device, a socket), a folder, missing, or larger than `bound`. Looks at
// the entry itself only: nothing is opened, so a FIFO cannot hang the screen.
std::string backup_entry_refusal(const std::string& path, std::int64_t bound);

// backup_entry_refusal's text when the entry is a special file (a FIFO, a
// device, a socket), else "": for a scan of a whole backup folder before
// anything of it is read, where a link or a folder may be no file it takes.
std::string special_file_refusal(const std::string& path);

// The whole content of the backup's plain file at `path`, opened without
// following a link and without waiting on a special file, and checked
// again on the open file, so an entry swapped after the look above is
// refused as well. Throws BackupEntryRefused with backup_entry_refusal's
// text, or the read error naming the file.
std::string read_backup_entry(const std::string& path, std::int64_t bound);

class BackupEntryRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends a copy: closes the screen, or says in one short box what kept the
// folder as it was, with the files not copied in its details list.
void finish_unit_copy(FolderPicker& screen, const std::string& target, const UnitCopy& copy);
// The box's text alone.
std::string unit_copy_failure_message(const std::string& target, const UnitCopy& copy);

// Settles every copy of the list whose process is gone: `settle` is given
// its folder (finish or undo the renames, then sweep the temporaries) and
// says whether the folder is settled. One that is not, or is not there now
// (a stick taken out), stays listed for the next start. Never throws.
void settle_interrupted_copies(const std::function<bool(const std::string& folder)>& settle);

}  // namespace tessaly::common
