#pragma once
// The writers of Part 1B and the rebuild of the statement lines it feeds:
//
//   save_pt_1b            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (maturity, term,
//                         payment window, dates of the row's class), lists the
//                         pools whose CPR is below 4% and the holdings whose
//                         par and book differ by 15% or more, then writes
//                         frmbs.dat with lines 55-57 of finance.dat and their
//                         records of fmvinc.dat as one unit
//   save_pt_1b_for_print  the print copy (frmbs.tmp): the same records with
//                         the CPR and average life in double precision,
//                         refusing only red cells
//   rebuild_totals_pt_1b  lines 55-57 from frmbs.dat while the screen is
//                         closed
//
// frmbs.dat (CR LF lines, numbers in the runtime's print form): line 1 "0",
// line 2 the row count, then one record per grid row, every item followed by
// one blank - flag (1 character), ID (12), issuer (25), statement line
// (55-57), face value, book value, maturity month, day and two-digit year,
// coupon, book yield, rate sensitivity factor, type position (0-14), term
// years and months, CPR, average life, payment window begin month and year
// and end month and year, origination month and year, interest-only end
// month and year, prepay-protect end month and year, risk weight (0 in the
// credit-union edition). Face, book, coupon, yield and factor are the cells'
// values as they hold them; a column that does not apply to the row is 0 in
// each of its fields; years stay two-digit.
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// Status: set to -1 on a refusal or a failed write, never reset.
void save_pt_1b(const std::string& file_name, Integer& status);
void save_pt_1b_for_print(const std::string& file_name, Integer& status);
// A missing frmbs.dat or a draft marker leaves the statement as it is.
// Throws rt::RuntimeError when frmbs.dat, finance.dat or fmvinc.dat cannot
// be read or written; the statement is then as it was.
void rebuild_totals_pt_1b();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1b();

}  // namespace tessaly::alm
