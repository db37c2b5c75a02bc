#pragma once
// The chart-workbook backup and restore (windows BackupGraphs and
// RestoreGraphs): two members of the folder-picker frame that copy the
// workbooks (*.xls) of the program's graphs folder out to a folder, or a
// floppy disk after a space and write test, and back. Both programs carry
// them, each on its own graphs folder.
#include <string>

#include "common/folder_picker.h"

namespace tessaly::common {

// The two windows' rows of the frame.
const PickerMember& backup_graphs_member();
const PickerMember& restore_graphs_member();

// "&Backup" of Backup Graphs and "&Restore" of Restore Graphs over the graphs
// folder, a bare name in the program folder (almgraphs, krgraphs). Their
// messages take the title the screen was given.
void backup_graphs(FolderPicker& screen, const std::string& graphs_folder);
void restore_graphs(FolderPicker& screen, const std::string& graphs_folder);

}  // namespace tessaly::common
