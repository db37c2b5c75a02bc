/*
 * Answers the sheet's cell events and judges cell values against their column's rule, with the
 * verdict shown as the cell's colour: yellow for accepted, red for refused. An edit enters at
 * on_change, which runs the column's own rule, then the class change, then the cross-field rule,
 * and at last marks the screen as changed. passes_own_rule judges a cell by the same column rules
 * but touches neither colour nor focus, so a rule changed in one place has to be changed in the
 * other. Clicks and keys move the highlight and the active cell together, and a click on the
 * header row goes to the sort.
 */
#include "almgui/holdings/grid_screen.h"

#include <algorithm>

#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

using grid::Cell;
using grid::CellType;

// ---- Highlight ------------------------------------------------------------------------

void GridScreen::clear_highlight() { clear_row_highlight(*grid_); }

void GridScreen::highlight_row(int row) { highlight_grid_row(*grid_, row); }

// ---- Cell events ---------------------------------------------------------------------------

namespace {

// The rules are tried in this order and the first one broken gives the message; an empty message
// in the column's rule switches that check off. The first check refuses a date later than the
// statement date, so the statement's own month passes. No value returned means the date is
// accepted.
RuleMessage month_year_refusal(const GridColumn& gc, const MonthYear& date, bool no_year) {
    const GridColumn::MonthYearRule& rule = gc.month_year_rule;
    if (!rule.after_statement.empty() && date.key() > statement_date_key) return rule.after_statement;
    if (!rule.month.empty() && check_month(date.month, rule.month)) return rule.month;
    if (!rule.no_year.empty() && no_year) return rule.no_year;
    return std::nullopt;
}

RuleMessage month_year_refusal(const GridColumn& gc, const std::string& text) {
    // The year is characters 4 and 5: "03/97" gives "97". Text of three characters or fewer gives
    // nothing, which is padded to two blanks and so counts as having no year, while "03/9" becomes
    // "9 " and counts as having one.
    std::string year = text.size() > 3 ? text.substr(3, 2) : std::string();
    year.resize(2, ' ');
    return month_year_refusal(gc, month_year_of_text(text), year == "  ");
}

// The kinds for which passes_own_rule tries the cell's stored picture fields before it falls back
// on the text.
bool masked_kind(CellKind k) {
    return k == CellKind::Picture || k == CellKind::Term || k == CellKind::MonthYear || k == CellKind::Window;
}

}  // namespace

// Sets a flag rather than showing a message, so that filling many rows leads to a single reminder
// from load_screen once they are all in.
void GridScreen::mark_matured(int col, int row) {
    mark_red(col, row);
    maturity_before_statement_ = true;
}

void GridScreen::accept(int col, int row) { grid_->set_back_color(col, row, grid::kYellow); }
void GridScreen::mark_red(int col, int row) { grid_->set_back_color(col, row, grid::kRed); }

// The focus goes back to the grid after the message box unless keep_focus is set; the refused text
// itself stays in the cell for the user to correct.
void GridScreen::remind(int col, int row, const std::string& message, bool keep_focus) {
    forms::beep();
    mark_red(col, row);
    show_reminder(message);
    if (!keep_focus) focus_grid();
}

// The class and cross-field steps run after column_rule, so they find the cell already coloured by
// its own rule. A column outside the spec skips the rules but still counts as a change.
void GridScreen::on_change(int col, int row) {
    if (!is_open()) return;
    grid_->set_active_cell(col, row);
    if (col >= 1 && col <= static_cast<int>(spec_.columns.size())) {
        column_rule(col, row);
        class_change(col, row);
        cross_field_rule(col, row);
        // A changed type may show or hide columns.
        if (spec_.has_class_widths()) reset_form();
    }
    set_changed();
}

