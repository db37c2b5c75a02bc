#include "almgui/output/pdf_dialogs.h"

#include <memory>

#include "almgui/core/program_state.h"
#include "almgui/output/report_viewer_window.h"
#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "platform/chart/chart_kit.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/runtime/files.h"

namespace tessaly::alm {

namespace {

const chart::Chart*& graph_chart() {
    static const chart::Chart* chart = nullptr;
    return chart;
}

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

void graph_to_pdf_ok(common::PdfFileDialog& dialog) {
    if (!common::pdf_printer_installed()) return say(common::no_pdf_printer_message());
    const std::optional<std::string> path = dialog.chosen_target();
    if (!path) return;
    bool printed = false;
    print::PrinterChoice previous;
    const common::PdfPrintOutcome outcome = common::print_to_pdf_printer(
        pdf_driver_handle, *path,
        [&printed](print::Orientation) {
            if (const chart::Chart* chart = graph_chart()) printed = print_graph(*chart);
        },
        previous);
    // A file left over from an earlier try would pass for this one, so the
    // print itself must have gone through as well.
    const bool written = printed && outcome.error == 0 && rt::exists_file(*path) && rt::file_length(*path) > 0;
    if (!written) {
        say("There was a problem writing to the PDF file " + *path + ". " +
            "The program may not have permission to write in this directory." +
            "Create the file in a different directory.");
        common::restart_pdf_driver(pdf_driver_handle);
    }
    common::restore_printer(previous, false);
    dialog.unload();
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

common::PdfFileDialog& graph_to_pdf_dialog() {
    static std::unique_ptr<common::PdfFileDialog> dialog;
    if (!dialog) {
        dialog = std::make_unique<common::PdfFileDialog>("GraphToPDF", "Select PDF File Name for Graph");
        dialog->on_ok = [d = dialog.get()] { graph_to_pdf_ok(*d); };
        dialog->on_unload = [](bool&) { graph_chart() = nullptr; };
    }
    return *dialog;
}

void show_graph_to_pdf(const chart::Chart& chart) {
    common::PdfFileDialog& dialog = graph_to_pdf_dialog();
    graph_chart() = &chart;
    dialog.set_start_folder(program_folder);
    dialog.show();
}

void close_graph_to_pdf() {
    common::PdfFileDialog& dialog = graph_to_pdf_dialog();
    if (dialog.loaded()) dialog.unload();
    graph_chart() = nullptr;
}

bool print_graph(const chart::Chart& chart) {
    if (chart::GSOpenPrn(pdf::kPrinterName, "", 4) != 0) {
        dialogs::msgbox("Unable to access printer", dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return false;
    }
    chart::GSPrnSetup(0.25, 0.25, 10.0, 7.5, 2, 259);
    const int out = chart::GSPrnOut(chart, 0, 1, 3);
    chart::GSClosePrn();
    return out == 0;
}

}  // namespace tessaly::alm
