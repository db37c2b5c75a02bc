/*
 * Prints a chart through a sequence of calls that share one static record: opening picks the
 * printer, setup stores the box on the page, output prints, closing ends the use. Return codes are
 * 0 for success and 1 for failure, and setup and output refuse to run unless a printer is open.
 */
#include "platform/chart/chart_kit.h"

#include <memory>

#include "platform/print/printers.h"

namespace tessaly::chart {

namespace {

struct KitPrinter {
    std::string name;
    bool open = false;
    PageBox box;
    std::string message;
};

KitPrinter& kit() {
    static KitPrinter k;
    return k;
}

}  // namespace

int GSOpenPrn(const std::string& printer_name, const std::string& port, int mode) {
    (void)port;
    (void)mode;
    KitPrinter& k = kit();
    // Starting from a fresh record drops the earlier printer, box and message, even when this open
    // then fails.
    k = KitPrinter{};
    if (!print::printers().contains(printer_name, print::Match::IgnoreCase)) return 1;
    k.name = printer_name;
    k.open = true;
    return 0;
}

int GSPrnSetup(double left, double top, double width, double height, int units, int options) {
    (void)units;
    (void)options;
    KitPrinter& k = kit();
    if (!k.open) return 1;
    k.box = PageBox{left, top, width, height};
    return 0;
}

int GSPrnOut(const Chart& chart, int first, int copies, int mode) {
    (void)first;
    (void)copies;
    (void)mode;
    KitPrinter& k = kit();
    if (!k.open) {
        k.message = "No printer is open for the chart.";
        return 1;
    }
    // Looked up again by name, since the printer may have gone since it was opened.
    const int index = print::printers().find(k.name, print::Match::IgnoreCase);
    if (index < 0) {
        k.message = "The printer " + k.name + " is no longer installed.";
        return 1;
    }
    const PrintResult printed = print_chart(chart, print::printers().at(index), k.box);
    k.message = printed ? std::string() : printed.message;
    return printed ? 0 : 1;
}

int GSClosePrn() {
    KitPrinter& k = kit();
    const int rc = k.open ? 0 : 1;
    // Only the flag is cleared, so the last message can still be read after closing.
    k.open = false;
    return rc;
}

const std::string& kit_print_message() { return kit().message; }

}  // namespace tessaly::chart
