/*
 * Prints the input report of whichever child window is active. run_key_print_data takes the work
 * lock, clears doneinp.rpt, fetches the title files and picks the road by link topic: the viewer's
 * document is printed directly, any other known window through its module's print_data.
 * run_key_print_row stages a screen's data, calls its report library and passes temp.out to
 * print_key_report_file. The steps communicate through fixed file names in the program folder, so
 * their order matters.
 */
#include "keygui/shell/key_print_data.h"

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
#include "platform/print/printers.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::key {

namespace key_print_ {

class KeyPrinterChooser : public common::PrinterChooser {
public:
    using common::PrinterChooser::show_select_printer;
    void show_select_printer() override { show_key_select_printer(); }
};

void tell_not_printed(const std::string& why) {
    dialogs::msgbox(why + "\n" + input_report_not_printed, dialogs::Buttons::OK, dialogs::Icon::Exclamation,
                    app_title);
}

// An older report left in the program folder must never be printed as this
// one: it goes before the library is called.
bool remove_program_file(const std::string& name) {
    const std::string path = rt::resolve(common::program_folder, name);
    try {
        // A file that is not there counts as removed, so false means only that a removal failed,
        // and the user has then been told.
        if (rt::exists_file(path)) rt::remove_file(path);
        return true;
    } catch (const rt::RuntimeError& e) {
        tell_not_printed("The file " + name + " could not be removed from the program folder.\n" + e.what());
        return false;
    }
}

// One step of the row: a failure skips it and the next step runs.
template <class F>
void step(F&& f) {
    // Only rt::RuntimeError is swallowed; any other exception still ends the row.
    try {
        f();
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

void run_key_print_row(const KeyPrintRow& row) {
    using key_print_::step;
    {
        // The key data location holds for the three staging steps and ends with this block, before
        // the library is called.
        const common::LocationScope key(key_data_location);
        if (row.date_file) step([&] { common::fetch_data_file(row.date_file); });
        // The writer must run before the next step, which fetches the very file it makes.
        step([&] { row.write(row.print_copy); });
        step([&] { common::fetch_data_file(row.print_copy); });
    }
    if (!key_print_::remove_program_file("temp.out")) return;
    const library::CallResult called = library::loader().call(row.library, row.entry);
    if (!called) return key_print_::tell_not_printed(called.message);
    // temp.out was removed just before the call, so finding it now shows that this call wrote it.
    // A library that ran without writing is reported instead of printed.
    if (!rt::exists_file(rt::resolve(common::program_folder, "temp.out")))
        return key_print_::tell_not_printed("The report library " + std::string(row.library) + " (" + row.entry +
                                            ") wrote no report temp.out.");
    print_key_report_file("temp.out");
}

void print_key_viewer_document(common::TextControl* viewer) {
    print::Printers& system = print::printers();
    // Read before the user picks a printer, because the document keeps the orientation of the
    // printer that was current until then.
    const print::Orientation orientation = system.current().orientation();
    show_key_select_printer();
    if (printer_select_cancelled) return;
    // Remembered only after the cancel test: a cancelled choice has changed no printer and needs
    // no restoring.
    const print::PrinterChoice previous = system.remember();
    system.set_current(selected_printer_name, print::Match::Exact);
    try {
        common::print_doc(orientation, viewer);
    } catch (const rt::RuntimeError& e) {
        // A failed job may leave the busy pointer showing, so it is reset before the message. The
        // catch also lets control reach the restore below.
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        dialogs::msgbox(std::string("The report could not be printed.\n") + e.what(), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
    }
    system.restore(previous);
}

void run_key_print_data() {
    forms::Form* main = forms::app().main_form();
    if (main) common::hide_help_balloon(*main);
    // temp.out and the staged copies are the program folder's working files.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    // If the old file cannot be removed, the whole command stops here, whereas a title file that
    // cannot be fetched is merely skipped.
    if (!key_print_::remove_program_file("doneinp.rpt")) return;
    key_print_::step([] { fetch_key_file("kr1rowt.ttl"); });
    key_print_::step([] { fetch_key_file("keyratio.ttl"); });

    forms::Form* child = main ? main->active_child() : nullptr;
    if (!child) return;
    const std::string topic = child->link_topic();
    // Tested before the table is searched, as the viewer prints its own document and not a
    // module's row.
    if (topic == key_window_info(KeyWindow::TextControl).topic) return print_key_viewer_document(key_report_viewer());
    for (const KeyWindowInfo& info : key_window_table) {
        if (topic != info.topic) continue;
        const KeyScreenModule* module = installed_key_module(info.id);
        if (module && module->print_data) module->print_data();
        // The first matching topic settles it: a window whose module is not installed or has no
        // print_data prints nothing.
        return;
    }
}

}  // namespace tessaly::key
