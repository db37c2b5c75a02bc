/*
 * Shows and edits the balances of fourteen deposit accounts over sixty quarters, newest quarter on
 * the left, and works out their decay rates. Opening reads the shared tables, resets the cells,
 * titles the quarters and then fills the grid from decay.dat, in that order, since each step
 * builds on the one before. An edit goes through cell_changed to update_account_info, which
 * recomputes the whole account; moving a quarter and zeroing end there too. Change and rates are
 * kept twice: hidden rows hold plain numbers, which write saves, while their shown twins may hold
 * a marker text instead.
 */
#include "almgui/other_params/decay_rates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "almgui/core/window_registry.h"
#include "almgui/other_params/nmd_decay_date.h"
#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

const char* const decay_move_question = "Are you sure you want to Move Data 1 Qtr to Right?";
const char* const decay_zero_question = "Are you sure you want to zero out the spreadsheet?";

namespace {

using grid::Cell;
using grid::HAlign;
using grid::Sheet;
namespace row = decay_row;
namespace keys = forms::keys;

// Row 0, the column titles, comes on top of these 157 rows.
constexpr int kDecayRows = 157;
constexpr int kCols = 62;
constexpr int kFirstQ = decay_first_quarter_col;
constexpr int kLastQ = decay_last_quarter_col;
// Also the upper limit of the rate cells: number_cell takes only the minimum as an argument.
constexpr const char* kBalanceMax = "999999999";
constexpr const char* kBalanceMin = "-999999999";
// The rows of a block that the file holds, in its order: a, b, c, d, e, f.
constexpr int kFileRows[6] = {row::ending, row::beginning, row::new_balances, row::change, row::quarterly,
                              row::annualized};

// A heading row above a group of accounts, worded by edition: bank or credit union.
struct GroupTitle {
    int row;
    const char* bank;
    const char* credit_union;
};
// The rows are fixed here, apart from decay_account_row, so a change in one layout must be matched
// in the other. set_data_fields writes the groups first, and an account block that overlapped one
// would overwrite it.
constexpr GroupTitle kGroups[] = {{1, "CHECKING ACCOUNTS", "SHARE DRAFT ACCOUNTS"},
                                  {46, "SAVINGS ACCOUNTS", "SHARE ACCOUNTS"},
                                  {102, "MONEY MARKET ACCOUNTS", "MONEY MARKET ACCOUNTS"}};

// Indexed by the offset from the account's title row, so the order must follow the decay_row
// constants. The e and f titles stand twice because each rate has a hidden row and a shown one.
const char* const kRowTitles[] = {"",
                                  "      a Ending Balance (or No. Accts)",
                                  "      b Less: Beg. Balance (or No. Accts)",
                                  "      c Less: New Balances (or No. Accts)",
                                  " ",
                                  "      d =Change in Begin. Balance (or No. Accts)",
                                  "      e Quarterly Decay Rate",
                                  "      e Quarterly Decay Rate",
                                  "      f Annualized Decay Rate",
                                  "      f Annualized Decay Rate",
                                  " "};

// Rounds to the nearest whole, halves away from zero: 2.5 gives "3" and -2.5 gives "-3". The
// detour by an integer keeps decimals out of the text.
std::string whole_text(double v) { return std::to_string(std::llround(v)); }
// A rate as its two-decimal cell holds it.
std::string rate_text(double v) { return rt::format(v, "0.00"); }

// Starting from a fresh Cell drops the type, limits and colour the cell had before. The cell
// builders below do the same, which lets one cell change between number and text.
void title_cell(Cell& c, const std::string& text) {
    c = Cell();
    c.make_static();
    c.h_align = HAlign::Left;
    c.lock = true;
    c.set_text(text);
}
// Stands in a shown row in place of a number when the quarter grew. Its text can't be used in
// arithmetic or saved as a rate; the hidden row keeps the number for that.
void grey_marker(Cell& c, const char* text) {
    c = Cell();
    c.make_static();
    c.h_align = HAlign::Center;
    c.back_color = grid::kLightGrey;
    c.lock = true;
    c.set_text(text);
}
// The colour and the lock both follow from entry, and passed_over tests both, so a cell made here
// for entry is one the keys can stop at.
void number_cell(Cell& c, int decimals, const char* min, const std::string& value, bool entry) {
    c = Cell();
    c.make_float(decimals, min, kBalanceMax);
    c.h_align = HAlign::Center;
    c.back_color = entry ? grid::kWhite : grid::kLightGrey;
    c.lock = !entry;
    c.set_value(value);
}
void entry_balance(Cell& c, const std::string& v) { number_cell(c, 0, "0", v, true); }
void locked_balance(Cell& c, const std::string& v) { number_cell(c, 0, "0", v, false); }
// The change is negative whenever an account shrinks, so unlike the balances it needs a minimum
// below 0.
void change_cell(Cell& c, const std::string& v) { number_cell(c, 0, kBalanceMin, v, false); }
void rate_cell(Cell& c, const std::string& v) { number_cell(c, 2, kBalanceMin, v, false); }

// Locks the row across all columns before the title goes in. The title cell is rebuilt from
// scratch and sets its own lock again.
void whole_row_locked(Sheet& g, int r, const std::string& text) {
    g.update(grid::Block{0, r, kCols, r}, [](Cell& c) { c.lock = true; });
    g.update(1, r, [&](Cell& c) { title_cell(c, text); });
}

// The cell a key passes over: a title, a marker, a computed or locked cell.
bool passed_over(const Sheet& g, int col, int r) {
    const Cell& c = g.cell(col, r);
    return c.type() == grid::CellType::StaticText || c.lock || c.back_color == grid::kLightGrey;
}

}  // namespace

