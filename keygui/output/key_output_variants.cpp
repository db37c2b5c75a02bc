/*
 * Adapts the shared output windows to the key-ratio program: its filtered printer list, its PDF
 * dialog and its file copy from the key data. The PDF dialog is built once, kept in a static slot
 * and shown again from there; its OK prints the viewer's document through the PDF printer, using
 * the program's driver handle. The printer choice answers through the program's global state,
 * while the file copy switches the shared data location only for as long as it runs.
 */
#include "keygui/output/key_output_variants.h"

#include <array>
#include <memory>

#include "common/data_files.h"
#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_report_viewer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {

constexpr std::array<const char*, 5> kv_left_out{"ZOMETPDF25", "ZOMETPDF", "ZOMETPDF300", "ZOMETPDF400",
                                                  "ZOMETPDF412"};

void kv_say(const std::string& text) { dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, app_title); }

void kv_apply_settings(pdf::Handle handle) { apply_key_pdf_settings(handle); }

// Runs at the dialog's OK. A missing PDF printer or no chosen target returns early with the dialog
// still open. Once printing has been tried, the previous printer is restored and the dialog
// closed, whether or not the print succeeded.
void kv_view_to_pdf_ok(common::PdfFileDialog& dialog) {
    // Without the PDF printer the document would go to paper on the current
    // printer: refused before the replace question, the dialog left open.
    if (!common::pdf_printer_installed()) return kv_say(common::no_pdf_printer_message());
    const std::optional<std::string> path = dialog.chosen_target();
    if (!path) return;
    print::PrinterChoice previous;
    pdf::Handle handle = pdf_driver_handle;
    const common::PdfPrintOutcome outcome = common::print_to_pdf_printer(
        handle, *path,
        [](print::Orientation orientation) { common::print_doc(orientation, key_report_viewer()); }, previous, {},
        false);
    // After a failed write the driver is restarted with the key-ratio settings, and the handle is
    // stored back so that later prints use the restarted connection.
    if (outcome.error != 0) {
        kv_say(common::pdf_write_problem_message(*path, outcome.error));
        common::restart_pdf_driver(handle, kv_apply_settings);
        pdf_driver_handle = handle;
    }
    // The printer's orientation is left as the print left it.
    common::restore_printer(previous, false);
    dialog.unload();
}

std::unique_ptr<common::PdfFileDialog>& kv_dialog_slot() {
    static std::unique_ptr<common::PdfFileDialog> dialog;
    return dialog;
}

const bool kv_reset_registered = rt::register_state_reset("key-ratio PDF dialog", [] {
    // Unloaded before it is destroyed, so that its closing still runs on a live object.
    if (auto& d = kv_dialog_slot()) {
        if (d->loaded()) d->unload();
        d.reset();
    }
});

}  // namespace

// Whole names are compared, so "ZOMETPDF450" stays in the list although it begins with the
// left-out "ZOMETPDF".
bool is_left_out_of_key_printers(const std::string& device_name) {
    for (const char* name : kv_left_out)
        if (device_name == name) return true;
    return false;
}

void KeySelectPrinter::fill_printer_list() {
    for (const std::string& name : print::printers().device_names())
        if (!is_left_out_of_key_printers(name)) List1.add_item(name);
}

void show_key_select_printer(const char* way_out) {
    KeySelectPrinter dialog(selected_printer_name, printer_select_cancelled);
    common::show_select_printer(dialog, printer_select_cancelled, way_out);
}

common::PdfFileDialog& key_view_to_pdf_dialog() {
    auto& dialog = kv_dialog_slot();
    if (!dialog) {
        // A window of its own, so the Report Editor keeps its menus on the
        // menu bar while the dialog is open.
        dialog = std::make_unique<common::PdfFileDialog>("view_to_PDF", "Select PDF File Name", "Save In:", "&Close",
                                                         forms::FormKind::Dialog);
        // The handler belongs to the dialog it points to, so the plain pointer lasts as long as
        // the handler. Capturing the owning pointer is not possible here, as the slot keeps it.
        dialog->on_ok = [d = dialog.get()] { kv_view_to_pdf_ok(*d); };
    }
    return *dialog;
}

void show_key_view_to_pdf() {
    common::PdfFileDialog& dialog = key_view_to_pdf_dialog();
    // Set at each showing, so the dialog starts from the program folder even when it was last used
    // elsewhere.
    dialog.set_start_folder(program_folder);
    dialog.show();
}

void close_key_view_to_pdf() {
    if (auto& d = kv_dialog_slot(); d && d->loaded()) d->unload();
}

void apply_key_pdf_settings(int handle) {
    pdf::SetFontEmbedding(handle, -1);
    pdf::SetDefaultConfig(handle);
}

void fetch_key_file(const std::string& name) {
    // The copy goes by the location "key" whatever the caller's location is.
    struct LocationScope {
        // Member initialisers run before the constructor body, so this holds the caller's location
        // and not the key location set next. The destructor puts it back on each way out: the
        // early return, the normal end and an exception from the copy.
        std::string saved = common::data_location;
        LocationScope() { common::data_location = key_data_location; }
        ~LocationScope() { common::data_location = saved; }
    } location;
    if (!common::data_file_exists(name)) return;
    common::fetch_data_file(name);
}

}  // namespace tessaly::key
