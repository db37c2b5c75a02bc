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

void show_drives_of_this_machine() {
    const char* home = std::getenv("HOME");
    forms::set_drives(forms::place_drives(program_folder, home ? home : "", forms::mount_parents_of_this_machine()));
}

}  // namespace tessaly::common
