#pragma once
// Ostrina's chart window: the shared "AlmGraph" (common/chart_window.h) fed
// from Ostrina's own state (its title, its printer choice, its open flag; it
// has no statement to read), and "Select Excel Graph" over the krgraphs
// folder.
#include "common/chart_workbooks.h"
#include "keygui/core/screen_module.h"

namespace tessaly::common {
class AlmGraph;
class GraphToPdf;
}

namespace tessaly::key {

inline constexpr const char* key_chart_workbook_folder = "krgraphs";

// The window object (built on first use) and whether it is loaded now.
common::AlmGraph& key_chart_window();
bool key_chart_window_loaded();
// Shows the chart of the current request (only brought to the front when it
// is open already). False when there was no chart to show.
bool show_key_chart_window();
// Closes the window when it is loaded.
void close_key_chart_window();
void destroy_key_chart_window();  // tests

common::GetExcelGraphs& key_chart_workbooks();
void destroy_key_chart_workbooks();  // tests

// The chart window's "Print to PD&F" (GraphToPDF): the shared dialog on
// Ostrina's driver connection; it closes with the chart window.
common::GraphToPdf& key_graph_to_pdf();

KeyScreenModule key_chart_window_module();
KeyScreenModule key_graph_to_pdf_module();
KeyScreenModule key_chart_workbooks_module();

}  // namespace tessaly::key
