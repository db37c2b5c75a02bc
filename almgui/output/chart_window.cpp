/*
 * Connects the shared chart window to this program. A context of callbacks gives the window the
 * title, the statement amounts, the printer choice and the PDF dialog, and lets it report whether
 * it is open. One window object is built on first use and then reused until it is destroyed.
 */
#include "almgui/output/chart_window.h"

#include <memory>
#include <optional>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/output/pdf_dialogs.h"
#include "almgui/statement/finance_statement.h"
#include "common/chart_window.h"
#include "common/select_printer.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

common::ChartWindowContext chart_context() {
    // The callbacks capture nothing and read the program's variables when called, so the window
    // sees later changes without being rebuilt.
    common::ChartWindowContext context;
    context.app_title = [] { return app_title; };
    context.read_finance_statement = [] { read_finance_statement(); };
    context.finance_amount = [](int line) { return finance_amount[static_cast<size_t>(line)]; };
    context.select_printer = []() -> std::optional<std::string> {
        // The dialog's result comes back in the two program-wide variables, so the cancel flag is
        // read only after the call. A cancelled choice becomes nullopt, not an empty name.
        common::show_select_printer(selected_printer_name, printer_select_cancelled, common::print_to_pdf_way_out);
        if (printer_select_cancelled) return std::nullopt;
        return selected_printer_name;
    };
    context.set_open = [](bool open) { part_open[Screen::AlmGraph] = open; };
    context.show_graph_to_pdf = [](const chart::Chart& chart) { show_graph_to_pdf(chart); };
    context.close_graph_to_pdf = [] { close_graph_to_pdf(); };
    return context;
}

std::unique_ptr<common::AlmGraph>& window() {
    static std::unique_ptr<common::AlmGraph> w;
    return w;
}

}  // namespace

common::AlmGraph& chart_window() {
    auto& w = window();
    if (!w) w = std::make_unique<common::AlmGraph>(chart_context());
    return *w;
}

bool show_chart_window() { return chart_window().open(); }

void destroy_chart_window() {
    auto& w = window();
    if (!w) return;
    // The handler is removed first so that tearing down the window cannot run it; the open flag is
    // then cleared here directly.
    w->on_unload = nullptr;
    part_open[Screen::AlmGraph] = false;
    w.reset();
}

ScreenModule chart_window_module() {
    ScreenModule m;
    m.window = "AlmGraph";
    m.open = [] { show_chart_window(); };
    m.closers = {{CloseSlot::of(Screen::AlmGraph), ScreenCloser{{}, [] {
                                                                  // Asks window() and not chart_window(), so closing
                                                                  // everything does not build a window just to close
                                                                  // it. One that was never built counts as closed.
                                                                  return window() ? close_form(*window())
                                                                                  : CloseResult::Closed;
                                                              }}}};
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool chart_window_reset_registered = rt::register_state_reset("chart window", [] { destroy_chart_window(); });
}  // namespace

}  // namespace tessaly::alm
