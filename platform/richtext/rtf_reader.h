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

}  // namespace tessaly::richtext
