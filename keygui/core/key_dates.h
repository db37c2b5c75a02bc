#pragma once
// The quarter dates of the key-ratio program: a date as three integers, the
// quarter-end rule, the spin steps of the date dialogs and the key-ratio date
// line that krdates.dat, ytddate.dat, lnsldate.dat and histdate.dat hold.
//
// The date files keep a two-digit year (0-49 = 2000-2049, 50-99 = 1950-1999),
// so only 1950-2049 come back as written: every step refuses to leave those
// years, and the caller beeps.
#include <compare>
#include <span>
#include <string>
#include <vector>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

struct KeyDate {
    Integer year = 0;   // four digits
    Integer month = 0;  // 1..12
    Integer day = 0;    // 1..31
    // By year, then month, then day.
    friend auto operator<=>(const KeyDate&, const KeyDate&) = default;
};

// The years a two-digit file year gives back as written.
inline constexpr Integer first_key_date_year = 1950;
inline constexpr Integer last_key_date_year = 2049;

// 31, 30 for April, June, September and November, February 29 in a year
// divisible by 4 (no century rule: 2100 counts) and 28 otherwise.
Integer month_length(Integer year, Integer month);

// The month raised to the last month of its quarter, then the day 31 (March,
// December) or 30 (June, September).
KeyDate to_quarter_end(KeyDate date);

// A step of one quarter (Spin1), one month (Spin2, the day clamped to the new
// month) or one day (Spin3); up is later. The quarter step takes the month to
// its quarter end first, so a month of 10 or 11 read from a file steps to the
// March after it, and the result is a quarter end. A step whose result would
// fall outside 1950-2049 is refused: the date stays and false comes back.
bool step_quarter(KeyDate& date, bool up);
bool step_month(KeyDate& date, bool up);
bool step_day(KeyDate& date, bool up);

// One key-ratio date line without its line end: the month and the day in
// print form, each filling its print zone, and the two-digit year with a
// leading zero from column 29 (" 3            31           05").
std::string key_date_line(const KeyDate& date);
// Prints that line and CR LF.
void write_key_date_line(rt::TextWriter& out, const KeyDate& date);
// Reads month (1-12), day (1-31) and two-digit year (0-99) as three whole
// numbers and gives the four-digit year back. Anything else is refused
// (KeyFileReader's errors, naming the file and line).
KeyDate read_key_date(KeyFileReader& in);

// A date file at the data location: one line per date, replaced whole. The
// file layer's errors (70 not writable, 61 disk full, ...) reach the caller,
// and the old file is then as it was.
void write_key_date_file(const std::string& name, std::span<const KeyDate> dates);
// Reads the dates of the data file, all that its layout holds (two in
// krdates.dat, one in the others), and gives the first `count` back; 53
// when it is missing, the strict reader's errors when it is not a date file.
std::vector<KeyDate> read_key_date_file(const std::string& name, int count);

// ---- Quarter labels ------------------------------------------------------------
// The column headers of the key-data grids and the chart windows' quarter
// lists.

// " Mar-", " Jun-", " Sep-" or " Dec-" for index 0-3, then the year modulo 100
// with two digits: " Mar-05".
std::string key_quarter_header(int quarter_index, Long year);
// The labels of `count` quarters, newest first: the first is the quarter of
// `month` in the four-digit `year`, each next one a quarter earlier. The
// index is the integer part of month / 4, so a month that is no quarter end
// still picks one (11 gives " Sep-").
std::vector<std::string> key_quarters_back(Integer month, Long year, int count);

}  // namespace tessaly::key
