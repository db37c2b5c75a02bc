#pragma once
// The writers of Part 1G and the rebuild of the statement lines it feeds:
//
//   save_pt_1g            Save, the closing prompt, the run and the save-all:
//                         refuses red cells, checks every row (its terms
//                         against 60 years and each other, the origination
//                         date against the statement date), marks every loan
//                         whose original or balloon term has matured and then
//                         refuses them with one reminder; otherwise writes
//                         ifrmbls.dat with the lines 22-25 switched to Part 1G
//                         in finance.dat and their records of fmvinc.dat
//                         (balance, average loan rate, average factor) as one
//                         unit
//   save_pt_1g_for_print  the print copy (ifrmbls.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1g  the same lines from ifrmbls.dat while the screen is
//                         closed
//
// ifrmbls.dat is ifrmbls_layout() (business_loan_files.h).
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

// Status: set to -1 on a refusal or a failed write, never reset.
void save_pt_1g(const std::string& file_name, Integer& status);
void save_pt_1g_for_print(const std::string& file_name, Integer& status);
// A missing ifrmbls.dat or a draft marker leaves the statement as it is.
// Throws rt::RuntimeError when ifrmbls.dat, mbllines.dat, finance.dat or
// fmvinc.dat cannot be read or written; the statement is then as it was.
void rebuild_totals_pt_1g();
// The same lines in memory, under line_switch as it stands (business_loan_writer.h).
std::optional<LineSums> rebuilt_lines_pt_1g();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1g();

}  // namespace tessaly::alm