// Titles run backwards from the given quarter. Month 3 of year 24 gives " Mar-24", " Dec-23", "
// Sep-23" and so on, down to " Jun-09" as the sixtieth.
std::array<std::string, 60> calc_header_dates(int month, int two_digit_year) {
    static const char* const names[] = {"", " Mar-", " Jun-", " Sep-", " Dec-"};
    int year = common::expand_year(two_digit_year);
    // Integer division takes the last quarter end reached: month 5 gives 1, March. Months 1 and 2
    // give 0, which means December of the year before. Months above 12 are held at December by the
    // min below.
    int q = month / 3;
    if (q <= 0) {
        q = 4;
        --year;
    }
    q = std::min(q, 4);
    std::array<std::string, 60> out;
    for (std::string& title : out) {
        // The second modulo keeps the result within 0 to 99 even for a negative year; the "0"
        // keeps two digits, as in " Mar-05".
        const int yy = ((year % 100) + 100) % 100;
        title = std::string(names[q]) + (yy < 10 ? "0" : "") + std::to_string(yy);
        if (q == 1) {
            q = 4;
            --year;
        } else {
            --q;
        }
    }
    return out;
}

// Built once, on the first call, and shared from then on by the constructor, the module and
// save_pt_12a.
const ParamScreenSpec& decay_rates_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::DecayRates;
        s.window = "DecayRates";
        s.caption = "PART 12:  NON-MATURITY DEPOSITS";
        // CellProperties has to precede Headers, as it blanks row 0 as well, and Headers has to
        // precede DataFields, which reports the problem found while reading the quarter date.
        s.opening = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties, OpeningStep::Headers,
                     OpeningStep::ColumnSetup,       OpeningStep::DataFields,     OpeningStep::LocateControls};
        s.first_row = 3;
        s.first_col = 3;
        s.data_file = "decay.dat";
        s.prompt_title = "PART 12A - NON-MATURITY DEPOSIT DECAY RATE COMPUTATIONS?";
        s.click = ClickRule{1, 1, true, true};
        s.max_button = false;
        s.what = "decay rates";
        return s;
    }();
    return spec;
}

// The form creates the controls; the members are plain pointers to them. Sizes and places of the
// buttons follow later in locate_controls.
DecayRatesScreen::DecayRatesScreen() : ParamScreen(decay_rates_spec()) {
    forms::Form& f = form();
    heading_ = &f.add<forms::Label>("Label1");
    heading_->set_caption("A. DECAY RATE COMPUTATIONS");
    heading_->set_back_color(grid::kWhite);
    heading_->move(120, 100, 3500, 300);
    zero_ = &f.add<forms::CommandButton>("Command3");
    zero_->set_caption("&Zero out Spread Sheet");
    zero_->on_click = [this] { zero_out(); };
    move_ = &f.add<forms::CommandButton>("Command4");
    move_->set_caption("&Move 1 Qtr to Right");
    move_->on_click = [this] { move_one_quarter(); };
    latest_ = &f.add<forms::CommandButton>("Command5");
    latest_->set_caption("Latest Decay Rate Quarter");
    latest_->on_click = [] { show_window("NMDDecayDate"); };
    grid().on_key_down = [this](int& key, int) { on_key_down(key); };
}

