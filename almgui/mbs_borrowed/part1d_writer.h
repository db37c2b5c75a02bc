#pragma once
// The writers of Part 1D and the rebuild of the statement lines it feeds:
//
//   save_pt_1d            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (maturity,
//                         amortization term, payment window and average life,
//                         floor against coupon), then shows the reminders it
//                         gathered (CPR below 4%, par and book 15% apart, a
//                         floor of zero) and writes vrmbs.dat with lines 64-67
//                         of finance.dat and their records of fmvinc.dat as
//                         one unit
//   save_pt_1d_for_print  the print copy (vrmbs.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1d  lines 64-67 from vrmbs.dat while the screen is
//                         closed
//
// vrmbs.dat (CR LF lines, numbers in the runtime's print form): line 1 "0",
// line 2 the row count, then one record per grid row in the layout of
// vrmbs_layout() (holdings_file.h). Years stay two-digit. A column that does
// not apply to the row's class is written as 0 in each of its fields.
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

void save_pt_1d(const std::string& file_name, Integer& status);
void save_pt_1d_for_print(const std::string& file_name, Integer& status);
// Without vrmbs.dat, or when it holds a draft marker, the statement keeps its
// lines. Throws rt::RuntimeError when vrmbs.dat, finance.dat or fmvinc.dat
// cannot be read or written; the statement is then as it was.
void rebuild_totals_pt_1d();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1d();

}  // namespace tessaly::alm
