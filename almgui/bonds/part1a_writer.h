#pragma once
// The writers of Part 1A and the rebuild of the statement lines it feeds:
//
//   save_pt_1a            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (maturity,
//                         first call, step schedule) and lists the bonds whose
//                         par and book differ by 15% or more, then writes
//                         frbonds.dat with lines 48-54 of finance.dat and
//                         their records of fmvinc.dat as one unit
//   save_pt_1a_for_print  the print copy (frbonds.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1a  lines 48-54 from frbonds.dat while the screen is
//                         closed
//
// frbonds.dat (CR LF lines, numbers in the runtime's print form): line 1 "0",
// line 2 the row count, then per grid row one record - flag (1 character),
// blank, ID (12), blank, issuer (25), blank, then each field followed by one
// blank: line, par, book, maturity month, day and two-digit year, coupon,
// yield, interest-paid item, rate sensitivity factor, callable (1/0), type of
// call, first call month, day and two-digit year, risk weight (0 in the
// credit-union edition). Par, book, coupon, yield and factor are the cells'
// values as they hold them. A callable row with a step call type (6-12) is
// followed by its step count and one line per step.
#include <string>

#include "almgui/bonds/bond_tables.h"
#include "almgui/core/program_state.h"

namespace tessaly::alm {

void save_pt_1a(const std::string& file_name, Integer& status);
void save_pt_1a_for_print(const std::string& file_name, Integer& status);
// Throws rt::RuntimeError when frbonds.dat, almdates.dat, finance.dat or
// fmvinc.dat cannot be read or written; the statement is then as it was.
void rebuild_totals_pt_1a();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1a();

// The yield a step bond brings into its line's average: that of its last
// step dated before the statement date, else its own. The file keeps its own.
Single part1a_line_yield(Single own_yield, const StepSchedule& steps);

}  // namespace tessaly::alm
