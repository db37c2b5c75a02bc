/*
 * Shows the statement as one grid of yields, market rates, floors, sensitivity factors and lags,
 * and keeps the entries in fmvinc.dat. A fixed table of rows names a builder for each row, and a
 * table of kinds says which cells that builder makes. Loading hands the file's records in order to
 * the rows that take one; saving walks the grid and collects a record from each row whose kind
 * code asks for it, so row table, codes and file order must agree. Edits are handled as they
 * happen through the grid's events, and the floors are checked again over the whole grid before a
 * save. Cell colours carry meaning here: the handlers read them to tell which cells do not apply
 * or are locked.
 */
#include "almgui/income_sim/yields_rates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/core/screen_registry.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

const char* const part5c_closing_question =
    "Do you wish to save the changes in\nPART 5C - YIELDS, MARKET RATES, FLOORS & RSFs\nbefore closing the screen?";
const char* const part5c_floor_reminder = "Yield must be >= to  the floor";
const char* const part5c_floor_refusal = "Yield must be greate than or equal to the floor.";
const char* const part5c_months_reminder = "The Number of months must be less than 12.";

namespace {

constexpr Screen kId = Screen::Yields_Rates;
constexpr const char* kWindow = "Yields_Rates";
constexpr const char* kFile = "fmvinc.dat";
// The limit itself is allowed: a lag of 03-00 passes and 03-01 does not.
constexpr int kLagLimitYears = 3;
namespace p5c = part5c_col;
namespace keys = forms::keys;

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

// ---- Row kinds ---------------------------------------------------------------------

// The row builder of each kind of row, named as the screen's own code names
// them: one table of kinds (spec_of) says what each builds.
enum class Builder {
    set_header_line,
    set_total_line,
    set_100pct_line,               // line 1
    set_fr_loan_line,              // 2-25
    set_vr_loan_line,              // 27-44
    set_invest_line,               // 48-54, 59-63
    set_invest_b_d_line,           // 55-57, 64-67
    set_other_asset_or_liab_line,  // other assets and liabilities, net worth
    set_share_mma_line,            // share draft, share and money-market lines
    set_cert_line,                 // 98-101
    set_std_line,                  // 102-103
    set_borrow_line,               // 105-110
};

// The offer switch of a line's group (offer_switch index), 0 for none.
enum Offer { kNoOffer = 0, kFrLoans = 1, kVrLoans = 2, kFrInvest = 3, kVrInvest = 4, kCerts = 5, kBorrowed = 6 };

// What one column of a kind holds.
enum class Shape {
    NotApplicable,
    Entry,          // a number cell within the limits
    Shown,          // the number with its two decimals as locked grey text
    EntryUnlessFed, // an entry cell, shown only when a business-loan screen feeds the line
    Offer,          // an entry 0-99 with the offering rate, or not applicable
    Fixed100,       // a locked grey 100.00 number
    Text100,        // the text 100.00, locked grey
    Lag,            // yy-mm
};

// The limits are kept as text because the cell's make_float takes them that way.
struct Column {
    Shape shape = Shape::NotApplicable;
    const char* min = "0";
    const char* max = "99";
};

// How a kind fills columns 4 and 5.
enum class Pair { NotApplicable, Choice, ChoiceOrBoth, MarketOnly, Fixed100, Text100 };

struct KindSpec {
    // One column description serves both sensitivity factors, rising and falling.
    Column yield, floor, rsf;
    // Says that the kind can have an offering rate; the cell opens only if the switch of the
    // line's group is on as well.
    bool offer = false;
    Pair pair = Pair::NotApplicable;
    bool lag = false;
    // Goes into the grid's kind column and steers saving: 1 is a record without a lag, 4 a record
    // with one, and 2 a row that has no record.
    const char* code = "1";
    // A title without the marker position ("label" + title).
    bool no_marker = false;
};

constexpr Column na{};
constexpr Column entry99{Shape::Entry, "0", "99"};
constexpr Column entry2{Shape::Entry, "0", "2"};
constexpr Column fed99{Shape::EntryUnlessFed, "0", "99"};
constexpr Column fed2{Shape::EntryUnlessFed, "0", "2"};
constexpr Column shown99{Shape::Shown, "0", "99"};
constexpr Column shown2{Shape::Shown, "0", "2"};
constexpr Column shown_pm2{Shape::Shown, "-2", "2"};

// The values stand in the order of KindSpec's fields. Two pairs must be kept in step when a kind
// is changed: a kind with a lag needs the code 4, or its lag is not saved, and a kind that takes a
// record needs 1 or 4.
const KindSpec& spec_of(Builder k) {
    static const KindSpec cash{entry99, na, entry99, false, Pair::Fixed100, false, "1", true};
    static const KindSpec fr_loan{fed99, na, fed2, true, Pair::Choice, true, "4", false};
    static const KindSpec vr_loan{fed99, fed99, fed2, true, Pair::Choice, false, "1", false};
    static const KindSpec invest{shown99, na, shown_pm2, true, Pair::ChoiceOrBoth, false, "1", false};
    static const KindSpec other{na, na, na, false, Pair::Text100, false, "2", false};
    static const KindSpec share{entry99, entry99, entry99, false, Pair::Fixed100, true, "4", true};
    static const KindSpec cert{entry99, na, entry2, true, Pair::MarketOnly, false, "1", false};
    static const KindSpec std_cert{entry99, na, entry2, true, Pair::Choice, false, "1", false};
    static const KindSpec borrow{shown99, na, shown2, true, Pair::MarketOnly, false, "1", false};
    switch (k) {
        case Builder::set_100pct_line: return cash;
        case Builder::set_fr_loan_line: return fr_loan;
        case Builder::set_vr_loan_line: return vr_loan;
        case Builder::set_invest_line:
        // Both investment builders share one description, so bonds and mortgage-backed lines get
        // the same cells.
        case Builder::set_invest_b_d_line: return invest;
        case Builder::set_other_asset_or_liab_line: return other;
        case Builder::set_share_mma_line: return share;
        case Builder::set_cert_line: return cert;
        case Builder::set_std_line: return std_cert;
        case Builder::set_borrow_line: return borrow;
        case Builder::set_header_line:
        case Builder::set_total_line: break;
    }
    // Reached for headings and totals, which build_row finishes before it asks for a description;
    // the return keeps the function defined for each builder.
    return other;
}

// Loading counts records with this test while saving counts them by kind code. The rows that pass
// here must therefore be exactly those coded 1 or 4, or the records after the first difference
// would move to other lines.
bool reads_record(Builder k) { return k != Builder::set_header_line && k != Builder::set_total_line && k != Builder::set_other_asset_or_liab_line; }

// ---- The 136 rows ------------------------------------------------------------------

struct RowSpec {
    Builder builder;
    int line = 0;
    // Headings carry wording for both editions and build_row picks one, so this table does not
    // depend on the edition. Statement lines leave both empty and take their titles from
    // finance_title.
    const char* credit_union = "";
    const char* bank = "";
    // Index into offer_switch, the same for all the lines of a group.
    int offer = kNoOffer;
};

// Row r of the grid is element r - 1.
const std::vector<RowSpec>& rows() {
    // Built once, at the first call. The order of the pushes is the order on the screen and, for
    // the rows with a record, the order in the file. The 119 statement lines and 17 headings make
    // 136 rows.
    static const std::vector<RowSpec> table = [] {
        std::vector<RowSpec> r;
        // A heading without a separate bank wording uses the same text for both editions.
        auto header = [&r](const char* cu, const char* bank = nullptr) {
            r.push_back({Builder::set_header_line, 0, cu, bank ? bank : cu});
        };
        // Adds a row for each line from first to last, both included: 2 to 25 gives 24 rows.
        auto lines = [&r](Builder kind, int first, int last, int offer = kNoOffer) {
            for (int line = first; line <= last; ++line) r.push_back({kind, line, "", "", offer});
        };
        lines(Builder::set_100pct_line, 1, 1);
        header("\nLOANS");
        header("\nFIXED-RATE LOANS");
        lines(Builder::set_fr_loan_line, 2, 25, kFrLoans);
        lines(Builder::set_total_line, 26, 26);
        header("\nVARIABLE-RATE LOANS");
        lines(Builder::set_vr_loan_line, 27, 44, kVrLoans);
        lines(Builder::set_total_line, 45, 47);
        header("\nINVESTMENTS");
        header("\n A. FIXED-RATE BONDS & CDs", "\n A. FIXED-RATE BONDS");
        lines(Builder::set_invest_line, 48, 54, kFrInvest);
        header("\n B. FIXED-RATE MBS", " B. FIXED-RATE MORTGAGE &\n     ASSET-BACKED SECURITIES");
        lines(Builder::set_invest_b_d_line, 55, 57, kFrInvest);
        lines(Builder::set_total_line, 58, 58);
        header("\nC. VAR-RATE O/N, BONDS & CDs", "\nC. VAR-RATE O/N, BONDS");
        lines(Builder::set_invest_line, 59, 63, kVrInvest);
        header("\nD. VAR-RATE MTG-BACKED SEC", "D. VAR-RATE MORTGAGE &\n     ASSET-BACKED SECURITIES");
        lines(Builder::set_invest_b_d_line, 64, 67, kVrInvest);
        lines(Builder::set_total_line, 68, 69);
        header("\nOTHER ASSETS");
        lines(Builder::set_other_asset_or_liab_line, 70, 77);
        lines(Builder::set_total_line, 78, 78);
        lines(Builder::set_other_asset_or_liab_line, 79, 79);
        lines(Builder::set_total_line, 80, 80);
        header("\nLIABILITIES & NET WORTH", "\nLIABILITIES & CAPITAL");
        header("\nSHARE DRAFT ACCOUNTS", "\nCHECKING ACCOUNTS");
        lines(Builder::set_share_mma_line, 81, 84);
        lines(Builder::set_total_line, 85, 85);
        header("\nSHARE ACCOUNTS", "\nSAVINGS ACCOUNTS");
        lines(Builder::set_share_mma_line, 86, 90);
        lines(Builder::set_total_line, 91, 91);
        header("\nMONEY MARKET ACCOUNTS");
        lines(Builder::set_share_mma_line, 92, 96);
        lines(Builder::set_total_line, 97, 97);
        header("\nCERTIFICATES");
        lines(Builder::set_cert_line, 98, 101, kCerts);
        lines(Builder::set_std_line, 102, 103, kCerts);
        lines(Builder::set_total_line, 104, 104);
        header("\nBORROWED FUNDS");
        lines(Builder::set_borrow_line, 105, 110, kBorrowed);
        lines(Builder::set_total_line, 111, 111);
        header("\nOTHER LIABILITIES");
        lines(Builder::set_other_asset_or_liab_line, 112, 113);
        lines(Builder::set_total_line, 114, 114);
        header("\nNET WORTH", "\nEQUITY CAPITAL");
        lines(Builder::set_other_asset_or_liab_line, 115, 117);
        lines(Builder::set_total_line, 118, 119);
        return r;
    }();
    return table;
}

// The statement line of each grid row, 0 for the title and header rows.
const std::array<int, part5c_row_count + 1>& row_line() {
    // Turns the row table into a direct lookup, which on_change uses for each edit. Element 0
    // stays 0, since the grid's data rows start at 1, and the bound in the loop keeps the writes
    // inside the array.
    static const std::array<int, part5c_row_count + 1> table = [] {
        std::array<int, part5c_row_count + 1> t{};
        for (size_t i = 0; i < rows().size() && i < part5c_row_count; ++i) t[i + 1] = rows()[i].line;
        return t;
    }();
    return table;
}

struct ColumnTitle {
    double width;
    const char* title;
};
// One entry for each of the grid's columns 0 to 10, found by column number. The last has no width,
// so it holds data without being seen.
const ColumnTitle column_titles[] = {
    {26, " \n"},
    {8, "\nACCOUNT\nBALANCE\n(000s)"},
    {10, "\nAVERAGE\nYIELD/COST\n(%)"},
    {10, "CURRENT\nOFFERING/\nREINVEST\nRATES (%)"},
    {9, "CURRENT\nMARKET\nRATES\n(%)"},
    {9, "\n% OF PAR\nOR ACCT\nBALANCE"},
    {9, " \n \nFLOORS\n(%)"},
    {9, "RISING RATE\nSHOCK TEST"},
    {9, "FALLING RATE\nSHOCK TEST"},
    {9, "\nLAG\nPERIOD\n(yy-mm)"},
    {0, ""},
};

// The leading number of a cell's text; 0 when it holds none.
Single leading_number(const std::string& text) { return rt::csng(rt::val(text)); }

// Tells a blank cell from one that holds 0, which leading_number cannot. Saving depends on the
// difference to find out which rate was entered and whether a line has a floor.
bool holds_number(const Sheet& g, int c, int r) {
    double v;
    return grid::parse_number(g.text(c, r), v);
}

}  // namespace

