/*
 * Shows loan-parameter records in a grid laid out by a LoanParamSpec and writes them back to their
 * file. load_screen reads the switches, titles, balances and records, then builds each row from
 * its record. Edits change only the cells and their colours, yellow for an accepted entry and red
 * for one still to be settled, while lines_ keeps the loaded values. save_to and print_to refuse
 * while a red cell remains, then let read_row copy the cells into lines_ and write the file.
 * save_to also runs the row checks of the spec.
 */
#include "almgui/loan_params/loan_param_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/holdings/validators.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

const char* const offered_month_low_text = "The Date First Offered Month must be greater than 0.";
const char* const offered_month_high_text = "The Date First Offered Month must be <= 12.";
const char* const offered_after_statement_text = "Date First Offered must be on or before the ALM Report Date.";

namespace {

namespace keys = forms::keys;
using common::expand_year;
using common::format_pair_00;
using common::is_grid_plain_key;
using common::two_digit_year;
using grid::Cell;
using grid::CellType;
using grid::HAlign;

constexpr const char* kNotApplicable = " ";
constexpr const char* kTermMask = "99-99";
// Every spec has to put the method in this column, with the columns that depend on it from 4
// onwards.
constexpr int kMethodCol = 3;

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "\t" : "") + items[i];
    return out;
}

std::vector<std::string> items_of(const std::string* first, size_t count) { return {first, first + count}; }

// The list is refilled at every call, so it follows the current names, and the reference returned
// is to one shared list. Name 0 is skipped, which makes item 1 mode 1.
const std::vector<std::string>& prepayment_modes() {
    static std::vector<std::string> items;
    items = items_of(&prepayment_mode_names[1], 24);
    return items;
}

const std::vector<std::string>& seasonality_modes() {
    static std::vector<std::string> items;
    items = items_of(&seasonality_mode_names[1], 24);
    return items;
}

constexpr const char* kAnniversary = "Anniv.";

// The interval list's item of a calendar repricing term of so many months.
int interval_item(Integer months) {
    // Anything but 1, 3 or 6 months shows as the fourth item, so a stored 9 does as well.
    switch (months) {
        case 1: return 1;
        case 3: return 2;
        case 6: return 3;
        default: return 4;
    }
}

// Both the cell type and the blank text must match what not_applicable sets; a static cell with
// other text does not count.
bool is_not_applicable(const grid::Sheet& g, int col, int row) {
    return g.cell_type(col, row) == CellType::StaticText && g.text(col, row) == kNotApplicable;
}

// A stored figure the cell shows rounded (a $ per 100 of 1.25 in a cell of
// one decimal) goes back as it was stored unless the user changed it.
Single kept_or_shown(Single stored, const Cell& cell) {
    // Works on a copy of the cell so that the stored figure goes through the same rounding as the
    // one shown. With one decimal, a stored 1.25 compares equal to its own display and comes back
    // as 1.25, while a typed 2.0 differs and is returned.
    Cell as_stored = cell;
    as_stored.set_value(std::to_string(static_cast<double>(stored)));
    return as_stored.number() == cell.number() ? stored : static_cast<Single>(cell.number());
}

}  // namespace

const char* const offered_after_report_date_text = "Date First Offered must be on or before report date.";

// The two-digit year is expanded first so that it compares with statement_year. The statement
// month itself passes: against June 2024, June 2024 is accepted and July 2024 fails.
bool offered_after_statement(const LoanParams& p) {
    const Long year = expand_year(p.offered_year);
    return year > statement_year || (year == statement_year && p.offered_month > statement_month);
}

std::string row_check_box_text(const LoanParamSpec& spec, const std::string& label, const char* text) {
    return std::string(spec.line_prefix) + label + "\n" + text + "\nData not saved.";
}

// Makes at most one correction in place and returns its message; an empty string means the term
// was accepted. With a limit of 60 years, 61-05 becomes 60-00, 05-14 becomes 05-11 and 00-00
// becomes 00-01.
std::string correct_term(const TermRule& rule, Long& years, Long& months) {
    if (years > rule.max_years) {
        years = rule.max_years;
        months = 0;
        return rule.limit_text;
    }
    // Has to come before the test on the months: 60-15 must become 60-00, where the later test
    // would make it 60-11 and leave it over the limit.
    if (years == rule.max_years && months > 0) {
        months = 0;
        return rule.limit_text;
    }
    if (months > 11) {
        months = 11;
        return rule.months_text;
    }
    if (years == 0 && months == 0) {
        months = 1;
        return rule.zero_text;
    }
    return {};
}

