#pragma once
// Ostrina's screens of the folder-picker frame (common/folder_picker.h): the
// backup of the key-data folder, its restore, the restore of an older
// version's backup, and the chart-workbook backup and restore on krgraphs.
// Each is one row of key_picker_members() plus its action; the module of a
// window shows the screen, built at its first opening, whose button runs
// the action.
#include <string>
#include <vector>

#include "common/folder_picker.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"

namespace tessaly::key {

using common::FolderPicker;
using common::PickerAction;
using common::PickerMember;

// The chart workbooks of Ostrina, in the program folder.
inline constexpr const char* key_graphs_folder = "krgraphs";

const std::vector<PickerMember>& key_picker_members();
// The row of a window; nullptr when it is no member.
const PickerMember* key_picker_member(KeyWindow w);
// The screen of a member once it was made; nullptr before.
FolderPicker* key_picker_screen(KeyWindow w);
// Drops every picker screen (tests; the state reset does it too).
void destroy_key_picker_screens();
// The module of a member: `open` shows the screen whose button runs `action`.
KeyScreenModule key_picker_module(KeyWindow w, PickerAction action);

// ---- The backup -------------------------------------------------------------
// What a backup holds, and in which order, is the files table's
// (key_backup_file_names, key_files.h).

// "" when `path` (a full path) may take a backup; otherwise why not: the
// target rule of every backup screen (common::backup_target_refusal) over
// the scenario list as it is now. The program folder, every folder the
// program keeps (keydata, the graphs folders, reports, download, webdown,
// help) and every scenario's folder, or a folder in one, are refused.
std::string key_backup_folder_refusal(const std::string& path);

// "&Backup" of Backup_key: the files of the backup list that keydata holds,
// copied under their names as found into the typed folder.
void backup_key(FolderPicker& screen);
KeyScreenModule backup_key_module();

// "&Backup" of Backup Graphs and "&Restore" of Restore Graphs over krgraphs.
KeyScreenModule key_backup_graphs_module();
KeyScreenModule key_restore_graphs_module();


}  // namespace tessaly::key
