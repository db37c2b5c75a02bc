#pragma once
// The writers of Part 1F and the rebuild of the statement lines it feeds:
//
//   save_pt_1f            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (its terms
//                         against 60 years and each other, the date first
//                         offered, the yield against the floor), then writes
//                         vrmbls.dat with the lines 37-40 and 44 switched to
//                         Part 1F in finance.dat and their records of
//                         fmvinc.dat (balance, average yield, floor, factor)
//                         as one unit
//   save_pt_1f_for_print  the print copy (vrmbls.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1f  the same lines, floor included, from vrmbls.dat
//                         while the screen is closed
//
// vrmbls.dat is vrmbls_layout() (business_loan_files.h).
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

// Status: set to -1 on a refusal or a failed write, never reset.
void save_pt_1f(const std::string& file_name, Integer& status);
void save_pt_1f_for_print(const std::string& file_name, Integer& status);
// A missing vrmbls.dat or a draft marker leaves the statement as it is.
// Throws rt::RuntimeError when a file cannot be read or written; the
// statement is then as it was.
void rebuild_totals_pt_1f();
// The same lines in memory, under line_switch as it stands (business_loan_writer.h).
std::optional<LineSums> rebuilt_lines_pt_1f();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1f();

}  // namespace tessaly::alm