DecayRatesScreen::~DecayRatesScreen() = default;

// LatestQuarter leaves the switch, so the last return also serves as the result for a value
// outside the enum.
forms::CommandButton& DecayRatesScreen::button(DecayButton which) {
    switch (which) {
        case DecayButton::ZeroOut: return *zero_;
        case DecayButton::Move: return *move_;
        case DecayButton::LatestQuarter: break;
    }
    return *latest_;
}

// Finds the block whose title row lies above r and whose successor's title row lies below it. Both
// comparisons are strict, so it is meant for rows inside a block, not for title rows. Account 14
// has no successor to compare with and is the fallthrough.
int DecayRatesScreen::account_of_row(int r) {
    for (int i = 1; i <= 13; ++i)
        if (decay_account_row[static_cast<size_t>(i)] < r && r < decay_account_row[static_cast<size_t>(i + 1)]) return i;
    return 14;
}

void DecayRatesScreen::read_shared_tables() {
    read_alm_dates();
    read_finance_titles();
}

// Returns the whole grid to locked-down static text; the later steps turn single cells into number
// cells. The general widths and heights come first because the particular ones override them.
void DecayRatesScreen::set_cell_properties() {
    Sheet& g = grid();
    g.set_max_cols(kCols);
    g.set_max_rows(kDecayRows);
    g.set_col_width(-1, Sheet::kDefaultColWidth);
    g.set_col_width(0, 0);
    g.set_col_width(1, 35);
    // Sixty quarters do not fit beside the titles: the titles stay put.
    g.set_frozen_cols(1);
    for (int c = 2; c <= 10; ++c) g.set_col_width(c, 8);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 40);
    g.update(grid::Block{0, 0, kCols, kDecayRows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
    });
}

void DecayRatesScreen::set_headers() { set_quarter_headers(false); }

// Rereads nmddate.dat and rewrites row 0 only. The balances stay in their columns; shifting them
// is left to move_one_quarter. The flag selects the wording used once a new quarter has been
// saved, which also marks the oldest column.
void DecayRatesScreen::set_quarter_headers(bool after_quarter_saved) {
    std::string problem;
    const QuarterDate latest = read_nmd_date("nmddate.dat", problem);
    // Kept for set_data_fields, which has the return value through which an opening problem is
    // reported.
    titles_problem_ = problem;
    const std::array<std::string, 60> titles = calc_header_dates(latest.month, latest.two_digit_year);
    Sheet& g = grid();
    g.set_text(1, 0, after_quarter_saved ? std::string(" \n \n \nAccount")
                                         : std::string(" \n \n") + (bank_edition ? "NMD" : "NMS") + "\nAccounts");
    g.set_text(2, 0, "Average\nDecay\nRate\n(%)");
    for (int c = kFirstQ; c <= kLastQ; ++c) {
        const char* lines = " \n \n \n";
        if (c == kFirstQ) lines = "Latest\nQuarter\nEnd\n";
        if (c == kLastQ && after_quarter_saved) lines = "Oldest\nQuarter\nEnd\n";
        g.set_text(c, 0, lines + titles[static_cast<size_t>(c - kFirstQ)]);
    }
}

bool DecayRatesScreen::close_dependents() {
    forms::Form* dialog = nmd_decay_date_form();
    if (!dialog || !dialog->loaded()) return true;
    // The dialog asks its own question first. A Cancel there keeps the
    // dialog, and only the dialog, open: this screen's closing goes on.
    const bool cancelled_before = close_cancelled;
    close_form(*dialog);
    close_cancelled = cancelled_before;
    if (dialog->loaded()) bring_nmd_decay_date_forward();
    return true;
}

