#pragma once
// Print Data of the workbench: the input report of the screen the user is
// working in, by the shared road (common/input_report.h). The print copy is
// written into the scenario, the files the report needs besides it are
// gathered from the scenario, and the entry of the outside formatter Ribbetan
// named for the report is called with the program folder's path. The report
// viewer prints its own pages instead.
#include <string>
#include <vector>

#include "common/input_report.h"

namespace tessaly::alm {

inline constexpr const char* formatter_library = "Ribbetan";

// One screen that has an input report (the formatter is its library).
using InputReportRow = common::InputReportRow;

// The 37 reports, in the order the keys are looked up.
const std::vector<InputReportRow>& input_report_rows();
// The row of a key; nullptr for a window that has no input report.
const InputReportRow* input_report_row(const std::string& key);

// The text the formatter entries get: the program folder, one backslash, a
// NUL and blanks up to 255 characters. Empty when the folder does not fit
// (more than 253 characters): it is never cut short.
std::string formatter_folder_argument(const std::string& folder);
inline constexpr size_t formatter_argument_length = 255;

// Print Data (the toolbar's print_icon and File > Print).
void print_input_report();

}  // namespace tessaly::alm
