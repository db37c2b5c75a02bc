#include "almgui/output/chart_selections.h"

#include <optional>

#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "almgui/output/chart_window.h"
#include "almgui/statement/line_data.h"
#include "common/chart_request.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr int kTickColumn = 1;

void exclaim(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

}  // namespace

ChartSelection::ChartSelection(const ChartSelectionKind& kind)
    : kind_(kind), form_(std::make_unique<forms::Form>(kind.window, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_link_topic(help_key_of(kind.window));
    f.set_back_color(grid::kWhite);
    label1_ = &f.add<forms::Label>("Label1");
    label1_->set_caption("Graph Title:");
    text1_ = &f.add<forms::TextBox>("Text1");
    text1_->set_back_color(grid::kWhite);
    grid_ = &f.add<grid::Sheet>("vaSpread1");
    // Captions and order of the buttons are each member's (its layout).
    command3_ = &f.add<forms::CommandButton>("Command3");
    command2_ = &f.add<forms::CommandButton>("Command2");
    command1_ = &f.add<forms::CommandButton>("Command1");
    command1_->set_caption("&Close");
    command1_->on_click = [this] { form_->unload(); };

    grid_->on_button_clicked = [this](int col, int row, int) {
        if (!grid_->valid(col, row) || grid_->cell_type(col, row) != grid::CellType::CheckBox) return;
        grid_->set_active_cell(col, row);
        grid_->set_text(col, row, grid_->value(col, row) != "0" ? "Yes" : "");
    };
    text1_->on_change = [this] {
        if (static_cast<int>(text1_->text().size()) > graph_title_max_length)
            text1_->set_text(text1_->text().substr(0, graph_title_max_length));
    };
    text1_->on_got_focus = [this] {
        text1_->set_sel_start(0);
        text1_->set_sel_length(static_cast<int>(text1_->text().size()));
    };
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool&) { unload(); };
}

void ChartSelection::load() {
    A_Locate_Controls();
    B_set_cell_properties();
    fill_titles();
    D_set_headers();
    form_->set_caption(kind_.caption);
    fill_rows();
    part_open[kind_.screen] = true;
}

void ChartSelection::unload() {
    try {
        save_plots_selected(kind_.selection_file);
    } catch (const rt::RuntimeError& e) {
        // The window closes all the same: the ticks are only a convenience.
        exclaim("The graph selections could not be saved:\n" + std::string(e.what()));
    }
    part_open[kind_.screen] = false;
}

void ChartSelection::B_set_cell_properties() {
    grid_->set_max_cols(1);
    grid_->set_max_rows(kind_.rows);
    grid_->set_scroll_bars(kind_.scroll_bars);
    grid_->set_col_width(0, 28);
    grid_->set_col_width(1, 10);
    const int last = grid_->max_rows();
    grid_->update(grid::Block{0, 0, 0, last}, [](grid::Cell& c) {
        c.make_static();
        c.h_align = grid::HAlign::Left;
        c.word_wrap = true;
        c.shadow = false;
    });
    grid_->update(grid::Block{kTickColumn, 0, kTickColumn, last}, [](grid::Cell& c) {
        c.make_check_box();
        c.set_checked(false);
        c.h_align = grid::HAlign::Center;
    });
}

void ChartSelection::D_set_headers() {
    grid_->set_row_height(0, 20);
    grid_->set_text(0, 0, kind_.corner_text);
    grid_->update(kTickColumn, 0, [](grid::Cell& c) {
        c.make_static();
        c.h_align = grid::HAlign::Left;
        c.word_wrap = true;
        c.shadow = false;
        c.set_text("Plot?");
    });
}

void ChartSelection::set_title_row(const std::string& title) {
    const int row = next_row_++;
    grid_->set_row_height(row, 25);
    grid_->set_text(0, row, "\n" + title);
    grid_->update(kTickColumn, row, [](grid::Cell& c) {
        c.make_static();
        c.set_text("");
    });
}

