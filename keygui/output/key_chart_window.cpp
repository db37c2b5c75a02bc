/*
 * Connects the shared chart window, its PDF dialog and the chart workbooks window to Ostrina's own
 * title, printer choice, open flags and PDF driver handle. Each window is built on first use and
 * kept in a static; the chart and workbooks windows can be dropped and built afresh, while the PDF
 * dialog stays. The modules at the end give the program's screen list a way to open each one.
 */
#include "keygui/output/key_chart_window.h"

#include <memory>
#include <optional>
#include <string>

#include "common/chart_window.h"
#include "common/graph_to_pdf.h"
#include "common/select_printer.h"
#include "common/window_registry.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_output_variants.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace key_chart_window_detail {

common::ChartWindowContext context() {
    common::ChartWindowContext c;
    c.app_title = [] { return std::string(app_title); };
    c.select_printer = []() -> std::optional<std::string> {
        // The dialog answers through the two shared variables, so they are read only after it
        // returns. A cancel becomes nullopt, whatever printer name is still stored.
        common::show_select_printer(selected_printer_name, printer_select_cancelled, common::print_to_pdf_way_out);
        if (printer_select_cancelled) return std::nullopt;
        return selected_printer_name;
    };
    c.set_open = [](bool open) { part_open[KeyWindow::AlmGraph] = open; };
    c.show_graph_to_pdf = [](const chart::Chart& chart) { key_graph_to_pdf().show(chart); };
    c.close_graph_to_pdf = [] { key_graph_to_pdf().close(); };
    return c;
}

// Hands out the owning pointer itself, so callers can test, fill or reset it; it is empty until
// key_chart_window() builds the window.
std::unique_ptr<common::AlmGraph>& window() {
    static std::unique_ptr<common::AlmGraph> w;
    return w;
}

std::unique_ptr<common::GetExcelGraphs>& workbooks() {
    static std::unique_ptr<common::GetExcelGraphs> w;
    return w;
}

}  // namespace key_chart_window_detail

// The shared chart dialog on Ostrina's own driver connection, with the
// settings Ostrina gives a new one.
common::GraphToPdf& key_graph_to_pdf() {
    // The handle is fetched through a function at each use, so the dialog keeps no copy of its
    // own.
    static common::GraphToPdf window(common::GraphToPdfContext{
        [] { return std::string(app_title); }, []() -> pdf::Handle& { return pdf_driver_handle; },
        apply_key_pdf_settings});
    return window;
}

common::AlmGraph& key_chart_window() {
    auto& w = key_chart_window_detail::window();
    if (!w) w = std::make_unique<common::AlmGraph>(key_chart_window_detail::context());
    return *w;
}

// Looks at the holder directly, since key_chart_window() would build a window just to answer.
bool key_chart_window_loaded() {
    const auto& w = key_chart_window_detail::window();
    return w && w->loaded();
}

bool show_key_chart_window() { return key_chart_window().open(); }

void close_key_chart_window() {
    if (key_chart_window_loaded()) key_chart_window_detail::window()->unload();
}

void destroy_key_chart_window() {
    auto& w = key_chart_window_detail::window();
    if (!w) return;
    // The handler is detached before the window is destroyed so that it cannot run during the
    // teardown; the open flag is therefore cleared by hand.
    w->on_unload = nullptr;
    part_open[KeyWindow::AlmGraph] = false;
    w.reset();
}

common::GetExcelGraphs& key_chart_workbooks() {
    auto& w = key_chart_window_detail::workbooks();
    if (!w)
        w = std::make_unique<common::GetExcelGraphs>(common::ChartWorkbookContext{
            key_chart_workbook_folder, key_window_info(KeyWindow::GetExcelGraphs).topic,
            [] { return std::string(app_title); }});
    return *w;
}

void destroy_key_chart_workbooks() { key_chart_window_detail::workbooks().reset(); }

KeyScreenModule key_chart_window_module() {
    KeyScreenModule m;
    m.window = KeyWindow::AlmGraph;
    m.open = [] { show_key_chart_window(); };
    m.reached_from = "Show Graph of KRGetLineIndex and KRGetPieIndex";
    return m;
}

KeyScreenModule key_graph_to_pdf_module() {
    KeyScreenModule m;
    m.window = KeyWindow::GraphToPDF;
    // Only for the chart the chart window shows; with none there is nothing to write.
    m.open = [] {
        // The loaded test comes first, as key_chart_window() would otherwise create an empty
        // window.
        if (key_chart_window_loaded()) key_graph_to_pdf().show(key_chart_window().chart());
    };
    m.reached_from = "Print to PDF of AlmGraph";
    return m;
}

KeyScreenModule key_chart_workbooks_module() {
    KeyScreenModule m;
    m.window = KeyWindow::GetExcelGraphs;
    m.open = [] { key_chart_workbooks().form().show(); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Registered while statics are initialized; with no window built, the reset returns at once.
const bool key_chart_window_reset_registered =
    rt::register_state_reset("key chart window", [] { destroy_key_chart_window(); });
const bool key_chart_workbooks_reset_registered =
    rt::register_state_reset("key chart workbooks", [] { destroy_key_chart_workbooks(); });
}  // namespace

}  // namespace tessaly::key
