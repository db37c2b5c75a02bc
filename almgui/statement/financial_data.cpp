#include "almgui/statement/financial_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/screen_registry.h"
#include "almgui/statement/finance_notes.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "almgui/statement/statement_lines.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

// Shown by zero_out before it clears the asset grid; answering anything but OK leaves the amounts
// alone.
const char* const zero_out_assets_warning =
    "Investments may not be deleted from within the Financial Statement screen.\n"
    "Changes to the investment data must be made in Parts 1A-1D of the program.";
const char* const zero_out_liabilities_warning =
    "Member Certificates and Borrowed Funds may not be deleted from within the Financial Statement\n"
    "screen. Changes to the borrowed funds must be made in Part 2 and changes to member certificate\n"
    "data must be made through the Member Maturity screen in Part 3.";
// Handed to GridBase in the constructor together with the text for a failed opening.
const char* const part4_closing_question =
    "Do you wish to save the changes in\n Part 4 - FINANCIAL STATEMENT\nbefore closing the screen?";

namespace {

constexpr Screen kId = Screen::Financial_data;
constexpr const char* kFile = "finance.dat";
namespace keys = forms::keys;

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

// ---- The rows of the two grids ---------------------------------------------------

struct RowSpec {
    StatementRow kind;
    // Stays 0 for captions and footnotes, which is how line_of_row answers 0 for them.
    int line = 0;  // line rows
    // Both editions' texts are kept in the table; load_rows picks one by bank_edition, so the row
    // numbers are the same in both editions.
    const char* credit_union = "";
    const char* bank = "";
    bool centred = false;
};

RowSpec line_row(int line) { return {StatementRow::Input, line}; }
// Without a bank text both editions show the same caption, so neither pointer is left null.
RowSpec caption(const char* cu, const char* bank = nullptr) {
    return {StatementRow::Caption, 0, cu, bank ? bank : cu, true};
}
RowSpec sub_caption(const char* cu, const char* bank) { return {StatementRow::Caption, 0, cu, bank, false}; }
RowSpec footnote(const char* text) { return {StatementRow::Footnote, 0, text, text, false}; }

// Both ends are included. Lines added by one call stand in consecutive rows, which sum() relies on
// when it turns a line range into a row range.
void add_lines(std::vector<RowSpec>& rows, int first, int last) {
    for (int line = first; line <= last; ++line) rows.push_back(line_row(line));
}

// Row r of the grid is element r - 1.
const std::vector<RowSpec>& asset_rows() {
    static const std::vector<RowSpec> rows = [] {
        std::vector<RowSpec> r;
        r.push_back(line_row(1));
        r.push_back(caption("\nLOANS"));
        r.push_back(caption("\nFIXED-RATE LOANS"));
        add_lines(r, 2, 26);
        r.push_back(caption("\nVARIABLE-RATE LOANS"));
        add_lines(r, 27, 47);
        r.push_back(caption("\nINVESTMENTS"));
        r.push_back(sub_caption("  A. FIXED-RATE BONDS & CDs", "  A. FIXED-RATE BONDS"));
        add_lines(r, 48, 54);
        r.push_back(sub_caption("  B. FIXED-RATE MORTGAGE-\n  BACKED SECURITIES",
                                "  B. FIXED-RATE MORTGAGE &\n      ASSET-BACKED SECURITIES"));
        add_lines(r, 55, 58);
        r.push_back(sub_caption("  C. VAR-RATE O/N, BONDS & CDs", "  C. VAR-RATE O/N, BONDS"));
        add_lines(r, 59, 63);
        r.push_back(sub_caption("  D. VAR-RATE MORTGAGE-\n  BACKED SECURITIES",
                                "  D. VAR-RATE MORTGAGE &\n      ASSET-BACKED SECURITIES"));
        add_lines(r, 64, 69);
        r.push_back(caption("\nOTHER ASSETS"));
        add_lines(r, 70, 80);
        r.push_back(footnote("*   Pre-configured for convexity on\n     mortgage Loans and MBS"));
        r.push_back(footnote("**  Other Earning Assets"));
        return r;
    }();
    return rows;
}

const std::vector<RowSpec>& liability_rows() {
    static const std::vector<RowSpec> rows = [] {
        std::vector<RowSpec> r;
        r.push_back(caption("SHARE DRAFT ACCOUNTS", "CHECKING ACCOUNTS"));
        add_lines(r, 81, 85);
        r.push_back(caption("SHARE ACCOUNTS", "SAVINGS ACCOUNTS"));
        add_lines(r, 86, 91);
        r.push_back(caption("MONEY MARKET ACCOUNTS"));
        add_lines(r, 92, 97);
        r.push_back(caption("CERTIFICATES"));
        add_lines(r, 98, 104);
        r.push_back(caption("BORROWED FUNDS"));
        add_lines(r, 105, 111);
        r.push_back(caption(" OTHER LIABILITIES"));
        add_lines(r, 112, 114);
        r.push_back(caption("NET WORTH", "CAPITAL"));
        add_lines(r, 115, 119);
        return r;
    }();
    return rows;
}

const std::vector<RowSpec>& rows_of(bool liability) { return liability ? liability_rows() : asset_rows(); }

// The rows the current row may take: the asset grid stops at line 79, the
// liability grid runs from line 81 to line 117.
struct RowLimits {
    int first, last;
};
// With the present tables this gives rows 1 to 88 for the assets and 2 to 44 for the liabilities.
// The offsets count from the end of the grid, so the grid must already have its full row count.
RowLimits limits(const Sheet& g, bool liability) {
    return liability ? RowLimits{2, g.max_rows() - 2} : RowLimits{1, g.max_rows() - 3};
}

// An amount cell showing static text is a caption, footnote or locked row,
// which the moves pass over.
bool is_static(const Sheet& g, int row) { return g.cell_type(1, row) == grid::CellType::StaticText; }

// Plain digits with a leading "-" when negative. row_amount parses this text back, and a thousands
// separator would end that parse early: "1,234" would read as 1.
std::string whole(std::int64_t v) { return std::to_string(v); }

}  // namespace