void ChartSelection::set_next_plot_rows(Integer count) {
    for (Integer i = 0; i < count; ++i) {
        const int row = next_row_++;
        const int series = next_series_++;
        grid_->set_text(0, row, common::graph_series_titles.at(static_cast<size_t>(series)));
    }
}

bool ChartSelection::is_tick_box(int row) const {
    return grid_->cell_type(kTickColumn, row) == grid::CellType::CheckBox;
}

bool ChartSelection::ticked(int row) const { return is_tick_box(row) && grid_->value(kTickColumn, row) == "1"; }

int ChartSelection::series_of_row(int row) const {
    if (row < 1 || row > grid_->max_rows() || !is_tick_box(row)) return 0;
    int series = 0;
    for (int r = 1; r <= row; ++r)
        if (is_tick_box(r)) ++series;
    return series;
}

void ChartSelection::get_last_set_of_graphs(const std::string& file_name) {
    std::optional<rt::TextReader> in;
    try {
        in.emplace(common::open_data_file_in(file_name));
    } catch (const rt::RuntimeError&) {
        return;  // never saved: nothing ticked
    }
    const int last = grid_->max_rows();
    try {
        Integer n = in->input_integer();
        int row = 0;
        int counter = 0;
        // Only downwards: a number below the one before it is not found.
        while (n != 0) {
            const Integer s = in->input_integer();
            --n;
            if (row >= last) break;
            bool found = false;
            while (row < last) {
                ++row;
                if (!is_tick_box(row)) continue;
                if (++counter == s) {
                    grid_->set_value(kTickColumn, row, "1");
                    grid_->set_text(kTickColumn, row, "Yes");
                    found = true;
                    break;
                }
            }
            if (!found) break;
        }
    } catch (const rt::RuntimeError&) {
        // What was ticked before the file gave out stays ticked.
    }
}

void ChartSelection::collect_ticks(bool stop_at_limit) {
    using namespace common;
    graph_series_count = 0;
    int series = 0;
    for (int row = 1; row <= grid_->max_rows(); ++row) {
        if (!is_tick_box(row)) continue;
        ++series;
        if (grid_->value(kTickColumn, row) != "1") continue;
        if (graph_series_count == kMaxChartSeries) {
            if (!stop_at_limit) ++graph_series_count;
            break;
        }
        graph_series[static_cast<size_t>(++graph_series_count)] = static_cast<Integer>(series);
    }
}

void ChartSelection::define_plots_requested(Integer& cancel) {
    collect_ticks(false);
    cancel = 0;
    if (common::graph_series_count == 0) {
        exclaim(no_graphs_selected_message);
        cancel = -1;
    } else if (common::graph_series_count > common::kMaxChartSeries) {
        exclaim(graph_limit_message);
        cancel = -1;
    }
}

void ChartSelection::save_plots_selected(const std::string& file_name) {
    using namespace common;
    collect_ticks(true);
    rt::TextWriter out = open_data_file_out(file_name);
    out.print(graph_series_count).end_line();
    for (int i = 1; i <= graph_series_count; ++i) out.print(graph_series[static_cast<size_t>(i)]).end_line();
    out.close();
}

bool ChartSelection::request_chart(Integer mode, const char* axis_title) {
    Integer cancel = 0;
    define_plots_requested(cancel);
    if (cancel != 0) return false;
    common::graph_mode = mode;
    common::graph_title = text1_->text();
    common::graph_axis_title = axis_title;
    return true;
}

// ---- The statement pie selection ---------------------------------------------