// ---- The screen ------------------------------------------------------------------

struct YieldsRatesScreen::Impl {
    explicit Impl(YieldsRatesScreen& screen) : self(screen) {}
    YieldsRatesScreen& self;
    Sheet* grid = nullptr;
    forms::CommandButton* save = nullptr;
    forms::CommandButton* close = nullptr;
    // Element 0 stays null so that the index matches the number in the label's name.
    forms::Label* labels[4] = {nullptr, nullptr, nullptr, nullptr};
    // Investment lines marked distressed (fmvinvln.dat).
    DistressedLines distressed_line{};
    // The statement line whose row is being built.
    int current_line = 0;

    void build();
    void load();
    void place_controls();
    void reset_grid();
    void set_column_titles();
    void E_get_data(const FmvincRecords& records);
    void build_row(int row, const RowSpec& spec, Long balance, const FmvincRecord* record);

    // Cell shapes of the current row.
    void set_entry(int row, int c, const char* min, const char* max, Single value);
    void set_shown(int row, int c, const char* min, const char* max, Single value);
    void set_na_cell(int row, int c);
    void set_blank_partner(int row, int c);
    void set_offer_rate_cell(int row, int c, Single rate);
    void set_market_rate_only(int row, Single market_rate);
    void set_pct_of_par_only(int row, Single pct_of_par);
    void set_market_and_pct_of_par(int row, Single market_rate, Single pct_of_par);
    void set_lag_cell(int row, Long years, Long months, int c);

