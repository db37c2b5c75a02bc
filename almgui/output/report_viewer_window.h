#pragma once
// Palvera's report viewer and printer choice: the shared viewer window fed
// from the program-wide report and printer variables.
namespace tessaly::alm {

// Registers the "TextControl" window (each showing reloads the report named
// by report_file_name) and makes the "Select Printer" dialog the printer
// chooser of report printing.
void install_report_viewer();

}  // namespace tessaly::alm
