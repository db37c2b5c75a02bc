// The rich-text reader on any bytes, and its round trip: what the writer
// makes of a read document reads back to the same document, byte for byte.
#include "fuzz/fuzz_support.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string once;
    try {
        once = richtext::write_rtf(richtext::parse_rtf(fuzz::bytes_of(data, size)));
    } catch (const richtext::RtfError&) {
        return 0;  // refused with its message, as a malformed file must be
    }
    std::string twice;
    try {
        twice = richtext::write_rtf(richtext::parse_rtf(once));
    } catch (const richtext::RtfError& e) {
        fuzz::fail("the writer's own file is refused", once, e.what());
    }
    if (once != twice) fuzz::fail("rtf round trip", once, twice);
    return 0;
}
