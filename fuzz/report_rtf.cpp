// A report markup file turned into the viewer's rich text, and that text read
// back by the rich-text reader.
#include <string>

#include "common/data_files.h"
#include "common/report_rtf.h"
#include "fuzz/fuzz_support.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/text_control.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet_dialogs();
    common::program_folder = fuzz::scratch_folder();
    common::data_location = "temp";
    fuzz::put_file("fuzz.rpt", fuzz::bytes_of(data, size));
    richtext::TextControl page;
    common::ReportRtfConverter converter(page);
    converter.report_file_name = "fuzz.rpt";
    converter.read_printer_font = [] { return std::string("SansMono"); };
    try {
        converter.rtf_convert_report();
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    // The viewer reads what the conversion wrote: it must be rich text.
    const std::string rtf = rt::read_whole_file(fuzz::scratch_folder() + "/temp.rtf");
    try {
        richtext::parse_rtf(rtf);
    } catch (const richtext::RtfError& e) {
        fuzz::fail("the converted report is not rich text", rtf, e.what());
    }
    return 0;
}
