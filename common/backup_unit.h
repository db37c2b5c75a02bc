#pragma once
// A backup (scenario, chart workbooks, key data) and the restore of chart
// workbooks are each one unit: every copy is written and synced beside its
// target first, then all are put in place together (rt::SaveUnit), so the
// folder holds the whole old backup or the whole new one, never a mix of two
// dates. A kill during the renames leaves the unit's intent file there; the
// folder may lie anywhere (a stick, another disk), so each unit is also
// noted in the program folder's list of copies under way, which the next
// start settles.
#include <functional>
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

// Copies each file into `target` under its name as found, as one unit.
UnitCopy copy_files_as_unit(const std::string& target, const std::vector<std::string>& files);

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
