#pragma once
// The small pieces of PDF syntax the writer's parts share.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaly::pdf {

// A number as PDF writes it: at most `decimals` decimals, no trailing zeros,
// never an exponent ("12", "-0.5", "612.25").
void append_number(std::string& out, double value, int decimals = 3);
std::string number(double value, int decimals = 3);
// An operator with its operands: "72 700 m ", "0 0 612 792 re ".
void append_operation(std::string& out, std::initializer_list<double> operands, std::string_view op);

// A literal string's bytes with ( ) \ escaped, and CR too: a reader takes a
// bare CR inside a string as a line end and would change the text.
void append_literal(std::string& out, std::string_view bytes);

// A text for the Info dictionary: a literal when it is plain ASCII, else
// UTF-16BE with its byte-order mark, from the program's Windows-1252 bytes.
std::string text_string(std::string_view cp1252);

// zlib (Flate) compression of a whole buffer, at the smallest size: a
// page's few kilobytes take no time to pack either way.
std::string deflate(std::string_view bytes);

}  // namespace tessaly::pdf
