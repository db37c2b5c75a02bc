// The rich-text reader on any bytes, and its round trip: what the writer
// makes of a read document reads back to the same document, byte for byte.
// Read in small pieces the bytes give the same document or the same refusal.
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

using namespace tessaly;

namespace {

// What the reader in pieces of `piece` bytes makes of the input: the written
// document, or the refusal with its byte.
std::string in_pieces(std::string_view in, std::size_t piece) {
    std::size_t at = 0;
    const richtext::ByteSource source = [&](char* into, std::size_t room) {
        const std::size_t n = std::min(room, in.size() - at);
        std::memcpy(into, in.data() + at, n);
        at += n;
        return n;
    };
    try {
        return richtext::write_rtf(richtext::parse_rtf(source, in.size(), piece));
    } catch (const richtext::RtfError& e) {
        return "refused at " + std::to_string(e.offset()) + ": " + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in = fuzz::bytes_of(data, size);
    std::string once;
    try {
        once = richtext::write_rtf(richtext::parse_rtf(in));
    } catch (const richtext::RtfError& e) {
        const std::string refusal = "refused at " + std::to_string(e.offset()) + ": " + e.what();
        if (in_pieces(in, 3) != refusal) fuzz::fail("refused whole, not so in pieces", refusal, in_pieces(in, 3));
        return 0;  // refused with its message, as a malformed file must be
    }
    if (in_pieces(in, 3) != once) fuzz::fail("read in pieces", once, in_pieces(in, 3));
    std::string twice;
    try {
        twice = richtext::write_rtf(richtext::parse_rtf(once));
    } catch (const richtext::RtfError& e) {
        fuzz::fail("the writer's own file is refused", once, e.what());
    }
    if (once != twice) fuzz::fail("rtf round trip", once, twice);
    return 0;
}