// ---- The screen ------------------------------------------------------------------

struct FinancialStatementScreen::Impl {
    explicit Impl(FinancialStatementScreen& screen) : self(screen) {}
    FinancialStatementScreen& self;
    forms::Form* form = nullptr;
    // Set in build and indexed by the liability flag that runs through the methods.
    Sheet* grids[2] = {nullptr, nullptr};  // [0] assets, [1] liabilities
    forms::CommandButton* zero_assets = nullptr;
    forms::CommandButton* zero_liabilities = nullptr;
    forms::CommandButton* edit_notes = nullptr;
    forms::ThreeDButton* save = nullptr;
    forms::CommandButton* close = nullptr;
    forms::Label* label = nullptr;
    // "grid1" or "grid2": where the last change was made; empty before one.
    std::string last_edited_grid;

    Sheet& grid(bool liability) { return *grids[liability ? 1 : 0]; }

    void build();
    void load();
    void load_rows(bool liability);
    void place_controls();

    void set_input_row(Sheet& g, int row, const char* minimum, Long value);
    // Input rows whose amount may be negative (lines 1, 113, 115-117).
    void set_line_1_neg(int row, Long value);
    void set_line_2_neg(int row, Long value);

    std::int64_t row_amount(bool liability, int row) const;
    // Takes grid rows, not statement lines; sum() does the translation from lines.
    std::int64_t sum_rows(bool liability, int first_row, int last_row) const;
    void set_row_amount(bool liability, int row, std::int64_t value);
    std::int64_t amount(int line) const;
    std::int64_t sum(int first, int last) const;
    void set_amount(int line, std::int64_t value);
    void recompute();
    void write(const std::string& file_name);

    void on_change(bool liability, int col, int row);
    void on_click(bool liability, int col, int row);
    void on_key_down(bool liability, int& key);
    void on_leave_cell(int new_col, int new_row, bool& cancel);
    void got_focus(bool liability);
    void lost_focus(bool liability);
    void highlight_row(bool liability, int row);
    void clear_highlight(bool liability);
    void move_to(bool liability, int col, int row);
    void focus_last_edited();

