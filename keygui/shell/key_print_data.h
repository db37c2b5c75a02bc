#pragma once
// The row of steps a key-ratio screen's Print Data runs (its module's
// print_data): the screen's date file and its current grid, written by its
// own writer under a .tmp name in keydata, are copied into the program
// folder, the screen's report library writes temp.out there, and temp.out is
// printed on a printer the user picks. Every step runs whatever the one
// before it did: a missing file or library skips only its own step.
#include <functional>
#include <string>

namespace tessaly::key {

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
