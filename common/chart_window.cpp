/*
 * Draws the chart described by the shared request in a window with buttons for copying, printing,
 * PDF output and a colour switch. Opening loads the form, and form_load picks a loader by
 * graph_mode; the loader sets up the chart, adds one series per requested item and fills in the
 * points from a data file or the financial statement. A read error empties the chart, shows a
 * message and leaves chart_ready_ false, on which open() closes the window again. The record files
 * are read forwards only, so the requested series numbers must rise.
 */
#include "common/chart_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/chart_request.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/encoding.h"

namespace tessaly::common {

namespace {

constexpr const char* kBottomTitleOfShocks = "Shock Test in Basis Points";
// Values in each record of the income file, whichever of the two income charts is drawn; what a
// chart does not show must still be read past.
constexpr int kIncomeRecordLength = 6;
// A chart file's point count beyond this is not one the engine writes.
constexpr long kMaxPoints = 10000;

// The chart files are read value by value; a value that is not a number or a
// file that ends early is no chart, never a chart of zeros.
double read_number(rt::TextReader& in) {
    const double v = in.input_number_strict();
    if (!std::isfinite(v)) throw rt::RuntimeError(rt::err::type_mismatch, in.name());
    return v;
}

// In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
// 4.
double read_whole(rt::TextReader& in) { return std::nearbyint(read_number(in)); }

// A zero or negative count reads nothing, so callers can pass a computed remainder as it is.
// Skipped values are checked like drawn ones: a bad value in a passed record also fails the load.
void skip_values(rt::TextReader& in, long count) {
    for (long k = 0; k < count; ++k) read_number(in);
}

// Items 1..graph_series_count of the request, the count kept within 1..13.
int series_count() { return std::clamp<int>(graph_series_count, 0, kMaxChartSeries); }
// Counts from 1 like the request itself, while the chart's own series vector starts at 0; hence
// the i - 1 in the loaders.
int series_number(int i) { return graph_series[static_cast<size_t>(i)]; }

bool is_line_kind(rt::Integer kind) {
    return kind == chart_kind::change_by_shock || kind == chart_kind::income_3_years ||
           kind == chart_kind::income_5_years || kind == chart_kind::key_ratio_lines;
}

}  // namespace

std::string no_chart_data_message(const std::string& file_name) {
    return "There is no chart data yet: " + file_name + " is missing or incomplete.\nRun an analysis first.";
}

const char* const no_statement_message =
    "The financial statement (finance.dat) of this scenario cannot be read, so there is no chart.";

AlmGraph::AlmGraph(ChartWindowContext context)
    : forms::Form("AlmGraph", forms::FormKind::MdiChild),
      Graph1(add<chart::ChartBox>("Graph1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")),
      Command3(add<forms::CommandButton>("Command3")),
      Command4(add<forms::CommandButton>("Command4")),
      Command5(add<forms::CommandButton>("Command5")),
      context_(std::move(context)) {
    set_caption("ALM Graphs");
    set_link_topic("AlmGraph");
    set_back_color(forms::kWhite);
    Command1.on_click = [this] { unload(); };
    Command2.on_click = [this] { copy_to_clipboard(); };
    Command3.on_click = [this] { switch_colour(); };
    Command4.on_click = [this] { print_chart(); };
    Command5.on_click = [this] { print_to_pdf(); };
    on_load = [this] { form_load(); };
    on_unload = [this](bool&) { form_unload(); };
}

std::string AlmGraph::title() const { return context_.app_title ? context_.app_title() : std::string(); }

// The request is read only on load, so a window already open is just shown with the chart it has.
// After a failed load the unload also takes back the open flag that form_load has set.
bool AlmGraph::open() {
    if (loaded()) {
        show();
        return true;
    }
    load();
    if (!chart_ready_) {
        unload();
        return false;
    }
    show();
    return true;
}

// Sizes the chart from the screen height at 11 to 8.5. A screen 9000 high gives a window of 7400,
// a chart height of 5900 and a chart width of 7635. If the screen is only 8000 wide, that exceeds
// the 7000 allowed, so the width becomes 7000 and the height is worked back to 5409.
void AlmGraph::A_Locate_Controls() {
    const forms::Screen& screen = forms::app().screen();
    const int sw = screen.width();
    const int sh = screen.height();
    int height = sh - 1600;
    int width = sw - 500;
    const int chart_top = 1000;
    int chart_height = height - 1500;
    int chart_width = static_cast<int>(chart_height * 11 / 8.5);
    width = chart_width + 1000;
    if (sw - 1000 < chart_width) {
        width = sw - 500;
        chart_width = width - 500;
        chart_height = static_cast<int>(chart_width * 8.5 / 11);
    }
    // Never narrower than its row of buttons (a short screen gives a narrow
    // chart), so that the last of them reads whole, as far as the screen allows.
    constexpr int button_row = 5 * kChartButtonWidth + 4 * kChartButtonGap + 240;
    width = std::min(std::max(width, button_row), sw);
    move((sw - width) / 2, 0, width, height);
    Graph1.move((width - chart_width) / 2, chart_top, chart_width, chart_height);

    const std::pair<forms::CommandButton*, const char*> buttons[] = {
        {&Command1, "&Close"},
        {&Command2, "&Copy to Clipboard"},
        {&Command3, kShowInMonochrome},
        {&Command4, "&Print"},
        {&Command5, "Print to PD&F"},
    };
    int left = 0;
    for (const auto& [button, caption] : buttons) {
        button->move(left, 0, kChartButtonWidth, kChartButtonHeight);
        button->set_caption(caption);
        left += kChartButtonWidth + kChartButtonGap;
    }
}

// A mode without a loader counts as ready and leaves an empty chart. Only runtime errors are
// turned into the message; others pass through.
void AlmGraph::form_load() {
    A_Locate_Controls();
    // The colour state belongs to the chart on show: a new load starts in colour.
    chart().set_monochrome(false);
    chart().clear();
    chart_ready_ = false;
    try {
        switch (graph_mode) {
            case chart_kind::change_by_shock: load_nii_or_ni_plot(); break;
            case chart_kind::income_3_years:
            case chart_kind::income_5_years: load_income_plot(); break;
            case chart_kind::statement_pie: load_finance_plot(); break;
            case chart_kind::key_ratio_pie: load_kr_pie_plot(); break;
            case chart_kind::key_ratio_lines: load_kr_line_plot(); break;
            default: break;
        }
        chart_ready_ = true;
    } catch (const rt::RuntimeError&) {
        // The loader may have failed halfway, so the series and points it had added are dropped
        // before the message appears.
        chart().clear();
        chart().draw();
        dialogs::msgbox(graph_mode == chart_kind::statement_pie ? std::string(no_statement_message)
                                                                 : no_chart_data_message(graph_file_name),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, title());
    }
    if (context_.set_open) context_.set_open(true);
    set_caption(rt::lcase(data_location) == "key" ? "Key Ratios Graphs" : "ALM Graphs");
}

// close_graph_to_pdf is called on every unload where it is set, whether or not print_to_pdf was
// used before.
void AlmGraph::form_unload() {
    if (context_.close_graph_to_pdf) context_.close_graph_to_pdf();
    if (context_.set_open) context_.set_open(false);
}

void AlmGraph::start_chart() {
    chart().clear();
    chart().set_background(chart::kWhite);
    chart().set_title(graph_title);
}

// Legends go by series number but colours by position: items 4 and 9 get legends 4 and 9 and
// colours 1 and 2. One series is added per item even without a legend, so item i is always
// series()[i - 1] for the loaders.
void AlmGraph::add_line_series(int count) {
    for (int i = 1; i <= count; ++i) {
        const int s = series_number(i);
        const std::string legend =
            s >= 0 && s < static_cast<int>(graph_series_legend.size()) ? graph_series_legend[static_cast<size_t>(s)]
                                                                       : std::string();
        chart().add_series(legend, chart::series_colour(i));
    }
}

void AlmGraph::load_nii_or_ni_plot() {
    start_chart();
    chart().set_kind(chart::Kind::Line);
    chart().set_left_title(graph_axis_title);
    chart().set_bottom_title(kBottomTitleOfShocks);
    // The request itself says one series, so the colour switch treats it so.
    graph_series_count = 1;
    rt::TextReader in = open_data_file_in(graph_file_name);
    const double n = read_whole(in);
    // Checked while still a double, before the cast to long, so an absurd count in the file can
    // neither overflow nor start a huge loop.
    if (n < 0 || n > kMaxPoints) throw rt::RuntimeError(rt::err::type_mismatch, in.name());
    chart::Series& series = chart().add_series("", chart::series_colour(1));
    for (long j = 0; j < static_cast<long>(n); ++j) {
        chart::Point p;
        p.x = read_number(in);
        p.value = read_number(in);
        series.points.push_back(p);
    }
    chart().draw();
}

// After one heading line the file holds one record per series. For series 2 and 5 of a 3-year
// chart, record 1 is skipped, four values of record 2 are read and two passed over, then records 3
// and 4 are skipped. record is the next one in the file and never goes back.
void AlmGraph::load_income_plot() {
    start_chart();
    chart().set_kind(chart::Kind::Line);
    chart().set_left_title(graph_axis_title);
    chart().set_bottom_title(graph_footnote);
    const int count = series_count();
    add_line_series(count);
    rt::TextReader in = open_data_file_in(graph_file_name);
    in.line_input();  // the engine's heading, shown by the selection
    const int points = graph_mode == chart_kind::income_3_years ? 4 : 6;
    int record = 1;
    for (int i = 1; i <= count; ++i) {
        for (; record < series_number(i); ++record) skip_values(in, kIncomeRecordLength);
        chart::Series& series = chart().series()[static_cast<size_t>(i - 1)];
        for (int j = 1; j <= points; ++j) {
            chart::Point p;
            // Income labels start at slot 0, unlike the key ratio lines, which take the label of
            // period 1 from slot 1.
            p.label = graph_x_labels[static_cast<size_t>(j - 1)];
            p.x = j - 1;
            p.value = read_whole(in);
            series.points.push_back(p);
        }
        skip_values(in, kIncomeRecordLength - points);
        ++record;
    }
    chart().draw();
}

void AlmGraph::load_finance_plot() {
    start_chart();
    chart().set_kind(chart::Kind::Pie);
    chart().set_percent_labels(true);
    const int count = series_count();
    add_line_series(count);
    // Both callbacks are needed; without them the load fails with the statement message. The
    // statement is read once, before any amount is asked for.
    if (!context_.read_finance_statement || !context_.finance_amount) throw rt::RuntimeError(rt::err::type_mismatch);
    context_.read_finance_statement();
    for (int i = 1; i <= count; ++i) {
        const int line = series_number(i);
        chart::Point p;
        // A number outside the statement's lines still gets a point, of value 0, so the slices
        // stay in step with their legends.
        p.value = line >= 1 && line <= 119 ? context_.finance_amount(line) : 0;
        chart().series()[static_cast<size_t>(i - 1)].points.push_back(p);
    }
    chart().draw();
}

// Each record holds one value per period and there is no heading line. With 5 periods and period
// 3, two values are skipped, one is read and two are skipped, which ends exactly at the next
// record.
void AlmGraph::load_kr_pie_plot() {
    start_chart();
    chart().set_kind(chart::Kind::Pie);
    chart().set_percent_labels(true);
    const int count = series_count();
    add_line_series(count);
    const long period_count = std::max<long>(graph_period_count, 0);
    // The upper bound is kept at 1 or more because std::clamp needs its bounds in order. Of 5
    // periods, a request for 9 gives 5 and a request for 0 gives 1.
    const long period = std::clamp<long>(graph_pie_period, 1, std::max<long>(period_count, 1));
    rt::TextReader in = open_data_file_in(graph_file_name);
    int record = 1;
    for (int i = 1; i <= count; ++i) {
        for (; record < series_number(i); ++record) skip_values(in, period_count);
        skip_values(in, period - 1);
        chart::Point p;
        p.value = read_whole(in);
        skip_values(in, period_count - period);
        chart().series()[static_cast<size_t>(i - 1)].points.push_back(p);
        ++record;
    }
    chart().draw();
}

// Draws periods begin to end of each record, with x from 0. With 10 periods, begin 3 and end 6,
// two values are skipped, four read and four skipped, and the labels come from slots 3 to 6.
// Values are kept unrounded, unlike those of the pie.
void AlmGraph::load_kr_line_plot() {
    start_chart();
    chart().set_kind(chart::Kind::Line);
    const int count = series_count();
    add_line_series(count);
    const long period_count = std::max<long>(graph_period_count, 0);
    const long begin = std::max<long>(graph_begin_period, 1);
    // 61 is the last slot of graph_x_labels, which the label lookup below must not pass. An end
    // before begin gives no points.
    const long end = std::min<long>(graph_end_period, std::min<long>(period_count, 61));
    const long n = std::max<long>(end - begin + 1, 0);
    rt::TextReader in = open_data_file_in(graph_file_name);
    int record = 1;
    for (int i = 1; i <= count; ++i) {
        for (; record < series_number(i); ++record) skip_values(in, period_count);
        skip_values(in, begin - 1);
        chart::Series& series = chart().series()[static_cast<size_t>(i - 1)];
        for (long j = 1; j <= n; ++j) {
            chart::Point p;
            p.label = graph_x_labels[static_cast<size_t>(begin + j - 1)];
            p.x = static_cast<double>(j - 1);
            p.value = read_number(in);
            series.points.push_back(p);
        }
        skip_values(in, period_count - (begin - 1) - n);
        ++record;
    }
    chart().draw();
}

void AlmGraph::copy_to_clipboard() { chart::copy_to_clipboard(chart()); }

void AlmGraph::switch_colour() {
    chart::Chart& c = chart();
    const bool line = is_line_kind(graph_mode) || c.kind() == chart::Kind::Line;
    // The request is shared and can change while the chart is on show, for instance when a
    // selection window saves its ticks, so the count is also held to the series the chart really
    // has.
    const int count = std::min<int>(series_count(), static_cast<int>(c.series().size()));
    if (!c.monochrome()) {
        c.set_monochrome(true);
        for (int i = 1; i <= count; ++i) {
            chart::Series& s = c.series()[static_cast<size_t>(i - 1)];
            if (line) {
                // Series 1 to 12 get their own number and the 13th gets 0, so all 13 lines differ
                // by marker.
                s.marker = i % 13;
                s.pattern = 1;
            } else {
                s.pattern = i;
            }
        }
        Command3.set_caption(kShowInColor);
    } else {
        c.set_monochrome(false);
        for (int i = 1; i <= count; ++i) {
            chart::Series& s = c.series()[static_cast<size_t>(i - 1)];
            s.pattern = line ? 3 : 0;
            // The same colour by position that add_line_series gave, so switching there and back
            // restores the colours.
            s.colour = chart::series_colour(i);
        }
        Command3.set_caption(kShowInMonochrome);
    }
    c.draw();
}

// No selection ends quietly; a chosen name that is not in the printer list, or a print that fails,
// is reported.
void AlmGraph::print_chart() {
    if (!context_.select_printer) return;
    const std::optional<std::string> chosen = context_.select_printer();
    if (!chosen) return;
    // The chart goes straight to the chosen printer: neither the program's
    // current printer nor the system's default printer is changed for it.
    print::Printers& all = print::printers();
    const int index = all.find(*chosen);
    if (index < 0) {
        dialogs::msgbox("Unable to access printer", dialogs::Buttons::OK, dialogs::Icon::Exclamation, title());
        return;
    }
    const chart::PrintResult result = chart::print_chart(chart(), all.at(index));
    if (!result)
        dialogs::msgbox("Unable to access printer\n" + result.message, dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, title());
}

void AlmGraph::print_to_pdf() {
    if (context_.show_graph_to_pdf) context_.show_graph_to_pdf(chart());
}

}  // namespace tessaly::common