namespace {

const ChartSelectionKind kFinanceKind{Screen::FinancePlots,          "FinancePlots",
                                      "Financial Statement Graphs",  "Financial Statement Line Item",
                                      "Financial Statement Graphs",  "fingraph.ctl",
                                      finance_plot_rows,             grid::ScrollBars::Vertical};

// The statement's rows from the top: a group title, or a run of lines.
struct FinanceRow {
    const char* title;  // nullptr: `lines` statement lines
    Integer lines;
};
const FinanceRow kFinanceRows[] = {
    {"ASSETS", 0},
    {nullptr, 1},
    {"LOANS", 0},
    {"FIXED-RATE LOANS", 0},
    {nullptr, 25},
    {"VARIABLE-RATE LOANS", 0},
    {nullptr, 21},
    {"INVESTMENTS", 0},
    {"A. FIXED-RATE BONDS & CDs", 0},
    {nullptr, 7},
    {"B. FIXED-RATE MBS", 0},
    {nullptr, 4},
    {"C. VAR-RATE O/N, BONDS & CDs", 0},
    {nullptr, 5},
    {"D. VAR-RATE MBS", 0},
    {nullptr, 6},
    {"OTHER ASSETS", 0},
    {nullptr, 11},
    {"LIABILITIES & CAPITAL", 0},
    {"SHARE DRAFT ACCOUNTS", 0},
    {nullptr, 5},
    {"SHARE ACCOUNTS", 0},
    {nullptr, 6},
    {"MONEY MARKET ACCOUNTS", 0},
    {nullptr, 6},
    {"CERTIFICATES", 0},
    {nullptr, 7},
    {"BORROWED FUNDS", 0},
    {nullptr, 7},
    {"OTHER LIABILITIES", 0},
    {nullptr, 3},
    {"CAPITAL", 0},
    {nullptr, 5},
};

using FinanceHeld = HeldScreen<FinancePlots, Screen::FinancePlots>;

}  // namespace

FinancePlots::FinancePlots() : ChartSelection(kFinanceKind) {
    Command3().set_caption("Clear &Selections");
    Command2().set_caption("&Plot Data");
    Command3().on_click = [this] { clear_selections(); };
    Command2().on_click = [this] {
        if (request_chart(common::chart_kind::statement_pie, "Balance in ($000s)")) show_chart_window();
    };
}

void FinancePlots::A_Locate_Controls() {
    forms::Form& f = form();
    const int height = forms::screen().height() - 3000;
    f.move((forms::screen().width() - 7390) / 2, 1000, 7390, height);
    Label1().move(1220, 400, 1200, 300);
    Label1().set_alignment(forms::Alignment::Center);
    Text1().move(1220 + 1200, 360, 4000, 360);
    vaSpread1().move((7390 - 5000) / 2, 1000, 5000, height - 3000);
    const int top = height - 1200;
    Command3().move(1220, top, 1500, 600);
    Command2().move(1220 + 1500 + 400, top, 1325, 600);
    Command1().move(1220 + 1500 + 400 + 1325 + 400, top, 1325, 600);
}