    void on_change(int c, int r);
    void check_floor(int r);
    void check_lag(int r);
    void on_key_press(int& key);
    void on_key_down(int& key);
    void on_click(int c, int r);
    void on_leave_cell(int new_col, int new_row);
    void move_to(int c, int r);

    bool floors_pass();
    FmvincRecords records_of_grid() const;
    void write(const std::string& file_name);
    void remind(const char* text);
};

void YieldsRatesScreen::Impl::build() {
    forms::Form& f = self.form();
    f.set_max_button(false);
    // The window's bold font, which its grid and labels show.
    forms::Font font;
    font.bold = true;
    grid = &self.add_sheet("Grid1");
    grid->set_font(font);
    grid->set_tab_index(0);
    // The handlers capture this Impl, which must therefore live as long as the grid can raise
    // events.
    grid->on_change = [this](int c, int r) { on_change(c, r); };
    grid->on_click = [this](int c, int r) { on_click(c, r); };
    grid->on_key_down = [this](int& key, int) { on_key_down(key); };
    grid->on_key_press = [this](int& key) { on_key_press(key); };
    grid->on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };

    labels[3] = &f.add<forms::Label>("Label3");
    labels[3]->set_caption("C. YIELDS, MARKET RATES, LAGS  && RSFs");
    labels[2] = &f.add<forms::Label>("Label2");
    labels[2]->set_caption("     SELECT ONE      ");
    forms::Font heading = font;
    heading.underline = true;
    heading.size = 9.75;
    labels[2]->set_font(heading);
    labels[1] = &f.add<forms::Label>("Label1");
    labels[1]->set_caption("RATE SENSITIVITY FACTOR");
    // The heading font is used a second time, back at the window's own size but still underlined.
    heading.size = font.size;
    labels[1]->set_font(heading);

    save = &f.add<forms::CommandButton>("Command2");
    save->set_caption("&Save");
    save->set_tab_index(1);
    save->on_click = [this] { self.save_click(); };
    self.set_save_control(*save);
    close = &f.add<forms::CommandButton>("Command1");
    close->set_caption("&Close");
    close->set_tab_index(2);
    forms::Form* fp = &f;
    close->on_click = [fp] { fp->unload(); };
}

