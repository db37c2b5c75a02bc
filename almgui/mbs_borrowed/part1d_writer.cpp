/*
 * Supplies the shared holdings writer with what is particular to Part 1D: the checks of one row,
 * and a table naming the window, the statement lines and the columns the writer has to know.
 * Saving and printing both pass that table on, and the checks read the live grid through
 * part1d_screen(), so they need the screen to exist. A refused check ends the row at once, while a
 * low CPR or a zero floor is only noted in the RowReminders. The rebuild and its source reader
 * work from vrmbs.dat and touch no screen.
 */
#include "almgui/mbs_borrowed/part1d_writer.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/mbs_borrowed/mbs_row_checks.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace p1d = part1d_col;

namespace {

// The number at the start of a cell's text; 0 for a cell that does not apply.
double part1d_text_value(const grid::Sheet& g, int col, int row) { return rt::val(g.text(col, row)); }

// ---- Row checks ----------------------------------------------------------------------

void show_zero_floor() {
    // Not called while rows are being checked: row_passes stores this function in the reminders,
    // and assigning it again for further rows still leaves a single reminder.
    dialogs::msgbox("Reminder Message!\n\n"
                    " Some of the investments on this screen show a Floor of 0.0%.\n"
                    " For ARMs we recommend using the Coupon Margin as the floor. \n"
                    " For SBAs tied to Prime, assume the Floor is 3.25% +/- the Coupon Margin.\n"
                    " For CMOs,including Inverse CMOs, enter the actual Floor.  \n"
                    " In general, these floors (or de facto floors in the case of ARMs \n"
                    "  and SBAs) are very important in the Market Value Calculations. ",
                    dialogs::Buttons::OK, dialogs::Icon::Exclamation, reminder_title);
}

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }

bool in(int k, std::initializer_list<int> classes) {
    return std::find(classes.begin(), classes.end(), k) != classes.end();
}

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(VariableRateMbs& screen, int row, const Maturity& maturity, RowReminders& reminders) {
    grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& text) { return refuse_cell(screen, col, row, text); };

    // The class picks the checks: 1 and 4 get the amortization term, 2, 3, 5 and 6 the payment
    // window, and the floor is compared with the coupon whatever the class. The first refusal
    // returns, so later columns of the row stay unchecked until the next attempt.
    const int k = screen.class_of_row(row);
    // Strictly below 4: a CPR of 3.9 is listed, 4.0 is not. This never refuses the row.
    if (rt::csng(part1d_text_value(g, p1d::cpr, row)) < 4 && in(k, {1, 2, 4, 6})) reminders.low_cpr.add(g, row);

    if (in(k, {1, 4}) &&
        !mbs_term_passes(screen, p1d::amort_term, row, maturity,
                         "The Amortization Term must be <= " + rt::format(Long(60), "00") + " years.",
                         "The number of months to maturity is greater than the amortization term."))
        return false;
    if (in(k, {2, 3, 5, 6})) {
        // Whole months, a half going to the even neighbour: 2.5 years are 30
        // months, 2.75 years 34.
        std::optional<double> life_months;
        // Only classes 3 and 5 hand over an average life; for 2 and 6 life_months stays empty and
        // the window is checked without one.
        if (in(k, {3, 5})) life_months = std::nearbyint(cell_single(g, p1d::average_life, row) * 12.0f + 0.5f);
        if (!mbs_window_passes(screen, p1d::window, row, maturity,
                               "The Payment Window end date must be on or before the maturity date.", life_months))
            return false;
    }

    // Floor and coupon are both narrowed to Single, so equal entries compare as equal. With a
    // coupon of 5.25 a floor of 5.25 passes and 5.50 is refused.
    const Single floor = cell_single(g, p1d::floor, row);
    if (floor <= 0 && !in(k, {3, 6})) reminders.own = show_zero_floor;
    if (floor > cell_single(g, p1d::coupon, row))
        return fail(p1d::floor, "The Floor Must be less than or equal to the coupon. ");
    return true;
}

VariableRateMbs& vr_mbs_screen() { return *part1d_screen(); }

const HoldingsWriter& part1d_holdings_writer() {
    // The names under lists_needing_an_item and par are the column keys set in part1d_spec(); a
    // key renamed there must be renamed here too.
    static const HoldingsWriter w{
        .part = "Part 1D",
        .part_line = "In PART 1D -  PARAMETERS FOR VARIABLE-RATE MORTGAGE-BACKED SECURITIES",
        .window = "Variable_Rate_MBS",
        .first_line = part1d_first_line,
        .last_line = part1d_last_line,
        .row_passes = [](int row, const Maturity& m, RowReminders& r) { return row_passes(vr_mbs_screen(), row, m, r); },
        .lists_needing_an_item = {"line", "index"},
        .par = "face",
    };
    return w;
}

}  // namespace

void save_pt_1d(const std::string& file_name, Integer& status) { save_holdings(part1d_holdings_writer(), file_name, status); }

void save_pt_1d_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(part1d_holdings_writer(), file_name, status);
}

// A scenario that never held Part 1D rows has no file: its lines stay as the
// statement has them.
void rebuild_totals_pt_1d() {
    rebuild_lines_from_file("vrmbs.dat", vrmbs_layout(), part1d_max_rows, part1d_first_line, part1d_last_line);
}

// Takes the same file, layout and row limit as rebuild_totals_pt_1d; the two must change together,
// or this would no longer read what the rebuild reads.
void read_sources_pt_1d() { read_lines_source("vrmbs.dat", vrmbs_layout(), part1d_max_rows); }

}  // namespace tessaly::alm
