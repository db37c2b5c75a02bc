#include "almgui/output/report_viewer_window.h"

#include <memory>
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/output/pdf_dialogs.h"
#include "almgui/output/report_printing.h"
#include "common/report_viewer.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::alm {

namespace {

class SelectPrinterChooser : public PrinterChooser {
public:
    // The viewer's Print and Print Data have its Print to PDF beside them.
    void show_select_printer() override { show_select_printer(common::print_to_pdf_way_out); }
    void show_select_printer(const char* no_printer_way_out) override {
        common::show_select_printer(selected_printer_name, printer_select_cancelled, no_printer_way_out);
    }
};

common::ReportViewerContext viewer_context() {
    common::ReportViewerContext context;
    context.report_file_name = [] { return report_file_name; };
    context.read_printer_font = [] {
        read_printer_font();
        return report_font_name;
    };
    // The chooser of report printing, so the viewer's Print and Print Data
    // ask the same way.
    context.select_printer = []() -> std::optional<std::string> {
        printer_chooser().show_select_printer();
        if (printer_select_cancelled) return std::nullopt;
        return selected_printer_name;
    };
    context.show_view_to_pdf = show_view_to_pdf;
    return context;
}

std::unique_ptr<common::TextControl>& viewer() {
    static std::unique_ptr<common::TextControl> window;
    return window;
}

void show_viewer() {
    auto& window = viewer();
    if (!window) {
        window = std::make_unique<common::TextControl>(viewer_context());
        // The PDF dialog writes the document on show: it goes with it.
        window->on_unload = [](bool&) { close_view_to_pdf(); };
    }
    // A report chosen from the menu replaces the one on show, so the window
    // loads afresh rather than only coming to the front. An analyst's edits
    // are not thrown away without asking.
    if (window->loaded()) {
        const std::string shown = window->converter().report_file_name;
        if (window->TXTextControl1.control().modified() &&
            dialogs::msgbox(viewer_replace_question(shown, report_file_name), dialogs::Buttons::YesNo,
                            dialogs::Icon::Question, app_title) != dialogs::Answer::Yes) {
            // The viewer keeps its document, and the help and print commands
            // keep going by the report it shows.
            report_file_name = shown;
            window->show();
            return;
        }
        window->unload();
    }
    window->show();
}

}  // namespace

common::TextControl* report_viewer_window() { return viewer().get(); }

std::string viewer_replace_question(const std::string& shown, const std::string& chosen) {
    return "The report " + shown + " has been changed in the Report Editor.\n" + "Show " + chosen +
           " in its place and discard the changes?";
}

ScreenModule report_viewer_module() {
    ScreenModule m;
    m.window = "TextControl";
    m.open = show_viewer;
    m.install = [] {
        static SelectPrinterChooser chooser;
        set_printer_chooser(&chooser);
    };
    return m;
}

}  // namespace tessaly::alm