void YieldsRatesScreen::Impl::place_controls() {
    forms::Form& f = self.form();
    // The width that shows all columns: 12150, or 13350 when the offering-rate column is open.
    const long needed = 12150 + (any_offer_switch ? 1200 : 0);
    const long screen_w = forms::screen().width();
    // On a screen 15360 wide without offering rates the form gets 13300 and the grid 12250, enough
    // for all columns. On one 12000 wide the form gets 11000 and the grid 9950, so the grid needs
    // a horizontal scroll bar too.
    const long width = screen_w < needed + 2000 ? screen_w - 1000 : needed + 1150;
    const long height = forms::screen().height() - 1700;
    f.move(static_cast<int>((screen_w - width) / 2), 0, static_cast<int>(width), static_cast<int>(height));
    const long grid_w = width - 1050;
    grid->move(static_cast<int>((width - grid_w) / 2), 800, static_cast<int>(grid_w), static_cast<int>(height - 2300));
    grid->set_scroll_bars(grid_w < needed ? grid::ScrollBars::Both : grid::ScrollBars::Vertical);
    // The two labels stand over columns to the right of the offering rates, so they move along
    // when that column takes up room.
    const int shift = any_offer_switch ? 1200 : 0;
    labels[3]->move(240, 100, 6000, 300);
    labels[2]->move(5280 + shift, 500, 2200, 300);
    labels[1]->move(7600 + shift, 500, 2600, 300);
    save->move(3000, static_cast<int>(height - 1200), 1200, 400);
    close->move(4400, static_cast<int>(height - 1200), 1200, 400);
}

void YieldsRatesScreen::Impl::reset_grid() {
    Sheet& g = *grid;
    g.set_max_cols(10);
    g.set_max_rows(part5c_row_count);
    // The block takes in the heading row and the kind column. All cells start as static text, so a
    // builder has to open the ones that accept entries, and nothing of an earlier loading shows
    // through.
    g.update(grid::Block{0, 0, 10, part5c_row_count}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
    });
}

void YieldsRatesScreen::Impl::set_column_titles() {
    Sheet& g = *grid;
    g.set_row_height(0, 45);
    for (int c = 0; c <= 10; ++c) {
        // The offering-rate column stays in the grid even when no group uses it and merely gets no
        // width, so the numbers of the columns after it do not change.
        const double width = c == p5c::offer && !any_offer_switch ? 0 : column_titles[c].width;
        g.set_col_width(c, width);
        g.set_text(c, 0, column_titles[c].title);
    }
}

// ---- Cell shapes -----------------------------------------------------------------

void YieldsRatesScreen::Impl::set_entry(int row, int c, const char* min, const char* max, Single value) {
    grid->update(c, row, [&](Cell& cell) {
        cell.make_float(2, min, max);
        // The cell holds the rounded text: 5.256 from the file becomes 5.26, and that is what a
        // later save reads back.
        cell.set_value(rt::format(value, "0.00"));
        cell.h_align = HAlign::Right;
        cell.lock = false;
    });
}

void YieldsRatesScreen::Impl::set_shown(int row, int c, const char* min, const char* max, Single value) {
    // Making an entry first gives the number its two decimals; the cell is then turned into locked
    // static text. Saving reads cells by their text, so the value still goes back to the file.
    set_entry(row, c, min, max, value);
    grid->update(c, row, [](Cell& cell) {
        cell.make_static();
        cell.h_align = HAlign::Right;
        cell.lock = true;
        cell.back_color = grid::kLightGrey;
    });
}

// Dark grey is more than a look: check_floor, on_change and on_key_press take it as the sign that
// the column does not apply to the row. The blank text holds no number, so saving treats the cell
// as empty.
void YieldsRatesScreen::Impl::set_na_cell(int row, int c) {
    grid->update(c, row, [](Cell& cell) {
        cell.make_static();
        cell.set_text(" ");
        cell.h_align = HAlign::Center;
        cell.back_color = grid::kDarkGrey;
    });
}

// The unused half of the market and par pair. It is static and blank like a cell that does not
// apply, but white and unlocked, so on_key_press can turn it into an entry when the user types
// there.
void YieldsRatesScreen::Impl::set_blank_partner(int row, int c) {
    grid->update(c, row, [](Cell& cell) {
        cell.make_static();
        cell.set_text(" ");
        cell.h_align = HAlign::Right;
        cell.back_color = grid::kWhite;
        cell.lock = false;
    });
}

void YieldsRatesScreen::Impl::set_offer_rate_cell(int row, int c, Single rate) {
    grid->update(c, row, [&](Cell& cell) {
        cell.make_float(2, "0", "99");
        cell.set_value(rt::format(rate, "0.00"));
        cell.h_align = HAlign::Right;
    });
}

void YieldsRatesScreen::Impl::set_market_rate_only(int row, Single market_rate) {
    set_blank_partner(row, p5c::pct_of_par);
    set_entry(row, p5c::market, "0", "99", market_rate);
}

void YieldsRatesScreen::Impl::set_pct_of_par_only(int row, Single pct_of_par) {
    set_blank_partner(row, p5c::market);
    // Percent of par may pass 100, hence a limit of 999 where the market rate has 99.
    set_entry(row, p5c::pct_of_par, "0", "999", pct_of_par);
}

void YieldsRatesScreen::Impl::set_market_and_pct_of_par(int row, Single market_rate, Single pct_of_par) {
    set_entry(row, p5c::market, "0", "99", market_rate);
    set_entry(row, p5c::pct_of_par, "0", "999", pct_of_par);
}

void YieldsRatesScreen::Impl::set_lag_cell(int row, Long years, Long months, int c) {
    grid->update(c, row, [&](Cell& cell) {
        cell.make_picture("99-99");
        // Both halves get two digits, so 1 year and 6 months become 01-06 and fit the picture.
        // check_lag and records_of_grid cut the text at the same places.
        cell.set_text(common::format_pair_00(static_cast<Integer>(years), static_cast<Integer>(months)));
        cell.h_align = HAlign::Center;
        cell.back_color = grid::kWhite;
    });
}

// ---- Building the rows -------------------------------------------------------------

