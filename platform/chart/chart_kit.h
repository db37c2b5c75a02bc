#pragma once
// The chart kit's printing functions under their old names (GSWDLL32): open a
// printer by name, set up where the chart goes on the page, print the chart,
// close. The chart window's PDF dialog calls them in that order.
#include <string>

#include "platform/chart/chart.h"

namespace tessaly::chart {

// Opens the installed printer of that name (ignoring case) for the kit; 0
// when it could be opened, 1 when the system has no such printer. The port
// text and the mode are kept as given.
int GSOpenPrn(const std::string& printer_name, const std::string& port, int mode);
// The chart's box on the page, in inches from the top-left of the printable
// area; `units` and `options` are kept as given. 0, or 1 with no open printer.
int GSPrnSetup(double left, double top, double width, double height, int units, int options);
// Prints the chart as one page on the open printer and ends the job: 0 when
// it went through, otherwise non-zero with the reason in kit_print_message().
int GSPrnOut(const Chart& chart, int first, int copies, int mode);
int GSClosePrn();

// Why the last GSPrnOut failed; empty after one that went through.
const std::string& kit_print_message();

}  // namespace tessaly::chart