    void zero_out(bool liability);
    bool save_reported();
};

void FinancialStatementScreen::Impl::build() {
    form = &self.form();
    forms::Form& f = *form;

    // The handlers capture the flag by value, so one set of methods serves both grids and each
    // call knows which grid raised it.
    for (bool liability : {false, true}) {
        Sheet& g = self.add_sheet(liability ? "grid2" : "grid1");
        grids[liability ? 1 : 0] = &g;
        g.set_tab_index(liability ? 1 : 0);
        g.set_scroll_bars(grid::ScrollBars::Vertical);
        g.on_change = [this, liability](int c, int r) { on_change(liability, c, r); };
        g.on_click = [this, liability](int c, int r) { on_click(liability, c, r); };
        g.on_key_down = [this, liability](int& key, int) { on_key_down(liability, key); };
        // Typing marks the screen as changed at the first key, before on_change reports the cell.
        // Return is left out because it merely moves the current row.
        g.on_key_press = [this](int& key) {
            if (key != keys::Return) self.set_changed();
        };
        g.on_got_focus = [this, liability] { got_focus(liability); };
        g.on_lost_focus = [this, liability] { lost_focus(liability); };
    }
    // Set for the asset grid alone, so on_leave_cell can work on grid(false) without being told
    // which grid it is.
    grids[0]->on_leave_cell = [this](int, int, int nc, int nr, bool& cancel) { on_leave_cell(nc, nr, cancel); };

    zero_assets = &f.add<forms::CommandButton>("Command2");
    zero_assets->set_caption("Zero-Out &Assets");
    zero_assets->on_click = [this] { zero_out(false); };
    zero_liabilities = &f.add<forms::CommandButton>("Command3");
    zero_liabilities->set_caption("Zero-Out &Liabilities");
    zero_liabilities->on_click = [this] { zero_out(true); };
    edit_notes = &f.add<forms::CommandButton>("Command5");
    edit_notes->set_caption("Edit Notes");
    edit_notes->on_click = [] { open_finance_notes(); };
    save = &self.add_save_button<forms::ThreeDButton>("Command4");
    close = &self.add_close_button("Command1");
    // Continues after the grids, which hold tab positions 0 and 1.
    int tab = 2;
    for (forms::Control* c : std::initializer_list<forms::Control*>{zero_assets, zero_liabilities, edit_notes, save,
                                                                    close})
        c->set_tab_index(tab++);
    label = &f.add<forms::Label>("Label1");
}

// Must run after load_rows, since the grid widths are computed from the column widths set there.
void FinancialStatementScreen::Impl::place_controls() {
    forms::Form& f = *form;
    const int width = 9500;
    const int height = forms::screen().height() - 2100;
    f.move((forms::screen().width() - width) / 2, 0, width, height);
    for (bool liability : {false, true}) {
        Sheet& g = grid(liability);
        const int w = static_cast<int>((g.col_width(0) + g.col_width(1)) * grid::kTwipsPerWidthUnit + 270);
        g.move(liability ? 4800 : 0, 0, w, height - 2500);
    }
    struct Placed {
        forms::Control* control;
        int width;
    };
    const Placed row[] = {{zero_assets, 1800}, {zero_liabilities, 2200}, {edit_notes, 1200}, {save, 1200},
                          {close, 1200}};
    int total = 0;
    // The row of buttons is centred: the widths add up to 7600, four gaps of 200 make 8400, and
    // (9500 - 8400) / 2 puts the first button at 550 and the second at 550 + 1800 + 200 = 2550.
    for (const Placed& p : row) total += p.width;
    total += 200 * 4;
    int left = (width - total) / 2;
    for (const Placed& p : row) {
        p.control->move(left, height - 2200, p.width, 400);
        left += p.width + 200;
    }
    label->move(240, height - 1400, width - 480, 480);
}

