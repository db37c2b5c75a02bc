#pragma once
// The chart request: what the chart window draws when it loads. Whoever opens
// the window (a menu item, a chart selection) fills these first. Both programs
// carry the window, so the request lives here beside the data context;
// Palvera's program state brings the names in unchanged.
#include <array>
#include <string>

#include "platform/runtime/numbers.h"

namespace tessaly::common {

// Chart kinds of graph_mode; any other value draws nothing.
namespace chart_kind {
inline constexpr rt::Integer change_by_shock = 4;  // change in NII or NI
inline constexpr rt::Integer income_3_years = 5;
inline constexpr rt::Integer income_5_years = 6;
inline constexpr rt::Integer statement_pie = 7;
inline constexpr rt::Integer key_ratio_pie = 8;
inline constexpr rt::Integer key_ratio_lines = 9;
}  // namespace chart_kind

// At most this many series (lines or slices) reach the window.
inline constexpr int kMaxChartSeries = 13;

extern rt::Integer graph_mode;
extern std::string graph_title;
extern std::string graph_axis_title;  // value axis (kinds 4-6)
extern std::string graph_file_name;   // bare name of the chart data file
extern std::string graph_footnote;    // under the chart (kinds 5, 6)
extern std::array<rt::Integer, 21> graph_series;  // items 1..graph_series_count, rising
extern rt::Integer graph_series_count;
extern std::array<std::string, 120> graph_series_titles;
extern std::array<std::string, 120> graph_series_legend;  // by series number
extern std::array<std::string, 62> graph_x_labels;
extern rt::Integer graph_begin_period;  // kind 9
extern rt::Integer graph_end_period;    // kind 9
extern rt::Integer graph_pie_period;    // kind 8
extern rt::Integer graph_period_count;  // kinds 8, 9: values per record
extern rt::Integer graph_help_context;

// Everything above back to zero / empty.
void reset_chart_request();

}  // namespace tessaly::common