// Needs a column within the spec, since column() throws for any other; on_change tests the range
// first.
void GridScreen::column_rule(int col, int row) {
    const GridColumn& gc = column(col);
    grid::Sheet& g = *grid_;
    switch (gc.kind) {
        case CellKind::Text: required_text_rule(gc, col, row); break;
        // Without a term rule the lambda-free choice below yields no refusal, and just the
        // required check is left.
        case CellKind::Picture:
            if (const RuleMessage refused = gc.term_rule ? check_term(term_of_text(g.text(col, row)), *gc.term_rule)
                                                         : std::nullopt)
                remind(col, row, *refused);
            else
                required_text_rule(gc, col, row);
            break;
        // Unlike Picture, a Term is not tested for being blank, here or in passes_own_rule: the
        // term rule alone can refuse it.
        case CellKind::Term: {
            const Term term = term_of_text(g.text(col, row));
            if (const RuleMessage refused = gc.term_rule ? check_term(term, *gc.term_rule) : std::nullopt) {
                remind(col, row, *refused);
            } else {
                put_pair(col, row, term.years, term.months);
                accept(col, row);
            }
            break;
        }
        case CellKind::MonthYear:
            if (const RuleMessage refused = month_year_refusal(gc, g.text(col, row)))
                remind(col, row, *refused, gc.month_year_rule.keeps_focus);
            else
                required_text_rule(gc, col, row);
            break;
        case CellKind::Window:
            if (const RuleMessage refused =
                    gc.window_rule ? check_window(window_of_text(g.text(col, row)), *gc.window_rule) : std::nullopt)
                remind(col, row, *refused);
            else
                required_text_rule(gc, col, row);
            break;
        case CellKind::Amount:
        case CellKind::Rate:
        case CellKind::Percent:
        case CellKind::Factor:
        case CellKind::Float: {
            // An emptied number cell is a missing value, never a zero: it
            // stays red until it is entered again.
            if (g.cell(col, row).is_empty()) {
                // The colour is settled here and the case ends, so an empty cell never reaches the
                // bounds test below.
                if (gc.required)
                    mark_red(col, row);
                else
                    accept(col, row);
                break;
            }
            // Both limits are allowed values: with bounds 0 to 100, 100 is accepted, while 100.5
            // is erased, marked red and answered with a beep but no message.
            const double v = g.number(col, row);
            if (gc.bounds && (v < gc.bounds->min || v > gc.bounds->max)) {
                g.update(col, row, [](Cell& c) { c.set_text(""); });
                mark_red(col, row);
                forms::beep();
                break;
            }
            accept(col, row);
            break;
        }
        // A maturity on the statement date itself is refused too, because the comparison includes
        // equality.
        case CellKind::Date:
            if (gc.maturity && date_key(g.text(col, row)) <= statement_date_key)
                remind(col, row, "The Maturity Date must be after the Financial Statement Date.");
            else
                accept(col, row);
            break;
        case CellKind::List: accept(col, row); break;
        // Buttons and hidden cells have no verdict to show, so their colour is left as it is.
        case CellKind::Button:
        case CellKind::Hidden: break;
    }
}

// Gives the verdict without colouring, beeping or showing a message, so it can be asked about any
// cell of a spec column without side effects on the sheet.
bool GridScreen::passes_own_rule(int col, int row) const {
    const GridColumn& gc = column(col);
    const grid::Sheet& g = *grid_;
    // A pay window uses all four fields; a term and a month and year use the first two.
    int kept[4];
    if (masked_kind(gc.kind) && g.valid(col, row) && g.cell(col, row).picture_fields(kept)) {
        // Filled from its fields, two digits each: the text is never blank
        // and always has its year, so the fields alone decide.
        const Term term{kept[0], kept[1]};
        switch (gc.kind) {
            case CellKind::Picture:
            case CellKind::Term: return !(gc.term_rule && check_term(term, *gc.term_rule));
            case CellKind::MonthYear: return !month_year_refusal(gc, MonthYear{kept[0], kept[1]}, false);
            default:
                return !(gc.window_rule &&
                         check_window(PayWindow{kept[0], kept[1], kept[2], kept[3]}, *gc.window_rule));
        }
    }
    // A number is judged by its number: the text is made only for the
    // kinds that judge what is shown.
    const bool by_number = gc.kind == CellKind::Amount || gc.kind == CellKind::Rate || gc.kind == CellKind::Percent ||
                           gc.kind == CellKind::Factor || gc.kind == CellKind::Float || gc.kind == CellKind::Button ||
                           gc.kind == CellKind::Hidden;
    // For the number kinds the text stays empty and blank is therefore true, which does no harm
    // because their cases below never look at either.
    const std::string text = by_number ? std::string() : g.text(col, row);
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    switch (gc.kind) {
        case CellKind::Text: return !(gc.required && blank);
        case CellKind::Picture:
            return !(gc.required && blank) && !(gc.term_rule && check_term(term_of_text(text), *gc.term_rule));
        case CellKind::Term: return !(gc.term_rule && check_term(term_of_text(text), *gc.term_rule));
        case CellKind::MonthYear: return !(gc.required && blank) && !month_year_refusal(gc, text);
        case CellKind::Window:
            return !(gc.required && blank) && !(gc.window_rule && check_window(window_of_text(text), *gc.window_rule));
        case CellKind::Amount:
        case CellKind::Rate:
        case CellKind::Percent:
        case CellKind::Factor:
        case CellKind::Float: {
            // An optional cell left empty passes without its bounds being looked at.
            if (g.cell(col, row).is_empty()) return !gc.required;
            const double v = g.number(col, row);
            return !(gc.bounds && (v < gc.bounds->min || v > gc.bounds->max));
        }
        case CellKind::Date:
            return !(gc.required && g.cell(col, row).is_empty()) &&
                   !(gc.maturity && date_key(text) <= statement_date_key);
        case CellKind::List: return !(gc.required && text.empty());
        case CellKind::Button:
        case CellKind::Hidden: return true;
    }
    // Each case above returns, so this is reached just by a kind that has no case.
    return true;
}

