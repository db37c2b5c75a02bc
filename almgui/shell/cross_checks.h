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

#include "almgui/core/check_vocabulary.h"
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
