/*
 * Builds and runs the two windows in which lines are ticked for a graph, one over the input lines
 * and one over the historical ratios. A spec and a selection kind hold what differs between them;
 * the base class does the rest and asks the derived window for its titles. Opening checks the
 * statement date and the titles first, loading fills titles, quarter labels and grid rows, and a
 * graph button copies the window's names into the shared chart tables before a captured request
 * goes to the date dialogs.
 */
#include "keygui/output/key_chart_selections.h"

#include <algorithm>

#include "common/chart_request.h"
#include "common/chart_window.h"
#include "common/data_files.h"
#include "common/held_screen.h"
#include "common/messages.h"
#include "keygui/core/key_held_screen.h"
#include "keygui/output/key_graph_dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

// Where the two windows differ; everything else is the family's and this
// file's.
struct KeyPlotSpec {
    // Tags the graph request and, on unload, picks out the date dialogs to close, so both uses
    // rest on the same value.
    KeyWindow window;
    const char* graph_file;
    int periods;           // quarters per record of the graph file
    int title_row_height;  // of a group row
    struct Group {
        const char* text;
        // Plot rows under this heading. Series are numbered straight through the groups, so a
        // group's size also fixes where the next one's titles start.
        int series;
    };
    // Group sizes plus the number of groups must equal the rows of the window's selection kind,
    // since fill_titles takes its title count from the difference.
    std::vector<Group> groups;
    // The button row, left to right: Clear Selections 1500 wide, the rest 1100.
    int buttons_left;
    int buttons_gap;
    int buttons_above_bottom;  // top = window height - this
};

namespace key_chart_selections_detail {

// A new width needs new buttons_left values in both specs: the grid is centred from it, at (7390 -
// 5000) / 2 = 1195, but the button rows are centred by fixed numbers.
constexpr int kWindowWidth = 7390;
constexpr int kGridWidth = 5000;
constexpr int kButtonHeight = 600;

// A title's position decides its series, and the groups of kInputSpec cut the list by eights: 1 to
// 8 assets, 9 to 16 liabilities, 17 to 24 income, 25 to 32 the rest. A list shorter than the
// declared size would leave null pointers, from which read_titles cannot make strings.
const char* const kInputTitles[kr_input_series_count] = {
    "Cash, Bank, & FRB Dep",
    "Loans",
    "Less Loan Loss Allowance",
    "Net Loans",
    "Investments",
    "Prop & Equip (Net)",
    "Other Assets",
    "TOTAL ASSETS",
    "Share Drafts",
    "Share Accounts",
    "Money Market Accounts",
    "Certificates",
    "Borrowed Funds",
    "Other Liabilities",
    "Net Worth",
    "TOTAL LIAB & NET WORTH",
    "Interest Income",
    "Fee Income",
    "Other Income",
    "Gross Income",
    "Div & Interest Expense",
    "Operating Expense",
    "Loan Loss Provision",
    "Net Income",
    "Deliquent Loans (> 2 mo)",
    "HELOC Loans",
    "HELOC Commitments",
    "Full-Time Equiv Emp(FTEs)",
    "Members (Not Rounded)",
    "Loan Chargeoffs Last 12 Mos($000)",
    "Loan Recoveries Last 12 Mos($000)",
    "Salaries & Ben Last 12 Mos($000)",
};

// The four buttons take 1500 + 3 * 1100 + 3 * 300 = 5700, so starting at 845 leaves 845 on the
// right as well.
const KeyPlotSpec kInputSpec{KeyWindow::KRInputPlots,
                             kr_input_graph_file,
                             16,
                             25,
                             {{"ASSETS($000)", 8},
                              {"LIABILITIES($000)", 8},
                              {"INCOME DATA (Last 12 Months)", 8},
                              {"OTHER HISTORICAL DATA", 8}},
                             845,
                             300,
                             1500};

// Three buttons take 1500 + 2 * 1100 + 2 * 400 = 4500, which leaves 1445 on either side. The group
// sizes add up to 59, the count read_kr_ratio_titles returns.
const KeyPlotSpec kRatioSpec{KeyWindow::KRRatioPlots,
                             kr_ratio_graph_file,
                             10,
                             30,
                             {{"ASSET COMPOSITION", 7},
                              {"LIABILITY COMPOSITION", 7},
                              {"SPREAD ANALYSIS (Last 12 Months)", 8},
                              {"LOAN QUALITY RATIOS", 5},
                              {"OTHER PERFORMANCE RATIOS", 7},
                              {"GROWTH ANALYSIS", 14},
                              {"PRODUCTIVITY & EFFICIENCY\nRATIOS", 10},
                              {"CAPITAL FORMATION", 1}},
                             1445,
                             400,
                             1200};

std::string key_title() { return app_title; }

// Made on first use: each holds its window's open flag by reference.
const common::ChartSelectionKind& input_kind() {
    // The 36 rows are 4 group headings and 32 input lines.
    static const common::ChartSelectionKind kind{part_open[KeyWindow::KRInputPlots],
                                                 "KRInputPlots",
                                                 key_window_info(KeyWindow::KRInputPlots).topic,
                                                 "Key Ratios Inputs Graph",
                                                 "Key Ratios Input Line Item",
                                                 "Key Ratios Inputs Graph",
                                                 kr_input_selection_file,
                                                 36,
                                                 grid::ScrollBars::Vertical,
                                                 key_title};
    return kind;
}

const common::ChartSelectionKind& ratio_kind() {
    // The 67 rows are 8 group headings and 59 ratios.
    static const common::ChartSelectionKind kind{part_open[KeyWindow::KRRatioPlots],
                                                 "KRRatioPlots",
                                                 key_window_info(KeyWindow::KRRatioPlots).topic,
                                                 "Key Ratios Historical Ratios Graph",
                                                 "Historical Key Ratios Line Item",
                                                 "Historical Key Ratios Graph",
                                                 kr_ratio_selection_file,
                                                 67,
                                                 grid::ScrollBars::Vertical,
                                                 key_title};
    return kind;
}

using InputHeld = KeyHeldScreen<KRInputPlots, KeyWindow::KRInputPlots>;
using RatioHeld = KeyHeldScreen<KRRatioPlots, KeyWindow::KRRatioPlots>;

}  // namespace key_chart_selections_detail

