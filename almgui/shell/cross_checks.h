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
// The holdings checks and the rate and loan-parameter checks live with their
// screens and come in through their modules (cross_check_registry.h).
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/cross_check_registry.h"
#include "almgui/core/program_state.h"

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