// Works like correct_term, one correction a call, with the year already expanded. The month is put
// into 1 to 12 first, and the date is compared with the statement only when the month needed no
// change. Against a statement of 6/2024, 9/2030 and 9/2024 both become 6/2024.
std::string correct_offered(Long& month, Long& year, Long statement_m, Long statement_y) {
    if (month < 1) {
        month = 1;
        return offered_month_low_text;
    }
    if (month > 12) {
        month = 12;
        return offered_month_high_text;
    }
    if (year > statement_y) {
        year = statement_y;
        month = statement_m;
        return offered_after_statement_text;
    }
    if (year == statement_y && month > statement_m) {
        month = statement_m;
        return offered_after_statement_text;
    }
    return {};
}

// Only the extra height and the screen margin differ between callers; the rest is the same for
// every loan-parameter screen.
WindowFit loan_param_fit(int extra_height, int screen_height_margin) {
    WindowFit fit;
    fit.twips_per_width_unit = 122.3;
    fit.extra_width = 1000;
    fit.extra_height = extra_height;
    fit.scroll_bar_room = 230;
    fit.screen_width_margin = 200;
    fit.screen_height_margin = screen_height_margin;
    return fit;
}

// ---- Building ------------------------------------------------------------------

LoanParamScreen::LoanParamScreen(const LoanParamSpec& spec)
    : ParamFrame(captioned_frame(spec.form, spec.id, spec.caption, spec.data_file, spec.closing_question)),
      spec_(spec) {
    forms::Form& f = form();
    grid::Sheet& g = grid();
    // The handlers only pass the event on to a member function. They hold this, so they must not
    // be called once the screen is gone.
    g.on_change = [this](int c, int r) { on_change(c, r); };
    g.on_click = [this](int c, int r) { on_click(c, r); };
    // A negative new column means there is no cell to go to, and the highlight then stays where it
    // is.
    g.on_leave_cell = [this](int, int, int nc, int nr, bool&) {
        if (nc >= 0) highlight_grid_row(grid(), nr);
    };
    g.on_right_click = [this](int type, int c, int r, int, int) { on_right_click(type, c, r); };
    g.on_key_down = [this](int& key, int) { on_key_down(key); };
    g.on_key_press = [this](int& key) { on_key_press(key); };
    note_ = &f.add<forms::Label>("Label1");
    note_->set_caption(spec_.note);
}

LoanParamScreen::~LoanParamScreen() = default;

forms::CommandButton& LoanParamScreen::button(LoanButton which) {
    return which == LoanButton::Save ? save_button() : close_button();
}

// Only the last column can be left out this way. load_screen gives such a column no width, and the
// Enter and Right walk uses this limit so that it does not stop on a cell nobody can see.
int LoanParamScreen::last_col() const {
    const int n = static_cast<int>(spec_.columns.size());
    return column(n).bank_only && !bank_edition ? n - 1 : n;
}

// Methods count from 1 and the table starts at column 4, so method 3 in column 8 reads row 2,
// entry 4, which is Reset in Part 6. A method outside the table, such as 0 when nothing is chosen,
// gives Off.
OnMethod LoanParamScreen::on_method(int method, int col) const {
    if (method < 1 || method > static_cast<int>(spec_.on_method.size())) return OnMethod::Off;
    const std::vector<OnMethod>& row = spec_.on_method[static_cast<size_t>(method - 1)];
    const size_t i = static_cast<size_t>(col - 4);
    return i < row.size() ? row[i] : OnMethod::Off;
}

// Columns past the method table's (the check box, the risk weight) are in
// every row.
bool LoanParamScreen::applies(int method, int col) const {
    // The label, balance and method columns do not depend on the method. The test on the table's
    // width has to come before on_method, which would answer Off for the columns past it.
    if (col < 4) return true;
    if (static_cast<size_t>(col - 4) >= spec_.on_method.front().size()) return true;
    return on_method(method, col) != OnMethod::Off;
}

// The flags win over the stored method, and the non-rate-sensitive one wins over the other. A
// record with method 3 and rate_sensitive 1 shows item 6 in Part 6 and still holds its 3.
int LoanParamScreen::shown_method(int row) const {
    const LoanParams& p = line(row);
    if (p.non_rate_sensitive == 1) return spec_.rate_sensitive_method + 1;
    if (p.rate_sensitive == 1) return spec_.rate_sensitive_method;
    return p.method;
}

