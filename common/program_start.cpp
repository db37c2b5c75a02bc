/*
 * Stores the current folder in the shared program_folder, which the other two functions read, so
 * start_in_program_folder must run first. The folder check only builds a text; ending the program
 * is left to the caller.
 */
#include "common/program_start.h"

#include <cstdlib>
#include <filesystem>

#include "common/data_files.h"
#include "platform/forms/controls.h"
#include "platform/forms/event_barrier.h"

namespace tessaly::common {

void start_in_program_folder() {
    program_folder = std::filesystem::current_path().string();
    forms::set_crash_log(program_folder + "/crash.log");
}

std::string no_program_folder_message(const std::string& program, const std::string& script) {
    std::error_code ec;
    // With an error code passed, a path that cannot be examined counts as not found instead of
    // throwing.
    if (std::filesystem::is_regular_file(std::filesystem::path(program_folder) / "version.ctl", ec)) return {};
    return "No program folder was found in " + program_folder + ":\nit holds no version.ctl.\n\n" + program +
           " works in the program folder it is started in.\nStart it from the Tessaly source folder with\n    bash " +
           script + "\nwhich lays the program folder ~/Tessaly the first time and\nstarts " + program +
           " in it. To use another folder, name it in\nTESSALY_PROGRAM_FOLDER:\n    TESSALY_PROGRAM_FOLDER=/path/to/folder bash " +
           script;
}

void show_drives_of_this_machine() {
    const char* home = std::getenv("HOME");
    // getenv returns null when HOME is unset, and an empty string is passed then.
    forms::set_drives(forms::place_drives(program_folder, home ? home : "", forms::mount_parents_of_this_machine()));
}

}  // namespace tessaly::common
