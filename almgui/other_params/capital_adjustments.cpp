/*
 * Runs the screen for the capital ratio adjustments, a fixed grid of 15 rows described by one
 * table of titles and row kinds. Loading takes the input amounts from adjust.dat and the allowance
 * from the finance statement, then works out three totals; each later cell change works them out
 * again. Only the input amounts are written back, in the order of input_rows, so that list and the
 * table must agree. Mouse and keyboard handling steer the active cell to the rows that take input.
 */
#include "almgui/other_params/capital_adjustments.h"

#include <algorithm>
#include <cmath>

#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace {

using grid::Cell;
using grid::HAlign;
namespace keys = forms::keys;

// The kind decides how a row behaves: Input amounts come from the file and can be edited,
// Allowance comes from the finance statement, Total is computed, and BlockTitle shows no amount.
// All but Input are locked.
enum class RowKind { BlockTitle, Input, Total, Allowance };

struct AdjustRow {
    const char* title;
    RowKind kind;
};

// Rows 1 to 15.
const AdjustRow kAdjustRows[AdjustCapitalScreen::rows] = {
    {"1.  Tier 1 Capital Adjustments", RowKind::BlockTitle},
    {"    a. Plus: Trust Preferred Stock", RowKind::Input},
    {"    b. Less: Disallowed Goodwill & Intangible Assets", RowKind::Input},
    {"    c. Net Other Tier 1 Regulatory Adjustments", RowKind::Input},
    {"    d.  Total Adjustments", RowKind::Total},
    {"2.  Tier 2 Capital Computation", RowKind::BlockTitle},
    {"    a. Plus: Loan Loss Allowance", RowKind::Allowance},
    {"    b. Plus: Qualifying Subordinated Debt", RowKind::Input},
    {"    c. Plus: Redeemable & Perpetual Preferred Stock", RowKind::Input},
    {"    d. Net Other Tier 2 Regulatory Adjustments", RowKind::Input},
    {"    e.  Tier 2 Capital", RowKind::Total},
    {"3.  Asset Adjustments for Leverage Ratio", RowKind::BlockTitle},
    {"    a. Less: Disallowed Goodwill & Intangible Assets", RowKind::Input},
    {"    b. Less: Other Regulatory Deductions", RowKind::Input},
    {"    c.  Total Deductions from Assets", RowKind::Total},
};
// Grid rows count from 1 because row 0 holds the headers. There is no range check, so the caller
// must stay within 1 to 15.
const AdjustRow& row_of(int row) { return kAdjustRows[row - 1]; }

// The index in finance_amount that feeds the allowance row.
constexpr int kAllowanceLine = 46;
constexpr int kFirstInputRow = 2;
// Every key stops at the last row but one: the total under it takes no input.
constexpr int kLastRow = AdjustCapitalScreen::rows - 1;

// Whole amounts of at most nine digits, negative ones included, since the net adjustment rows can
// go either way.
void make_amount_cell(Cell& c) {
    c.make_float(0, "-999999999", "999999999");
    c.h_align = HAlign::Center;
}

}  // namespace

const ParamScreenSpec& adjust_capital_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::AdjustCapital;
        s.window = "AdjustCapital";
        s.caption = "Part 14: TAX, VALUATION & CAPITAL INPUTS";
        s.opening = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties, OpeningStep::LocateControls,
                     OpeningStep::Headers, OpeningStep::DataFields};
        s.first_row = kFirstInputRow;
        s.first_col = AdjustCapitalScreen::amount_col;
        s.data_file = "adjust.dat";
        s.prompt_title = "PART 14C - Adjustments for Capital Ratios";
        s.what = "capital adjustments";
        return s;
    }();
    return spec;
}

AdjustCapitalScreen::AdjustCapitalScreen() : ParamScreen(adjust_capital_spec()) {
    heading_ = &form().add<forms::Label>("Label1");
    heading_->set_caption("C. ADJUSTMENTS FOR CAPITAL RATIOS");
    forms::Font bold;
    bold.bold = true;
    heading_->set_font(bold);
    heading_->move(120, 100, 4500, 300);
    // A click lands on an input row, whatever row it hit.
    grid().on_click = [this](int col, int row) { on_click(col, row); };
    // The key is taken by reference: on_key_down sets it to 0 once it has moved the row itself.
    grid().on_key_down = [this](int& key, int) { on_key_down(key); };
}

