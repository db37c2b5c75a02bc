#pragma once
// Palvera's printing of report files (common/report_printing.h): its printer
// choice, its typesetter job over the program state, and its message boxes
// under the default title. Also the reader of the report font setting.
#include <optional>
#include <string>

#include "common/report_printing.h"

namespace tessaly::alm {

using common::log_pdf_checkpoint;
using common::PrinterChooser;
using common::report_print_route;

// Installs the chooser (not owned); nullptr puts the stand-in back, which
// answers Cancel, so nothing prints until a real chooser is installed.
void set_printer_chooser(PrinterChooser* chooser);
PrinterChooser& printer_chooser();

// A chooser with a scripted answer (a printer name, or nothing for Cancel)
// left in selected_printer_name and printer_select_cancelled.
class ScriptedPrinterChooser : public common::ScriptedPrinterChooser {
public:
    explicit ScriptedPrinterChooser(std::optional<std::string> answer);
};

// Prints one report markup file on a printer the user chooses
// (common::print_report_file with Palvera's chooser and typesetter).
void print_report_file(const std::string& file_name, const char* no_printer_way_out = nullptr);

// One job of Palvera's typesetter on the current printer, with the
// checkpoints 6 to 9 in pdffile.log; reads printing_to_pdf and
// report_font_name. Errors reach the caller.
void print_with_typesetter(const std::string& file_name);

// Loads report_font_name from the first line of fontname.ctl in the program
// folder; a missing or empty file gives the empty name (the typesetter then
// prints in Courier New).
void read_printer_font();

}  // namespace tessaly::alm
