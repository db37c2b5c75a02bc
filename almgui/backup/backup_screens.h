#pragma once
// The scenario backup and the chart-workbook backup and restore: three
// members of the folder-picker frame, each its action and its module.
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "common/folder_picker.h"

namespace tessaly::alm {

class FolderPicker;

// "&Backup" of Backup Scenario: the chosen scenario's files of the backup set
// into the typed folder.
void backup_scenario(FolderPicker& screen);
// "&Backup" of Backup Graphs and "&Restore" of Restore Graphs: the chart
// workbooks (*.xls) of almgraphs out to a folder and back
// (common/graph_backup.h).
void backup_graphs(FolderPicker& screen);
void restore_graphs(FolderPicker& screen);

ScreenModule backup_module();
ScreenModule backup_graphs_module();
ScreenModule restore_graphs_module();

// Messages of our own where a copy or a check stops the action.
extern const char* const no_backup_made_message;

// The floppy drive "a:" of the running program (common/folder_picker.h).
using common::add_removable_drive;
using common::refresh_removable_drive;

}  // namespace tessaly::alm
