#pragma once
// Palvera's screens of the folder-picker frame (common/folder_picker.h): the
// backup and restore screens, each one row of picker_members() plus its
// action. picker_module() makes the screen's module from the two; the
// screens take Palvera's message title and help keys.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "almgui/core/screen_module.h"
#include "common/folder_picker.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

using common::BackupFolder;
using common::BackupFolderTexts;
using common::HourglassPointer;
using common::picker_path;
using common::PickerMember;

const std::vector<PickerMember>& picker_members();
// The row of a window; nullptr when it is no member.
const PickerMember* picker_member(std::string_view window);

class FolderPicker;
using PickerAction = std::function<void(FolderPicker&)>;

class FolderPicker : public common::FolderPicker {
public:
    FolderPicker(const PickerMember& member, PickerAction action);
};

// The screen of a member, made on first use and kept for the program's run;
// nullptr while it has not been made.
FolderPicker* picker_screen(std::string_view window);
// Drops every picker screen (tests, before the main window goes).
void destroy_picker_screens();

// The module of a member: `open` shows the screen whose button runs `action`.
ScreenModule picker_module(std::string_view window, PickerAction action);

// ---- Folder names ------------------------------------------------------------
// "" when `path` may take a backup, or be the source of a restore;
// otherwise why not (common/folder_picker.h).
using common::backup_target_refusal;
using common::restore_source_refusal;
using common::scenario_of_folder;

// True when the two paths name one folder as they resolve on disk (case,
// links and ".." steps resolved).
using common::same_folder_on_disk;

using common::folder_entry_error;

// The folder of a scenario as the backup and restore screens take it: its
// name passes program_subfolder and the folder exists. Otherwise shows the
// reason and returns nullopt.
std::optional<std::string> checked_scenario_folder(int index);

// Makes the folder typed in fpText1 and asks the user (under app_title);
// nullopt when the user cancelled (a folder just made is removed again) or it
// could not be made (the message is shown).
std::optional<BackupFolder> make_backup_folder(const std::string& typed, const BackupFolderTexts& texts);

// ---- The scenario backup set ---------------------------------------------------
// The 185 names a scenario backup holds, in the order they are copied.
std::span<const char* const> backup_set();
// The first `count` names with the older report name ALMPT12.RPT in place of
// ALMPT12B.RPT (position 40): the lists of the older restores.
std::vector<std::string> older_restore_set(size_t count);

}  // namespace tessaly::alm
