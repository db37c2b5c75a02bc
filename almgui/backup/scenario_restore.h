#pragma once
// Restore Scenario: a backup folder copied back into the folder of a stored
// scenario, as one unit, then the current scenario opened again, which
// brings restored data of an older version up to the current one.
//
// The pieces every restore screen shares are here too: the source entry
// test, the refusals that keep a scenario's files safe, and the unit that
// stages what a restore writes.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

class FolderPicker;

// "&Restore" of Restore Scenario.
void restore_scenario(FolderPicker& screen);
ScreenModule restore_module();

inline constexpr const char* version_9_message = "The data in the source directory is not from Version 9 ";

// ---- Shared by the restore screens -----------------------------------------------

// The source folder of the screen, once it could be entered (full path, no
// trailing separator). Otherwise shows why not and returns nullopt: a folder
// that cannot be entered, or a missing one off drive "c:". A missing one on
// "c:" is returned all the same: the version test then refuses it.
std::optional<std::string> restore_source(FolderPicker& screen, const std::string& scenario_name);

// The target scenario's folder when a restore may write it; otherwise shows
// why not and returns nullopt: the folder fails the folder-name rule or is
// not there, it is the source folder itself, or it is the current
// scenario's while one of its data-entry screens is open (whose later Save
// would write its old data over the restored files).
std::optional<std::string> restore_target(int scenario, const std::string& source);

// The files of the backup set that the upgrade of data at `version` reads
// and converts (rather than creates): a backup older than the current
// version must hold each, or its upgrade would convert the target's own
// current-layout file again. `backup` is read for what depends on its
// content (staged rows still waiting for their screen).
std::vector<std::string> files_the_upgrade_converts(Integer version, const std::string& backup);

class RestoreRefused;
// Throws RestoreRefused unless the backup holds `name` as a plain file it
// may read: "holds no <name><why>", or why its entry is refused (a folder,
// a link, a FIFO, a device or socket, beyond the file's bound).
void require_backup_file(const std::string& backup, const std::string& name, const std::string& why);
// Throws RestoreRefused naming the first file of files_the_upgrade_converts
// that the backup lacks or holds as no plain file.
void require_converted_files(const std::string& backup, Integer version);

// A restore stopped before anything was put in place; what() is the whole
// message, naming the file.
class RestoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a restore writes into the target folder, staged and put in place as
// one unit, or not at all.
class RestoreUnit {
public:
    RestoreUnit(std::string source, std::string target, std::string scenario_name);
    ~RestoreUnit();
    RestoreUnit(const RestoreUnit&) = delete;
    RestoreUnit& operator=(const RestoreUnit&) = delete;

    // The backup's file of that name (matched without regard to case), or
    // nullopt when the backup lacks it. Throws RestoreRefused when it cannot
    // be read.
    std::optional<std::string> read(const std::string& name) const;
    // The name as the backup spells it (the name itself when it lacks it).
    std::string found_name(const std::string& name) const;
    // Copies the backup's file in, under its name as found; false when the
    // backup lacks it.
    bool copy(const std::string& name);
    // Writes bytes as the target's file of that name.
    void put(const std::string& name, std::string bytes);
    // Removes the target's file of that name with the unit.
    void remove(const std::string& name);
    // For data staged at `version`: lists, for the upgrade, each file it
    // would convert that the unit leaves as the target has it and that the
    // target already holds in the current layout, so it is not converted
    // again. Call once everything is staged.
    void keep_current_layouts(Integer version);
    // Puts everything in place, superseding what an upgrade of the target's
    // old data left behind (an interrupted step's journal, a list of kept
    // files); throws RestoreRefused naming the file when
    // it cannot, leaving the target as it was.
    void commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Tells the user (exclamation icon, title app_title).
void tell_restore(const std::string& text);

// Runs a restore's staging and commit under the hourglass. A refusal, or a
// file that cannot be converted, is told and leaves the screen open with
// nothing restored. Once committed, the current scenario is opened again
// (restored into, its data are brought up to date and loaded now) and the
// screen closes.
void run_restore(FolderPicker& screen, const std::function<void()>& restore);

}  // namespace tessaly::alm
