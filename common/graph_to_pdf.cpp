#include "common/graph_to_pdf.h"

#include <utility>

#include "common/data_files.h"
#include "common/pdf_output.h"
#include "platform/chart/chart_kit.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/runtime/files.h"

namespace tessaly::common {

GraphToPdf::GraphToPdf(GraphToPdfContext context) : context_(std::move(context)) {}

GraphToPdf::~GraphToPdf() {
    if (dialog_) dialog_->on_unload = nullptr;
}

PdfFileDialog& GraphToPdf::dialog() {
    if (!dialog_) {
        // A window of its own with its title bar, not a child of the MDI
        // area: beside a maximised chart window a child would open
        // maximised too, over the chart and without a caption to move it by.
        dialog_ = std::make_unique<PdfFileDialog>("GraphToPDF", "Select PDF File Name for Graph", "Save In:", "&Close",
                                                  forms::FormKind::Dialog);
        // F1 in it is help on the chart it writes, not the program's general page.
        dialog_->set_link_topic("GraphToPDF");
        dialog_->on_ok = [this] { ok(); };
        dialog_->on_unload = [this](bool&) { chart_ = nullptr; };
    }
    return *dialog_;
}

void GraphToPdf::show(const chart::Chart& chart) {
    PdfFileDialog& d = dialog();
    chart_ = &chart;
    d.set_start_folder(program_folder);
    d.show();
}

void GraphToPdf::close() {
    if (dialog_ && dialog_->loaded()) dialog_->unload();
    chart_ = nullptr;
}

bool GraphToPdf::print_graph(const chart::Chart& chart) {
    if (chart::GSOpenPrn(pdf::kPrinterName, "", 4) != 0) {
        dialogs::msgbox("Unable to access printer", dialogs::Buttons::OK, dialogs::Icon::Exclamation,
                        context_.app_title());
        return false;
    }
    chart::GSPrnSetup(0.25, 0.25, 10.0, 7.5, 2, 259);
    const int out = chart::GSPrnOut(chart, 0, 1, 3);
    chart::GSClosePrn();
    return out == 0;
}

void GraphToPdf::ok() {
    PdfFileDialog& d = dialog();
    const std::string title = context_.app_title();
    auto say = [&title](const std::string& text) {
        dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, title);
    };
    if (!pdf_printer_installed()) return say(no_pdf_printer_message());
    const std::optional<std::string> path = d.chosen_target();
    if (!path) return;
    bool printed = false;
    print::PrinterChoice previous;
    pdf::Handle& handle = context_.driver_handle();
    const PdfPrintOutcome outcome = print_to_pdf_printer(
        handle, *path,
        [this, &printed](print::Orientation) {
            if (chart_) printed = print_graph(*chart_);
        },
        previous);
    // A file left over from an earlier try would pass for this one, so the
    // print itself must have gone through as well.
    const bool written = printed && outcome.error == 0 && rt::exists_file(*path) && rt::file_length(*path) > 0;
    if (!written) {
        say("There was a problem writing to the PDF file " + *path + ". " +
            "The program may not have permission to write in this directory." +
            "Create the file in a different directory.");
        restart_pdf_driver(handle, context_.start_settings ? context_.start_settings : apply_pdf_start_settings);
    }
    restore_printer(previous, false);
    d.unload();
}

}  // namespace tessaly::common
