#pragma once
// The program's texts are single-byte Windows-1252 strings (the bytes of the
// data files). Only the Qt layer converts them, at the point where text meets
// the screen or a dialog.
#include <string>
#include <string_view>

namespace tessaly::rt {

// Every byte maps to one character; the five bytes Windows-1252 leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same
// value, as Windows does, so any byte string survives a round trip.
std::string cp1252_to_utf8(std::string_view bytes);
// A character with no Windows-1252 byte, and a malformed UTF-8 sequence, become "?".
std::string utf8_to_cp1252(std::string_view text);
// One byte's character, and a character's byte (-1 when it has none).
char32_t cp1252_code_point(unsigned char byte);
int cp1252_byte(char32_t code_point);

// UCase$ / LCase$ over Windows-1252 letters (ASCII and the accented letters).
std::string ucase(std::string_view text);
std::string lcase(std::string_view text);
// Equal without regard to case, Windows-1252 letters as ucase() folds them.
bool equal_nocase(std::string_view a, std::string_view b);

// Trim$ / LTrim$ / RTrim$: blanks (spaces only, as the old runtime trimmed).
std::string trim(std::string_view text);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);
// trim() of a text the caller owns, without a copy.
void trim_in_place(std::string& text);

// A fixed-width text field: cut, or padded with blanks on the right, to `width`
// bytes (LSet into a fixed-length string).
std::string fixed_width(std::string_view text, std::size_t width);
// The same field after `out`, for a writer that lays several on a line.
void append_fixed_width(std::string& out, std::string_view text, std::size_t width);

}  // namespace tessaly::rt
