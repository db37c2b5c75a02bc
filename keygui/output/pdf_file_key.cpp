/*
 * Keeps one PDF file dialog and runs the job when its OK is pressed. pfk_ok takes the ticked
 * reports from the open report window as a packet, checks that there is something to print and a
 * printer for it, asks for the target and prints. Each early return leaves the dialog open for
 * another try. Once printing has been attempted, the previous printer is restored and the dialog
 * unloads, even if an error was reported.
 */
#include "keygui/output/pdf_file_key.h"

#include <memory>

#include "common/pdf_output.h"
#include "common/work_lock.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_typesetter.h"
#include "keygui/output/kr_reports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {

void pfk_say(const std::string& text, dialogs::Icon icon = dialogs::Icon::None) {
    dialogs::msgbox(text, dialogs::Buttons::OK, icon, app_title);
}

void pfk_apply_settings(pdf::Handle handle) { apply_key_pdf_settings(handle); }

void pfk_ok(common::PdfFileDialog& dialog) {
    // The packet is one of the program folder's working files.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    std::string packet;
    int count = 0;
    try {
        // With the report window closed, packet stays empty and count stays 0, which the test
        // below answers with the same message as no ticks.
        if (KeyReportSets* sets = key_report_sets()) packet = sets->write_packet(count);
    } catch (const rt::RuntimeError& e) {
        return pfk_say(std::string("The reports could not be joined for printing. ") + e.what(),
                       dialogs::Icon::Exclamation);
    }
    if (count == 0) return pfk_say("No reports selected or reports not created.", dialogs::Icon::Exclamation);
    // Without the PDF printer the packet would go to paper: refused before
    // the replace question, the dialog left open.
    if (!common::pdf_printer_installed()) return pfk_say(common::no_pdf_printer_message());
    const std::optional<std::string> path = dialog.chosen_target();
    // No target was chosen, so nothing is printed and no printer has been changed yet.
    if (!path) return;
    print::PrinterChoice previous;
    pdf::Handle handle = pdf_driver_handle;
    const common::PdfPrintOutcome outcome = common::print_to_pdf_printer(
        handle, *path, [&packet](print::Orientation) { print_with_typesetter_kr(packet, true); }, previous, {},
        false);
    if (outcome.error != 0) {
        pfk_say(common::pdf_write_problem_message(*path, outcome.error));
        // After a failed write the driver is restarted with the key-ratio settings, and its handle
        // goes back into pdf_driver_handle so that later jobs use the restarted driver.
        common::restart_pdf_driver(handle, pfk_apply_settings);
        pdf_driver_handle = handle;
    }
    common::restore_printer(previous, false);
    dialog.unload();
}

std::unique_ptr<common::PdfFileDialog>& pfk_slot() {
    static std::unique_ptr<common::PdfFileDialog> dialog;
    return dialog;
}

const bool pfk_reset_registered = rt::register_state_reset("key-ratio report-set PDF dialog", [] {
    if (auto& d = pfk_slot()) {
        // Unloaded first, so the dialog closes as a window before its object is destroyed.
        if (d->loaded()) d->unload();
        d.reset();
    }
});

}  // namespace

common::PdfFileDialog& pdf_file_key_dialog() {
    auto& dialog = pfk_slot();
    if (!dialog) {
        dialog = std::make_unique<common::PdfFileDialog>("PDF_FileKey", "Select PDF File Name", "Save in:");
        dialog->set_back_color(forms::kWhite);
        // The raw pointer stays valid because the handler belongs to the very dialog it points to.
        dialog->on_ok = [d = dialog.get()] { pfk_ok(*d); };
    }
    return *dialog;
}

void show_pdf_file_key() {
    common::PdfFileDialog& dialog = pdf_file_key_dialog();
    // Set on every opening, not just when the dialog is made, and before it is shown.
    dialog.set_start_folder(program_folder);
    dialog.show();
}

void close_pdf_file_key() {
    if (auto& d = pfk_slot(); d && d->loaded()) d->unload();
}

KeyScreenModule pdf_file_key_module() {
    KeyScreenModule m;
    m.window = KeyWindow::PDF_FileKey;
    m.open = show_pdf_file_key;
    m.reached_from = "Print to PD&F of KR_Reports";
    return m;
}

}  // namespace tessaly::key