void FinancialStatementScreen::Impl::load_rows(bool liability) {
    Sheet& g = grid(liability);
    const std::vector<RowSpec>& rows = rows_of(liability);
    const int n = static_cast<int>(rows.size());
    g.set_max_cols(1);
    g.set_max_rows(n);
    g.set_col_width(0, 26);
    g.set_col_width(1, 8);
    g.set_row_height(-1, Sheet::kDefaultRowHeight);
    g.set_row_height(0, 15);
    // Each cell, headings included, starts as a fresh static cell. Rows turned into number cells
    // further down become the entry rows; those left static are what is_static, and with it the
    // moves, pass over.
    g.update(grid::Block{0, 0, 1, n}, [](Cell& c) {
        c = Cell();
        c.make_static();
    });
    g.update(grid::Block{0, 0, 1, 0}, [](Cell& c) {
        c.h_align = HAlign::Center;
        c.shadow = true;
    });
    g.set_text(0, 0, liability ? (bank_edition ? "LIABILITIES & CAPITAL" : "LIABILITIES & NET WORTH") : "ASSETS");
    g.set_text(1, 0, "Amount");

    for (int row = 1; row <= n; ++row) {
        const RowSpec& spec = rows[static_cast<size_t>(row - 1)];
        if (spec.kind != StatementRow::Input) {
            g.set_row_height(row, 20);
            g.update(0, row, [&](Cell& c) {
                c.set_text(bank_edition ? spec.bank : spec.credit_union);
                c.h_align = spec.centred ? HAlign::Center : HAlign::Left;
                c.word_wrap = true;
            });
            g.set_text(1, row, " ");
            continue;
        }
        const int line = spec.line;
        // The label is line label, mark and title run together, so a line without a mark gets a
        // blank to keep the two parts separated.
        const std::string mark = IsAsteriskLine(line) ? "*" : (!liability && Is2AsteriskLine(line)) ? "**" : " ";
        const std::string label_text = finance_line_label[static_cast<size_t>(line)] + mark +
                                       finance_title[static_cast<size_t>(line)];
        g.update(0, row, [&](Cell& c) {
            c.set_text(label_text);
            c.h_align = HAlign::Left;
        });
        const Long value = finance_amount[static_cast<size_t>(line)];
        // Lines of any other kind keep their static cell on light grey. They can't be typed into,
        // but recompute still reads them and overwrites those that are totals.
        if (statement_line_kind(line) == LineKind::Input) {
            if (line_may_be_negative(line)) {
                liability ? set_line_2_neg(row, value) : set_line_1_neg(row, value);
            } else {
                set_input_row(g, row, "0", value);
            }
        } else {
            g.update(1, row, [&](Cell& c) {
                c.set_text(whole(value));
                c.h_align = HAlign::Right;
                c.back_color = grid::kLightGrey;
            });
        }
    }
}

// The cell takes whole numbers up to seven digits; the minimum is passed in so that lines which
// may go negative can share this code.
void FinancialStatementScreen::Impl::set_input_row(Sheet& g, int row, const char* minimum, Long value) {
    g.update(1, row, [&](Cell& c) {
        c.make_float(0, minimum, "9999999");
        c.h_align = HAlign::Right;
        c.set_value(whole(value));
    });
}

void FinancialStatementScreen::Impl::set_line_1_neg(int row, Long value) {
    set_input_row(grid(false), row, "-9999999", value);
}

void FinancialStatementScreen::Impl::set_line_2_neg(int row, Long value) {
    set_input_row(grid(true), row, "-9999999", value);
}

void FinancialStatementScreen::Impl::load() {
    last_edited_grid.clear();
    rebuild_totals_closed_pt_1();
    read_finance_titles();
    read_mbls_switches();
    read_finance_statement();
    load_rows(false);
    load_rows(true);
    label->set_caption(std::string(bank_edition
                                       ? "NOTE: Investments, Certificates, and Borrowed Funds are imported from"
                                       : "NOTE: Investments, Member Certificates, and Borrowed Funds are imported "
                                         "from") +
                       "\n           Parts 1A-1D, Part 2 and Part 3.");
    place_controls();
    recompute();
    // The liability grid starts on row 2 because its row 1 is a caption. Just the asset row is
    // highlighted at the start; the other grid gets its highlight when it receives the focus.
    grid(false).set_active_cell(1, 1);
    highlight_row(false, 1);
    grid(true).set_active_cell(1, 2);
}

