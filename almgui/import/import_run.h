#pragma once
// One import run of the Import menu: the file choice, the name and header
// checks, the copy of the chosen file into the current scenario, the
// format's parse, the staging, import status and update-status files of its
// kind, and the closing reminder.
//
// A run replaces the files of its kind only when the whole parse succeeded:
// a row that cannot be read is reported with its line number, and the
// staging and update-status files of the earlier import stay as they were.
#include <string>
#include <vector>

#include "almgui/import/import_formats.h"

namespace tessaly::alm::import {

// The menu items: import_format_code := code, then the run of that format.
void import_investments(Integer code);
void import_mbls(Integer code);

// The run of one format (the menu passes its table row).
void run_import(const ImportFormat& format);

// The header check: the header line (after the format's leading lines) is at
// least 100 characters long and its first five fields equal the expected
// header's, case and blanks aside.
bool header_matches(const ImportFormat& format, const std::vector<std::string>& lines);
// The header line is the format's with semicolons between the columns, as a
// spreadsheet set to another country's list separator saves it.
bool header_uses_semicolons(const ImportFormat& format, const std::vector<std::string>& lines);
// The checks with their refusal (or, for a file with semicolons, one that
// says so and how to save it with commas), "The file <path> is not a valid <name>
// Investment file." (or " MBLs file."); a file that cannot be read is
// reported as the copy failure is.
bool is_valid_investment_csv(Integer code, const std::string& path);
bool is_valid_mbl_csv(Integer code, const std::string& path);

// Fills message_lines 1..n with the reminder of a run that staged rows for
// `flagged` (in Part order) and returns n.
int build_import_reminder(const ImportKindInfo& kind, const std::vector<ImportPart>& flagged);
// "REMINDER MESSAGE!", a blank line, then message_lines 1..n.
void show_import_reminder(int n);

// Puts the Import menu's two drivers in place (the program calls it once).
void install_import_commands();

}  // namespace tessaly::alm::import