// Clears only the cell. The value in the record stays, and read_row skips the cell, so it goes
// back to the file unchanged.
void LoanParamScreen::not_applicable(int col, int row) {
    grid().update(col, row, [](Cell& c) {
        c.make_static();
        c.set_text(kNotApplicable);
        c.h_align = HAlign::Center;
        c.back_color = grid::kDarkGrey;
    });
}

// The two numbers appear in the order given: years and months for a term, month and year for a
// date.
void LoanParamScreen::term_cell(int col, int row, Long first, Long second) {
    grid().update(col, row, [&](Cell& c) {
        c.make_picture(kTermMask);
        c.set_text(format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second)));
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
    });
}

// The index counts from 1 as in the records, while the combo counts from 0. Item 24 of 24 is set
// as 23, and a 0 or a number past the end leaves nothing chosen.
void LoanParamScreen::list_cell(int col, int row, const std::vector<std::string>& items, int index) {
    grid().update(col, row, [&](Cell& c) {
        c.make_combo(joined(items));
        c.set_combo_index(index >= 1 && index <= static_cast<int>(items.size()) ? index - 1 : -1);
        c.h_align = HAlign::Left;
        c.back_color = grid::kWhite;
    });
}

// A cell of a column where it applies: from the row's record, or empty (a
// term of 00-00, a list with nothing chosen, a figure of 0).
void LoanParamScreen::build_cell(int col, int row, bool empty) {
    const LoanColumn& spec = column(col);
    const LoanParams& p = line(row);
    // Shared by the number cells. An empty cell is set to 0 whatever the record holds, and without
    // paint the background is left as it was.
    auto figure = [&](int decimals, const char* min, const char* max, Single value, bool paint) {
        grid().update(col, row, [&](Cell& c) {
            c.make_float(decimals, min, max);
            c.set_value(std::to_string(empty ? 0.0 : static_cast<double>(value)));
            c.h_align = HAlign::Center;
            if (paint) c.back_color = grid::kWhite;
        });
    };
    switch (spec.kind) {
        case LoanCell::Per100: figure(1, "0.1", "100", p.per_100, true); return;
        case LoanCell::Term:
        case LoanCell::Offered:
            term_cell(col, row, empty ? 0 : p.*spec.first, empty ? 0 : p.*spec.second);
            return;
        case LoanCell::Prepayment:
            // The selector in the record decides the kind of cell, not the method. The mode is
            // stored as a decimal number, so it is rounded to find its place in the list.
            if (p.prepayment_selector == 2)
                list_cell(col, row, prepayment_modes(),
                          empty ? 0 : static_cast<int>(std::lround(p.prepayment_value)));
            else if (p.prepayment_selector == 1 || empty)
                figure(2, "0", "100", p.prepayment_value, true);
            else
                not_applicable(col, row);
            return;
        // Month 0 stands for anniversary repricing and is the first item, so month 3 is item 4;
        // read_row takes the 1 off again. A month of -1 leaves the list with nothing chosen.
        case LoanCell::RepricingBasis: list_cell(col, row, *spec.items, empty ? 0 : p.repricing_month + 1); return;
        case LoanCell::RepricingTerm:
            // Empty, it is a term whatever the basis: a change of basis
            // makes it the interval list.
            if (empty || p.repricing_month == 0)
                term_cell(col, row, empty ? 0 : p.repricing_years, empty ? 0 : p.repricing_months);
            else
                list_cell(col, row, *spec.items, interval_item(p.repricing_months));
            return;
        case LoanCell::Seasonality:
            list_cell(col, row, seasonality_modes(), empty ? 0 : p.seasonality_mode);
            return;
        // The check box takes its state from the record even when an empty cell was asked for.
        case LoanCell::NonMaturing:
            grid().update(col, row, [&](Cell& c) {
                c.make_check_box();
                c.set_checked(p.non_maturing != 0);
                c.back_color = grid::kWhite;
            });
            return;
        case LoanCell::RiskWeight: figure(2, "0", "100", p.risk_weight, false); return;
        default: return;
    }
}