// Fills the grid with the figures as the file holds them, rates and averages included; nothing is
// recomputed until an edit, a move or a zeroing. Returns the problem to report, or an empty text.
std::string DecayRatesScreen::set_data_fields() {
    form().set_caption(bank_edition ? "PART 12:  NON-MATURITY DEPOSITS" : "PART 12: NON-MATURITY SHARES");
    Sheet& g = grid();
    for (const GroupTitle& t : kGroups) {
        g.set_row_height(t.row, 20);
        whole_row_locked(g, t.row, std::string(" \n") + (bank_edition ? t.bank : t.credit_union));
    }
    std::string problem;
    const DecayAccounts accounts = read_decay(spec().data_file, problem);
    for (int account = 1; account <= decay_account_count; ++account) {
        const DecayAccount& a = accounts[static_cast<size_t>(account - 1)];
        const int r = decay_account_row[static_cast<size_t>(account)];
        const auto line = static_cast<size_t>(decay_account_line[static_cast<size_t>(account)]);
        whole_row_locked(g, r, finance_line_label[line] + " " + finance_title[line]);
        for (int k = row::ending; k <= row::annualized_shown; ++k)
            g.update(1, r + k, [&](Cell& c) { title_cell(c, kRowTitles[k]); });
        whole_row_locked(g, r + 10, " ");
        // Height 0 hides the rows but their cells stay readable, which write and
        // update_account_info rely on.
        for (int hidden : {row::change, row::quarterly, row::annualized}) g.set_row_height(r + hidden, 0);
        for (int k : {row::quarterly, row::quarterly_shown})
            g.update(decay_average_col, r + k, [&](Cell& c) { rate_cell(c, rate_text(a.average_quarterly)); });
        for (int k : {row::annualized, row::annualized_shown})
            g.update(decay_average_col, r + k, [&](Cell& c) { rate_cell(c, rate_text(a.average_annualized)); });
        for (int q = 0; q < decay_quarter_count; ++q) {
            const int col = kFirstQ + q;
            const auto at = static_cast<size_t>(q);
            g.update(col, r + row::ending, [&](Cell& c) { entry_balance(c, whole_text(a.rows[0][at])); });
            g.update(col, r + row::beginning, [&](Cell& c) { locked_balance(c, whole_text(a.rows[1][at])); });
            g.update(col, r + row::new_balances, [&](Cell& c) { entry_balance(c, whole_text(a.rows[2][at])); });
            // A positive change means the account grew, so no decay exists: the shown rows get
            // "Positive" and "N/A". A change of exactly 0 still counts as a number.
            const double d = a.rows[3][at];
            g.update(col, r + row::change, [&](Cell& c) { change_cell(c, whole_text(d)); });
            g.update(col, r + row::quarterly, [&](Cell& c) { rate_cell(c, rate_text(a.rows[4][at])); });
            g.update(col, r + row::annualized, [&](Cell& c) { rate_cell(c, rate_text(a.rows[5][at])); });
            const bool grew = d > 0;
            g.update(col, r + row::change_shown, [&](Cell& c) {
                grew ? grey_marker(c, "Positive") : change_cell(c, whole_text(d));
            });
            g.update(col, r + row::quarterly_shown, [&](Cell& c) {
                grew ? grey_marker(c, "N/A") : rate_cell(c, rate_text(a.rows[4][at]));
            });
            g.update(col, r + row::annualized_shown, [&](Cell& c) {
                grew ? grey_marker(c, "N/A") : rate_cell(c, rate_text(a.rows[5][at]));
            });
        }
    }
    // A problem with decay.dat takes precedence; the quarter date's problem is reported only when
    // the data itself was read without one.
    if (problem.empty() && !titles_problem_.empty()) return "nmddate.dat: " + titles_problem_;
    return problem;
}

// The two buttons on the right take 1200 + 500 + 1200 = 2900, so the second ends flush with the
// grid's right edge. The other three start at its left edge, 500 apart.
void DecayRatesScreen::locate_controls() {
    FitVariant variant;
    variant.widening = 0;
    const FittedLayout lay = place_window_and_grid(variant);
    const long top = lay.window.height - 1850;
    const long save_left = lay.grid.left + lay.grid.width - 1200 - 1200 - 500;
    place_buttons({save_left, top, 1200, 400}, {save_left + 1200 + 500, top, 1200, 400});
    const int left = static_cast<int>(lay.grid.left);
    zero_->move(left, static_cast<int>(top), 2000, 400);
    move_->move(left + 2000 + 500, static_cast<int>(top), 2000, 400);
    latest_->move(left + 2000 + 500 + 2000 + 500, static_cast<int>(top), 2600, 400);
}