void FinancePlots::C_get_financial_plot_titles() {
    try {
        read_finance_titles();
    } catch (const rt::RuntimeError& e) {
        // The titles the program holds already stand in for the unreadable file.
        dialogs::msgbox("The financial statement titles could not be read:\n" + std::string(e.what()),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    }
    for (int line = 1; line <= finance_line_count; ++line) {
        common::graph_series_titles[static_cast<size_t>(line)] = finance_title[static_cast<size_t>(line)];
        common::graph_series_legend[static_cast<size_t>(line)] = finance_short_title[static_cast<size_t>(line)];
    }
}

void FinancePlots::load_finance_selections() {
    next_row_ = 1;
    next_series_ = 1;
    for (const FinanceRow& r : kFinanceRows) {
        if (r.title)
            set_title_row(r.title);
        else
            set_next_plot_rows(r.lines);
    }
    Text1().set_text(kind_.first_title);
    get_last_set_of_graphs(kind_.selection_file);
}

void FinancePlots::clear_selections() {
    for (int row = 1; row <= vaSpread1().max_rows(); ++row) {
        if (vaSpread1().cell_type(1, row) != grid::CellType::CheckBox) continue;
        vaSpread1().set_value(1, row, "0");
        vaSpread1().set_text(1, row, "");
    }
    vaSpread1().set_active_cell(1, 2);
}

FinancePlots& finance_plots() { return FinanceHeld::screen(); }

void destroy_finance_plots() { FinanceHeld::destroy(); }

// ---- The income line selection ---------------------------------------------

namespace {

const ChartSelectionKind kIncomeKind{Screen::IncomePlots,          "IncomePlots",
                                     "Income Simulation Line Graphs", "Income Statement Line Item",
                                     "Income Statement Graphs",      "incgraph.ctl",
                                     income_plot_rows,               grid::ScrollBars::None};

// Also the record numbers in income.grf.
const char* const kIncomeLines[income_plot_rows] = {
    "Loan Interest Income",        "Investment Interest Income", "Total Interest Income",
    "Dividend & Interest Expense", "Net Interest Income (NII)",  "Net Income(NI)"};

const char* const kIncomeYears[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*", "Year 4*", "Year 5*"};

using IncomeHeld = HeldScreen<IncomePlots, Screen::IncomePlots>;

}  // namespace

IncomePlots::IncomePlots() : ChartSelection(kIncomeKind) {
    Command2().set_caption("Plot &3 Yrs");
    Command3().set_caption("Plot &5 Yrs");
    Command2().on_click = [this] { plot_years(3); };
    Command3().on_click = [this] { plot_years(5); };
}

void IncomePlots::A_Locate_Controls() {
    constexpr int height = 4900;
    form().move((forms::screen().width() - 7390) / 2, 1000, 7390, height);
    Label1().move(1308, 400, 1200, 300);
    Label1().set_alignment(forms::Alignment::Center);
    Text1().move(1308 + 1200, 360, 4000, 360);
    vaSpread1().move((7390 - 4600) / 2, 1000, 4600, height - 3000);
    int left = 1308;
    for (forms::CommandButton* b : {&Command1(), &Command2(), &Command3()}) {
        b->move(left, height - 1200, 1325, 600);
        left += 1325 + 400;
    }
}

void IncomePlots::C_get_income_plot_titles() {
    for (int n = 1; n <= income_plot_rows; ++n) {
        common::graph_series_titles[static_cast<size_t>(n)] = kIncomeLines[n - 1];
        common::graph_series_legend[static_cast<size_t>(n)] = kIncomeLines[n - 1];
    }
}

void IncomePlots::E_set_income_plot_info() {
    common::graph_file_name = "income.grf";
    // Before the first analysis there is no heading: the chart window says
    // to run one when a plot is asked for.
    std::string heading;
    try {
        heading = common::open_data_file_in(common::graph_file_name).line_input();
    } catch (const rt::RuntimeError&) {
    }
    for (size_t j = 0; j < std::size(kIncomeYears); ++j) common::graph_x_labels[j] = kIncomeYears[j];
    common::graph_footnote = heading + "\n" + shocked_income_note;
}

void IncomePlots::load_income_selections() {
    next_row_ = 1;
    next_series_ = 1;
    set_next_plot_rows(income_plot_rows);
    Text1().set_text(kind_.first_title);
    get_last_set_of_graphs(kind_.selection_file);
}

void IncomePlots::plot_years(int years) {
    if (!request_chart(years == 3 ? common::chart_kind::income_3_years : common::chart_kind::income_5_years,
                       "Income ($000s)"))
        return;
    // An analysis run since the window opened wrote a new heading.
    E_set_income_plot_info();
    show_chart_window();
}

IncomePlots& income_plots() { return IncomeHeld::screen(); }

void destroy_income_plots() { IncomeHeld::destroy(); }

// No writer: the ticks go to their selection file as the window closes.
ScreenModule finance_plots_module() { return FinanceHeld::module_without_writer(kFinanceKind.window); }

ScreenModule income_plots_module() { return IncomeHeld::module_without_writer(kIncomeKind.window); }

}  // namespace tessaly::alm
