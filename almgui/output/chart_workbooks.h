#pragma once
// Palvera's "Select Excel Graph" (common/chart_workbooks.h) over the
// almgraphs folder: one window for the program's run and its module.
#include "almgui/core/screen_module.h"
#include "common/chart_workbooks.h"

namespace tessaly::alm {

inline constexpr const char* chart_workbook_folder = "almgraphs";
using common::cannot_delete_default_workbook;
using common::centred_workbook_label;
using common::default_chart_workbook;
using common::GetExcelGraphs;

GetExcelGraphs& chart_workbooks();
void destroy_chart_workbooks();

ScreenModule chart_workbooks_module();

}  // namespace tessaly::alm
