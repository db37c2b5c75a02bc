#include "keygui/shell/key_print_data.h"

#include "common/data_files.h"
#include "common/report_printing.h"
#include "common/select_printer.h"
#include "common/typesetter.h"
#include "keygui/core/program_state.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace key_print_ {

class KeyPrinterChooser : public common::PrinterChooser {
public:
    using common::PrinterChooser::show_select_printer;
    void show_select_printer() override {
        common::show_select_printer(selected_printer_name, printer_select_cancelled);
    }
};

// One step of the row: a failure skips it and the next step runs.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const rt::RuntimeError&) {
    }
}

}  // namespace key_print_

void print_key_report_file(const std::string& file_name) {
    static key_print_::KeyPrinterChooser chooser;
    common::print_report_file(
        file_name,
        common::ReportPrinting{chooser, selected_printer_name, printer_select_cancelled,
                               [](const std::string& f) {
                                   common::print_with_typesetter(f, common::velbris(), false, report_font_name);
                               },
                               app_title});
}

void run_key_print_row(const KeyPrintRow& row) {
    using key_print_::step;
    const common::LocationScope key(key_data_location);
    if (row.date_file) step([&] { common::fetch_data_file(row.date_file); });
    step([&] { row.write(row.print_copy); });
    step([&] { common::fetch_data_file(row.print_copy); });
    // The library's result is not used; a library that cannot be loaded
    // leaves the temp.out that is there.
    library::loader().call(row.library, row.entry);
    step([] { print_key_report_file("temp.out"); });
}

}  // namespace tessaly::key
