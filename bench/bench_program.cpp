// The bench's Palvera jobs on a program folder (bench_support.h); Ostrina's
// job links only bench_support.cpp, as Ostrina never links the workbench.
#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "almgui/scenarios/scenario_store.h"
#include "bench/bench_support.h"

namespace tessaly::bench {

void enter_program_folder(const fs::path& folder) {
    alm::reset_program_state();
    static const bool installed = [] {
        alm::install_screens();
        return true;
    }();
    (void)installed;
    alm::program_folder = fs::absolute(folder).string();
    alm::data_location = "alm";
    dialogs::set_service(&quiet_user());
    alm::read_scenario_list();
}

}  // namespace tessaly::bench
