#include "common/program_entries.h"

#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/shipped_entries.h"
#include "platform/runtime/encoding.h"

namespace tessaly::common {

namespace {

// What the programs make in the program folder as they run: a scenario named
// after one would be opened, run and deleted over the program's downloads,
// chart workbooks, help or settings.
constexpr ProgramEntry program_made_entries[] = {
    {"webdown", ProgramEntry::Folder},
    {"almgraphs", ProgramEntry::Folder},
    {"krgraphs", ProgramEntry::Folder},
    {"reports", ProgramEntry::Folder},
    {"download", ProgramEntry::Folder},
    {"help", ProgramEntry::Folder},
    {"VELBRIS", ProgramEntry::Folder},
    {key_data_folder_name, ProgramEntry::Folder},
    {"scenario.ctl.bad", ProgramEntry::File},
    {copies_under_way_name, ProgramEntry::File},
};

}  // namespace

const std::vector<ProgramEntry>& program_own_entries() {
    static const std::vector<ProgramEntry> table = [] {
        std::vector<ProgramEntry> t(std::begin(shipped_program_entries), std::end(shipped_program_entries));
        for (const ProgramEntry& e : program_made_entries) {
            bool shipped = false;
            for (const ProgramEntry& s : t) shipped = shipped || rt::equal_nocase(s.name, e.name);
            if (!shipped) t.push_back(e);
        }
        return t;
    }();
    return table;
}

const ProgramEntry* program_own_entry(std::string_view name) {
    for (const ProgramEntry& e : program_own_entries())
        if (rt::equal_nocase(name, e.name)) return &e;
    return nullptr;
}

}  // namespace tessaly::common
