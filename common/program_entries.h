#pragma once
// The program folder's own folders and files, in one table both programs
// read: what the shipped defaults lay there and what either program makes
// there as it runs. None of them is ever a scenario's folder, a backup's
// target or a restore's source; is_program_own_entry (data_files.h) asks here.
#include <string_view>
#include <vector>

namespace tessaly::common {

struct ProgramEntry {
    enum Kind { Folder, File };
    const char* name;
    Kind kind;
};

// Every own entry: the shipped ones first, then those the programs make.
const std::vector<ProgramEntry>& program_own_entries();
// The row of `name` (any case); nullptr for an entry that is not one.
const ProgramEntry* program_own_entry(std::string_view name);

}  // namespace tessaly::common
