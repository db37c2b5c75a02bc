#include "keygui/entry/key_print_data.h"

#include "common/data_files.h"
#include "common/main_window.h"
#include "common/report_printing.h"
#include "common/report_viewer.h"
#include "common/work_lock.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_report_viewer.h"
#include "keygui/output/key_typesetter.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace key_print_ {

class KeyPrinterChooser : public common::PrinterChooser {
public:
    using common::PrinterChooser::show_select_printer;
    void show_select_printer() override { show_key_select_printer(); }
};

// A copy that cannot be made is passed over: the library reports from what
// the program folder holds.
bool fetch_quietly(const std::string& name) {
    try {
        common::fetch_data_file(name);
    } catch (const rt::RuntimeError&) {
    }
    return true;
}

void fetch_key_file_quietly(const char* name) {
    try {
        fetch_key_file(name);
    } catch (const rt::RuntimeError&) {
    }
}

}  // namespace key_print_

void print_key_report_file(const std::string& file_name) {
    // Without the print route the report would go to a printer the user did
    // not mean (the shared reading takes a missing file as the typesetter).
    if (!rt::exists_file(rt::resolve(common::program_folder, "rptprntr.ctl"))) {
        dialogs::msgbox("The report " + file_name + " could not be printed.\nThe print control file rptprntr.ctl is "
                        "not in the program folder " + common::program_folder + ".",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    static key_print_::KeyPrinterChooser chooser;
    common::print_report_file(
        file_name,
        common::ReportPrinting{chooser, selected_printer_name, printer_select_cancelled,
                               [](const std::string& f) { print_with_typesetter_kr(f); }, app_title});
}

void run_key_print_row(const common::InputReportRow& row, const common::PrintCopyWriter& write) {
    // The writers write into keydata, from where the copies are fetched.
    const common::LocationScope key(key_data_location);
    common::InputReportProgram key_ratios;
    key_ratios.gather = key_print_::fetch_quietly;
    key_ratios.call = [](const std::string& library, const std::string& entry) {
        return library::loader().call(library, entry);
    };
    key_ratios.print = print_key_report_file;
    key_ratios.message_title = app_title;
    common::print_input_report_row(row, write, key_ratios);
}

void run_key_print_data() {
    forms::Form* main = forms::app().main_form();
    if (main) common::hide_help_balloon(*main);
    // temp.out and the staged copies are the program folder's working files.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    if (!common::remove_program_copy("doneinp.rpt", app_title)) return;
    key_print_::fetch_key_file_quietly("kr1rowt.ttl");
    key_print_::fetch_key_file_quietly("keyratio.ttl");

    forms::Form* child = main ? main->active_child() : nullptr;
    if (!child) return;
    const std::string topic = child->link_topic();
    if (topic == key_window_info(KeyWindow::TextControl).topic) {
        if (common::TextControl* viewer = key_report_viewer()) viewer->print_textcontrol();
        return;
    }
    for (const KeyWindowInfo& info : key_window_table) {
        if (topic != info.topic) continue;
        const KeyScreenModule* module = installed_key_module(info.id);
        if (module && module->print_data) module->print_data();
        return;
    }
}

}  // namespace tessaly::key
