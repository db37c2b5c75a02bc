#pragma once
// The run log vorsklog.log and the edition file bank.ctl in the program folder.
// Each log line is appended in one write of its own, so the log is complete up
// to the last checkpoint even when the program stops abnormally.
#include <string>

namespace tessaly::alm {

// Replaces vorsklog.log with the one line. Throws rt::RuntimeError when the
// program folder cannot be written (start-up decides what then).
void start_run_log(const std::string& text);
// Appends one line to vorsklog.log. The log only records progress, so a failure
// to write it never stops the step being logged: it returns false instead.
bool append_run_log(const std::string& text);
// Writes bank.ctl: "1" for the bank edition, "0" for the credit-union edition.
// Throws rt::RuntimeError when it cannot be written.
void write_bank_flag();

}  // namespace tessaly::alm
