/*
 * Ties the shared report printing to this program's own state. print_report_file hands the common
 * routine the current chooser, the printer name, the cancel flag and print_with_typesetter as the
 * job to run. That job reads printing_to_pdf and report_font_name when it is called, so
 * read_printer_font has to run earlier for the font setting to count.
 */
#include "almgui/output/report_printing.h"

#include "almgui/core/program_state.h"
#include "common/print_settings.h"

namespace tessaly::alm {

namespace {

class CancellingChooser : public PrinterChooser {
public:
    void show_select_printer() override { printer_select_cancelled = true; }
};

PrinterChooser* installed_chooser = nullptr;

}  // namespace

void set_printer_chooser(PrinterChooser* chooser) { installed_chooser = chooser; }

PrinterChooser& printer_chooser() {
    // Lives for the whole run, so the returned reference stays good when no chooser is installed.
    static CancellingChooser stand_in;
    return installed_chooser ? *installed_chooser : stand_in;
}

ScriptedPrinterChooser::ScriptedPrinterChooser(std::optional<std::string> answer)
    : common::ScriptedPrinterChooser(std::move(answer), selected_printer_name, printer_select_cancelled) {}

void read_printer_font() { report_font_name = common::report_font_setting(program_folder); }

void print_with_typesetter(const std::string& file_name) {
    common::print_with_typesetter(file_name, common::velbris(), printing_to_pdf, report_font_name);
}

void print_report_file(const std::string& file_name, const char* no_printer_way_out) {
    common::print_report_file(file_name,
                              common::ReportPrinting{printer_chooser(), selected_printer_name,
                                                     printer_select_cancelled, print_with_typesetter, {}},
                              no_printer_way_out);
}

}  // namespace tessaly::alm