// Recomputes every quarter of the account, not just the edited one, because an ending balance also
// feeds the newer quarter's column and the average spans them all.
void DecayRatesScreen::update_account_info(int account) {
    Sheet& g = grid();
    const int r = decay_account_row[static_cast<size_t>(account)];
    rt::Single sum = 0;
    int counted = 0;
    for (int col = kFirstQ; col <= kLastQ; ++col) {
        // Balances stay exact; the rate is a single-precision result.
        const double a = g.number(col, r + row::ending);
        const double b = g.number(col, r + row::beginning);
        const double c = g.number(col, r + row::new_balances);
        const double d = a - b - c;
        // With ending 950, beginning 1000 and new 50 the change is -100, the quarterly rate 10 and
        // the annualized rate 40. A beginning balance of 0 gives rate 0 instead of a division by
        // zero, and growth, which would make the rate negative, is held at 0.
        rt::Single e = b > 0 ? rt::sng_div(rt::sng_mul(-100.0f, rt::csng(d)), rt::csng(b)) : 0.0f;
        if (e < 0) e = 0;
        const rt::Single f = rt::sng_mul(4.0f, e);
        g.update(col, r + row::change, [&](Cell& x) { change_cell(x, whole_text(d)); });
        g.update(col, r + row::quarterly, [&](Cell& x) { rate_cell(x, rate_text(e)); });
        g.update(col, r + row::annualized, [&](Cell& x) { rate_cell(x, rate_text(f)); });
        const bool grew = d > 0;
        g.update(col, r + row::change_shown, [&](Cell& x) { grew ? grey_marker(x, "Positive") : change_cell(x, whole_text(d)); });
        g.update(col, r + row::quarterly_shown, [&](Cell& x) { grew ? grey_marker(x, "N/A") : rate_cell(x, rate_text(e)); });
        g.update(col, r + row::annualized_shown, [&](Cell& x) { grew ? grey_marker(x, "N/A") : rate_cell(x, rate_text(f)); });
        // Quarters that grew or lack a balance are left out of the count as well as the sum. Rates
        // of 10 and 20 beside a quarter of growth average 15, annualized 60, not 10 and 40. The
        // sum uses the unrounded rates, not the cell texts.
        if (a > 0 && b > 0 && e >= 0 && d <= 0) {
            sum = rt::sng_add(sum, e);
            ++counted;
        }
    }
    const rt::Single average = counted > 0 ? rt::sng_div(sum, static_cast<rt::Single>(counted)) : 0.0f;
    const rt::Single annual = rt::sng_mul(4.0f, average);
    for (int k : {row::quarterly, row::quarterly_shown})
        g.update(decay_average_col, r + k, [&](Cell& x) { rate_cell(x, rate_text(average)); });
    for (int k : {row::annualized, row::annualized_shown})
        g.update(decay_average_col, r + k, [&](Cell& x) { rate_cell(x, rate_text(annual)); });
}

// The emptied cell is set to 0 first, so that the copy below passes on that 0.
void DecayRatesScreen::cell_changed(int col, int changed_row) {
    if (col < kFirstQ) return;
    Sheet& g = grid();
    const int account = account_of_row(changed_row);
    const int r = decay_account_row[static_cast<size_t>(account)];
    // An emptied balance is a 0, never a value missing from the file.
    if (g.cell(col, changed_row).is_empty()) g.set_value(col, changed_row, "0");
    // The column to the left is the next newer quarter, and its beginning balance is this
    // quarter's ending balance. That row is locked, so this copy is how an edit reaches it. The
    // newest quarter has no column to feed.
    if (changed_row == r + row::ending && col > kFirstQ)
        g.set_value(col - 1, r + row::beginning, g.value(col, changed_row));
    update_account_info(account);
}

// While a cell is being edited the keys belong to the editor. For the keys handled here the target
// cell is worked out first and then set in one go.
void DecayRatesScreen::on_key_down(int& key) {
    Sheet& g = grid();
    if (g.edit_mode() || common::is_grid_plain_key(key)) return;
    if (key == keys::LineFeed) return;
    clear_row_highlight(g);
    if (key == keys::Up || key == keys::Left) return;  // the grid moves; leaving the cell highlights
    // The lowest row the keys go to: 157 - 7 = 150.
    const int last = g.max_rows() - 7;
    int col = g.active_col(), r = g.active_row();
    if (key == keys::Right || key == keys::Return) {
        ++col;
        bool ended = false;
        if (col > kLastQ) {
            col = 2;
            if (++r > last) {
                r = last;
                ended = true;
            }
        }
        // Looks for an entry cell in the current row only. If the row has none left, the move ends
        // in column 2 of the next row.
        while (!ended && passed_over(g, col, r)) {
            if (++col > kLastQ) {
                col = 2;
                r = std::min(r + 1, last);
                break;
            }
        }
    } else if (key == keys::Down) {
        ++r;
        while (r <= last && passed_over(g, col, r)) ++r;
        if (r > last) {
            r = last;
            col = 2;
        }
    } else if (key == keys::Home) {
        r = 3;
        col = 3;
    } else if (key == keys::End) {
        r = last;
        col = 3;
    } else {
        return;
    }
    // Marks the key as used up, so the grid doesn't move a second time by itself.
    key = 0;
    highlight_grid_row(g, std::min(r, g.max_rows()));
    g.set_active_cell(col, r);
}

