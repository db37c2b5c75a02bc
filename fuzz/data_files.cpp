// The readers of a scenario's shared data files and of the scenario list on
// any file content: the first byte chooses the reader, the rest is the file.
// A file they cannot take is an error with a number, never a crash.
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/errors.h"

using namespace tessaly;

namespace {

struct Reader {
    const char* file;  // in the scenario folder, or the program folder for scenario.ctl
    void (*read)();
};

const Reader readers[] = {
    {"almdates.dat", alm::read_alm_dates},
    {"scenario.ctl", alm::read_scenario_list},
    {"finance.dat", alm::read_finance_statement},
    {"fmvinc.dat", alm::read_fmvinc},
    {"index.dat", alm::read_zero_rate_flags},
    {"shock.dat", alm::read_zero_rate_flags},
    {"mbllines.dat", alm::read_mbls_switches},
    {"index.dat", alm::read_other_index_names},
    {"offer.dat", alm::read_offer_switches},
    {"financex.ttl", alm::read_finance_titles},
    {"borrtit.dat", alm::read_borr_fund_title},
};

// A shared file the readers expect in place, laid again after an input took
// its place.
void put_shared_file(const std::string& name) {
    if (name == "shock.dat") fuzz::put_file("ALM00/shock.dat", " 5.5 \r\n");
    if (name == "index.dat")
        fuzz::put_file("ALM00/index.dat", "A\r\nB\r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n");
}

void lay_scenario() {
    alm::reset_program_state();
    alm::program_folder = fuzz::scratch_folder();
    alm::data_location = "alm";
    alm::scenario_names[0] = "Base Scenario";
    alm::scenario_folders[0] = "ALM00";
    alm::current_scenario = 0;
    alm::last_scenario_index = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::quiet_dialogs();
    static const bool laid = [] {
        lay_scenario();
        put_shared_file("shock.dat");
        put_shared_file("index.dat");
        return true;
    }();
    (void)laid;
    const Reader& reader = readers[data[0] % (sizeof readers / sizeof readers[0])];
    const std::string name = reader.file;
    const std::string place = name == "scenario.ctl" ? name : "ALM00/" + name;
    fuzz::put_file(place, fuzz::bytes_of(data + 1, size - 1));
    try {
        reader.read();
    } catch (const rt::RuntimeError&) {
    }
    // Put back what the next input relies on.
    lay_scenario();
    put_shared_file(name);
    return 0;
}
