/*
 * Makes the folder-picker screens for the backup and restore windows and supplies what their
 * actions need. A table row describes each window; picker_module joins a row to an action, and the
 * module's open makes the screen on first use and shows that same one afterwards. Live screens are
 * held in one map keyed by window name, which picker_screen searches and destroy_picker_screens
 * empties. The remaining functions check a scenario's folder, make the backup folder and list the
 * file names to copy, taken from the files table.
 */
#include "almgui/backup/folder_picker.h"

#include <algorithm>
#include <map>
#include <memory>

#include "almgui/backup/backup_screens.h"
#include "almgui/core/kept_files.h"
#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_store.h"
#include "common/data_files.h"
#include "common/graph_backup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

// clang-format off
const std::vector<PickerMember>& picker_members() {
    static const char* const restore_heading = "Scenario to Receive Restored  Data";
    static const char* const restore_folder = "Select Directory to be Restored from";
    static const char* const restore_drive = "Select Drive to Restore from";
    // The rows stay put for the program's run, which picker_module relies on: its open keeps a
    // pointer to one.
    static const std::vector<PickerMember> rows = {
        {"Backup", "Backup Scenario", "&Backup", "&Cancel", true, true, 830, 12500, 5500,
         "Select Scenario to be Backed Up", "Enter Name of Backup Directory", "Select Backup Drive"},
        {"Re_store", "Restore Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVER91T20", "Restore VER9.1T20 Scenario", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer8", "Restore Ver 8", "&Restore", "&Cancel", false, true, 1000, 12000, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer7x", "Restore Ver 7x  Scenario", "&Restore", "&Cancel", false, true, 1000, 12800, 5300,
         restore_heading, restore_folder, restore_drive},
        {"RestoreVer62", "Restore Scenario from Ver 6.x", "&Restore", "&Cancel", false, true, 1000, 8500, 5000,
         "Scenario to Recieve Restored  Data", restore_folder, restore_drive},
        common::backup_graphs_member(),
        common::restore_graphs_member(),
    };
    return rows;
}
// clang-format on

const PickerMember* picker_member(std::string_view window) {
    // The match is exact, case included: "backup" finds no row.
    for (const PickerMember& m : picker_members())
        if (window == m.window) return &m;
    return nullptr;
}

namespace {

common::PickerContext palvera_picker_context(const PickerMember& member) {
    const char* key = help_key_of(member.window);
    // The title goes in as a function, so it is read when asked for, not fixed when the screen is
    // made.
    return common::PickerContext{[] { return app_title; }, key ? key : "", centred_scenario_name};
}

}  // namespace

// The shared frame hands the action its base type, so the action is wrapped in a downcast. An
// empty action is skipped, since calling it would throw.
FolderPicker::FolderPicker(const PickerMember& member, PickerAction action)
    : common::FolderPicker(
          member,
          [action = std::move(action)](common::FolderPicker& screen) {
              // Every screen of the frame in this program is one of ours.
              if (action) action(static_cast<FolderPicker&>(screen));
          },
          palvera_picker_context(member)) {}

namespace {

std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>>& screens() {
    // The transparent comparison lets a string_view be looked up without building a string.
    static std::map<std::string, std::unique_ptr<FolderPicker>, std::less<>> held;
    return held;
}

}  // namespace

FolderPicker* picker_screen(std::string_view window) {
    // find, unlike operator[], adds no empty entry for a window that was never opened.
    auto it = screens().find(window);
    return it == screens().end() ? nullptr : it->second.get();
}

// Pointers got from picker_screen dangle after this; the next open makes a new screen.
void destroy_picker_screens() { screens().clear(); }

ScreenModule picker_module(std::string_view window, PickerAction action) {
    const PickerMember* member = picker_member(window);
    // An unknown name fails when the module is made, not later when the window is opened.
    if (!member) throw std::logic_error("no folder-picker screen " + std::string(window));
    ScreenModule m;
    m.window = member->window;
    m.open = [member, action = std::move(action)] {
        // If making the screen throws, the slot stays empty and the next open tries again.
        auto& held = screens()[member->window];
        if (!held) held = std::make_unique<FolderPicker>(*member, action);
        held->show();
    };
    return m;
}

// ---- Folder names ------------------------------------------------------------

std::optional<std::string> checked_scenario_folder(int index) {
    // The index must be valid for both scenario_folders and scenario_names; nothing here tests it.
    const std::string& name = scenario_folders[static_cast<size_t>(index)];
    // The name is judged before it is joined into a path.
    const std::string refusal = common::subfolder_refusal(name);
    if (!refusal.empty()) {
        dialogs::msgbox(refusal, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    const std::string folder = common::program_subfolder(name);
    if (!rt::exists_dir(folder)) {
        dialogs::msgbox("The folder " + folder + " of scenario '" + scenario_names[static_cast<size_t>(index)] +
                            "' does not exist. Nothing was copied.",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return std::nullopt;
    }
    return folder;
}

std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts) {
    return common::make_backup_folder(typed, texts, app_title);
}

// ---- The scenario backup set ---------------------------------------------------

namespace {

// The backup set is the files table's, in its order.
const std::vector<const char*>& set_names() {
    // Filled once, on the first call, so the span backup_set returns stays valid.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const KeptFile& f : kept_files())
            if (f.backed_up) out.push_back(f.name);
        return out;
    }();
    return names;
}

}  // namespace

std::span<const char* const> backup_set() { return set_names(); }

std::vector<std::string> older_restore_set(size_t count) {
    const std::vector<const char*>& set = set_names();
    // A count beyond the set is cut to its size: with 185 names, 200 gives 185.
    std::vector<std::string> names(set.begin(), set.begin() + static_cast<long>(std::min(count, set.size())));
    // The replacement goes by position, so the order of backed-up rows in the files table matters.
    // A count of 40 includes index 39; a count of 39 leaves the names unchanged.
    if (names.size() >= 40) names[39] = "ALMPT12.RPT";
    return names;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists so that the registration runs during static initialisation.
const bool picker_screens_reset_registered =
    rt::register_state_reset("picker screens", [] { destroy_picker_screens(); });
}  // namespace

}  // namespace tessaly::alm