// Draws a row from its record alone, so clamp_loaded must have run on that record before. A
// negative repricing month means no basis is set, and the repricing term is then not applicable.
void LoanParamScreen::build_row(int row) {
    const int method = shown_method(row);
    const Integer repricing_month = line(row).repricing_month;
    list_cell(kMethodCol, row, spec_.methods, method);
    for (int col = 4; col <= static_cast<int>(spec_.columns.size()); ++col) {
        const LoanCell kind = column(col).kind;
        // The seasonality mode is for anniversary repricing only.
        const bool by_basis = (kind != LoanCell::Seasonality || repricing_month == 0) &&
                              (kind != LoanCell::RepricingTerm || repricing_month >= 0);
        if (applies(method, col) && by_basis)
            build_cell(col, row, false);
        else
            not_applicable(col, row);
    }
}

void LoanParamScreen::load_screen() {
    read_alm_dates();
    grid::Sheet& g = grid();
    const int cols = static_cast<int>(spec_.columns.size());
    const int rows = spec_.rows;
    // The build-up: cells, sizes and headers.
    g.set_max_cols(cols);
    g.set_max_rows(rows);
    g.set_col_width(0, 0);
    for (int c = 1; c <= cols; ++c)
        g.set_col_width(c, column(c).bank_only && !bank_edition ? 0 : column(c).width);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 40);
    // Each cell starts from a fresh Cell, so no red, yellow or locked state is left over from an
    // earlier load. The header row is centred after this because the block sets everything to the
    // left.
    g.update(grid::Block{0, 0, cols, rows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Left;
        c.word_wrap = true;
    });
    g.update(grid::Block{0, 0, cols, 0}, [](Cell& c) { c.h_align = HAlign::Center; });
    for (int c = 1; c <= cols; ++c) {
        const auto& h = column(c).header;
        g.set_text(c, 0, std::string(h[0]) + "\n" + h[1] + "\n" + h[2] + "\n" + h[3]);
    }

    // The lines' labels and balances.
    read_finance_titles();
    read_finance_statement();
    // One element more than there are rows, so that labels_ is indexed by the row number.
    labels_.assign(static_cast<size_t>(rows + 1), {});
    for (int r = 1; r <= rows; ++r) {
        const int line = spec_.first_line + r - 1;
        // The label callback may read finance_title, as the one of Part 6 does, so the titles are
        // read before this loop.
        labels_[static_cast<size_t>(r)] = spec_.label(line);
        g.set_text(1, r, labels_[static_cast<size_t>(r)]);
        g.update(2, r, [&](Cell& c) {
            c.make_static();
            c.set_text(std::to_string(finance_amount[static_cast<size_t>(line)]));
            c.h_align = HAlign::Right;
            c.back_color = grid::kLightGrey;
            c.lock = true;
        });
    }

    // The records, each row built from its own.
    read_mbls_switches();
    {
        // The inner block closes the reader as soon as the records are in memory. The switches are
        // read ahead of it because the loop below needs them to tell fed rows from editable ones.
        rt::TextReader in = common::open_data_file_in(spec_.data_file);
        lines_ = spec_.read(in);
    }
    for (int r = 1; r <= rows; ++r) {
        const int line = spec_.first_line + r - 1;
        // read_row tests the same switch, so a row that is locked here is also skipped when the
        // cells are read back.
        const bool fed = !line_switch[static_cast<size_t>(line)][3];
        // A row a business-loan screen feeds is hidden and cannot change:
        // its record goes back to the file as it was read.
        if (!fed && spec_.clamp_loaded) spec_.clamp_loaded(r, lines_[static_cast<size_t>(r)]);
        build_row(r);
        if (fed) {
            // Only white cells turn light grey; cells that do not apply keep their dark grey. The
            // Down key passes over light grey cells.
            g.update(grid::Block{1, r, cols, r}, [](Cell& c) {
                c.lock = true;
                if (c.back_color == grid::kWhite) c.back_color = grid::kLightGrey;
            });
            // No height makes the row hidden, which is what the key handling looks for with
            // row_hidden.
            g.set_row_height(r, 0);
        }
    }

    // Comes after the widths and the hidden rows are set, since the window is fitted to the grid
    // as it then stands.
    place_controls();
    g.set_active_cell(kMethodCol, 1);
    highlight_grid_row(g, 1);
}

