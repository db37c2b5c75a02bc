/*
 * Keeps the single workbook selection window, built on the first call and reused until it is
 * destroyed, and describes it to the screen list.
 */
#include "almgui/output/chart_workbooks.h"

#include <memory>

#include "almgui/core/program_state.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

std::unique_ptr<GetExcelGraphs>& workbooks_slot() {
    static std::unique_ptr<GetExcelGraphs> w;
    return w;
}

}  // namespace

GetExcelGraphs& chart_workbooks() {
    auto& w = workbooks_slot();
    // Folder and help key are fixed when the window is built; the title is a callback and is read
    // when needed.
    if (!w)
        w = std::make_unique<GetExcelGraphs>(
            common::ChartWorkbookContext{chart_workbook_folder, help_key_of("GetExcelGraphs"), [] { return app_title; }});
    return *w;
}

void destroy_chart_workbooks() { workbooks_slot().reset(); }

ScreenModule chart_workbooks_module() {
    ScreenModule m;
    m.window = "GetExcelGraphs";
    // The window is built when this runs, not when the module is listed.
    m.open = [] { chart_workbooks().form().show(); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool chart_workbooks_reset_registered =
    rt::register_state_reset("chart workbooks", [] { destroy_chart_workbooks(); });
}  // namespace

}  // namespace tessaly::alm