// ---- Files and labels -------------------------------------------------------------

std::vector<std::string> key_quarter_labels(Integer month, Long year, int count) {
    // The list comes newest first and is turned round for the graph: ten quarters up to March 2024
    // run from Dec-21 to Mar-24.
    std::vector<std::string> labels = key_quarters_back(month, year, count);
    std::reverse(labels.begin(), labels.end());
    return labels;
}

std::optional<KeyDate> read_statement_date(std::string& error) {
    try {
        // A date can read well and still name no month, so the range is tested before
        // key_quarter_labels gets it. Month 13 gives "its month is 13.", which open() puts into
        // its message.
        const KeyDate date = read_key_date_file(kr_dates_file, 1).front();
        if (date.month >= 1 && date.month <= 12) return date;
        error = "its month is " + std::to_string(date.month) + ".";
    } catch (const rt::RuntimeError& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::vector<std::string> read_kr_ratio_titles() {
    KeyFileReader in = KeyFileReader::open(rt::resolve(common::key_data_path(), kr_ratio_titles_file), kr_ratio_titles_file);
    std::vector<std::string> titles = read_key_ratio_titles(in);
    // Gives 59 entries whatever the file's length: missing lines become empty titles and later
    // lines are dropped.
    titles.resize(kr_ratio_series_count);
    for (std::string& title : titles) title = key_ratio_title_of(title);
    return titles;
}

// ---- What both windows share ---------------------------------------------------------

KeyChartSelection::KeyChartSelection(const common::ChartSelectionKind& kind, const KeyPlotSpec& spec)
    : ChartSelection(kind), spec_(spec) {
    Command1().set_caption("Clear &Selections");
    Command1().on_click = [this] { clear_selections(); };
    // The date dialogs on this window's request close with it; the saving of
    // the ticks is the family's.
    auto family_unload = std::move(form().on_unload);
    // Assigning on_unload replaces the family's handler, so it was moved out above and is called
    // first. If it sets cancel, the window stays and so do its dialogs.
    form().on_unload = [this, family_unload](bool& cancel) {
        if (family_unload) family_unload(cancel);
        if (!cancel) close_key_graph_dialogs_of(spec_.window);
    };
}

void KeyChartSelection::open() {
    // A window already loaded is just shown with the titles and labels it has. Otherwise the date
    // is read here only as a test; build_quarter_labels reads it again for the labels.
    if (!form().loaded()) {
        std::string error;
        if (!read_statement_date(error)) {
            common::tell("The financial statement date cannot be read from " + std::string(kr_dates_file) + ": " +
                             error + "\nEnter it with Date of Run first.",
                         app_title);
            return;
        }
        try {
            // Kept for fill_titles, which then need not read them again. A failure returns before
            // show().
            titles_ = read_titles();
        } catch (const rt::RuntimeError& e) {
            common::tell("The graph titles cannot be read: " + std::string(e.what()), app_title);
            return;
        }
    }
    form().show();
}

void KeyChartSelection::A_Locate_Controls() {
    using namespace key_chart_selections_detail;
    forms::Form& f = form();
    const int height = forms::screen().height() - 3000;
    f.move((forms::screen().width() - kWindowWidth) / 2, 1000, kWindowWidth, height);
    Label1().move(200, 200, 1200, 300);
    Text1().move(1400, 200, 4000, 360);
    // The grid ends at height - 2000, above the buttons at height - 1500 or height - 1200. On a
    // screen 12000 high the window is 9000, the grid ends at 7000 and the input window's buttons
    // start at 7500.
    vaSpread1().move((kWindowWidth - kGridWidth) / 2, 1000, kGridWidth, height - 3000);
    std::vector<std::pair<forms::CommandButton*, int>> buttons{{&Command1(), 1500}, {&Command2(), 1100},
                                                               {&Command3(), 1100}};
    // Only KRInputPlots adds a Command4; looking it up by name lets one layout serve three buttons
    // or four.
    if (auto* fourth = dynamic_cast<forms::CommandButton*>(f.find("Command4"))) buttons.emplace_back(fourth, 1100);
    int left = spec_.buttons_left;
    for (const auto& [button, width] : buttons) {
        button->move(left, height - spec_.buttons_above_bottom, width, kButtonHeight);
        left += width + spec_.buttons_gap;
    }
}

void KeyChartSelection::fill_titles() {
    // The opener read them; a window loaded some other way reads them here.
    if (titles_.empty()) {
        try {
            titles_ = read_titles();
        } catch (const rt::RuntimeError&) {
            titles_.clear();
        }
    }
    // Rows less headings: 36 - 4 = 32 or 67 - 8 = 59. After a failed read this makes blank titles,
    // so each series still has an entry.
    titles_.resize(static_cast<size_t>(kind_.rows) - spec_.groups.size());
    for (size_t n = 1; n <= titles_.size(); ++n) {
        // The shared tables count from 1 and the vector from 0, so the ratios need tables of at
        // least 60 entries.
        common::graph_series_titles[n] = titles_[n - 1];
        common::graph_series_legend[n] = titles_[n - 1];
    }
    build_quarter_labels();
}

void KeyChartSelection::build_quarter_labels() {
    std::string error;
    const auto date = read_statement_date(error);
    // Without a date the labels are blank but keep their number, 16 or 10. The reason is dropped
    // here; open() is where the user is told.
    labels_ = date ? key_quarter_labels(date->month, date->year, spec_.periods)
                   : std::vector<std::string>(static_cast<size_t>(spec_.periods));
    for (size_t j = 1; j <= labels_.size(); ++j) common::graph_x_labels[j] = labels_[j - 1];
}

void KeyChartSelection::fill_rows() {
    // Both counters move on as rows are added, so each fill has to start them again.
    next_row_ = 1;
    next_series_ = 1;
    for (const KeyPlotSpec::Group& g : spec_.groups) {
        set_title_row(g.text);
        // set_title_row has already stepped next_row_ on, so the heading is the row before it:
        // rows 1, 10, 19 and 28 in the input window.
        vaSpread1().set_row_height(next_row_ - 1, spec_.title_row_height);
        set_next_plot_rows(static_cast<rt::Integer>(g.series));
    }
    Text1().set_text(kind_.first_title);
    // Comes last because the saved ticks need their rows in place.
    get_last_set_of_graphs(kind_.selection_file);
}

void KeyChartSelection::clear_selections() {
    for (int row = 1; row <= vaSpread1().max_rows(); ++row) {
        // The cell type tells a tickable line from a heading, so the loop need not know where the
        // groups start.
        if (vaSpread1().cell_type(1, row) != grid::CellType::CheckBox) continue;
        vaSpread1().set_value(1, row, "0");
        vaSpread1().set_text(1, row, "");
    }
}

void KeyChartSelection::ask_for_graph(Integer mode) {
    if (!request_chart(mode, "")) return;
    common::graph_file_name = spec_.graph_file;
    common::graph_period_count = static_cast<Integer>(spec_.periods);
    // This window's lines and quarters, whichever window opened last.
    for (size_t n = 1; n < common::graph_series_legend.size(); ++n) {
        // Runs through the whole table so that the other window's names are blanked: after the 59
        // ratios, the input window fills 1 to 32 and empties the rest.
        const std::string title = n <= titles_.size() ? titles_[n - 1] : std::string();
        common::graph_series_titles[n] = title;
        common::graph_series_legend[n] = title;
    }
    // Likewise, quarters 11 to 16 of the input window would otherwise stay behind the ratio
    // window's ten.
    for (size_t j = 1; j < common::graph_x_labels.size(); ++j)
        common::graph_x_labels[j] = j <= labels_.size() ? labels_[j - 1] : std::string();
    if (!common::data_file_exists(spec_.graph_file)) {
        common::tell(common::no_chart_data_message(spec_.graph_file), app_title);
        return;
    }
    // Captured last, once the shared values are this window's own.
    send_key_graph_request(capture_graph_request(spec_.window));
}

// ---- The two windows --------------------------------------------------------------

KRInputPlots::KRInputPlots()
    : KeyChartSelection(key_chart_selections_detail::input_kind(), key_chart_selections_detail::kInputSpec) {
    command4_ = &form().add<forms::CommandButton>("Command4");
    Command2().set_caption("&Line Graph");
    Command3().set_caption("&Pie Chart");
    command4_->set_caption("&Close");
    Command2().on_click = [this] { ask_for_graph(common::chart_kind::key_ratio_lines); };
    Command3().on_click = [this] { ask_for_graph(common::chart_kind::key_ratio_pie); };
    command4_->on_click = [this] { form().unload(); };
}

std::vector<std::string> KRInputPlots::read_titles() const {
    return {std::begin(key_chart_selections_detail::kInputTitles), std::end(key_chart_selections_detail::kInputTitles)};
}

KRRatioPlots::KRRatioPlots()
    : KeyChartSelection(key_chart_selections_detail::ratio_kind(), key_chart_selections_detail::kRatioSpec) {
    Command2().set_caption("&Plot Data");
    // Command3 closes this window but draws the pie chart in the other. Unloading, rather than
    // hiding, runs the on_unload chain that saves the ticks.
    Command3().set_caption("&Close");
    Command2().on_click = [this] { ask_for_graph(common::chart_kind::key_ratio_lines); };
    Command3().on_click = [this] { form().unload(); };
}

// May throw, unlike the input window's fixed list; open() and fill_titles() both catch it.
std::vector<std::string> KRRatioPlots::read_titles() const { return read_kr_ratio_titles(); }

KRInputPlots& kr_input_plots() { return key_chart_selections_detail::InputHeld::screen(); }
KRRatioPlots& kr_ratio_plots() { return key_chart_selections_detail::RatioHeld::screen(); }
KRInputPlots* built_kr_input_plots() { return key_chart_selections_detail::InputHeld::built(); }
KRRatioPlots* built_kr_ratio_plots() { return key_chart_selections_detail::RatioHeld::built(); }

void destroy_kr_plots() {
    key_chart_selections_detail::InputHeld::destroy();
    key_chart_selections_detail::RatioHeld::destroy();
}

KeyScreenModule kr_input_plots_module() { return key_chart_selections_detail::InputHeld::module(); }
KeyScreenModule kr_ratio_plots_module() { return key_chart_selections_detail::RatioHeld::module(); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset without building a window.
const bool kr_plots_reset_registered = rt::register_state_reset("kr plots", [] { destroy_kr_plots(); });
}  // namespace

}  // namespace tessaly::key