void LoanParamScreen::place_controls() {
    // Runs at load and again after a right click on a column that can be widened. The buttons end
    // at the grid's right edge and the note takes the room to their left. With the grid at 100 and
    // 9000 wide, Close starts at 7900, Save at 6200, and the note is 6000 wide. In a narrow window
    // the note's width stops at 0.
    const FittedGrid fit = fit_window_to_grid(grid(), spec_.fit);
    form().move(static_cast<int>(fit.window_left), static_cast<int>(fit.window_top),
                static_cast<int>(fit.window_width), static_cast<int>(fit.window_height));
    grid().set_scroll_bars(fit.bars);
    grid().move(static_cast<int>(fit.grid_left), 500, static_cast<int>(fit.grid_width),
                static_cast<int>(fit.grid_height));
    const int button_w = 1200, button_h = 400;
    const int top = static_cast<int>(fit.window_height) - 1250;
    const int close_left = static_cast<int>(fit.grid_left + fit.grid_width) - button_w;
    const int save_left = close_left - 500 - button_w;
    close_button().move(close_left, top, button_w, button_h);
    save_button().move(save_left, top, button_w, button_h);
    note_->move(static_cast<int>(fit.grid_left), top, std::max(save_left - static_cast<int>(fit.grid_left) - 100, 0),
                button_h);
}

// ---- Edits ----------------------------------------------------------------------

void LoanParamScreen::reminder(const std::string& text, int col, int row, bool focus_grid) {
    // The cell is painted red only after the box is closed. Red is what red_cell_found looks for,
    // so the corrected value still holds up a save while the colour stays.
    forms::beep();
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
    if (focus_grid) grid().set_focus();
    grid().set_back_color(col, row, grid::kRed);
}

void LoanParamScreen::on_change(int col, int row) {
    if (row >= 1 && row <= spec_.rows && col >= 1 && col <= static_cast<int>(spec_.columns.size())) {
        switch (column(col).kind) {
            case LoanCell::Method: on_method_change(row); break;
            case LoanCell::Per100: {
                const double v = grid().number(col, row);
                // The limits themselves are accepted. An entry outside them is not replaced, only
                // marked red.
                if (v < 0.1 || v > 100) {
                    grid().set_back_color(col, row, grid::kRed);
                    grid().set_focus();
                    forms::beep();
                } else {
                    grid().set_back_color(col, row, grid::kYellow);
                }
                break;
            }
            case LoanCell::Term: on_term_change(col, row); break;
            case LoanCell::Offered: on_offered_change(col, row); break;
            case LoanCell::RepricingBasis: on_repricing_basis_change(col, row); break;
            case LoanCell::RepricingTerm: on_repricing_term_change(col, row); break;
            case LoanCell::Prepayment:
            case LoanCell::Seasonality:
            case LoanCell::NonMaturing:
            case LoanCell::RiskWeight: grid().set_back_color(col, row, grid::kYellow); break;
            default: break;
        }
    }
    // Outside the checks above, so a change reported for any cell marks the screen as changed.
    set_changed();
}

// Rebuilds the row for the method just chosen. KeepOrNew leaves a cell that already has an entry
// alone, while Reset starts it again. In Part 6, going from Monthly to Balloon keeps the original
// term and opens an empty red balloon term; going from "$ Per 100 =" to Monthly greys the $ per
// 100 and opens an empty red original term.
void LoanParamScreen::on_method_change(int row) {
    const int method = list_index(grid().text(kMethodCol, row), spec_.methods);
    for (int col = 4; col <= static_cast<int>(spec_.columns.size()); ++col) {
        if (static_cast<size_t>(col - 4) >= spec_.on_method.front().size()) break;
        switch (on_method(method, col)) {
            case OnMethod::Off: not_applicable(col, row); break;
            case OnMethod::KeepOrNew:
                if (!is_not_applicable(grid(), col, row)) break;
                // A seasonality mode only under anniversary repricing, as
                // the basis stands once its own column is rebuilt.
                if (column(col).kind == LoanCell::Seasonality && !anniversary(row)) break;
                [[fallthrough]];
            case OnMethod::Reset:
                // Red has to be set after building, because build_cell paints the cell white.
                build_cell(col, row, true);
                grid().set_back_color(col, row, grid::kRed);
                break;
        }
    }
    forms::beep();
    grid().set_active_cell(kMethodCol, row);
    grid().set_back_color(kMethodCol, row, grid::kYellow);
}

void LoanParamScreen::on_term_change(int col, int row) {
    Long years = 0, months = 0;
    split_yy_mm(grid().text(col, row), years, months);
    // Each column that gets here must have a rule, since the pointer is followed without a test.
    const TermRule& rule = *column(col).rule;
    const std::string message = correct_term(rule, years, months);
    if (message.empty())
        grid().set_back_color(col, row, grid::kYellow);
    else
        reminder(message, col, row, rule.focus_grid);
    // The text is written back for accepted terms too, so that the cell holds two digits on each
    // side of the dash when read_row splits it.
    grid().set_text(col, row, rt::format(years, "00") + "-" + rt::format(months, "00"));
}

