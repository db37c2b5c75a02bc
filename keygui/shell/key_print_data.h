#pragma once
// Print Data of the main window, and the row of steps a key-ratio screen's
// Print Data runs (its module's print_data): the screen's date file and its
// current grid, written by its own writer under a .tmp name in keydata, are
// copied into the program folder, the screen's report library writes
// temp.out there, and temp.out is printed on a printer the user picks. A
// missing date file or copy skips only its own step; the library's report
// is printed only when the library ran and left a fresh temp.out.
#include <functional>
#include <string>

namespace tessaly::common {
class TextControl;
}

namespace tessaly::key {

inline constexpr const char* print_data_command = "print_data";
inline constexpr const char* input_report_not_printed = "The input report was not printed.";

// The whole of Print Data (the toolbar's print_icon): doneinp.rpt deleted
// and the two title files copied into the program folder, then the row of
// the active child window's link topic, the viewer's document when the
// viewer is active, and nothing for any other window or none.
void run_key_print_data();

// The viewer's document page by page on a printer the user picks, in the
// orientation the current printer had; the previous printer current again.
void print_key_viewer_document(common::TextControl* viewer);

struct KeyPrintRow {
    const char* date_file;  // copied from keydata; nullptr: none
    const char* print_copy;  // the .tmp the writer makes in keydata
    std::function<void(const std::string& file_name)> write;
    const char* library;
    const char* entry;
};

void run_key_print_row(const KeyPrintRow& row);

// temp.out (or any report file of the program folder) printed on a printer
// the user picks, by the print route of rptprntr.ctl.
void print_key_report_file(const std::string& file_name);

}  // namespace tessaly::key