AdjustCapitalScreen::~AdjustCapitalScreen() = default;

void AdjustCapitalScreen::set_cell_properties() {
    grid::Sheet& g = grid();
    g.set_max_cols(2);
    g.set_max_rows(rows);
    g.set_col_width(0, 0);
    g.set_col_width(title_col, 40);
    g.set_col_width(amount_col, 9);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 30);
    for (int r = 1; r <= rows; ++r)
        if (row_of(r).kind == RowKind::BlockTitle) g.set_row_height(r, 20);
    // Every cell, headers included, starts again as an empty static one. Headers and data
    // therefore have to be set after this, or their text would be lost.
    g.update(grid::Block{0, 0, 2, rows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
    });
}

void AdjustCapitalScreen::set_headers() {
    grid::Sheet& g = grid();
    g.update(grid::Block{1, 0, 2, 0}, [](Cell& c) { c.word_wrap = true; });
    g.set_text(title_col, 0, " \n \n ");
    g.set_text(amount_col, 0, " \nAdjustments\n$");
}

// Returns the first problem found, or an empty string. A problem does not stop the loading: the
// grid is still filled and totalled.
std::string AdjustCapitalScreen::set_data_fields() {
    std::string problem;
    const std::vector<double> amounts = read_exact_number_lines(spec().data_file, input_rows.size(), problem);
    grid::Sheet& g = grid();
    // Counts the file's lines used so far. It moves only on Input rows, so the file holds one line
    // for each of them, from top to bottom, and none for titles, allowance or totals.
    size_t next = 0;
    for (int row = 1; row <= rows; ++row) {
        const AdjustRow& r = row_of(row);
        g.update(title_col, row, [&](Cell& c) {
            c.set_text(r.title);
            c.h_align = r.kind == RowKind::Input || r.kind == RowKind::Allowance ? HAlign::Left : HAlign::Center;
        });
        switch (r.kind) {
            case RowKind::BlockTitle:
                g.update(amount_col, row, [](Cell& c) {
                    c.set_text(" ");
                    c.lock = true;
                });
                break;
            case RowKind::Input: {
                // The file's amounts are 32-bit whole numbers.
                double v = std::round(amounts[next++]);
                if (std::fabs(v) > 2147483647.0) {
                    // The counter has already moved past this amount, so it is the line number
                    // counted from 1. A problem reported earlier is kept, and the amount is loaded
                    // as 0.
                    if (problem.empty()) problem = "line " + std::to_string(next) + " is beyond a whole amount";
                    v = 0;
                }
                g.update(amount_col, row, [&](Cell& c) {
                    make_amount_cell(c);
                    c.set_value(rt::cstr(v));
                });
                break;
            }
            case RowKind::Total:
            case RowKind::Allowance: {
                // The allowance is taken from the statement at each load and is never stored in
                // adjust.dat.
                if (r.kind == RowKind::Allowance) read_finance_statement();
                const double shown =
                    r.kind == RowKind::Allowance ? static_cast<double>(finance_amount[kAllowanceLine]) : 0;
                // Title and amount are both greyed and locked. A total starts at 0 here and gets
                // its figure from calc_totals below.
                for (int col = title_col; col <= amount_col; ++col)
                    g.update(col, row, [&](Cell& c) {
                        if (col == amount_col) {
                            make_amount_cell(c);
                            c.set_value(rt::cstr(shown));
                        }
                        c.back_color = grid::kLightGrey;
                        c.lock = true;
                    });
                break;
            }
        }
    }
    // Has to wait until the loop ends, because the totals are computed from the amounts in the
    // cells.
    calc_totals();
    return problem;
}

// Works in 64 bits, so that adding several amounts near the 32-bit limit cannot overflow.
std::int64_t AdjustCapitalScreen::amount(int row) {
    // What the cell shows, as a whole number; an emptied cell counts as 0.
    const std::string shown = grid().value(amount_col, row);
    if (!rt::is_numeric(shown)) return 0;
    return static_cast<std::int64_t>(std::llround(rt::val(shown)));
}

