#pragma once
// The writers of Part 2 (borrowed funds):
//
//   save_pt_2            Save, the closing prompt, the run and the save-all:
//                        refuses red cells, checks every row (maturity,
//                        first conversion date, balloon terms), then writes
//                        borrow.dat with lines 105-110 of finance.dat and
//                        their records of fmvinc.dat as one unit
//   save_pt_2_for_print  the print copy (borrow.tmp): the same records,
//                        refusing only red cells
//
// borrow.dat (CR LF lines, numbers in the runtime's print form, each item
// followed by one blank): line 1 "0", line 2 the row count, then per grid
// row: ID (12 characters), issuer (25), statement line (104 for none),
// balance, maturity month, day and two-digit year, cost, interest-paid item,
// rate sensitivity factor, loan type, amortization frequency item, first
// conversion month, day and two-digit year, strike rate, repricing item,
// balloon amortizing years and months, balloon years and months, annual
// prepay rate. Balance, cost, factor and strike are the cells' values as
// they hold them; a field the row's loan type does not use is written as 0
// (the strike as "0.0").
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

void save_pt_2(const std::string& file_name, Integer& status);
void save_pt_2_for_print(const std::string& file_name, Integer& status);

}  // namespace tessaly::alm
