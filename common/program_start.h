#pragma once
// The start of either program, before and after its window system starts:
// where the program folder is, where a fault of the program is logged, and
// the drive lists its folder pickers show. Each main.cpp calls these around
// the making of its window system; what follows is the program's own.
#include <string>

namespace tessaly::common {

// The program folder is the folder the program was started in; every path
// is built from it, the process's current folder is never changed. A fault
// of the program itself is written to its crash.log before the program ends.
void start_in_program_folder();

// Empty when the folder the program started in is a program folder (it
// holds the program-data version file version.ctl); otherwise what the
// program says before it ends at once, naming the folder it looked in and
// how to start the program in one: its start script, which lays the
// program folder the first time, and TESSALY_PROGRAM_FOLDER for another
// folder. `program` is the program's name ("Palvera"), `script` its start
// script ("scripts/start-palvera").
std::string no_program_folder_message(const std::string& program, const std::string& script);

// The drive lists show the places of this machine (the program folder, the
// home folder, mounted volumes), not drive letters: a "c:" at "/" sent a
// backup's folder list, and its name, to the root of the disk.
void show_drives_of_this_machine();

}  // namespace tessaly::common
