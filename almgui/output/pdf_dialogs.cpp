#include "almgui/output/pdf_dialogs.h"

#include <memory>

#include "almgui/core/program_state.h"
#include "almgui/output/report_viewer_window.h"
#include "common/graph_to_pdf.h"
#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

void say(const std::string& text) { dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, app_title); }

void view_to_pdf_ok(common::PdfFileDialog& dialog) {
    // Before the replace question: an existing file is not deleted for a
    // print that cannot happen.
    if (!common::pdf_printer_installed()) return say(common::no_pdf_printer_message());
    const std::optional<std::string> path = dialog.chosen_target();
    if (!path) return;
    print::PrinterChoice previous;
    const common::PdfPrintOutcome outcome = common::print_to_pdf_printer(
        pdf_driver_handle, *path, [](print::Orientation orientation) { print_doc(orientation); }, previous);
    if (outcome.error != 0) {
        say(common::pdf_write_problem_message(*path, outcome.error));
        common::restart_pdf_driver(pdf_driver_handle);
    }
    printing_to_pdf = false;
    common::restore_printer(previous, true);
    dialog.unload();
}

// The shared chart dialog on Palvera's driver connection and title.
common::GraphToPdf& graph_to_pdf() {
    static common::GraphToPdf window(common::GraphToPdfContext{
        [] { return std::string(app_title); }, []() -> pdf::Handle& { return pdf_driver_handle; }, nullptr});
    return window;
}

}  // namespace

common::PdfFileDialog& view_to_pdf_dialog() {
    static std::unique_ptr<common::PdfFileDialog> dialog;
    if (!dialog) {
        // A window of its own, not a child: an active child without menus
        // would take the Report Editor's menus off the menu bar while the
        // dialog is open.
        dialog = std::make_unique<common::PdfFileDialog>("view_to_PDF", "Select PDF File Name", "Save In:", "&Close",
                                                         forms::FormKind::Dialog);
        dialog->on_ok = [d = dialog.get()] { view_to_pdf_ok(*d); };
    }
    return *dialog;
}

void show_view_to_pdf() {
    common::PdfFileDialog& dialog = view_to_pdf_dialog();
    dialog.set_start_folder(program_folder);
    dialog.show();
}

void close_view_to_pdf() {
    common::PdfFileDialog& dialog = view_to_pdf_dialog();
    if (dialog.loaded()) dialog.unload();
}

void print_doc(print::Orientation orientation) { common::print_doc(orientation, report_viewer_window()); }

common::PdfFileDialog& graph_to_pdf_dialog() { return graph_to_pdf().dialog(); }

void show_graph_to_pdf(const chart::Chart& chart) { graph_to_pdf().show(chart); }

void close_graph_to_pdf() { graph_to_pdf().close(); }

bool print_graph(const chart::Chart& chart) { return graph_to_pdf().print_graph(chart); }

}  // namespace tessaly::alm