void YieldsRatesScreen::Impl::build_row(int row, const RowSpec& spec, Long balance, const FmvincRecord* record) {
    // Works in stages that return early: a heading, a total, a row without a record, and last a
    // row with one. Each stage sets the row's kind code before it leaves, since saving knows the
    // row by that code alone.
    Sheet& g = *grid;
    const int line = current_line;
    const auto fixed_look = [](Cell& c) {
        c.h_align = HAlign::Left;
        c.lock = true;
    };
    if (spec.builder == Builder::set_header_line) {
        g.set_row_height(row, 20);
        // Locks the row as a whole, because a heading has no cell to enter.
        g.update(grid::Block{0, row, 10, row}, [](Cell& c) { c.lock = true; });
        g.update(p5c::title, row, [&](Cell& c) {
            c.set_text(bank_edition ? spec.bank : spec.credit_union);
            c.h_align = HAlign::Left;
        });
        g.set_text(p5c::kind, row, "2");
        return;
    }
    const std::string label = finance_line_label[static_cast<size_t>(line)];
    const std::string title = finance_title[static_cast<size_t>(line)];
    const auto balance_cell = [&] {
        g.update(p5c::balance, row, [&](Cell& c) {
            c.set_text(std::to_string(balance));
            c.h_align = HAlign::Right;
            c.back_color = grid::kLightGrey;
            c.lock = true;
        });
    };
    if (spec.builder == Builder::set_total_line) {
        g.set_row_height(row, 15);
        g.update(p5c::title, row, [&](Cell& c) {
            c.set_text(label + title);
            fixed_look(c);
        });
        balance_cell();
        // A total shows its balance; the columns from yield to lag stay empty and locked.
        g.update(grid::Block{p5c::yield, row, p5c::lag, row}, [](Cell& c) { c.lock = true; });
        g.set_text(p5c::kind, row, "2");
        return;
    }

    const KindSpec& k = spec_of(spec.builder);
    const char* marker = IsAsteriskLine(line) ? "*" : Is2AsteriskLine(line) ? "**" : " ";
    g.update(p5c::title, row, [&](Cell& c) {
        c.set_text(k.no_marker ? label + title : label + marker + title);
        fixed_look(c);
    });
    balance_cell();

    if (!record) {  // other assets and liabilities: the balance and 100.00 only
        // All the columns are greyed first and percent of par is then rebuilt over its grey cell,
        // so the two steps cannot change places.
        for (int c = p5c::yield; c <= p5c::lag; ++c) {
            set_na_cell(row, c);
            g.set_lock(c, row, true);
        }
        g.update(p5c::pct_of_par, row, [](Cell& c) {
            c.make_static();
            c.set_text("100.00");
            c.h_align = HAlign::Right;
            c.back_color = grid::kLightGrey;
            c.lock = true;
        });
        g.set_text(p5c::kind, row, k.code);
        return;
    }

    const FmvincRecord& x = *record;
    // Applies to loan lines alone. When the line's switch 3 is off, the yield, the factors and, on
    // variable-rate lines, the floor are shown locked instead of open for entry.
    const bool fed = (spec.builder == Builder::set_fr_loan_line || spec.builder == Builder::set_vr_loan_line) &&
                     !line_switch[static_cast<size_t>(line)][3];
    // Draws a yield, floor or factor cell in the shape its kind asks for; a shape without a case
    // of its own here ends as not applicable.
    const auto put = [&](int c, const Column& shape, Single value) {
        switch (shape.shape) {
            case Shape::Entry: set_entry(row, c, shape.min, shape.max, value); break;
            case Shape::Shown: set_shown(row, c, shape.min, shape.max, value); break;
            case Shape::EntryUnlessFed:
                if (fed)
                    set_shown(row, c, shape.min, shape.max, value);
                else
                    set_entry(row, c, shape.min, shape.max, value);
                break;
            default: set_na_cell(row, c); break;
        }
    };
    put(p5c::yield, k.yield, x.yield);
    // Both the kind and the group's switch must allow the rate. Otherwise the cell is blank, and
    // records_of_grid reads it as 0.
    if (k.offer && offer_switch[static_cast<size_t>(spec.offer)])
        set_offer_rate_cell(row, p5c::offer, x.offer_rate);
    else
        set_na_cell(row, p5c::offer);

    switch (k.pair) {
        case Pair::Fixed100:
            set_na_cell(row, p5c::market);
            // A number cell and not plain text, locked at 100. With the market column not
            // applicable, the row is saved in rate mode 0.
            g.update(p5c::pct_of_par, row, [](Cell& c) {
                c.make_float(2, "0", "999");
                c.set_value("100");
                c.h_align = HAlign::Right;
                c.lock = true;
                c.back_color = grid::kLightGrey;
            });
            break;
        // The record's rate mode is not asked here. The par cell holds no number, so a row with a
        // market rate is saved in mode 1 with par 100.
        case Pair::MarketOnly:
            set_entry(row, p5c::market, "0", "999", x.market_rate);
            set_na_cell(row, p5c::pct_of_par);
            break;
        case Pair::ChoiceOrBoth:
            // Rate mode 0 means that par was entered, 1 the market rate, 2 both. In mode 0, a
            // yield of 3.50 and a par of 98 fill the pair with 3.50 and 98; in mode 1 the market
            // rate stays and par becomes 100.
            if (distressed_line[static_cast<size_t>(line)]) {
                // A distressed line keeps both: what the file lacks is made up
                // from the yield or par.
                const Single market = x.rate_mode == 0 ? x.yield : x.market_rate;
                const Single par = x.rate_mode == 1 ? Single(100) : x.pct_of_par;
                set_market_and_pct_of_par(row, market, par);
                break;
            }
            // An investment line that is not marked behaves like any line with a choice.
            [[fallthrough]];
        case Pair::Choice:
            // Mode 2 also takes the second branch. A line that was saved with both values and is
            // no longer marked distressed therefore shows its market rate and a blank par.
            if (x.rate_mode == 0)
                set_pct_of_par_only(row, x.pct_of_par);
            else
                set_market_rate_only(row, x.market_rate);
            break;
        case Pair::NotApplicable:
        // Text100 belongs to the kind without a record, which has already returned above.
        case Pair::Text100: break;
    }
    put(p5c::floor, k.floor, x.floor);
    put(p5c::rsf_rising, k.rsf, x.rsf_rising);
    put(p5c::rsf_falling, k.rsf, x.rsf_falling);
    if (k.lag)
        set_lag_cell(row, x.lag_years, x.lag_months, p5c::lag);
    else
        set_na_cell(row, p5c::lag);
    g.set_text(p5c::kind, row, k.code);
}