// ---- Amounts ---------------------------------------------------------------------

std::int64_t FinancialStatementScreen::Impl::row_amount(bool liability, int row) const {
    // Indexes grids directly because grid() is not const.
    const Sheet& g = *grids[liability ? 1 : 0];
    // Row 0 is what row_of_line gives for a line it does not find, so an unknown line counts as 0
    // instead of reading the heading row.
    if (row < 1 || row > g.max_rows()) return 0;
    const Cell& c = g.cell(1, row);
    // The number cell hands back a floating value, and rounding keeps a value a hair below a whole
    // number from losing one.
    if (c.type() == grid::CellType::Float) return std::llround(c.number());
    // A locked amount is a whole number the screen wrote itself; a caption
    // row's single blank counts nothing.
    const std::string text = c.text();
    std::int64_t v = 0;
    // The result is not checked: when no digits can be read, v keeps its starting 0.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::int64_t FinancialStatementScreen::Impl::sum_rows(bool liability, int first_row, int last_row) const {
    std::int64_t total = 0;
    for (int row = first_row; row <= last_row; ++row) total += row_amount(liability, row);
    return total;
}

// Writes the text alone and starts no recompute, which lets recompute use it for the totals.
void FinancialStatementScreen::Impl::set_row_amount(bool liability, int row, std::int64_t value) {
    grids[liability ? 1 : 0]->set_text(1, row, whole(value));
}

std::int64_t FinancialStatementScreen::Impl::amount(int line) const {
    // Lines outside 1 to 119 count as 0; from 81 on the amount comes from the liability grid.
    if (line < 1 || line > finance_line_count) return 0;
    return row_amount(line >= 81, FinancialStatementScreen::row_of_line(line));
}

// Lines first..last of one section, which stand in consecutive rows.
std::int64_t FinancialStatementScreen::Impl::sum(int first, int last) const {
    return sum_rows(first >= 81, FinancialStatementScreen::row_of_line(first),
                    FinancialStatementScreen::row_of_line(last));
}

void FinancialStatementScreen::Impl::set_amount(int line, std::int64_t value) {
    set_row_amount(line >= 81, FinancialStatementScreen::row_of_line(line), value);
}

void FinancialStatementScreen::Impl::recompute() {
    // Liabilities and net worth, each total as computed here.
    const std::int64_t l85 = sum(81, 84), l91 = sum(86, 90), l97 = sum(92, 96), l104 = sum(98, 103),
                       l111 = sum(105, 110), l114 = sum(112, 113), l118 = sum(115, 117);
    const std::int64_t l119 = l85 + l91 + l97 + l104 + l111 + l114 + l118;
    set_amount(85, l85);
    set_amount(91, l91);
    set_amount(97, l97);
    set_amount(104, l104);
    set_amount(111, l111);
    set_amount(114, l114);
    set_amount(118, l118);
    set_amount(119, l119);

    const std::int64_t l26 = sum(2, 25), l45 = sum(27, 44);
    const std::int64_t l47 = l26 + l45 - amount(46);
    const std::int64_t l58 = sum(48, 54) + sum(55, 57), l68 = sum(59, 63) + sum(64, 67);
    set_amount(26, l26);
    set_amount(45, l45);
    set_amount(47, l47);
    set_amount(58, l58);
    set_amount(68, l68);
    // Total investments follows its parts, so line 80 always adds up even when
    // the file held a stale line 69.
    set_amount(69, l58 + l68);

    const std::int64_t other = sum(70, 76);
    const std::int64_t l77 = l119 - (amount(1) + l47 + l58 + l68 + other + amount(79));
    set_amount(77, l77);
    set_amount(78, other + l77);
    set_amount(80, l119);
}

