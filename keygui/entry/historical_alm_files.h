#pragma once
// The files of the Part 5 historical ALM screen, apart from the window:
// histalm.dat (seven lines of sixteen quarters, newest first; also
// histalm.tmp) and histprt.dat (whether the section is printed on the
// Historical Key Ratios Report).
#include <array>
#include <string>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr int hist_quarter_count = 16;
inline constexpr int hist_percent_lines = 6;
inline constexpr const char* histalm_file = "histalm.dat";
inline constexpr const char* histalm_print_file = "histalm.tmp";
inline constexpr const char* histprt_file = "histprt.dat";
inline constexpr const char* histdate_file = "histdate.dat";

// Grid row of line 1..7 of histalm.dat: 1, 2, 3, 5, 6, 7, 8 (row 4 is the
// NEV title).
int hist_row_of_line(int line);

// What the grid holds: lines 1-6 as fractions (the file's percent / 100),
// line 7 in basis points as the file gives it.
struct HistAlmData {
    std::array<std::array<double, hist_quarter_count>, hist_percent_lines> fractions{};
    std::array<double, hist_quarter_count> basis_points{};
};

// The file's percent as the fraction a percent cell holds, and back.
// The fraction is the Single the file gives over 100, held as a double; the
// percent written is that fraction times 100 rounded once to Single, so every
// figure of up to seven significant digits comes back as it was read (a
// Single product of the Single fraction would make 7.9 into 7.900001).
double hist_fraction_of_percent(Single percent);
Single hist_percent_of_fraction(double fraction);

// Reads the 112 values one after another (line breaks do not matter): the
// percentages as Singles, the basis points as whole numbers within their
// cells' bounds; anything else, a short file or more than the 112 values is
// refused (KeyFileReader).
HistAlmData read_histalm(KeyFileReader& in);
// Writes the seven lines: lines 1-6 each value in print form, padded to the
// next print zone, then a blank; line 7 each value text (as the grid gives
// it) the same way; each line ends with one more blank.
void write_histalm(rt::TextWriter& out, const HistAlmData& data,
                   const std::array<std::string, hist_quarter_count>& basis_point_texts);
// The value texts of a basis-point line as its number cells give them.
std::array<std::string, hist_quarter_count> hist_basis_point_texts(const HistAlmData& data);

// histprt.dat: one whole number, 1 "Yes" and any other "No" (written "1"
// or "0"); a file that holds no whole number, or more, is refused.
bool read_histprt(KeyFileReader& in);
void write_histprt(rt::TextWriter& out, bool yes);

// The screen's save at the data location: the named file ("histalm.dat", or
// Print Data's "histalm.tmp") and, with histalm.dat only, histprt.dat, the
// two as one unit. A print copy never stores the unsaved Yes/No answer in
// the key data. Errors of the file layer are thrown; neither file changes.
void save_histalm_files(const std::string& file_name, const HistAlmData& data,
                        const std::array<std::string, hist_quarter_count>& basis_point_texts, bool print_yes);

}  // namespace tessaly::key
