#pragma once
// Reads rich text (RTF) into the document model.
//
// Tolerant of what it does not know: unknown control words are passed over,
// unknown or optional (\*) destinations are skipped whole, \'hh and \u escapes
// become Windows-1252 bytes, and raw bytes above 127 are taken as they stand.
// A file that is not RTF, is cut short or has unbalanced braces is refused
// with an RtfError whose text says what is wrong; nothing is allocated beyond
// what the input itself holds.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/richtext/document.h"

namespace tessaly::richtext {

class RtfError : public std::runtime_error {
public:
    RtfError(const std::string& message, std::size_t offset)
        : std::runtime_error(message), offset_(offset) {}
    // Byte of the input where the fault was found.
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// Groups may nest this deep (the root group counts as one).
inline constexpr int kMaxGroupDepth = 500;

Document parse_rtf(std::string_view bytes);

// Where a reader in pieces takes its bytes: up to `room` of them into `into`,
// 0 at the end.
using ByteSource = std::function<std::size_t(char* into, std::size_t room)>;
// Reads from the source a piece of `piece` bytes at a time; only the piece
// being read is held beside the document. `size_hint` (the input's size, when
// known) gives the document its room at once. Reads as parse_rtf() does,
// error offsets included.
Document parse_rtf(const ByteSource& source, std::size_t size_hint = 0, std::size_t piece = 65536);
// A file read in pieces: rt::RuntimeError when it cannot be read, RtfError
// when it is no valid RTF.
Document parse_rtf_file(const std::string& path);

}  // namespace tessaly::richtext
