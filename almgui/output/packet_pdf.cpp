/*
 * Gathers the ticked reports into one temporary packet file and prints it on the PDF printer under
 * a file name picked in a dialog. Both dialogs share packet_to_pdf and differ in the function that
 * writes the packet and in whether steps are logged. The packet is made first, then the target is
 * asked for, then the printer is switched, used and restored. The flag printing_to_pdf is shared
 * with the rest of the program and is set only around the print itself.
 */
#include "almgui/output/packet_pdf.h"

#include <functional>
#include <memory>

#include "almgui/core/program_state.h"
#include "almgui/output/diag_reports.h"
#include "almgui/output/report_printing.h"
#include "almgui/output/report_sets.h"
#include "common/work_lock.h"
#include "common/data_files.h"
#include "common/pdf_output.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

using Checkpoint = std::function<void(const char*)>;

void say_about_packet(const std::string& text, dialogs::Icon icon = dialogs::Icon::None) {
    dialogs::msgbox(text, dialogs::Buttons::OK, icon, app_title);
}

// The packet is written by `make_packet` (the number of ticked reports);
// `checkpoint` notes the steps in pdffile.log (the report sets' dialog only).
void packet_to_pdf(common::PdfFileDialog& dialog, const std::function<int(const std::string&)>& make_packet,
                   const Checkpoint& checkpoint) {
    checkpoint("Checkpoint 1 => Initialization");
    // Nothing is written for a print that cannot happen.
    if (!common::pdf_printer_installed()) return say_about_packet(common::no_pdf_printer_message());
    // Kept in a local so that the lock lasts through gathering and printing; without the lock the
    // dialog stays as it is.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    const std::string packet = common::next_temp_file_name();
    checkpoint("Checkpoint 2 => Get Next Temp File Done");
    int chosen = 0;
    try {
        chosen = make_packet(packet);
    } catch (const rt::RuntimeError& e) {
        return say_about_packet("The reports could not be gathered.\n" + std::string(e.what()), dialogs::Icon::Exclamation);
    }
    checkpoint("Checkpoint 3 => Get Reports Done");
    // The packet name is resolved against the program folder here, while make_packet and the
    // typesetter get it as it came.
    const std::string packet_path = rt::resolve(program_folder, packet);
    // Ticks that give no page (the contents row alone without page
    // numbering) leave nothing to print either.
    if (chosen == 0 || !rt::exists_file(packet_path) || rt::file_length(packet_path) == 0) {
        if (rt::exists_file(packet_path)) rt::remove_file(packet_path);
        return say_about_packet(no_reports_message, dialogs::Icon::Exclamation);
    }
    // Asked only once there is something to print. Without a target the function ends and the
    // dialog stays loaded, so OK can be pressed again.
    const std::optional<std::string> path = dialog.chosen_target();
    if (!path) return;

    print::PrinterChoice previous;
    const common::PdfPrintOutcome outcome = common::print_to_pdf_printer(
        pdf_driver_handle, *path,
        [&](print::Orientation) {
            checkpoint("Checkpoint 5 => PDF Printer enabled");
            print_with_typesetter(packet);
            checkpoint("Checkpoint 10 => velbris done");
        },
        previous,
        [&] {
            // Set from inside the print call, so a print that never gets this far leaves the flag
            // alone.
            printing_to_pdf = true;
            checkpoint("Checkpoint 4 => PDF File Name Determined");
        });
    if (outcome.error != 0) {
        say_about_packet(common::pdf_write_problem_message(*path, outcome.error));
        common::restart_pdf_driver(pdf_driver_handle);
    }
    // Reached after a reported error as well as after success, so the flag and the user's printer
    // are put back either way.
    printing_to_pdf = false;
    common::restore_printer(previous, false);
    checkpoint("Checkpoint 11 => PDF_file Done");
    dialog.unload();
}

// The handler holds a plain pointer to the dialog that owns it. The dialog lives on the heap, so
// the pointer stays good when the unique_ptr is handed to the caller.
std::unique_ptr<common::PdfFileDialog> make_dialog(const char* form, const char* caption, const char* folder_label,
                                                   std::function<void(common::PdfFileDialog&)> ok) {
    auto dialog = std::make_unique<common::PdfFileDialog>(form, caption, folder_label, "&Cancel");
    dialog->on_ok = [d = dialog.get(), ok = std::move(ok)] { ok(*d); };
    return dialog;
}

void show(common::PdfFileDialog& dialog) {
    dialog.set_start_folder(program_folder);
    dialog.show();
}

// Closing a dialog that was never shown is harmless: it is built by the accessor, found not loaded
// and left alone.
void close(common::PdfFileDialog& dialog) {
    if (dialog.loaded()) dialog.unload();
}

}  // namespace

// Built on the first call and then reused. The report set is looked up when OK is pressed, not
// when the dialog is built.
common::PdfFileDialog& report_sets_pdf_dialog() {
    static std::unique_ptr<common::PdfFileDialog> dialog =
        make_dialog("PDF_file", "Select PDF File Name", "Save In:", [](common::PdfFileDialog& d) {
            packet_to_pdf(
                d, [](const std::string& packet) { return write_report_packet(packet, report_set_to_print()); },
                [](const char* text) {
                    try {
                        log_pdf_checkpoint(text);
                    } catch (const rt::RuntimeError&) {
                        // The log only tells how far a print got.
                    }
                });
        });
    return *dialog;
}

void show_report_sets_pdf() { show(report_sets_pdf_dialog()); }
void close_report_sets_pdf() { close(report_sets_pdf_dialog()); }

common::PdfFileDialog& diag_reports_pdf_dialog() {
    static std::unique_ptr<common::PdfFileDialog> dialog = make_dialog(
        "DiagToPDF", "Select PDF File Name for Diagnostic Reports", "Directories:", [](common::PdfFileDialog& d) {
            // An empty function rather than a null one, because packet_to_pdf calls its checkpoint
            // without testing it.
            packet_to_pdf(
                d, [](const std::string& packet) { return diag_reports_screen().get_reports(packet); },
                [](const char*) {});
        });
    return *dialog;
}

void show_diag_reports_pdf() { show(diag_reports_pdf_dialog()); }
void close_diag_reports_pdf() { close(diag_reports_pdf_dialog()); }

}  // namespace tessaly::alm
