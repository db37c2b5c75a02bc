/*
 * Defines the one shared set of globals through which a selection window hands its mode, title and
 * ticked series to the chart window, and the reset that returns them to their starting state.
 */
#include "common/chart_request.h"

namespace tessaly::common {

rt::Integer graph_mode = 0;
std::string graph_title;
std::string graph_axis_title;
std::string graph_file_name;
std::string graph_footnote;
// The tick walk stores its first item in slot 1 and stops at 13, so slot 0 never holds a series.
std::array<rt::Integer, 21> graph_series{};
rt::Integer graph_series_count = 0;
std::array<std::string, 120> graph_series_titles;
std::array<std::string, 120> graph_series_legend;
std::array<std::string, 62> graph_x_labels;
rt::Integer graph_begin_period = 0;
rt::Integer graph_end_period = 0;
rt::Integer graph_pie_period = 0;
rt::Integer graph_period_count = 0;
rt::Integer graph_help_context = 0;

void reset_chart_request() {
    graph_mode = 0;
    graph_title.clear();
    graph_axis_title.clear();
    graph_file_name.clear();
    graph_footnote.clear();
    graph_series.fill(0);
    graph_series_count = 0;
    for (auto& s : graph_series_titles) s.clear();
    for (auto& s : graph_series_legend) s.clear();
    for (auto& s : graph_x_labels) s.clear();
    graph_begin_period = graph_end_period = graph_pie_period = graph_period_count = 0;
    graph_help_context = 0;
}

}  // namespace tessaly::common