void FinancialStatementScreen::Impl::write(const std::string& file_name) {
    // Brings the totals up to date first, so the file agrees with the entries even if an amount
    // was set without a recompute.
    recompute();
    // Kept in 64 bits so that a total too large for the statement reaches the range check in
    // write_finance_plain instead of wrapping. Element 0 stays 0, as lines count from 1.
    std::array<std::int64_t, 120> amounts{};
    for (int line = 1; line <= finance_line_count; ++line) amounts[static_cast<size_t>(line)] = amount(line);
    write_finance_plain(file_name, amounts);
}

// ---- Events ------------------------------------------------------------------------

void FinancialStatementScreen::Impl::on_change(bool liability, int col, int row) {
    Sheet& g = grid(liability);
    // An emptied amount is a zero, never a missing number in the file.
    if (col == 1 && g.cell_type(1, row) == grid::CellType::Float && g.cell(1, row).is_empty())
        g.set_value(1, row, "0");
    // Comes after the empty cell has been filled with 0.
    self.set_changed();
    last_edited_grid = liability ? "grid2" : "grid1";
    recompute();
}

void FinancialStatementScreen::Impl::highlight_row(bool liability, int row) { highlight_grid_row(grid(liability), row); }

void FinancialStatementScreen::Impl::clear_highlight(bool liability) { clear_row_highlight(grid(liability)); }

void FinancialStatementScreen::Impl::move_to(bool liability, int col, int row) {
    Sheet& g = grid(liability);
    const RowLimits lim = limits(g, liability);
    // The clamp lets callers pass a row beyond the ends: asset row 89 becomes 88. The column is
    // held to at least 1, so the label column does not become current.
    row = std::clamp(row, lim.first, lim.last);
    highlight_row(liability, row);
    g.set_active_cell(std::max(col, 1), row);
}

void FinancialStatementScreen::Impl::on_click(bool liability, int col, int row) {
    Sheet& g = grid(liability);
    const RowLimits lim = limits(g, liability);
    // Clamping comes first, so a click on the heading or a footnote starts from a row inside the
    // limits. The test then tells row_from_where to pass over captions and locked rows.
    const int target =
        row_from_where(std::clamp(row, lim.first, lim.last), lim.last, [&g](int r) { return !is_static(g, r); });
    move_to(liability, col == 0 ? 1 : col, target);
}

void FinancialStatementScreen::Impl::on_key_down(bool liability, int& key) {
    Sheet& g = grid(liability);
    if (key == keys::Left || key == keys::Right) {
        // Left and Right keep their key code and leave the row as it is.
        highlight_row(liability, g.active_row());
        return;
    }
    if (key != keys::Return && key != keys::Up && key != keys::Down && key != keys::Home && key != keys::End)
        return;
    // The key moves the current row itself; an entry in progress ends first.
    if (g.edit_mode()) g.set_edit_mode(false);
    // Read after the entry has ended, so the move starts from the row that is current then.
    const int row = g.active_row();
    const RowLimits lim = limits(g, liability);
    int col = g.active_col();
    int target = row;
    const auto input = [&g](int r) { return !is_static(g, r); };
    if (key == keys::Down || key == keys::Return) {
        const int walk_from = liability ? g.max_rows() - 3 : g.max_rows() - 6;
        if (row > walk_from)
            target = row + 1;
        else if (const int next = next_row_where(g, row, 1, input))
            target = next;
    } else if (key == keys::Up) {
        // On the first permitted row, or when no entry row lies above, target still equals row and
        // the current row stays.
        if (row > lim.first)
            if (const int previous = next_row_where(g, row, -1, input)) target = previous;
    } else if (key == keys::Home) {
        target = lim.first;
        col = 1;
    } else {
        target = g.max_rows() - 2;
        col = 1;
    }
    // Handed back as 0 because the move is carried out here.
    key = 0;
    move_to(liability, col, target);
}

