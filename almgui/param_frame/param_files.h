#pragma once
// How the parameter screens' data files are read and written: one value a
// line, in the order the screen shows them; the layouts of the other
// parameters' own files are in other_params/other_param_files.h.
//
// A file that is missing, shorter than its layout, or holds a value that is no
// number where a number belongs, a value beyond its field's type or a fraction
// where a whole number belongs is not refused: the reader says what was wrong
// in `problem` (the first fault, with its line or value number and the text cut
// to a readable length; one message naming the file), gives what it could read
// and neutral values (0, empty) for the rest, never a value clamped or rounded
// into its field. The screen then opens on those
// and writes nothing until the user saves, which writes the file whole.
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "common/data_file_in.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

// The message a screen shows for a data file it could not read whole.
std::string param_file_message(const std::string& file_name, const std::string& problem);

// ---- taxrates.dat (2 rates) and riskwgt.dat (9 weights) ------------------------
// One number a line; an empty line reads as 0.
std::vector<rt::Single> read_number_lines(const common::DataFileIn& file, int count, std::string& problem);

// ---- The switch files: whole numbers separated by blanks or line ends --------
// `count` of them; those the file lacks read as 0, and a value that is not a
// whole number of a Long makes every value 0.
std::vector<long> read_whole_numbers(const common::DataFileIn& file, int count, std::string& problem);

// ---- valuaton.dat and adjust.dat: one number a line, read exactly ---------------
// As read_number_lines, but each number as the double its text reads to, so
// that figures of nine digits come back as they were written.
std::vector<double> read_exact_number_lines(const common::DataFileIn& file, int count, std::string& problem);

// ---- What the layouts are read with ---------------------------------------------
// The readers' own steps, for the files of the other parameters.
namespace param_read {

// The file's lines, `count` of them: those the file lacks are empty, and
// `problem` says how many it had.
std::vector<std::string> read_lines(const common::DataFileIn& file, int count, std::string& problem);
bool all_blank(const std::string& s);
// Only the first fault is told, so one message names it.
void note(std::string& problem, const std::string& what);
// A damaged file's text as a message quotes it: cut to a readable length,
// control bytes shown as "?".
std::string quoted(const std::string& text);
// "line N (text)" for a message.
std::string at_line(int line_number, const std::string& text);
// The value of a number text, or nothing (and the fault noted) when it is no
// number or lies beyond `limit` either way.
std::optional<double> checked_number(const std::string& text, const std::string& where, double limit,
                                     std::string& problem);
// A whole-number field: a fraction is refused as the strict readers do.
std::optional<double> checked_whole(const std::string& text, const std::string& where, double low, double high,
                                    std::string& problem);
inline constexpr double single_limit = static_cast<double>(FLT_MAX);
// A number line: empty reads as 0; a line that is no number, or beyond a
// Single, gives 0 and is reported.
rt::Single number_of_line(const std::string& line, int line_number, std::string& problem);

}  // namespace param_read

// ---- Every file of these screens -----------------------------------------------
// One text a line, each ended by CR LF (an empty text is an empty line), the
// file replaced whole: the old one stays when the write fails (throws
// rt::RuntimeError).
void write_param_lines(const std::string& file_name, const std::vector<std::string>& lines);

}  // namespace tessaly::alm