void DecayRatesScreen::move_one_quarter() {
    if (dialogs::msgbox(decay_move_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
        dialogs::Answer::Yes)
        return;
    Sheet& g = grid();
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = decay_account_row[static_cast<size_t>(account)];
        for (int k = row::ending; k <= row::annualized_shown; ++k) {
            // Runs from right to left so that each column is copied before it is overwritten; the
            // oldest quarter drops out. Whole cells are copied, not values, because a shown row
            // may hold a number in one quarter and a marker in the next.
            for (int col = kLastQ - 1; col >= kFirstQ; --col) {
                const Cell moved = g.cell(col, r + k);
                g.update(col + 1, r + k, [&](Cell& c) { c = moved; });
            }
            g.set_value(kFirstQ, r + k, "0");
        }
        // The new quarter begins with what the previous one ended with. If that is 1000, the still
        // empty quarter shows a change of -1000 and a rate of 100, but its ending balance of 0
        // keeps it out of the average.
        g.set_value(kFirstQ, r + row::beginning, g.value(kFirstQ + 1, r + row::ending));
        update_account_info(account);
    }
    set_changed();
}

// Clears the grid only; decay.dat keeps its figures until the screen is saved.
void DecayRatesScreen::zero_out() {
    if (dialogs::msgbox(decay_zero_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
        dialogs::Answer::Yes)
        return;
    Sheet& g = grid();
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = decay_account_row[static_cast<size_t>(account)];
        for (int k = row::quarterly; k <= row::annualized_shown; ++k) g.set_value(decay_average_col, r + k, "0");
        for (int k = row::ending; k <= row::annualized_shown; ++k)
            for (int col = kFirstQ; col <= kLastQ; ++col) g.set_value(col, r + k, "0");
        // Besides recomputing, this rebuilds the shown cells as number cells where a marker stood.
        update_account_info(account);
    }
    set_changed();
}

// Takes change and rates from the hidden rows, so "Positive" or "N/A" never gets into the file. An
// empty quarter cell is written as "0" to keep the number of values constant.
void DecayRatesScreen::write(const std::string& file_name, Integer&) {
    const Sheet& g = grid();
    std::vector<DecayAccountText> accounts;
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = decay_account_row[static_cast<size_t>(account)];
        DecayAccountText t;
        t.average_quarterly = g.value(decay_average_col, r + row::quarterly);
        t.average_annualized = g.value(decay_average_col, r + row::annualized);
        for (size_t k = 0; k < 6; ++k)
            for (int q = 0; q < decay_quarter_count; ++q) {
                const std::string v = g.value(kFirstQ + q, r + kFileRows[k]);
                t.rows[k][static_cast<size_t>(q)] = v.empty() ? "0" : v;
            }
        accounts.push_back(std::move(t));
    }
    write_decay(file_name, accounts);
}

// The status is a throwaway that write's signature asks for. With the screen closed there is
// nothing to save and no file is written.
void save_pt_12a(const std::string& file_name) {
    Integer no_status = 0;
    if (ParamScreen* s = open_param_screen(decay_rates_spec().window)) s->write(file_name, no_status);
}

// Printing uses the same writer as saving, so it gets the figures on the screen, saved or not.
ScreenModule decay_rates_module() {
    ScreenModule m = param_screen_module(decay_rates_spec(), [] { return std::make_unique<DecayRatesScreen>(); });
    m.writer = [](const std::string& file_name, Integer&) { save_pt_12a(file_name); };
    m.print_writer = m.writer;
    // The quarter dialog's place comes first: the screen closes it before it asks.
    m.closers.insert(m.closers.begin(), nmd_decay_date_closer());
    return m;
}

}  // namespace tessaly::alm
