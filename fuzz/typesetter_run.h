#pragma once
// One report markup file printed by a typesetter (the workbench's or
// Ostrina's) on the recording printer, with page numbers asked for and
// shading on: what the two typesetter targets share.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/print/recording_printer.h"
#include "platform/runtime/errors.h"

namespace tessaly::fuzz {

template <class Typesetter>
int typeset_input(const std::uint8_t* data, std::size_t size) {
    quiet_dialogs();
    static const bool laid = [] {
        put_file("pageno.ctl", " 1 \r\n");
        put_file("shading.ctl", " 1 \r\n");
        return true;
    }();
    (void)laid;
    put_file("report.rpt", bytes_of(data, size));
    print::RecordingPrinter printer("Fuzz Printer");
    Typesetter typesetter;
    typesetter.program_folder = scratch_folder();
    typesetter.typeset_file_name = "report.rpt";
    try {
        typesetter.init_velbris(printer);
        typesetter.perf_velbris();
        typesetter.typeset_end();
    } catch (const rt::RuntimeError&) {
        typesetter.abandon_job();
    }
    // Each code prints at most a centring of 1,000 blanks or a rule of 221
    // dashes, each a line of the log.
    if (printer.log().size() > 4096 + 1100 * size) fail("the typesetter printed without bound", "", "");
    return 0;
}

}  // namespace tessaly::fuzz
