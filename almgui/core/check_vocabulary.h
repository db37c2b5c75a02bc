#pragma once
// What every check across Parts says and reads, wherever it lives: the three
// kinds of message with the raise_* helpers that apply a check's effects, the
// dates of the holdings against the statement date, and the index flags. The
// checks that read a Part's own file live beside that file's reader and use
// these; the driver that runs them is the shell's (cross_checks.h).
//
// Every check takes (passed, stop): it sets passed to false at an error and at
// a No to a warning, reminder or question of its own, and never back to true;
// it sets stop when the checking must end now.
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

// The three kinds of message, built from message_lines[1..count] (count 1-30).
// Each returns true when the user answered No. They change no flag; the
// raise_* helpers below apply a check's effects as well.
bool show_validation_error(int count);
bool show_run_warning(int count);
bool show_run_reminder(int count);

// show_validation_error, then passed := false and stop := the answer.
void raise_error(int count, bool& passed, bool& stop);
// show_run_warning / show_run_reminder; on No passed := false, stop := true.
void raise_warning(int count, bool& passed, bool& stop);
void raise_reminder(int count, bool& passed, bool& stop);

// Puts the lines into message_lines[1..] and raises an error with them.
void raise_error_lines(const std::vector<std::string>& lines, bool& passed, bool& stop);
// A staged file that a check needs is missing, short or damaged: an error of
// the check's Part ("Part 1A", "frbonds.dat"), so the engine never runs on a
// scenario it cannot read.
void raise_file_problem(const char* part, const char* file, const rt::RuntimeError& e, bool& passed, bool& stop);
// The same with what a reader that does not throw said of the file.
void raise_file_problem(const char* part, const char* file, const std::string& problem, bool& passed, bool& stop);
// Runs `read`, which reads `file`; when it cannot, the file problem above
// and false.
bool read_for_check(const char* part, const char* file, const std::function<void()>& read, bool& passed, bool& stop);

// After a No to a warning or reminder of the rate checks: the OK box
// "Analysis Terminated", captioned with the program's own name.
void show_analysis_terminated();
inline constexpr const char* program_name = "Palvera";

// ---- Dates of the holdings against the statement date -------------------------
// Months from the statement month to a (month, two-digit year) date; the day
// is not used, so a date in the statement month counts 0.
Long months_after_statement(Long month, Long year_2digit);
// Months from a (month, two-digit year) date to the statement month.
Long months_before_statement(Long month, Long year_2digit);
// yyyymm00 of a (month, two-digit year) date, to compare with
// statement_date_key: a date in the statement month is never after it.
Long month_key(Long month, Long year_2digit);
// The two maturity rules of every dated holding: 0 months or fewer, or more
// than 720. Raises at most one error, whose first line is `first_line`.
void check_maturity(const std::string& first_line, Long months, bool& passed, bool& stop);

// ---- Index rates the holdings refer to ------------------------------------------
// The flags of index_rate_referenced and index_rate_zero.
namespace index_flag {
inline constexpr int prime = 1, libor_1_month = 2, libor_3_month = 3, libor_6_month = 4, libor_1_year = 5,
                     treasury_1_year = 6, treasury_3_year = 7, treasury_5_year = 8, other_1 = 9, other_2 = 10;
}
// Marks the index of flag 1-10 as referenced (never cleared by a check); any
// other value, such as the 0 of an unset code, marks nothing.
void mark_index_referenced(int flag);

}  // namespace tessaly::alm
