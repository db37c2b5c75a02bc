#pragma once
// The checks across Parts that run over the staged scenario before every
// analysis: the driver with its pass/stop protocol, the three kinds of message
// every check reports through, and the checks of the statement totals, the
// certificate distribution, the ramp months, the fee and expense totals and
// the caps on variable-rate loans.
//
// Every check takes (passed, stop): it sets passed to false at an error and at
// a No to a warning, reminder or question of its own, and never back to true;
// it sets stop when the checking must end now (at an error, to the user's No
// to looking for further errors; at a No to a warning or reminder, to true).
// The checks of the statement-wide rates (Part 5C and the index rates) read
// only what the driver loads and are built in (rate_checks.h); the checks that
// read a Part's own file live beside that file's reader and come in through
// the Part's module (cross_check_registry.h).
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/cross_check_registry.h"
#include "almgui/core/program_state.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

struct CheckRow {
    CheckId id;
    const char* name;     // "check_pt_4", ...
    CrossCheck built_in;  // empty for the checks other modules plug in
};
const std::vector<CheckRow>& cross_check_rows();

// Loads the statement, titles, dates, line data, zero-rate and offer flags of
// the staged scenario (data_location "temp" while it runs) and runs the checks
// in order until one stops. True when the engine may run. A staged file that
// the loading cannot read is told in a message box and gives false.
bool cross_validate();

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

// ---- The checks owned here ---------------------------------------------------
// Total assets above 0 and the balancing line 77 within 0.5% of them.
void check_pt_4(bool& passed, bool& stop);
// Each of the six certificate columns of certs.dat against lines 98-103.
void check_pt_3(bool& passed, bool& stop);
// A ramped shock test has at most 24 ramp months.
void check_pt_5a(bool& passed, bool& stop);
// Total fee income and total operating expenses non-zero, in whichever of the
// two Part 5B layouts feeexptp.dat names.
void check_pt_5b(bool& passed, bool& stop);
void check_pt_5b_alt(bool& passed, bool& stop);
// The cap-structure shares of each line editable in Parts 4-7 sum to at most 100.
void check_pt_10a(bool& passed, bool& stop);

// The question asked when the balancing line exceeds 0.5% of total assets.
extern const char* const balancing_line_question;

}  // namespace tessaly::alm
