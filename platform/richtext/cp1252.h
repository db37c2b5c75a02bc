#pragma once
// Windows-1252 <-> Unicode for single characters: the reader maps \u escapes
// onto the program's bytes, the Qt view maps bytes to what it draws.
#include <cstdint>
#include <optional>

namespace tessaly::richtext {

// The Unicode code point of a Windows-1252 byte (the five unassigned bytes
// map to themselves, as Windows does).
char32_t cp1252_to_unicode(unsigned char byte);
// The byte that stands for a code point, or nothing when 1252 has none.
std::optional<unsigned char> unicode_to_cp1252(char32_t code_point);

}  // namespace tessaly::richtext