void LoanParamScreen::on_offered_change(int col, int row) {
    Long month = 0, year = 0;
    split_yy_mm(grid().text(col, row), month, year);
    // The comparison needs the expanded year, and the cell goes back to two digits at the end.
    year = expand_year(year);
    const std::string message = correct_offered(month, year, statement_month, statement_year);
    if (message.empty())
        grid().set_back_color(col, row, grid::kYellow);
    else
        reminder(message, col, row, true);
    grid().set_text(col, row, rt::format(month, "00") + "-" + rt::format(two_digit_year(year), "00"));
}

// Gives the first column of that kind, which is enough for kinds a spec has once, and 0 when there
// is none. A screen without a repricing basis therefore gets false from anniversary.
int LoanParamScreen::col_of(LoanCell kind) const {
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c)
        if (column(c).kind == kind) return c;
    return 0;
}

// Asks the cell and not the record, because the record still has the old basis until the next
// save. The list's item must read exactly as kAnniversary.
bool LoanParamScreen::anniversary(int row) const {
    const int col = col_of(LoanCell::RepricingBasis);
    return col && grid().text(col, row) == kAnniversary;
}

// A new basis: the term and the seasonality start again, red, for the kind
// of repricing it is.
void LoanParamScreen::on_repricing_basis_change(int col, int row) {
    grid().set_back_color(col, row, grid::kYellow);
    // A spec with a repricing basis must also have both of these columns, as their numbers are
    // used straight away.
    const int term = col_of(LoanCell::RepricingTerm);
    const int season = col_of(LoanCell::Seasonality);
    // For calendar repricing the interval must be chosen next, so the active cell moves to it. For
    // an anniversary the active cell stays on the basis, and both the term and the seasonality
    // wait in red.
    if (!anniversary(row)) {
        list_cell(term, row, *column(term).items, 0);
        grid().set_back_color(term, row, grid::kRed);
        forms::beep();
        grid().set_active_cell(term, row);
        not_applicable(season, row);
    } else {
        term_cell(term, row, 0, 0);
        grid().set_back_color(term, row, grid::kRed);
        list_cell(season, row, seasonality_modes(), 0);
        grid().set_back_color(season, row, grid::kRed);
        forms::beep();
        grid().set_active_cell(col, row);
    }
}

// A calendar interval is picked from its list; an anniversary term has its
// own rules.
void LoanParamScreen::on_repricing_term_change(int col, int row) {
    if (!anniversary(row)) {
        grid().set_back_color(col, row, grid::kYellow);
        return;
    }
    on_term_change(col, row);
}

// ---- The current row and the keys -----------------------------------------------

void LoanParamScreen::move_to(int col, int row) {
    highlight_grid_row(grid(), row);
    grid().set_active_cell(col, row);
}

// Clicks are ignored while the part is not open. One on the header or the hidden first column
// counts as row 1 or column 1.
void LoanParamScreen::on_click(int col, int row) {
    if (!part_open[spec_.id]) return;
    move_to(std::max(col, 1), std::max(row, 1));
}