// The "Less" amounts are entered as positive numbers. Tier 1 subtracts row 3: 500, 200 and 50 in
// rows 2 to 4 give 350. The asset deductions are simply added up, so 300 and 40 give 340. Rows are
// addressed by number, so a change to the row table must be followed here.
void AdjustCapitalScreen::calc_totals() {
    grid::Sheet& g = grid();
    auto put = [&g](int row, std::int64_t total) { g.set_value(amount_col, row, std::to_string(total)); };
    put(tier1_total_row, amount(2) - amount(3) + amount(4));
    put(tier2_total_row, amount(allowance_row) + amount(8) + amount(9) + amount(10));
    put(deductions_total_row, amount(13) + amount(14));
}

// Whichever cell changed, all three totals are worked out again.
void AdjustCapitalScreen::cell_changed(int, int) { calc_totals(); }

// Checks the range before it looks in the table, so any row number may be passed.
bool AdjustCapitalScreen::takes_input(int row) const {
    return row >= 1 && row <= rows && row_of(row).kind == RowKind::Input;
}

// Moves down from the clicked row to the next input row: 1 leads to 2, 5 to 8 and 11 to 13. The
// clamp brings the header row and the last total inside the range, and the search ends at row 14,
// itself an input row.
int AdjustCapitalScreen::click_row(int row) const {
    int r = std::clamp(row, 1, kLastRow);
    while (r < kLastRow && !takes_input(r)) ++r;
    return r;
}

void AdjustCapitalScreen::on_click(int col, int row) {
    // Clicks do nothing until the part is marked open.
    if (!part_open[spec().id]) return;
    grid::Sheet& g = grid();
    const int r = click_row(row);
    highlight_grid_row(g, r);
    // A click on the title column still activates the amount beside it.
    g.set_active_cell(std::max(col, static_cast<int>(amount_col)), r);
}

void AdjustCapitalScreen::on_key_down(int& key) {
    if (!common::is_grid_special_key(key)) return;
    grid::Sheet& g = grid();
    // An entry being typed goes into its cell before the row moves.
    if (g.edit_mode()) g.set_edit_mode(false);
    // The old row's highlight has to go before the new row is worked out and highlighted.
    clear_row_highlight(g);
    int r = g.active_row();
    switch (key) {
        case keys::Down:
        case keys::Return:
            // Skips the rows that take no input: from row 4 the next stop is 8, past a total, a
            // title and the allowance. On the last input row the key leaves the row as it is.
            if (r != kLastRow) {
                do ++r;
                while (r < kLastRow && !takes_input(r));
            }
            key = 0;
            break;
        case keys::Up:
            // The mirror of Down: from row 8 it goes back to 4. At the first input row or above
            // it, the result is the first input row.
            if (r >= kFirstInputRow + 1) {
                do --r;
                while (r > kFirstInputRow && !takes_input(r));
            } else {
                r = kFirstInputRow;
            }
            key = 0;
            break;
        case keys::Home:
        case keys::PageUp:
            r = kFirstInputRow;
            key = 0;
            break;
        case keys::End:
        case keys::PageDown:
            r = kLastRow;
            key = 0;
            break;
        default: break;  // line feed, Left, Right: the grid's
    }
    // Covers an active row below the last input row, such as the final total, whichever key was
    // pressed.
    r = std::min(r, kLastRow);
    highlight_grid_row(g, r);
    g.set_active_cell(amount_col, r);
}

// Writes the input amounts alone, one per line, in the order set_data_fields reads them back. The
// status argument is not used.
void AdjustCapitalScreen::write(const std::string& file_name, Integer&) {
    std::vector<std::string> lines;
    for (int row : input_rows) lines.push_back(grid().value(amount_col, row));
    write_param_lines(file_name, lines);
}

// Writes from the screen's cells, so it goes through open_param_screen first; when that returns
// null, no file is written.
void save_pt_14c(const std::string& file_name) {
    Integer no_status = 0;
    if (ParamScreen* s = open_param_screen(adjust_capital_spec().window)) s->write(file_name, no_status);
}

ScreenModule adjust_capital_module() {
    ScreenModule m =
        param_screen_module(adjust_capital_spec(), [] { return std::make_unique<AdjustCapitalScreen>(); });
    m.writer = [](const std::string& file_name, Integer&) { save_pt_14c(file_name); };
    // The print copy goes through the same function as the save and differs only in the file name
    // passed in.
    m.print_writer = m.writer;
    return m;
}

}  // namespace tessaly::alm
