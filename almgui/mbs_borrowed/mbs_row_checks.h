#pragma once
// The row checks the 1B and 1D writers share, worded alike in both but for
// the texts each passes in. Each refuses as refuse_cell does and gives false;
// true when the row passes.
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

// The term of years and months in `col`: at most 60 years (`over_60_years`),
// months below 12, and no shorter than the months to maturity
// (`shorter_than_maturity`).
bool mbs_term_passes(GridScreen& screen, int col, int row, const Maturity& maturity,
                     const std::string& over_60_years, const std::string& shorter_than_maturity);

// The payment window in `col`: its months 1-12 with the end on or after the
// begin, the end on or before the maturity (`end_after_maturity`) and after
// the statement date. With `life_months`, an average life in whole months
// as the Part rounds it, also that the life falls inside the window.
bool mbs_window_passes(GridScreen& screen, int col, int row, const Maturity& maturity,
                       const std::string& end_after_maturity, std::optional<double> life_months);

}  // namespace tessaly::alm