void FinancialStatementScreen::Impl::on_leave_cell(int new_col, int new_row, bool& cancel) {
    if (new_col < 0) return;
    Sheet& g = grid(false);
    const RowLimits lim = limits(g, false);
    if (new_row > lim.last) {
        cancel = true;
        move_to(false, new_col, lim.last);
        return;
    }
    highlight_row(false, new_row);
}

void FinancialStatementScreen::Impl::got_focus(bool liability) {
    Sheet& g = grid(liability);
    // The heading cell in the corner is green while the grid has the focus; lost_focus turns it
    // white again.
    g.set_back_color(0, 0, grid::kGreen);
    // The current row is shown yellow whenever its grid has the focus.
    highlight_row(liability, g.active_row());
}

void FinancialStatementScreen::Impl::lost_focus(bool liability) {
    Sheet& g = grid(liability);
    clear_highlight(liability);
    g.set_back_color(0, 0, grid::kWhite);
}

void FinancialStatementScreen::Impl::focus_last_edited() {
    // Before the first change there is no grid to return to, and the focus is left where it is.
    if (last_edited_grid.empty()) return;
    grid(last_edited_grid == "grid2").set_focus();
}

void FinancialStatementScreen::Impl::zero_out(bool liability) {
    Sheet& g = grid(liability);
    g.set_focus();
    const auto answer = dialogs::msgbox(liability ? zero_out_liabilities_warning : zero_out_assets_warning,
                                        dialogs::Buttons::OKCancel, dialogs::Icon::Exclamation, "Reminder:");
    // Leaves before the screen is marked as changed, so a cancelled zero-out causes no save
    // question of its own.
    if (answer != dialogs::Answer::OK) return;
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    self.set_changed();
    // Clears the number cells alone. Locked rows keep their amounts here, and the recompute that
    // follows rewrites the totals among them.
    for (int row = 1; row <= g.max_rows(); ++row)
        if (g.cell_type(1, row) == grid::CellType::Float) g.set_value(1, row, "0");
    recompute();
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

// The save from the screen itself, run through save_reporting with the name of what is being
// saved. save_pt_4 calls write without this wrapper, so there an error goes on to the caller.
bool FinancialStatementScreen::Impl::save_reported() {
    return save_reporting("financial statement", [this] { write(kFile); });
}

// ---- Public face -------------------------------------------------------------------

FinancialStatementScreen::FinancialStatementScreen()
    : GridBase("Financial_data", kId, "PART 4:  FINANCIAL STATEMENT (000s)",
               {part4_closing_question, "The financial statement cannot be opened:\n"}),
      impl_(std::make_unique<Impl>(*this)) {
    // Creates the controls and their handlers; the rows and amounts come later, with load_screen.
    impl_->build();
}
// Defined here because the unique_ptr needs the complete Impl type to delete it.
FinancialStatementScreen::~FinancialStatementScreen() = default;

void FinancialStatementScreen::load_screen() { impl_->load(); }
bool FinancialStatementScreen::write_for_save() { return impl_->save_reported(); }
void FinancialStatementScreen::refocus() { impl_->focus_last_edited(); }

grid::Sheet& FinancialStatementScreen::asset_grid() { return impl_->grid(false); }
grid::Sheet& FinancialStatementScreen::liability_grid() { return impl_->grid(true); }
forms::Label& FinancialStatementScreen::note() { return *impl_->label; }

forms::Control& FinancialStatementScreen::button(StatementButton which) {
    switch (which) {
        case StatementButton::ZeroOutAssets: return *impl_->zero_assets;
        case StatementButton::ZeroOutLiabilities: return *impl_->zero_liabilities;
        case StatementButton::EditNotes: return *impl_->edit_notes;
        case StatementButton::Save: return *impl_->save;
        case StatementButton::Close: break;
    }
    // Reached for Close, and also gives the function a result after the switch for a value outside
    // the enum.
    return *impl_->close;
}

grid::Sheet& FinancialStatementScreen::grid_of_line(int line) { return impl_->grid(line >= 81); }

int FinancialStatementScreen::row_of_line(int line) {
    const bool liability = line >= 81;
    const std::vector<RowSpec>& rows = rows_of(liability);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == StatementRow::Input && rows[i].line == line) return static_cast<int>(i) + 1;
    return 0;
}

