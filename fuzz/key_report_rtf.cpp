// A report markup file turned into rich text by Ostrina's viewer conversion,
// and that text read back by the rich-text reader. Whatever the markup, the
// text stays within a bounded multiple of it: no code pads or rules beyond
// the widest line of the key-ratio layouts.
#include <string>

#include "common/data_files.h"
#include "fuzz/fuzz_support.h"
#include "keygui/output/key_report_rtf.h"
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
    key::KeyReportRtfConverter converter(page);
    converter.report_file_name = "fuzz.rpt";
    converter.read_printer_font = [] { return std::string(); };
    try {
        converter.rtf_convert_report();
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const std::string rtf = rt::read_whole_file(fuzz::scratch_folder() + "/temp.rtf");
    // A two-character code adds at most a line of 221 pads or dashes, or a
    // page text; a character of text at most four escaped bytes.
    if (rtf.size() > 4096 + 256 * size) fuzz::fail("the converted report grew without bound", "", rtf.substr(0, 512));
    try {
        richtext::parse_rtf(rtf);
    } catch (const richtext::RtfError& e) {
        fuzz::fail("the converted report is not rich text", rtf, e.what());
    }
    return 0;
}
