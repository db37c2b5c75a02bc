/*
 * Builds the key-ratio program's folder-picker screens and carries out the backup of its key data.
 * A window's row in a static table and an action make a screen module; opening the module creates
 * the picker once, keeps it in a shared map and shows it. The backup action checks the typed
 * folder, takes the work lock, makes the folder and copies the key files there as one unit. The
 * graph screens hand their work to the common graph routines.
 */
#include "keygui/backup/key_backup.h"

#include "common/backup_unit.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/data_files.h"
#include "common/graph_backup.h"
#include "common/held_screen.h"
#include "common/scenario_list.h"
#include "common/work_lock.h"
#include "keygui/files/key_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

// clang-format off
const std::vector<PickerMember>& key_picker_members() {
    static const char* const restore_folder = "Select Directory to Restore from";
    static const char* const restore_drive = "Select Drive to Restore from";
    // Static because pointers to these rows are handed out and kept by the modules. The first
    // field must equal the window's name in key_window_info, or key_picker_member does not find
    // the row.
    static const std::vector<PickerMember> rows = {
        {"Backup_key", "Backup Key Ratios", "&Backup", "&Close", true, false, 830, 8500, 5800,
         "", "Enter Name of Backup Directory", "Select Backup Drive"},
        {"Re_store_key", "Restore Key Ratios Data", "&Restore", "&Cancel", false, false, 830, 9000, 6000,
         "", restore_folder, restore_drive},
        {"Re_store_key_v6x", "Restore Key Ratios Data From Ver 7.x", "&Restore", "&Cancel", false, false, 830, 9000,
         6000, "", restore_folder, restore_drive},
        common::backup_graphs_member(),
        common::restore_graphs_member(),
    };
    return rows;
}
// clang-format on

const PickerMember* key_picker_member(KeyWindow w) {
    const std::string_view name = key_window_info(w).name;
    for (const PickerMember& m : key_picker_members())
        if (name == m.window) return &m;
    return nullptr;
}

namespace {

std::map<KeyWindow, std::unique_ptr<FolderPicker>>& key_pickers() {
    static std::map<KeyWindow, std::unique_ptr<FolderPicker>> held;
    return held;
}

// The constant exists for its initializer, which registers the cleanup at program start.
const bool key_pickers_reset_registered =
    rt::register_state_reset("key-ratio folder-picker screens", [] { destroy_key_picker_screens(); });

}  // namespace

FolderPicker* key_picker_screen(KeyWindow w) {
    // Looked up with find, since operator[] would leave an empty entry behind. The result is null
    // until the window has first been opened, and the map keeps ownership.
    auto it = key_pickers().find(w);
    return it == key_pickers().end() ? nullptr : it->second.get();
}

void destroy_key_picker_screens() {
    // Each form is unloaded while its picker still exists; clearing the map then destroys the
    // pickers.
    for (auto& [w, screen] : key_pickers()) common::unload_without_prompt(screen->form());
    key_pickers().clear();
}

KeyScreenModule key_picker_module(KeyWindow w, PickerAction action) {
    const PickerMember* member = key_picker_member(w);
    // A window without a row fails here, when the module is built, and not later when a user opens
    // it.
    if (!member) throw std::logic_error(std::string("no folder-picker screen ") + key_window_info(w).name);
    KeyScreenModule m;
    m.window = w;
    m.open = [w, member, action = std::move(action)] {
        // The first opening finds a null entry and fills it; later ones show the same picker
        // again. The reference lets the new screen land in the map itself.
        auto& held = key_pickers()[w];
        if (!held)
            held = std::make_unique<FolderPicker>(
                *member, action, common::PickerContext{[] { return std::string(app_title); }, key_window_info(w).topic, {}});
        held->show();
    };
    return m;
}

// ---- The backup -------------------------------------------------------------


std::string key_backup_folder_refusal(const std::string& path) {
    // The scenarios' folders as the list names them now; without a list
    // there are none to keep apart.
    try {
        common::read_scenario_list();
    } catch (const rt::RuntimeError&) {
    }
    // The first refusal found is the one returned; an empty text means the folder may be used.
    if (const std::string refusal = common::backup_target_refusal(path); !refusal.empty()) return refusal;
    if (const std::string own = key_program_folder_of(path); !own.empty())
        return "The backup directory " + path + " is the program's own folder " + own +
               " or lies in it. Choose another directory.";
    return {};
}

void backup_key(FolderPicker& screen) {
    const std::string typed = screen.folder_text();
    // Checked before the lock is taken or a folder made, so a refused path leaves nothing behind.
    if (const std::string refusal = key_backup_folder_refusal(common::picker_path(typed)); !refusal.empty()) {
        screen.tell(refusal);
        return;
    }
    // Held until the function returns, so it covers the copy and its closing report.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    const std::optional<common::BackupFolder> folder =
        common::make_backup_folder(typed,
                                   {"Create new directory  " + typed + " to backup Key Ratio data",
                                    "Using existing directory " + typed + " to backup Key-Ratio data", false},
                                   app_title);
    if (!folder) return;
    common::UnitCopy copy;
    {
        // The inner block ends the hourglass before finish_unit_copy runs.
        common::HourglassPointer hourglass;
        const std::string source = common::key_data_path();
        std::vector<std::string> files;
        for (const std::string& wanted : key_backup_file_names()) {
            // A listed file that keydata does not hold is left out of the copy and is no error.
            const std::string found = rt::resolve(source, wanted);
            if (rt::exists_file(found)) files.push_back(found);
        }
        // The backup replaces an older one in its folder whole: a file of
        // the list that keydata no longer holds goes, so a restore never
        // takes an older file with newer data. Nothing of keydata is read
        // through a link or beyond what its layout can hold.
        common::UnitCopyRules rules;
        // A name outside the key file table, or one with no backup order, does not count as part
        // of an older backup.
        rules.older_backup_file = [](const std::string& name) { return key_file(name) && key_file(name)->backup_order > 0; };
        // One bound serves the whole copy, so it must fit the largest file: limits of 2,000 and
        // 5,000 bytes would raise it to at least 5,000.
        for (const KeyFile& f : key_files())
            if (f.backup_order > 0) rules.source_bound = std::max(rules.source_bound, f.max_bytes);
        copy = common::copy_files_as_unit(folder->path, files, rules);
    }
    common::finish_unit_copy(screen, folder->path, copy);
}

KeyScreenModule backup_key_module() { return key_picker_module(KeyWindow::Backup_key, backup_key); }

KeyScreenModule key_backup_graphs_module() {
    return key_picker_module(KeyWindow::BackupGraphs,
                             [](FolderPicker& screen) { common::backup_graphs(screen, key_graphs_folder); });
}

KeyScreenModule key_restore_graphs_module() {
    return key_picker_module(KeyWindow::RestoreGraphs,
                             [](FolderPicker& screen) { common::restore_graphs(screen, key_graphs_folder); });
}

}  // namespace tessaly::key
