/*
 * Runs the key-ratio program's single report viewer window. The window is built at its first
 * showing from a context of callbacks that connect the shared viewer to this program's report
 * name, font, printer choice, PDF dialog and converter. Later showings use the same window, and
 * the screen module gives the rest of the program its way in.
 */
#include "keygui/output/key_report_viewer.h"

#include <memory>
#include <optional>
#include <string>

#include "common/print_settings.h"
#include "common/report_viewer.h"
#include "common/select_printer.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_report_rtf.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {

std::unique_ptr<common::TextControl>& key_viewer_slot() {
    static std::unique_ptr<common::TextControl> window;
    return window;
}

common::ReportViewerContext key_viewer_context() {
    common::ReportViewerContext context;
    // A callback and not a copy, because the context is made once while the report name changes
    // between showings.
    context.report_file_name = [] { return report_file_name; };
    // Reads the setting afresh at each call and also updates the program's own font name.
    context.read_printer_font = [] {
        report_font_name = common::report_font_setting(program_folder);
        return report_font_name;
    };
    context.select_printer = []() -> std::optional<std::string> {
        show_key_select_printer(common::print_to_pdf_way_out);
        // An empty result means cancelled, so an old name in selected_printer_name is not taken
        // for an answer.
        if (printer_select_cancelled) return std::nullopt;
        return selected_printer_name;
    };
    context.show_view_to_pdf = show_key_view_to_pdf;
    context.make_converter = [](richtext::TextControl& page) -> std::unique_ptr<common::ReportRtfConverter> {
        return std::make_unique<KeyReportRtfConverter>(page);
    };
    context.opening_zoom = [](const std::string&) { return 125; };
    return context;
}

void show_key_viewer() {
    auto& window = key_viewer_slot();
    if (!window) {
        window = std::make_unique<common::TextControl>(key_viewer_context());
        // The PDF dialog writes the document on show: it goes with it.
        window->on_unload = [](bool&) { close_key_view_to_pdf(); };
    }
    window->show();
}

const bool key_viewer_reset_registered = rt::register_state_reset("key-ratio report viewer", [] {
    if (auto& window = key_viewer_slot()) {
        // Unloading first lets on_unload close the PDF dialog while the window still exists.
        if (window->loaded()) window->unload();
        window.reset();
    }
});

}  // namespace

// Closing the window does not empty the slot, so a pointer here does not mean that the viewer is
// open.
common::TextControl* key_report_viewer() { return key_viewer_slot().get(); }

KeyScreenModule key_report_viewer_module() {
    KeyScreenModule m;
    m.window = KeyWindow::TextControl;
    m.open = show_key_viewer;
    return m;
}

}  // namespace tessaly::key
