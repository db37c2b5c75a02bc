#pragma once
// The scenario backup and the chart-workbook backup and restore: three
// members of the folder-picker frame, each its action and its module.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::alm {

class FolderPicker;

// "&Backup" of Backup Scenario: the chosen scenario's files of the backup set
// into the typed folder.
void backup_scenario(FolderPicker& screen);
// "&Backup" of Backup Graphs and "&Restore" of Restore Graphs: the chart
// workbooks (*.xls) of almgraphs out to a folder and back.
void backup_graphs(FolderPicker& screen);
void restore_graphs(FolderPicker& screen);

ScreenModule backup_module();
ScreenModule backup_graphs_module();
ScreenModule restore_graphs_module();

// Messages of our own where a copy or a check stops the action.
std::string missed_files_message(const std::vector<std::string>& names);
extern const char* const no_backup_made_message;

// The floppy drive "a:" of the running program: the folder where this
// platform mounts removable media for the user (/media/<user>, or
// /run/media/<user> where that is the one there). Not ready while the folder
// is absent; each folder-picker screen looks again when it opens.
void add_removable_drive();
void refresh_removable_drive();

}  // namespace tessaly::alm