void LoanParamScreen::on_key_down(int& key) {
    grid::Sheet& g = grid();
    // Keys typed into a cell being edited, and plain keys, return before the highlight is cleared;
    // every path after that ends in move_to, which sets it again.
    if (g.edit_mode() || is_grid_plain_key(key)) return;
    clear_row_highlight(g);
    int col = g.active_col(), row = g.active_row();
    // The last row the walks stop on: a hidden row (a fed line) takes no
    // cell the user could see.
    int last_row = spec_.rows;
    while (last_row > 1 && g.row_hidden(last_row)) --last_row;
    // Fed rows are recognised by their light grey and not by being hidden, so a cell has to be
    // neither static nor light grey.
    const auto input = [&g](int c, int r) {
        return g.cell_type(c, r) != CellType::StaticText && g.back_color(c, r) != grid::kLightGrey;
    };
    switch (key) {
        case keys::Return:
        case keys::Right: {
            const int last = last_col();
            int c = col, r = row;
            // The walk goes along the row and on to column 1 of the next visible row. On the last
            // one it wraps round within that row. The count of steps ends the loop when no cell
            // can take the entry, and the active cell then stays.
            for (int steps = 0; steps <= spec_.rows * last + 1; ++steps) {
                if (++c > last) {
                    c = 1;
                    do {
                        r = std::min(r + 1, last_row);
                    } while (r < last_row && g.row_hidden(r));
                }
                if (!g.row_hidden(r) && g.cell_type(c, r) != CellType::StaticText) {
                    col = c;
                    row = r;
                    break;
                }
            }
            // The key is used up here, so that the grid does not make a move of its own as well.
            key = 0;
            break;
        }
        case keys::Down: {
            // Takes the nearest cell below in the same column that accepts an entry, passing over
            // rows where the column does not apply. With none left, the method cell of the last
            // row is the fallback.
            int target = 0;
            for (int r = row + 1; r <= spec_.rows && !target; ++r)
                if (input(col, r)) target = r;
            if (target) {
                row = target;
            } else if (input(kMethodCol, spec_.rows)) {
                col = kMethodCol;
                row = spec_.rows;
            }
            // Else no cell below takes an entry (the last line is fed and
            // hidden): the active cell stays.
            key = 0;
            break;
        }
        case keys::Home:
            col = kMethodCol;
            row = 1;
            key = 0;
            break;
        case keys::End:
            col = kMethodCol;
            row = spec_.rows;
            key = 0;
            break;
        default: break;  // Up, Left and line feed: the grid moves itself
    }
    move_to(col, row);
}

void LoanParamScreen::on_key_press(int& key) {
    grid::Sheet& g = grid();
    // Terms and dates hold only digits around a fixed dash, so a point is refused there; the
    // number cells still take it.
    if (key == '.' && g.cell_type(g.active_col(), g.active_row()) == CellType::Picture) {
        forms::beep();
        key = 0;
    }
}

// Click type 1 is the second press of a right double click: a double click
// toggles the column once, as one right click does.
void LoanParamScreen::on_right_click(int click_type, int col, int row) {
    if (click_type == 1) return;
    if (col < 1 || col > static_cast<int>(spec_.columns.size()) || row < 0) return;
    const LoanColumn& c = column(col);
    // Columns without a wide width do not react at all. In Part 6 the prepayment column goes
    // between 9 and 18.
    if (c.wide_width <= 0) return;
    // Where the spec allows a click on the header, it moves the active cell and fits the window
    // again but leaves the width alone.
    if (row == 0 && !spec_.header_right_click_moves) return;
    if (row > 0) grid().set_col_width(col, grid().col_width(col) == c.wide_width ? c.width : c.wide_width);
    grid().set_active_cell(col, row);
    place_controls();
}

// ---- The writers -----------------------------------------------------------------

bool LoanParamScreen::red_cell_found(const char* ending) {
    // Goes row by row and stops at the first red cell, so the user gets one box for each attempt.
    for (int r = 1; r <= spec_.rows; ++r)
        for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c)
            if (grid().back_color(c, r) == grid::kRed) {
                // The cell it stopped on, so that a red cell the user cannot
                // see among 24 lines is found.
                dialogs::msgbox(refusal_text(std::string(spec_.red_cells_heading) + "\n" + ending,
                                             grid_cell_name(grid(), c, r, 1)),
                                dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
                return true;
            }
    return false;
}