void YieldsRatesScreen::Impl::load() {
    // The switches, titles and amounts are program-wide state that the column widths and the rows
    // depend on, so they are refreshed before the grid is touched.
    rebuild_totals_closed_pt_1();
    read_offer_switches();
    read_finance_titles();
    read_mbls_switches();
    // Every file is read whole before a row is built, so a file that cannot
    // be read leaves the screen closed rather than half built.
    const DistressedLines marked = read_distressed_lines();
    read_finance_statement();
    auto in = common::open_data_file_in(kFile);
    const FmvincRecords records = read_fmvinc_records(in);
    // Taken over after the last file has been read. Had a read thrown before this, the screen
    // would still hold the marks that belong to its present rows.
    distressed_line = marked;

    // Resetting comes first because it clears the heading row as well as the data; titles and rows
    // are then filled into empty cells.
    reset_grid();
    set_column_titles();
    place_controls();
    E_get_data(records);
    grid->set_active_cell(p5c::yield, 1);
    highlight_grid_row(*grid, 1);
}

// The rows in statement order, each record row taking the next record.
void YieldsRatesScreen::Impl::E_get_data(const FmvincRecords& records) {
    int record = 0;
    for (size_t i = 0; i < rows().size(); ++i) {
        const RowSpec& spec = rows()[i];
        current_line = spec.line;
        const Long balance = spec.line ? finance_amount[static_cast<size_t>(spec.line)] : 0;
        const FmvincRecord* r = reads_record(spec.builder) ? &records[static_cast<size_t>(++record)] : nullptr;
        build_row(static_cast<int>(i) + 1, spec, balance, r);
    }
}

// ---- Editing -----------------------------------------------------------------------

void YieldsRatesScreen::Impl::remind(const char* text) {
    forms::beep();
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
}

void YieldsRatesScreen::Impl::check_floor(int r) {
    Sheet& g = *grid;
    // A line without a floor, or whose floor has been emptied, has nothing to compare.
    if (g.back_color(p5c::floor, r) == grid::kDarkGrey || !holds_number(g, p5c::floor, r)) return;
    const Single yield = leading_number(g.text(p5c::yield, r));
    const Single floor = leading_number(g.text(p5c::floor, r));
    // Equal is enough: a yield of 4.25 meets a floor of 4.25, while 4.00 turns both cells red and
    // brings the reminder. The entry stays as typed; it is at saving that floors_pass refuses it.
    const bool below = yield < floor;
    g.set_back_color(p5c::yield, r, below ? grid::kRed : grid::kYellow);
    g.set_back_color(p5c::floor, r, below ? grid::kRed : grid::kYellow);
    if (below) remind(part5c_floor_reminder);
}

// Puts a lag that is out of range back to the nearest allowed one and says so: 04-02 and 03-05
// both become 03-00, and 02-14 becomes 02-11.
void YieldsRatesScreen::Impl::check_lag(int r) {
    Sheet& g = *grid;
    const std::string text = g.text(p5c::lag, r);
    // The years start at position 0 and the months at position 3, after the dash. A text that ends
    // before its part counts as 0.
    const auto part = [&text](size_t from) {
        return from < text.size() ? static_cast<Long>(std::lround(rt::val(text.substr(from, 2)))) : Long(0);
    };
    Long years = part(0), months = part(3);
    // Kept in a named string because message points into it until the reminder has been shown.
    const std::string limit = std::string("The Lag Term is limited to ") +
                              common::format_pair_00(kLagLimitYears, 0).substr(0, 2) + " years.";
    const char* message = nullptr;
    // The years are tested first, so a lag such as 04-14 gets one message and not two.
    if (years > kLagLimitYears || (years == kLagLimitYears && months > 0)) {
        years = std::min<Long>(years, kLagLimitYears);
        months = 0;
        message = limit.c_str();
    } else if (months >= 12) {
        months = 11;
        message = part5c_months_reminder;
    }
    // Written back even when nothing was wrong, which gives a partly filled lag its full yy-mm
    // form.
    g.set_text(p5c::lag, r, common::format_pair_00(static_cast<Integer>(years), static_cast<Integer>(months)));
    g.set_back_color(p5c::lag, r, message ? grid::kRed : grid::kYellow);
    if (message) {
        remind(message);
        g.set_focus();
    }
}

void YieldsRatesScreen::Impl::on_change(int c, int r) {
    self.set_changed();
    Sheet& g = *grid;
    const int line = line_of_row(r);
    // A distressed line may hold both halves of the pair, so an entry in one must leave the other
    // alone.
    const bool both = line >= 0 && line <= 119 && distressed_line[static_cast<size_t>(line)];
    if (c == p5c::yield || c == p5c::floor) {
        check_floor(r);
    } else if ((c == p5c::market || c == p5c::pct_of_par) && !both) {
        // One of the pair is the input: the other becomes a blank partner.
        const int partner = c == p5c::market ? p5c::pct_of_par : p5c::market;
        // Blanking the partner leaves one number in the pair, and saving reads the rate mode from
        // which one it is. A dark grey partner does not belong to the row's kind and stays grey.
        if (g.back_color(partner, r) != grid::kDarkGrey) set_blank_partner(r, partner);
    } else if (c == p5c::lag) {
        check_lag(r);
    }
}

