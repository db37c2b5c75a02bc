#include "almgui/backup/scenario_restore.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "almgui/backup/upgrade.h"
#include "almgui/backup/backup_readers.h"
#include "almgui/core/kept_files.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/backup/restore_conversions.h"
#include "common/backup_unit.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

void run_restore(FolderPicker& screen, const std::function<void()>& restore) {
    // The restored files are in place for good before the scenario is opened
    // again; the old ones they replaced are freed meanwhile.
    const rt::DropsInBackground drops;
    try {
        HourglassPointer hourglass;
        // The set names many files a backup lacks: the backup's folder and
        // the scenario's are each listed once for all the names looked up.
        const rt::JobListings listings;
        restore();
    } catch (const RestoreRefused& e) {
        tell_restore(e.what());
        return;
    } catch (const RestoreConversionError& e) {
        tell_restore(std::string(e.what()) + "\nNothing was restored.");
        return;
    }
    // Whichever scenario was the target, the current one is opened again:
    // restored into, its data are brought up to date and loaded now.
    {
        HourglassPointer hourglass;
        open_scenario_data();
    }
    screen.close();
}

void tell_restore(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// ---- The source and the target ---------------------------------------------------

std::optional<std::string> restore_source(FolderPicker& screen, const std::string& scenario_name) {
    const std::string path = picker_path(screen.folder_text());
    const int entry = folder_entry_error(path);
    if (entry == rt::err::path_file_access) {
        tell_restore("No back up exists for scenario '" + scenario_name + "'.");
        return std::nullopt;
    }
    const forms::DriveInfo* drive = forms::drive_of(screen.folder_list().path());
    const bool on_c = drive && std::tolower(static_cast<unsigned char>(drive->letter)) == 'c';
    if (entry == rt::err::path_not_found && !on_c) {
        tell_restore("Drive not ready.  Put a disk in the floppy drive.");
        return std::nullopt;
    }
    // Before anything of the folder is read: the program folder holds the
    // working copies of the last run, which pass every test of a backup.
    if (const std::string refusal = restore_source_refusal(path, ""); !refusal.empty()) {
        tell_restore(refusal);
        return std::nullopt;
    }
    // A FIFO would hang the first read of it (the version test among them),
    // a device or socket is no backup's file: refused before any is opened.
    if (entry == 0)
        for (const std::string& found : rt::list(path, "*", rt::EntryKind::Files)) {
            if (const std::string refusal = common::special_file_refusal(rt::join(path, found)); !refusal.empty()) {
                tell_restore(refusal + "\nNothing was restored: the files of scenario '" + scenario_name +
                             "' are as they were.");
                return std::nullopt;
            }
        }
    return path;
}

namespace {

// Screens that keep their data in the program folder, not in a scenario's.
bool keeps_program_files(Screen s) {
    switch (s) {
        case Screen::Identification:
        case Screen::Printer_port:
        case Screen::PrinterFont:
        case Screen::Report_Width:
        case Screen::Page_Number:
        case Screen::Printer_Shading:
        case Screen::Underline: return true;
        default: return false;
    }
}

bool data_entry_screen_open() {
    if (stepup_open || cap_table_open) return true;
    for (const ScreenInfo& info : screen_table)
        if (info.has_changed_flag && !keeps_program_files(info.id) && part_open[info.id]) return true;
    return false;
}

}  // namespace

std::optional<std::string> restore_target(int scenario, const std::string& source) {
    const std::string& name = scenario_names[static_cast<size_t>(scenario)];
    const std::optional<std::string> target = checked_scenario_folder(scenario);
    if (!target) return std::nullopt;
    if (same_folder_on_disk(source, *target)) {
        tell_restore("The directory " + source + " is the folder of scenario '" + name +
                     "' itself. Choose the directory of a backup.");
        return std::nullopt;
    }
    if (scenario == current_scenario && data_entry_screen_open()) {
        tell_restore("Close the data-entry screens of scenario '" + name +
                     "' before restoring into it.\nA screen left open would write its data over the restored files.");
        return std::nullopt;
    }
    // Another scenario's own folder is no backup, though it reads as one:
    // taken only when the user says so.
    if (const int other = scenario_of_folder(source); other >= 0 && other != scenario &&
        dialogs::msgbox("Restore scenario '" + name + "' from the folder of scenario '" +
                            scenario_names[static_cast<size_t>(other)] + "'?",
                        dialogs::Buttons::YesNo, dialogs::Icon::Question, app_title) != dialogs::Answer::Yes)
        return std::nullopt;
    return target;
}

// ---- What the upgrade converts -------------------------------------------------------

namespace {

// A file the upgrade reads and converts when it starts from a version in
// [from, until): made by an earlier step below `from`, converted last by the
// step that ends at `until`.
struct Converted {
    const char* name;
    Integer from;
    Integer until;
};

// clang-format off
constexpr Converted converted_files[] = {
    // The red-cell reset reads the nine holdings files of data before 1017;
    // their own conversions all end by then.
    {"frbonds.dat", 0, 1017},  {"frmbs.dat", 0, 1017},   {"vrbonds.dat", 0, 1017},
    {"vrmbs.dat", 0, 1017},    {"frmbls.dat", 0, 1017},  {"vrmbls.dat", 0, 1017},
    {"ifrmbls.dat", 0, 1017},  {"ivrmbls.dat", 0, 1017}, {"borrow.dat", 0, 1017},
    {"decay.dat", 0, 920},     {"income.grf", 0, 920},
    {"fmvinc.dat", 0, 931},    {"certwith.dat", 0, 935},
    {"shock.dat", 0, 1010},    {"prepay.dat", 0, 1016},
    {"index.dat", 1010, 1015}, {"stress.dat", 0, 1023},
    {"feeexp2.dat", 0, 1024},  {"convswch.dat", 930, 1025},
    {"Part1G_update_status.dat", 1021, 1026}, {"Part1H_update_status.dat", 1021, 1026},
    {"financex.ttl", 0, 1027},
};
// clang-format on

// The staged rows of 1G and 1H are converted only while they wait for their
// screen (the status file holds 1).
bool staging_waits(const std::string& backup, const char* status) {
    const std::string path = rt::resolve(backup, status);
    if (!rt::exists_file(path)) return false;
    try {
        rt::TextReader in(path);
        return in.input_integer() == 1;
    } catch (const rt::RuntimeError&) {
        return false;  // the status file itself is then refused as unreadable
    }
}

std::string entry_refusal(const std::string& path);

}  // namespace

void require_backup_file(const std::string& backup, const std::string& name, const std::string& why) {
    const std::string path = rt::resolve(backup, name);
    if (rt::entry_type(path) == rt::EntryType::Missing)
        throw RestoreRefused("The backup in " + backup + " holds no " + name + why + ".\nNothing was restored.");
    if (const std::string refusal = entry_refusal(path); !refusal.empty())
        throw RestoreRefused(refusal + "\nNothing was restored.");
}

std::vector<std::string> files_the_upgrade_converts(Integer version, const std::string& backup) {
    std::vector<std::string> names;
    if (version >= current_data_version) return names;
    for (const Converted& c : converted_files)
        if (version >= c.from && version < c.until) names.emplace_back(c.name);
    if (version >= 1021 && version < 1026) {
        if (staging_waits(backup, "Part1G_update_status.dat")) names.emplace_back("Part1GMBLs.dat");
        if (staging_waits(backup, "Part1H_update_status.dat")) names.emplace_back("Part1HMBLs.dat");
    }
    return names;
}

void require_converted_files(const std::string& backup, Integer version) {
    for (const std::string& needed : files_the_upgrade_converts(version, backup))
        require_backup_file(backup, needed,
                            ", which its data of version " + std::to_string(version) + " need to be brought up to date");
}

// ---- The restore unit ------------------------------------------------------------------

namespace {

// No entry of that name: a name the backup lacks is passed over and the
// target keeps its own file. Any entry that is there (a folder, a link, a
// FIFO) counts as there, to be refused by name before anything looks at
// what it points to or holds. One look at the disk.
bool holds_nothing_at(const std::string& path) { return rt::entry_type(path) == rt::EntryType::Missing; }

// Why the backup's entry is not taken, from a look at the entry alone (a
// link, a FIFO, a device or a socket is never opened), then by the bounds of
// the backup set; "" when it may be read.
std::string entry_refusal(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (std::string refusal = common::backup_entry_refusal(path, kept_file_bound(name)); !refusal.empty())
        return refusal;
    return backup_file_refusal(path);
}

}  // namespace

struct RestoreUnit::State {
    std::string source, target, scenario_name;
    rt::SaveUnit unit;
    // Target paths by the bare name written, so a file is staged once.
    std::map<std::string, std::string> staged;
    bool kept_listed = false;
    // The backup's entries, listed at the first look-up: a name is found
    // among them as rt::resolve finds it on the disk (its own spelling when
    // the backup has it, else the first spelling in name order that differs
    // only in case), without a pass over the folder for each name the backup
    // does not hold.
    std::optional<std::vector<std::string>> source_entries;

    // The backup's path of `name`, or nullopt when it holds no such entry.
    // A folder that lists nothing (one this user may enter but not read) is
    // asked name by name, as before.
    std::optional<std::string> source_path(const std::string& name) {
        if (!source_entries) source_entries = rt::list(source, "*", rt::EntryKind::Both);
        if (source_entries->empty()) return rt::resolve(source, name);
        const std::string* found = rt::spelling_in(*source_entries, name);
        if (!found) return std::nullopt;
        return rt::join(source, *found);
    }
};

RestoreUnit::RestoreUnit(std::string source, std::string target, std::string scenario_name)
    : state_(std::make_unique<State>()) {
    state_->source = std::move(source);
    state_->target = std::move(target);
    state_->scenario_name = std::move(scenario_name);
}

RestoreUnit::~RestoreUnit() = default;

namespace {

std::string bare_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string nothing_changed(const std::string& scenario) {
    return "\nNothing was restored: the files of scenario '" + scenario + "' are as they were.";
}

}  // namespace

std::string RestoreUnit::found_name(const std::string& name) const {
    const std::optional<std::string> path = state_->source_path(name);
    return path ? bare_name(*path) : name;
}

std::optional<std::string> RestoreUnit::read(const std::string& name) const {
    const std::optional<std::string> found = state_->source_path(name);
    if (!found) return std::nullopt;
    const std::string& path = *found;
    // A link is refused before anything looks at what it points to, so a
    // file outside the backup never becomes the scenario's.
    if (holds_nothing_at(path)) return std::nullopt;
    if (const std::string refusal = entry_refusal(path); !refusal.empty())
        throw RestoreRefused(refusal + nothing_changed(state_->scenario_name));
    try {
        return rt::read_whole_file(path);
    } catch (const rt::RuntimeError& e) {
        throw RestoreRefused("The backup's file " + bare_name(path) + " cannot be read: " + e.description() + "." +
                             nothing_changed(state_->scenario_name));
    }
}

bool RestoreUnit::copy(const std::string& name) {
    std::optional<std::string> bytes = read(name);
    if (!bytes) return false;
    put(found_name(name), std::move(*bytes));
    return true;
}

void RestoreUnit::put(const std::string& name, std::string bytes) {
    // A file the target has under another case is replaced, not doubled.
    const std::string path = rt::resolve(state_->target, name);
    if (state_->staged.count(bare_name(path)))
        throw std::logic_error("a restore stages " + name + " twice");
    state_->staged[bare_name(path)] = path;
    try {
        state_->unit.add(path, bytes);
    } catch (const rt::RuntimeError& e) {
        throw RestoreRefused("The restore stopped at " + bare_name(path) + ": " + e.description() + "." +
                             nothing_changed(state_->scenario_name));
    }
}

void RestoreUnit::remove(const std::string& name) { state_->unit.remove(rt::resolve(state_->target, name)); }

void RestoreUnit::keep_current_layouts(Integer version) {
    Integer target_version = 0;
    try {
        target_version = read_data_version(state_->target);
    } catch (const rt::RuntimeError&) {
        return;  // the target's files are of no known layout: none is kept as current
    }
    std::string list;
    for (const Converted& c : converted_files) {
        if (version < c.from || version >= c.until || target_version < c.until) continue;
        const std::string path = rt::resolve(state_->target, c.name);
        if (state_->staged.count(bare_name(path)) || !rt::exists_file(path)) continue;
        list += bare_name(path) + "\r\n";
    }
    if (list.empty()) return;
    put(kept_current_name, list);
    state_->kept_listed = true;
}

void RestoreUnit::commit() {
    // A step of the target's old data that a kill interrupted is settled
    // first, so its journal cannot put the old files back over the restored
    // ones at the next opening; one that is not of this data goes with the
    // unit, as does a list of kept files an earlier restore left.
    try {
        common::recover_interrupted_step(state_->target);
    } catch (const common::UpgradeError&) {
    }
    state_->unit.remove(rt::resolve(state_->target, step_journal_name));
    if (!state_->kept_listed) state_->unit.remove(rt::resolve(state_->target, kept_current_name));
    try {
        state_->unit.commit();
    } catch (const rt::RuntimeError& e) {
        const std::string file = e.detail().empty() ? state_->target : bare_name(e.detail());
        throw RestoreRefused("The restore stopped at " + file + ": " + e.description() + "." +
                             nothing_changed(state_->scenario_name));
    }
}

// ---- Restore Scenario ---------------------------------------------------------------------

namespace {

// The backup's data version when the upgrade can bring it to the current one.
std::optional<Integer> accepted_version(const std::string& source) {
    try {
        const Integer version = read_data_version(source);
        if (upgrade_accepts(version)) return version;
    } catch (const rt::RuntimeError&) {
        // No version.dat, or none that reads as a number of its range.
    }
    return std::nullopt;
}

// The backup's chart of accounts rewritten, or nullopt when the backup has
// none (the target then keeps its own).
std::optional<std::string> restored_titles(const RestoreUnit& unit, Integer version) {
    const std::optional<std::string> bytes = unit.read("financex.ttl");
    if (!bytes) return std::nullopt;
    const size_t lines = count_text_lines(*bytes);
    // Before 1013 the chart had no line of its own for the total of
    // liabilities and net worth: the upgrade adds it.
    const size_t needed = static_cast<size_t>(version < 1013 ? finance_line_count - 1 : finance_line_count);
    if (lines < needed)
        throw RestoreRefused("The backup's chart of accounts " + unit.found_name("financex.ttl") + " holds " +
                             std::to_string(lines) + " lines; data of version " + std::to_string(version) + " need " +
                             std::to_string(needed) + ".\nNothing was restored.");
    return Restore_Finance_titles(*bytes);
}

// Every file of the backup that the upgrade will not convert is in the
// current layout: each is read with the program's own reader before anything
// is staged, so a file that would not open later is refused now.
void require_readable_files(const std::string& source, Integer version, const std::string& scenario_name) {
    const std::vector<std::string> converted = files_the_upgrade_converts(version, source);
    // The backup is listed once: most names of the set are not in it, and
    // looking up each absent one on the disk would pass over the whole
    // folder again, several times. A folder that lists nothing (one this
    // user may enter but not read) is asked name by name.
    const std::vector<std::string> entries = rt::list(source, "*", rt::EntryKind::Both);
    for (const char* name : backup_set()) {
        if (std::any_of(converted.begin(), converted.end(), [&](const std::string& c) { return rt::same_name(c, name); }))
            continue;
        const std::string* listed = entries.empty() ? nullptr : rt::spelling_in(entries, name);
        if (!entries.empty() && !listed) continue;
        const std::string path = listed ? rt::join(source, *listed) : rt::resolve(source, name);
        if (holds_nothing_at(path)) continue;
        std::string problem = entry_refusal(path);
        if (problem.empty()) problem = backup_file_read_problem(path);
        if (!problem.empty())
            throw RestoreRefused(problem + "\nNothing was restored: the files of scenario '" + scenario_name +
                                 "' are as they were.");
    }
}

// A folder with nothing of a scenario but its data version would "restore"
// only that: refused, saying why.
void require_scenario_data(const std::string& source, const std::string& scenario_name) {
    const std::vector<std::string> entries = rt::list(source, "*", rt::EntryKind::Both);
    for (const char* name : backup_set()) {
        if (rt::same_name(name, "version.dat")) continue;
        const bool there = entries.empty() ? !holds_nothing_at(rt::resolve(source, name))
                                           : rt::spelling_in(entries, name) != nullptr;
        if (there) return;
    }
    throw RestoreRefused("Nothing was restored: the backup in " + source +
                         " holds no file of a scenario's data beyond version.dat. The files of scenario '" +
                         scenario_name + "' are as they were.");
}

void stage_backup_set(RestoreUnit& unit, const std::string& source, Integer version, const std::string& name) {
    require_scenario_data(source, name);
    require_converted_files(source, version);
    require_readable_files(source, version, name);
    const std::optional<std::string> titles = restored_titles(unit, version);
    // The statement notes belong to the data they were written for: the
    // backup's, or none.
    if (!rt::exists_file(rt::resolve(source, "finnotes.dat"))) unit.remove("finnotes.dat");
    for (const char* name : backup_set()) {
        if (rt::same_name(name, "financex.ttl")) {
            if (titles) unit.put(unit.found_name(name), *titles);
            continue;
        }
        unit.copy(name);
    }
}

}  // namespace

void restore_scenario(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = restore_source(screen, name);
    if (!source) return;
    const std::optional<Integer> version = accepted_version(*source);
    if (!version) {
        dialogs::msgbox(version_9_message, dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    const std::optional<std::string> target = restore_target(index, *source);
    if (!target) return;
    run_restore(screen, [&] {
        RestoreUnit unit(*source, *target, name);
        {
            // What the check read of each file is what is staged: the
            // backup is read from the disk once.
            const rt::ReadOnce once;
            stage_backup_set(unit, *source, *version, name);
        }
        unit.commit();
    });
}

ScreenModule restore_module() { return picker_module("Re_store", restore_scenario); }

}  // namespace tessaly::alm
