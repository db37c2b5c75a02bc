#include "almgui/output/report_viewer_window.h"

#include <memory>
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/output/report_printing.h"
#include "common/report_viewer.h"
#include "common/select_printer.h"

namespace tessaly::alm {

namespace {

class SelectPrinterChooser : public PrinterChooser {
public:
    void show_select_printer() override {
        common::show_select_printer(selected_printer_name, printer_select_cancelled);
    }
};

common::ReportViewerContext viewer_context() {
    common::ReportViewerContext context;
    context.report_file_name = [] { return report_file_name; };
    context.read_printer_font = [] {
        read_printer_font();
        return report_font_name;
    };
    context.select_printer = []() -> std::optional<std::string> {
        common::show_select_printer(selected_printer_name, printer_select_cancelled);
        if (printer_select_cancelled) return std::nullopt;
        return selected_printer_name;
    };
    return context;
}

std::unique_ptr<common::TextControl>& viewer() {
    static std::unique_ptr<common::TextControl> window;
    return window;
}

void show_viewer() {
    auto& window = viewer();
    if (!window) window = std::make_unique<common::TextControl>(viewer_context());
    // A report chosen from the menu replaces the one on show, so the window
    // loads afresh rather than only coming to the front.
    if (window->loaded()) window->unload();
    window->show();
}

}  // namespace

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
