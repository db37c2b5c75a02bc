/*
 * Sets up the two windows in which the user ticks the series of a chart: statement lines for a
 * pie, income lines for a plot over 3 or 5 years. Each window hands a fixed kind record to the
 * shared base class and supplies its titles and rows through the fill_titles and fill_rows
 * overrides. Titles, axis labels and the footnote reach the chart through the shared
 * common::graph_ variables. A plot button shows the chart window only after request_chart has
 * returned true.
 */
#include "almgui/output/chart_selections.h"

#include "almgui/core/held_screen.h"
#include "almgui/core/program_state.h"
#include "almgui/output/chart_window.h"
#include "almgui/statement/line_data.h"
#include "common/chart_request.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

// Handed to the kind records as a function, so app_title is read when the title is needed and not
// frozen when the static record is built.
std::string palvera_title() { return app_title; }

}  // namespace

// ---- The statement pie selection ---------------------------------------------

namespace {

// Made on first use: it holds the window's open flag by reference.
const ChartSelectionKind& finance_kind() {
    // Being static, the record is built once and lasts for the run, so finance_plots_module can
    // read the window name from it without building the screen.
    static const ChartSelectionKind kind{part_open[Screen::FinancePlots],
                                         "FinancePlots",
                                         help_key_of("FinancePlots"),
                                         "Financial Statement Graphs",
                                         "Financial Statement Line Item",
                                         "Financial Statement Graphs",
                                         "fingraph.ctl",
                                         finance_plot_rows,
                                         grid::ScrollBars::Vertical,
                                         palvera_title};
    return kind;
}

// The statement's rows from the top: a group title, or a run of lines.
struct FinanceRow {
    const char* title;  // nullptr: `lines` statement lines
    Integer lines;
};
// The runs add up to 119 lines (80 assets, 39 liabilities and capital) and there are 18 titles,
// which together make the 137 of finance_plot_rows. Adding a line or a title here means changing
// that constant too. The order must follow the numbering of the statement lines, because a run
// carries only a count and no line numbers.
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

FinancePlots::FinancePlots() : ChartSelection(finance_kind()) {
    Command3().set_caption("Clear &Selections");
    Command2().set_caption("&Plot Data");
    Command3().on_click = [this] { clear_selections(); };
    Command2().on_click = [this] {
        if (request_chart(common::chart_kind::statement_pie, "Balance in ($000s)")) show_chart_window();
    };
}

void FinancePlots::A_Locate_Controls() {
    forms::Form& f = form();
    // The window grows with the screen while its width stays at 7390. The grid starts at 1000 and
    // is 3000 shorter than the window, so it ends 800 above the buttons, which start 1200 from the
    // bottom.
    const int height = forms::screen().height() - 3000;
    f.move((forms::screen().width() - 7390) / 2, 1000, 7390, height);
    Label1().move(1220, 400, 1200, 300);
    Label1().set_alignment(forms::Alignment::Center);
    Text1().move(1220 + 1200, 360, 4000, 360);
    vaSpread1().move((7390 - 5000) / 2, 1000, 5000, height - 3000);
    const int top = height - 1200;
    // The three buttons and their gaps of 400 end at 6170, which leaves the same 1220 on the right
    // as on the left.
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
    // Runs after a failed read as well, so the chart arrays are filled from whatever titles the
    // program holds. Entry n belongs to statement line n; entry 0 is not touched.
    for (int line = 1; line <= finance_line_count; ++line) {
        common::graph_series_titles[static_cast<size_t>(line)] = finance_title[static_cast<size_t>(line)];
        common::graph_series_legend[static_cast<size_t>(line)] = finance_short_title[static_cast<size_t>(line)];
    }
}

void FinancePlots::load_finance_selections() {
    // Both counters go back to 1 so that a refill starts at the top row and the first series
    // again.
    next_row_ = 1;
    next_series_ = 1;
    for (const FinanceRow& r : kFinanceRows) {
        if (r.title)
            set_title_row(r.title);
        else
            set_next_plot_rows(r.lines);
    }
    Text1().set_text(kind_.first_title);
    // Comes last because the saved ticks need the check boxes made by the loop above.
    get_last_set_of_graphs(kind_.selection_file);
}

void FinancePlots::clear_selections() {
    for (int row = 1; row <= vaSpread1().max_rows(); ++row) {
        // Group title rows have no check box and must keep their contents.
        if (vaSpread1().cell_type(1, row) != grid::CellType::CheckBox) continue;
        // Value and text are separate in a cell, so both are reset: the value holds the tick, the
        // text what is shown beside it.
        vaSpread1().set_value(1, row, "0");
        vaSpread1().set_text(1, row, "");
    }
    // Row 1 is the ASSETS title, so row 2 is the first line that can be ticked.
    vaSpread1().set_active_cell(1, 2);
}

FinancePlots& finance_plots() { return FinanceHeld::screen(); }

void destroy_finance_plots() { FinanceHeld::destroy(); }

// ---- The income line selection ---------------------------------------------

namespace {

const ChartSelectionKind& income_kind() {
    static const ChartSelectionKind kind{part_open[Screen::IncomePlots],
                                         "IncomePlots",
                                         help_key_of("IncomePlots"),
                                         "Income Simulation Line Graphs",
                                         "Income Statement Line Item",
                                         "Income Statement Graphs",
                                         "incgraph.ctl",
                                         income_plot_rows,
                                         grid::ScrollBars::None,
                                         palvera_title};
    return kind;
}

// Also the record numbers in income.grf.
const char* const kIncomeLines[income_plot_rows] = {
    "Loan Interest Income",        "Investment Interest Income", "Total Interest Income",
    "Dividend & Interest Expense", "Net Interest Income (NII)",  "Net Income(NI)"};

// Labels for the points of the plot from the left. Year 1 appears twice, plain and shocked, so the
// six labels cover five years.
const char* const kIncomeYears[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*", "Year 4*", "Year 5*"};

using IncomeHeld = HeldScreen<IncomePlots, Screen::IncomePlots>;

}  // namespace

// Both free buttons plot here, so this window has no button for clearing the ticks, unlike the
// statement selection.
IncomePlots::IncomePlots() : ChartSelection(income_kind()) {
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
    // Three buttons of 1325 with two gaps of 400 take 4775, and half of what remains of 7390 is
    // about 1308. The buttons therefore start at 1308, 3033 and 4758.
    int left = 1308;
    for (forms::CommandButton* b : {&Command1(), &Command2(), &Command3()}) {
        b->move(left, height - 1200, 1325, 600);
        left += 1325 + 400;
    }
}

void IncomePlots::C_get_income_plot_titles() {
    // The chart arrays count from 1 and kIncomeLines from 0. Title and legend get the same text,
    // as these lines have no short form.
    for (int n = 1; n <= income_plot_rows; ++n) {
        common::graph_series_titles[static_cast<size_t>(n)] = kIncomeLines[n - 1];
        common::graph_series_legend[static_cast<size_t>(n)] = kIncomeLines[n - 1];
    }
}

// Runs when the rows are filled and again before each accepted plot, so it must be harmless to
// repeat: it only overwrites the file name, the axis labels and the footnote.
void IncomePlots::E_set_income_plot_info() {
    common::graph_file_name = "income.grf";
    // Before the first analysis there is no heading: the chart window says
    // to run one when a plot is asked for.
    std::string heading;
    // Only the first line of the file is read here. On a runtime error the heading stays empty and
    // the window still opens.
    try {
        heading = common::open_data_file_in(common::graph_file_name).line_input();
    } catch (const rt::RuntimeError&) {
    }
    for (size_t j = 0; j < std::size(kIncomeYears); ++j) common::graph_x_labels[j] = kIncomeYears[j];
    // With no heading the footnote begins with an empty line, followed by the note that explains
    // the asterisk in the labels.
    common::graph_footnote = heading + "\n" + shocked_income_note;
}

void IncomePlots::load_income_selections() {
    next_row_ = 1;
    next_series_ = 1;
    set_next_plot_rows(income_plot_rows);
    Text1().set_text(kind_.first_title);
    get_last_set_of_graphs(kind_.selection_file);
}

// A value of 3 selects the three-year chart and any other value the five-year one; the buttons
// pass only 3 and 5. When request_chart returns false, the chart variables and the chart window
// are left as they were.
void IncomePlots::plot_years(int years) {
    if (!request_chart(years == 3 ? common::chart_kind::income_3_years : common::chart_kind::income_5_years,
                       "Income ($000s)"))
        return;
    // An analysis run since the window opened wrote a new heading.
    E_set_income_plot_info();
    // Comes after the refresh above, so that the window is shown with the current footnote.
    show_chart_window();
}

IncomePlots& income_plots() { return IncomeHeld::screen(); }

void destroy_income_plots() { IncomeHeld::destroy(); }

// No writer: the ticks go to their selection file as the window closes.
ScreenModule finance_plots_module() { return FinanceHeld::module_without_writer(finance_kind().window); }

ScreenModule income_plots_module() { return IncomeHeld::module_without_writer(income_kind().window); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation,
// before any screen is built.
const bool income_plots_reset_registered = rt::register_state_reset("income plots", [] { destroy_income_plots(); });
const bool finance_plots_reset_registered = rt::register_state_reset("finance plots", [] { destroy_finance_plots(); });
}  // namespace

}  // namespace tessaly::alm
