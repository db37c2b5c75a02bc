#pragma once
// The writers of Part 1H and the rebuild of the statement lines it feeds:
//
//   save_pt_1h            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (its terms
//                         against 60 years and each other, the origination
//                         and first repricing dates, the rate against the
//                         floor), marks the loans whose term has run out and
//                         refuses them with one reminder, then writes
//                         ivrmbls.dat with the lines 37-40 and 44 switched to
//                         the individual-loan screens in finance.dat and
//                         their records of fmvinc.dat (balance, average rate,
//                         floor, factor) as one unit
//   save_pt_1h_for_print  the print copy (ivrmbls.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1h  the same lines, floor included, from ivrmbls.dat
//                         while the screen is closed
//
// ivrmbls.dat is ivrmbls_layout() (business_loan_files.h).
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

// Status: set to -1 on a refusal or a failed write, never reset.
void save_pt_1h(const std::string& file_name, Integer& status);
void save_pt_1h_for_print(const std::string& file_name, Integer& status);
// A missing ivrmbls.dat or a draft marker leaves the statement as it is.
// Throws rt::RuntimeError when a file cannot be read or written; the
// statement is then as it was.
void rebuild_totals_pt_1h();
// The same lines in memory, under line_switch as it stands (business_loan_writer.h).
std::optional<LineSums> rebuilt_lines_pt_1h();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1h();

}  // namespace tessaly::alm