// Text made up of spaces counts as blank. A column that is not required is accepted whatever it
// holds, which also turns a cell yellow again after an earlier refusal.
void GridScreen::required_text_rule(const GridColumn& gc, int col, int row) {
    const bool blank = grid_->text(col, row).find_first_not_of(' ') == std::string::npos;
    if (gc.required && blank)
        mark_red(col, row);
    else
        accept(col, row);
}

void GridScreen::on_click(int col, int row) {
    if (!is_open()) return;
    if (row == 0) {
        if (col >= 1) sort_ascending(col, row);
        return;
    }
    // Row 0 has returned above, so this raises a negative row to 1.
    const int r = std::max(row, 1);
    highlight_row(r);
    grid_->set_active_cell(std::max(col, 1), r);
    // Tests the column and row as clicked, not the raised ones, so a click outside the cells
    // cannot open one for editing. Dark grey cells are kept out of edit mode as well.
    if (spec_.edit_on_click_col > 0 && col == spec_.edit_on_click_col && row >= 1 && row <= grid_->max_rows() &&
        grid_->back_color(col, row) != grid::kDarkGrey)
        grid_->set_edit_mode(true);
}

// With a negative new column the highlight stays on the row it is on.
void GridScreen::on_leave_cell(int, int, int new_col, int new_row) {
    if (!is_open() || new_col < 0) return;
    highlight_row(new_row);
}

// The header row sorts descending, the counterpart of the left click; on a data row the click goes
// to expand_col, which may switch the column's width.
void GridScreen::on_right_click(int click_type, int col, int row) {
    if (!is_open() || click_type == 1) return;
    if (row == 0) {
        if (col >= 1) sort_descending(col, row);
    } else if (row >= 1) {
        expand_col(col, row);
    }
}

// The guard is 2 while button_action runs, so a second click arriving during the action is dropped
// instead of starting it again. loaded() sets it to 1 for each opening.
void GridScreen::on_button_clicked(int col, int row) {
    if (!is_open() || row_click_guard_ == 2) return;
    row_click_guard_ = 2;
    grid_->set_active_cell(col, row);
    button_action(col, row);
    row_click_guard_ = 1;
}

// Setting key to 0 keeps the grid from acting on it as well. While a cell is being edited the keys
// are left to the cell.
void GridScreen::on_key_down(int& key) {
    namespace keys = forms::keys;
    constexpr int kEnter = keys::Return, kEnd = keys::End, kHome = keys::Home, kRight = keys::Right;
    if (!is_open() || grid_->edit_mode() || common::is_grid_plain_key(key)) return;
    clear_highlight();
    const int rows = grid_->max_rows();
    const bool walks = key == kEnter || key == kRight || key == kHome || key == kEnd;
    // An empty grid has no cell to walk to: the key ends here.
    if (rows < 1) {
        if (walks) key = 0;
        return;
    }
    // The clamp needs at least one row, as its lower limit must not exceed the upper; the return
    // for an empty grid above ensures that.
    int r = std::clamp(grid_->active_row(), 1, rows);
    int c = grid_->active_col();
    if (key == kEnter || key == kRight) {
        // Moves c and r on to the next input cell; the last input column it is given depends on
        // the edition.
        walk_to_next_input_cell(*grid_, c, r, last_input_col());
        key = 0;
    } else if (key == kHome) {
        r = 1;
        c = 1;
        key = 0;
    } else if (key == kEnd) {
        // End goes to the first column of the last row, not to the last column.
        r = rows;
        c = 1;
        key = 0;
    }
    // Line feed, Left, Up and Down go on to the grid, whose LeaveCell moves the highlight.
    highlight_row(std::min(r, rows));
    // The row is capped again after the walk: on a sheet of 12 rows, a 13 would become 12.
    grid_->set_active_cell(c, std::min(r, rows));
}

// Swallows two characters by setting the key to 0: a full stop in a picture cell, and, where the
// spec asks for it, a further zero once the text reads "-0.00". In edit mode the text being typed
// is compared, otherwise the cell's own.
void GridScreen::on_key_press(int& key_ascii) {
    const int c = grid_->active_col(), r = grid_->active_row();
    if (key_ascii == '.' && grid_->cell_type(c, r) == CellType::Picture) {
        key_ascii = 0;
        forms::beep();
    } else if (key_ascii == '0' && spec_.drop_zero_after_negative_zero &&
               (grid_->edit_mode() ? grid_->edit_text() : grid_->text(c, r)) == "-0.00") {
        key_ascii = 0;
    }
}

}  // namespace tessaly::alm
