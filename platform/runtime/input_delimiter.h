#pragma once
// Where the runtime's Input # goes on after a value: past blanks and tabs,
// then past one comma or one line end (CR LF, CR or LF).
#include <cstddef>
#include <string_view>

namespace tessaly::rt {

inline std::size_t past_delimiter(std::string_view bytes, std::size_t pos, std::size_t end) {
    while (pos < end && (bytes[pos] == ' ' || bytes[pos] == '\t')) ++pos;
    if (pos >= end) return pos;
    if (bytes[pos] == ',') {
        ++pos;
    } else if (bytes[pos] == '\r') {
        ++pos;
        if (pos < end && bytes[pos] == '\n') ++pos;
    } else if (bytes[pos] == '\n') {
        ++pos;
    }
    return pos;
}

}  // namespace tessaly::rt