void LoanParamScreen::read_row(int row) {
    const int line = spec_.first_line + row - 1;
    // A fed line's cells cannot change: its record stands as read.
    if (!line_switch[static_cast<size_t>(line)][3]) return;
    LoanParams& p = lines_[static_cast<size_t>(row)];
    // The method is read first because it decides which of the other cells count. A cell that does
    // not apply leaves its field alone, so a balloon term stored earlier survives a change to
    // Monthly.
    const int method = list_index(grid().text(kMethodCol, row), spec_.methods);
    p.rate_sensitive = method == spec_.rate_sensitive_method ? 1 : 0;
    p.non_rate_sensitive = method == spec_.rate_sensitive_method + 1 ? 1 : 0;
    // With a sensitivity method chosen, the earlier repayment method stays in the record beside
    // the flag.
    if (!p.rate_sensitive && !p.non_rate_sensitive) p.method = static_cast<Integer>(method);
    const bool sensitive = p.rate_sensitive || p.non_rate_sensitive;
    // The repricing basis must stand to the left of the term and the seasonality, as both use the
    // repricing_month read from it in this same pass.
    for (int col = 4; col <= static_cast<int>(spec_.columns.size()); ++col) {
        const LoanColumn& spec = column(col);
        // The repricing term is read for every line: a sensitive one, whose
        // cell does not apply, gets 0 and 0.
        if (!applies(method, col) && spec.kind != LoanCell::RepricingTerm) continue;
        const Cell& cell = grid().cell(col, row);
        const std::string text = cell.text();
        switch (spec.kind) {
            case LoanCell::Per100: p.per_100 = kept_or_shown(p.per_100, cell); break;
            case LoanCell::Term:
            case LoanCell::Offered: {
                Long a = 0, b = 0;
                split_yy_mm(text, a, b);
                p.*spec.first = static_cast<Integer>(a);
                p.*spec.second = static_cast<Integer>(b);
                break;
            }
            case LoanCell::Prepayment:
                // The selector itself is never changed here; it tells whether the cell holds a
                // mode from the list or a rate.
                if (p.prepayment_selector == 2)
                    p.prepayment_value = list_index(text, prepayment_modes());
                else if (p.prepayment_selector == 1)
                    p.prepayment_value = kept_or_shown(p.prepayment_value, cell);
                break;
            case LoanCell::RepricingBasis:
                p.repricing_month = static_cast<Integer>(list_index(text, *spec.items) - 1);
                break;
            case LoanCell::RepricingTerm: {
                // The first four characters are dropped for a calendar interval. A sensitive
                // line's cell holds only one blank, and the min keeps substr within the text, so
                // nothing is left to split and both numbers are 0.
                Long a = 0, b = 0;
                // A calendar interval reads "    yy-mm".
                split_yy_mm(p.repricing_month != 0 || sensitive ? text.substr(std::min<size_t>(text.size(), 4)) : text,
                            a, b);
                p.repricing_years = static_cast<Integer>(a);
                p.repricing_months = static_cast<Integer>(b);
                break;
            }
            case LoanCell::Seasonality:
                // Under calendar repricing the stored seasonality mode is left as it was.
                if (p.repricing_month == 0) p.seasonality_mode = list_index(text, seasonality_modes());
                break;
            case LoanCell::NonMaturing: p.non_maturing = cell.checked() ? 1 : 0; break;
            case LoanCell::RiskWeight: p.risk_weight = kept_or_shown(p.risk_weight, cell); break;
            default: break;
        }
    }
    // The letter follows from the month each time, so the two cannot disagree after a save.
    p.repricing_letter = p.repricing_month == 0 ? "A" : "C";
}

// Lines with a sensitivity method skip the checks. For the others every failing check shows its
// own box, so one line can show several. A status other than 0 on entry makes the result false
// even when nothing fails.
bool LoanParamScreen::row_passes(int row, Integer& status) {
    const LoanParams& p = line(row);
    if (p.rate_sensitive == 1 || p.non_rate_sensitive == 1) return status == 0;
    for (const LoanRowCheck& check : spec_.row_checks) {
        if (!check.applies(p) || !check.fails(p)) continue;
        dialogs::msgbox(row_check_box_text(spec_, line_text(row), check.text), dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
        status = -1;
    }
    return status == 0;
}

// Writes every row, and the fed ones go out with the values they were read with.
void LoanParamScreen::write_lines(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    spec_.write(out, lines_);
    out.close();
}

void LoanParamScreen::save_to(const std::string& file_name, Integer& status) {
    if (red_cell_found("all red cells must be defined before saving.")) {
        status = -1;
        return;
    }
    // Rows are read and checked one at a time, and the first failing row ends the save before the
    // file is opened. Rows already read stay in lines_, which does no harm to a later save because
    // it reads the cells again.
    for (int r = 1; r <= spec_.rows; ++r) {
        read_row(r);
        // A status that came in failed stops after the first row, as one
        // set here does after the failing row.
        if (!row_passes(r, status)) {
            forms::beep();
            return;
        }
    }
    write_lines(file_name);
}

void LoanParamScreen::print_to(const std::string& file_name, Integer& status) {
    if (red_cell_found("all red cells must be defined before printing.")) {
        status = -1;
        return;
    }
    // Printing leaves out the row checks, so a screen whose terms contradict each other can still
    // be printed. The status is not changed on this path.
    for (int r = 1; r <= spec_.rows; ++r) read_row(r);
    write_lines(file_name);
}

}  // namespace tessaly::alm
