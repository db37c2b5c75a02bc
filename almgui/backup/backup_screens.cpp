#include "almgui/backup/backup_screens.h"

#include <optional>

#include "almgui/backup/folder_picker.h"
#include "almgui/core/program_state.h"
#include "almgui/scenarios/changed_screens.h"
#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/graph_backup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const no_backup_made_message = "No backup was made: the changes of an open screen could not be saved.";

namespace {

void tell_backup(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

constexpr const char* kGraphsFolder = "almgraphs";

bool in_backup_set(const std::string& name) {
    for (const char* member : backup_set())
        if (rt::same_name(name, member)) return true;
    return false;
}

}  // namespace

void backup_scenario(FolderPicker& screen) {
    const int index = screen.chosen_scenario();
    const std::string& name = scenario_names[static_cast<size_t>(index)];
    const std::optional<std::string> source = checked_scenario_folder(index);
    if (!source) return;
    const std::string typed = screen.folder_text();
    if (const std::string refusal = backup_target_refusal(picker_path(typed)); !refusal.empty()) {
        tell_backup(refusal);
        return;
    }
    const std::optional<BackupFolder> folder =
        make_backup_folder(typed, {"Create new directory  " + typed + " to backup scenario '" + name + "'",
                                   "Using existing directory " + typed + " to backup scenario '" + name + ".", true});
    if (!folder) return;
    if (index == current_scenario) {
        Integer status = 0;
        const std::string stopped_at = save_all_changed(status);
        if (status == -1) {
            forms::screen().set_mouse_pointer(forms::MousePointer::Default);
            tell_backup(stopped_at.empty() ? std::string(no_backup_made_message)
                                           : std::string(no_backup_made_message) + "\nThe save stopped at " +
                                                 stopped_at + ".");
            if (folder->made) {
                try {
                    rt::remove_dir(folder->path);
                } catch (const rt::RuntimeError&) {
                    // Not empty any more: what is there stays.
                }
            }
            return;
        }
    }
    common::UnitCopy copy;
    {
        HourglassPointer hourglass;
        // Most names of the set are not in the scenario: each folder is
        // listed once for them all, not once per absent name.
        const rt::JobListings listings;
        std::vector<std::string> files;
        for (const char* wanted : backup_set()) {
            const std::string found = rt::resolve(*source, wanted);
            if (rt::exists_file(found)) files.push_back(found);
        }
        // An older backup in the folder (of this scenario or another) is
        // replaced whole: its files of the set that this one lacks go with
        // the unit, so a restore of the folder gives exactly this backup.
        copy = common::copy_files_as_unit(folder->path, files, {in_backup_set, 0});
    }
    common::finish_unit_copy(screen, folder->path, copy);
}

void backup_graphs(FolderPicker& screen) { common::backup_graphs(screen, kGraphsFolder); }

void restore_graphs(FolderPicker& screen) { common::restore_graphs(screen, kGraphsFolder); }

ScreenModule backup_module() { return picker_module("Backup", backup_scenario); }
ScreenModule backup_graphs_module() { return picker_module("BackupGraphs", backup_graphs); }
ScreenModule restore_graphs_module() { return picker_module("RestoreGraphs", restore_graphs); }

}  // namespace tessaly::alm
