#pragma once
// The institution's identification, ident.dat in the program folder: one
// record for the whole installation that Palvera's Identification screen
// writes and both programs (and both engines, on every report) read. Its
// layout is binding for all of them: eight lines, each the text of one field
// as typed, no longer than the screen lets that field be typed.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly::common {

inline constexpr const char* identification_file_name = "ident.dat";

struct IdentificationLine {
    const char* field;  // the screen's label of the field
    std::size_t width;  // the most characters typing lets it hold
};
// Line 1 first.
const std::array<IdentificationLine, 8>& identification_lines();

// Reads the whole file (its bytes, `name` as messages call it) strictly: at
// most eight lines, each ended by CR LF or LF (the last may lack its end; a
// shorter file, as an installation that never saved the screen has, leaves
// the last fields empty), each within its field's width and free of control
// bytes (a tab, a lone CR, a Ctrl-Z and the bytes that stand for no
// character included). Anything else throws rt::RuntimeError 13 whose
// detail names the file and the line ("ident.dat, line 3: ...").
void read_identification_file(std::string_view bytes, const std::string& name);

}  // namespace tessaly::common
