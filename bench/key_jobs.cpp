// bench-key-job: Ostrina's side of the bench's rows, one job per process,
// linked as Ostrina's own code is (never the workbench's) and without Qt.
//
//   bench-key-job analyze PROGRAM   the Analyze road without the engine: the
//                                   saved key data staged in the program
//                                   folder, a stand-in engine that writes
//                                   plain files as the engine does, and its
//                                   outputs copied back into keydata
//
// Each prints the one line of bench_support.h.
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/analysis/key_analysis.h"
#include "platform/forms/application.h"
#include "platform/library/library.h"

using namespace tessaly;
using namespace tessaly::bench;

namespace {

// What the stand-in engine leaves in the program folder: the eight report
// pages, the charts' data and the completion mark.
const char* const key_engine_outputs[] = {"krpage1.rpt", "krpage2.rpt", "krpage3.rpt", "krpage4.rpt",
                                          "krpage5.rpt", "krpage6.rpt", "krpage7.rpt", "krpage8.rpt",
                                          "krinput.grf", "krratio.grf", "donekey.rpt"};

int job_analyze(const fs::path& program) {
    forms::app().reset();
    common::program_folder = fs::absolute(program).string();
    common::data_location = key::key_data_location;
    dialogs::set_service(&quiet_user());
    library::FakeLoader engine;
    engine.add(key::key_engine_library, key::key_engine_entry, [&](std::string*) {
        const std::string body(4096, 'x');
        for (const char* name : key_engine_outputs) write_file(program / name, body + "\r\n");
    });
    library::set_loader(&engine);
    Report r;
    const auto start = Clock::now();
    key::run_key_analysis();
    r.seconds = seconds_since(start);
    library::set_loader(nullptr);
    if (!fs::exists(program / "keydata/krpage1.rpt")) fail("the run left no report in keydata");
    r.peak_kib = status_kib("VmHWM");
    r.boxes = quiet_user().boxes;
    print_report(r);
    return 0;
}

int usage() {
    std::fputs("usage: bench-key-job analyze PROGRAM\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    try {
        if (command == "analyze") return job_analyze(argv[2]);
    } catch (const std::exception& e) {
        fail(command + ": " + e.what());
    }
    return usage();
}