// The reverse of row_of_line. A result of 0 stands both for a row outside the grid and for a
// caption or footnote.
int FinancialStatementScreen::line_of_row(bool liability_grid, int row) {
    const std::vector<RowSpec>& rows = rows_of(liability_grid);
    if (row < 1 || row > static_cast<int>(rows.size())) return 0;
    return rows[static_cast<size_t>(row - 1)].line;
}

StatementRow FinancialStatementScreen::row_kind(bool liability_grid, int row) const {
    const std::vector<RowSpec>& rows = rows_of(liability_grid);
    if (row < 1 || row > static_cast<int>(rows.size())) return StatementRow::Caption;
    const RowSpec& spec = rows[static_cast<size_t>(row - 1)];
    if (spec.kind != StatementRow::Input) return spec.kind;
    // The table marks line rows simply as Input; whether the user can type there is told by the
    // cell, which load_rows made a number cell or left static. The answer is therefore meaningful
    // once the screen is loaded.
    return impl_->grid(liability_grid).cell_type(1, row) == grid::CellType::Float ? StatementRow::Input
                                                                                   : StatementRow::Locked;
}

std::int64_t FinancialStatementScreen::amount(int line) const { return impl_->amount(line); }
std::int64_t FinancialStatementScreen::sum_asset_rows(int first_row, int last_row) const {
    return impl_->sum_rows(false, first_row, last_row);
}
std::int64_t FinancialStatementScreen::sum_liability_rows(int first_row, int last_row) const {
    return impl_->sum_rows(true, first_row, last_row);
}
// Takes a grid row and leaves the totals to a later recompute call.
void FinancialStatementScreen::set_asset_row_amount(int row, std::int64_t value) {
    impl_->set_row_amount(false, row, value);
}
void FinancialStatementScreen::set_liability_row_amount(int row, std::int64_t value) {
    impl_->set_row_amount(true, row, value);
}
void FinancialStatementScreen::recompute() { impl_->recompute(); }
void FinancialStatementScreen::write(const std::string& file_name) { impl_->write(file_name); }

// ---- The module ----------------------------------------------------------------------

namespace {
constexpr const char* kWindow = "Financial_data";
std::unique_ptr<GridBase> make_statement() { return std::make_unique<FinancialStatementScreen>(); }
// Gives null both when the screen does not exist and when it exists but is not open, so callers
// need one test.
FinancialStatementScreen* open_statement() {
    FinancialStatementScreen* screen = financial_data_screen();
    return screen && screen->is_open() ? screen : nullptr;
}
}  // namespace

FinancialStatementScreen* financial_data_screen() {
    // The lookup returns the common grid type; the cast gives null if there is no such screen.
    return dynamic_cast<FinancialStatementScreen*>(program_grid_of(kWindow));
}

void open_financial_data() { open_program_grid(kWindow, make_statement); }

void destroy_financial_data() { destroy_program_grid(kWindow); }

// Does nothing when the screen is not open, so the statement file is then not written from here.
void save_pt_4(const std::string& file_name) {
    if (FinancialStatementScreen* screen = open_statement()) screen->write(file_name);
}

// Lets other code refresh the totals; without an open screen there is nothing to recompute.
void recompute_statement_screen() {
    if (FinancialStatementScreen* screen = open_statement()) screen->recompute();
}

ScreenModule financial_data_module() {
    ScreenModule m = grid_base_module(kWindow, make_statement);
    // Save never refuses for a check: a write that fails throws, and the run
    // and the save-all stop on it with their own message.
    m.writer = [](const std::string& file_name, Integer&) { save_pt_4(file_name); };
    // Printing uses the same writer, so the printed amounts also come from the open screen after a
    // recompute.
    m.print_writer = m.writer;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset when the program starts.
const bool financial_data_reset_registered =
    rt::register_state_reset("financial data", [] { destroy_financial_data(); });
}  // namespace

}  // namespace tessaly::alm
