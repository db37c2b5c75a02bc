#pragma once
// Print Data of the main window. A key-ratio screen's Print Data (its
// module's print_data) runs its row on the shared input-report road
// (common/input_report.h): the screen's date file and its current grid,
// written by its own writer under a .tmp name in keydata, are copied into the
// program folder, the screen's report library (an entry without arguments)
// writes temp.out there, and temp.out is printed on a printer the user picks.
// A missing date file skips only its own copy; the library's report is
// printed only when the library ran and left a fresh temp.out.
#include <string>

#include "common/input_report.h"

namespace tessaly::key {

inline constexpr const char* print_data_command = "print_data";
using common::input_report_not_printed;

// The whole of Print Data (the toolbar's print_icon): doneinp.rpt deleted
// and the two title files copied into the program folder, then the row of
// the active child window's link topic, the viewer's document when the
// viewer is active, and nothing for any other window or none.
void run_key_print_data();

// One screen's input report; `write` writes the print copy (and any further
// copy the row gathers after it) into keydata.
void run_key_print_row(const common::InputReportRow& row, const common::PrintCopyWriter& write);

// temp.out (or any report file of the program folder) printed on a printer
// the user picks, by the print route of rptprntr.ctl.
void print_key_report_file(const std::string& file_name);

}  // namespace tessaly::key