void YieldsRatesScreen::Impl::on_key_press(int& key) {
    Sheet& g = *grid;
    const int c = g.active_col(), r = g.active_row();
    // The lag is a picture cell with a dash and no decimal point, so the key is taken away before
    // it reaches the cell.
    if (c == p5c::lag && key == '.') {
        forms::beep();
        key = 0;
        return;
    }
    // A blank partner is static text and takes no typing by itself; this opens it as a number cell
    // with the limits of its column.
    if ((c == p5c::market || c == p5c::pct_of_par) && g.back_color(c, r) != grid::kDarkGrey &&
        g.open_number_entry_on_key(key, 2, "0", c == p5c::market ? "99" : "999")) {
        g.set_back_color(c, r, grid::kWhite);
        self.set_changed();
    }
}

void YieldsRatesScreen::Impl::move_to(int c, int r) {
    highlight_grid_row(*grid, r);
    grid->set_active_cell(c, r);
}

void YieldsRatesScreen::Impl::on_key_down(int& key) {
    // Keys that need no handling leave before the highlight is cleared, since the rest of the
    // method counts on move_to to paint it again.
    if (common::is_grid_plain_key(key)) return;
    Sheet& g = *grid;
    // The key moves the current row itself: an entry in progress ends first.
    if (g.edit_mode() && (key == keys::Return || key == keys::Down || key == keys::Home || key == keys::End))
        g.set_edit_mode(false);
    clear_row_highlight(g);
    int r = g.active_row(), c = g.active_col();
    const auto takes = [&g, &c](int row) {
        return g.cell_type(c, row) != grid::CellType::StaticText && g.back_color(c, row) != grid::kLightGrey;
    };
    if (key == keys::Down || key == keys::Return) {
        const int next = next_row_where(g, r, 1, takes);
        r = next;
        // With no further stop, or one beyond the last entry row, the move ends on the market rate
        // of that last row instead of in the totals below it.
        if (next == 0 || next > part5c_last_entry_row) {
            r = part5c_last_entry_row;
            c = p5c::market;
        }
        // The key is used up here; left in place, the grid would act on it as well and move a
        // second time.
        key = 0;
    } else if (key == keys::Home) {
        r = 1;
        c = p5c::yield;
        key = 0;
    } else if (key == keys::End) {
        r = part5c_last_entry_row;
        c = p5c::market;
        key = 0;
    } else if (r > part5c_last_entry_row) {
        // For the other keys, a current row below the last entry row is pulled back to it. The key
        // itself is left for the grid.
        r = part5c_last_entry_row;
        c = p5c::market;
    }
    move_to(c, r);
}

void YieldsRatesScreen::Impl::on_click(int c, int r) {
    if (r < 1 || c < 0) return;
    highlight_grid_row(*grid, r);
    // A click on the row title highlights the row but leaves the active cell where it was.
    if (c >= 1) grid->set_active_cell(c, r);
}

void YieldsRatesScreen::Impl::on_leave_cell(int new_col, int new_row) {
    if (new_col < 0 || new_row < 1) return;
    highlight_grid_row(*grid, new_row);
}

// ---- Writing -----------------------------------------------------------------------

