#pragma once
// Print Data: the input report of the screen the user is working in. The
// screen's print writer writes its current entries into a print copy in the
// scenario (never into the Part's own file), the copy and the data files the
// report needs besides it are gathered in the program folder, and the entry
// of the outside formatter Ribbetan named for the report turns them into
// report markup in temp.out, which is printed on a printer the user chooses.
// The report viewer prints its own pages instead.
#include <string>
#include <vector>

namespace tessaly::alm {

inline constexpr const char* formatter_library = "Ribbetan";

// One screen that has an input report.
struct InputReportRow {
    const char* key;      // the window's link topic
    const char* alt_key;  // a second window of the same report, or nullptr
    // Gathered from the scenario before the writer runs.
    std::vector<const char*> before;
    // The print copy the writer writes into the scenario.
    const char* print_copy;
    // Gathered after the print copy has been copied.
    std::vector<const char*> after;
    const char* entry;  // of the formatter
};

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
