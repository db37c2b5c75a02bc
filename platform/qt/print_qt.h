#pragma once
// Qt side of printing: the system's printers through Qt's print support and
// text measurement with QFontMetricsF at a device's resolution. Needs a
// QGuiApplication (or QApplication) to exist.
#include <functional>
#include <memory>

#include "platform/print/printer.h"

class QPrinter;
class QPrinterInfo;

namespace tessaly::qtui {

// Makes the QPrinter of one job on a system printer; the standard one prints
// to the printer itself at its high resolution.
using SystemJobPrinter = std::function<std::unique_ptr<QPrinter>(const QPrinterInfo&)>;

// One of the system's printers as a print device. Every job on it asks for
// Letter paper, in the orientation of each page.
std::shared_ptr<print::Device> system_printer_device(const QPrinterInfo& info, SystemJobPrinter make_printer = {});

// Fills print::printers() with the system's printers in the order Qt's print
// support lists them, followed by the PDF driver's printer "ZOMETPDF450";
// the system's default printer becomes current (the first one when there is
// no default). Installs the Qt PDF writer too.
void install_qt_printers();

// Measures with QFontMetricsF at the resolution asked for; its font list is
// the system's font families. Tests pin "Liberation Mono" with it.
std::shared_ptr<const print::FontMetrics> qt_font_metrics();

}  // namespace tessaly::qtui