bool YieldsRatesScreen::Impl::floors_pass() {
    Sheet& g = *grid;
    // The scan goes on after a failure, so each line below its floor turns red and is named in a
    // message of its own.
    bool pass = true;
    for (int r = 1; r <= part5c_row_count; ++r) {
        if (!holds_number(g, p5c::floor, r)) continue;
        // An emptied yield counts as 0 and so fails a floor of 0.25.
        if (leading_number(g.text(p5c::yield, r)) >= leading_number(g.text(p5c::floor, r))) continue;
        pass = false;
        g.set_back_color(p5c::yield, r, grid::kRed);
        g.set_back_color(p5c::floor, r, grid::kRed);
        forms::beep();
        // The line named: the reds may lie a hundred rows below the view.
        dialogs::msgbox(refusal_text(part5c_floor_refusal, grid_cell_name(g, p5c::yield, r, 0, "Part 5C")),
                        dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
    }
    return pass;
}

// The reverse of E_get_data: walks the rows from the top and fills the records from element 1 on.
// It works from the cells' text and kind codes alone, so locked and computed-looking cells are
// written back as shown.
FmvincRecords YieldsRatesScreen::Impl::records_of_grid() const {
    const Sheet& g = *grid;
    FmvincRecords records{};
    int k = 0;
    // The second condition keeps the index within the record count even if more rows than that
    // carry a record code.
    for (int r = 1; r <= part5c_row_count && k < fmvinc_record_count; ++r) {
        const std::string code = g.text(p5c::kind, r);
        if (code != "1" && code != "4") continue;
        FmvincRecord& x = records[static_cast<size_t>(++k)];
        const auto number = [&g, r](int c) { return leading_number(g.text(c, r)); };
        x.yield = number(p5c::yield);
        x.offer_rate = number(p5c::offer);
        // Which cells hold a number decides the rate mode, since the mode itself is not kept in
        // the grid.
        const bool market = holds_number(g, p5c::market, r), par = holds_number(g, p5c::pct_of_par, r);
        if (market && par) {
            x.rate_mode = 2;
            x.market_rate = number(p5c::market);
            x.pct_of_par = number(p5c::pct_of_par);
        } else if (market) {
            x.rate_mode = 1;
            x.market_rate = number(p5c::market);
            // The side that was not entered still needs a value in the record: par 100 beside a
            // market rate, and in the branch below the yield as market rate beside a par. A yield
            // of 5.25 with par 99 is saved as mode 0, market 5.25 and par 99.
            x.pct_of_par = 100;
        } else {
            // Also taken when both cells are blank, and par is then saved as 0.
            x.rate_mode = 0;
            x.market_rate = x.yield;
            x.pct_of_par = number(p5c::pct_of_par);
        }
        // A floor of 0.00 counts as a floor; a blank or greyed cell does not.
        x.has_floor = holds_number(g, p5c::floor, r) ? 1 : 0;
        x.floor = x.has_floor ? number(p5c::floor) : Single(0);
        x.rsf_rising = number(p5c::rsf_rising);
        x.rsf_falling = number(p5c::rsf_falling);
        // Records with the code 1 keep the lag they were initialized with.
        if (code == "4") {
            const std::string lag = g.text(p5c::lag, r);
            const auto part = [&lag](size_t from) {
                return from < lag.size() ? static_cast<Integer>(std::lround(rt::val(lag.substr(from, 2)))) : Integer(0);
            };
            x.lag_years = part(0);
            x.lag_months = part(3);
        }
    }
    return records;
}

void YieldsRatesScreen::Impl::write(const std::string& file_name) {
    // The records are collected before the file is opened for output, so that file is not touched
    // until there is something to write.
    const FmvincRecords records = records_of_grid();
    auto out = common::open_data_file_out(file_name);
    print_fmvinc_records(out, records, FmvincForm::Screen);
    out.close();
}

// ---- Public face -------------------------------------------------------------------

YieldsRatesScreen::YieldsRatesScreen()
    : GridBase(kWindow, kId, "Part 5:  INCOME SIMULATION INPUTS"), impl_(std::make_unique<Impl>(*this)) {
    // Runs in the constructor's body, when the base class is complete and its form can take
    // controls.
    impl_->build();
}
// Defined here because the unique_ptr needs the full definition of Impl to delete it.
YieldsRatesScreen::~YieldsRatesScreen() = default;

grid::Sheet& YieldsRatesScreen::grid() { return *impl_->grid; }
forms::CommandButton& YieldsRatesScreen::save_button() { return *impl_->save; }
forms::CommandButton& YieldsRatesScreen::close_button() { return *impl_->close; }
// Numbers outside 1 to 3 are moved to the nearest one; element 0 holds no label.
forms::Label& YieldsRatesScreen::label(int number) { return *impl_->labels[std::clamp(number, 1, 3)]; }

int YieldsRatesScreen::row_of_line(int line) {
    for (size_t i = 0; i < rows().size(); ++i)
        if (rows()[i].line == line && line != 0) return static_cast<int>(i) + 1;
    return 0;
}

int YieldsRatesScreen::line_of_row(int row) {
    // A row outside the grid gives the same 0 as a heading, so the handlers can pass on whatever
    // row an event brings.
    if (row < 1 || row > part5c_row_count) return 0;
    return row_line()[static_cast<size_t>(row)];
}

bool YieldsRatesScreen::distressed(int line) const {
    // The bounds come before the lookup, so a line outside 0 to 119 counts as not marked.
    return line >= 0 && line <= 119 && impl_->distressed_line[static_cast<size_t>(line)];
}

// Status works both ways. A floor failure sets it to -1, and a value other than 0 on entry stops
// the write as well, although the floors are still checked and reported.
void YieldsRatesScreen::save_to(const std::string& file_name, Integer& status) {
    if (!impl_->floors_pass()) status = -1;
    if (status != 0) return;
    impl_->write(file_name);
}

// Leaves out the floor check, so a printout can show the grid as it stands, with a yield below its
// floor if there is one.
void YieldsRatesScreen::save_for_print(const std::string& file_name) { impl_->write(file_name); }

std::string YieldsRatesScreen::closing_question() const { return part5c_closing_question; }
void YieldsRatesScreen::load_screen() { impl_->load(); }
std::string YieldsRatesScreen::load_failure_heading() const { return "Part 5C cannot be opened:\n"; }

bool YieldsRatesScreen::write_for_save() {
    Integer status = 0;
    // A refusal comes back through status and not through save_reporting, whose lambda returns
    // nothing, so both must be good before the screen counts as saved.
    const bool written = save_reporting("line data", [&] { save_to(kFile, status); });
    return written && status == 0;
}

bool YieldsRatesScreen::write_for_closing() {
    // A refused save keeps the screen open and stops a close-all as Cancel does.
    if (write_for_save()) return true;
    close_cancelled = true;
    return false;
}

void YieldsRatesScreen::refocus() { impl_->grid->set_focus(); }
void YieldsRatesScreen::open_screens_changed() { apply_menu_exclusions(); }

// ---- The module ----------------------------------------------------------------------

namespace {
std::unique_ptr<GridBase> make_screen() { return std::make_unique<YieldsRatesScreen>(); }
// Separates a screen that exists from one that is open; the two writers below do nothing when it
// gives nullptr and leave status as it was.
YieldsRatesScreen* open_screen() {
    YieldsRatesScreen* s = yields_rates_screen();
    return s && s->is_open() ? s : nullptr;
}
}  // namespace

YieldsRatesScreen* yields_rates_screen() { return dynamic_cast<YieldsRatesScreen*>(program_grid_of(kWindow)); }
void open_yields_rates() { open_program_grid(kWindow, make_screen); }
void destroy_yields_rates() { destroy_program_grid(kWindow); }

void save_pt_5c(const std::string& file_name, Integer& status) {
    if (YieldsRatesScreen* s = open_screen()) s->save_to(file_name, status);
}

void save_pt_5c_for_print(const std::string& file_name) {
    if (YieldsRatesScreen* s = open_screen()) s->save_for_print(file_name);
}

ScreenModule yields_rates_module() {
    ScreenModule m = grid_base_module(kWindow, make_screen);
    // The two writers differ on purpose of use: saving checks the floors and reports through
    // status, while printing ignores status and writes unchecked.
    m.writer = [](const std::string& file_name, Integer& status) { save_pt_5c(file_name, status); };
    m.print_writer = [](const std::string& file_name, Integer&) { save_pt_5c_for_print(file_name); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The initializer does the work, registering the reset at program start; the constant itself is
// not read.
const bool yields_rates_reset_registered = rt::register_state_reset("yields rates", [] { destroy_yields_rates(); });
}  // namespace

}  // namespace tessaly::alm
