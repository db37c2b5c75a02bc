// A report markup file printed by Ostrina's typesetter on the recording
// printer, with page numbers asked for and shading on.
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "keygui/output/key_typesetter.h"
#include "platform/print/recording_printer.h"
#include "platform/runtime/errors.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_dialogs();
    static const bool laid = [] {
        fuzz::put_file("pageno.ctl", " 1 \r\n");
        fuzz::put_file("shading.ctl", " 1 \r\n");
        return true;
    }();
    (void)laid;
    fuzz::put_file("report.rpt", fuzz::bytes_of(data, size));
    print::RecordingPrinter printer("Fuzz Printer");
    key::KeyTypesetter typesetter;
    typesetter.program_folder = fuzz::scratch_folder();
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
    if (printer.log().size() > 4096 + 1100 * size) fuzz::fail("the typesetter printed without bound", "", "");
    return 0;
}
