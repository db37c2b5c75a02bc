#pragma once
// The save's checks of a business-loan row that the writers of Parts 1E-1H
// word alike.
#include <functional>
#include <string>

#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/row_rules.h"

namespace tessaly::alm {

// ---- The save's checks of a row ---------------------------------------------------
// Each refusal goes through refuse_cell (the cell red and active, a beep,
// the message under "Reminder:"); each check returns true when it passes.

// The repayment methods of the fixed-rate screens (1E, 1G), by their
// position in the screen's method list.
namespace fixed_loan_method {
inline constexpr int amortizing = 1, balloon = 2, line_of_credit = 3, interest_only = 4, io_balloon = 5,
                     per_100 = 6;
}  // namespace fixed_loan_method

// A saved term of at most 60 years in months, of months below 12; `name`
// ("Original Term") names it in the refusal.
bool loan_term_passes(GridScreen& screen, int col, int row, const Term& term, const char* name);

// The origination (or first offered) month of `col`: on or before the
// statement date, a month 1-12.
bool loan_date_passes(GridScreen& screen, int col, int row);

// The checks of a fixed-rate loan row (1E, 1G) in their order, by the
// screen's columns "method", "original_term", "io_term", "balloon_term" and
// `date_key`: the terms its method uses (the balloon and the interest-only
// term each shorter than the original, the interest-only shorter than the
// balloon), then its date. With `maturity` (the individual loans), a term
// the method needs that is not longer than the months from the date to the
// statement month has matured: it and the date turn red, the finding is
// kept and the checks go on.
std::function<bool(GridScreen&, int row, LoanFindings&)> fixed_loan_checks(std::string date_key, bool maturity);

}  // namespace tessaly::alm
