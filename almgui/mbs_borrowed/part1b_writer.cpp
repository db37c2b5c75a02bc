/*
 * Describes Part 1B to the shared holdings writer: its texts, line range, print layout and a row
 * check, all handed over in one object by both save functions. The row check picks its tests by
 * the class of the row's type and returns at the first refusal. Rebuilding the totals and reading
 * the sources go by frmbs.dat and its layout instead of the screen.
 */
#include "almgui/mbs_borrowed/part1b_writer.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_row_checks.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part1b_col;

namespace {

// The numeric value of what a cell shows (a blank not-applicable cell is 0).
double text_value(const grid::Sheet& g, int col, int row) { return rt::val(g.text(col, row)); }

// ---- Row checks --------------------------------------------------------------------

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(FixedRateMbs& screen, int row, const Maturity& maturity, RowReminders& reminders) {
    grid::Sheet& g = screen.grid();
    auto refused = [&](int col, const RuleMessage& message) { return refused_by(screen, col, row, message); };
    auto fail = [&](int col, const std::string& message) { return refuse_cell(screen, col, row, message); };
    const int k = screen.class_of_row(row);
    // A reminder, not a refusal: the row goes on to the checks below and may still fail them after
    // being noted. A CPR of 3.9 is noted and 4 is not; a blank cell counts as 0 and is noted too.
    if (rt::csng(text_value(g, c::cpr, row)) < Single(4) && (k == 1 || k == 2 || k == 5)) reminders.low_cpr.add(g, row);

    if (k >= 1 && k <= 3 &&
        !mbs_term_passes(screen, c::term, row, maturity,
                         "The Original Term must be <= " + rt::format(Long(60), "00") + " years.",
                         "The number of months to maturity is greater than the original term."))
        return false;
    if (k == 4 || k == 5) {
        // Rounded half to even, as the months always were: 2.5 years are 30
        // months, 2.75 years 34.
        std::optional<double> life_months;
        // The half is added before clng rounds to even: 33 months become 33.5 and then 34, while
        // 30 become 30.5 and then 30 again. Class 5 leaves the life unset, which skips the
        // comparison with the window.
        if (k == 4)
            life_months = static_cast<double>(rt::clng(rt::csng(rt::val(g.value(c::average_life, row))) * 12.0 + 0.5));
        if (!mbs_window_passes(screen, c::window, row, maturity,
                               "The Payment Window end date must be on or before the maturity date", life_months))
            return false;
    }
    if (k == 2 || k == 3) {
        const MonthYear origination = month_year_of_text(g.text(c::origination, row));
        // The date is compared before its month is checked, so a month of 13 in an earlier year
        // gets past this line and is refused by the next test. An origination equal to the
        // statement date's key passes.
        if (origination.key() > statement_date_key)
            return fail(c::origination, "The Origination Date must be on or before the Financial Statement Date.");
        if (refused(c::origination,
                    check_month(origination.month, "The Origination Date month must be between 1 and 12.")))
            return false;
    }
    if (k == 3) {
        struct EndDate {
            int col;
            const char* after_maturity;
            const char* bad_month;
        };
        // The interest-only date is judged before the prepay-protect date, so when both are wrong
        // the user is told of the first.
        for (const EndDate& e :
             {EndDate{c::io_end, "The Interest Only End Date must be on or before the Maturity Date.",
                      "The Interest Only End Date month must be between 1 and 12."},
              EndDate{c::protect_end, "The Prepay Protect End Date must be on or before the Maturity Date.",
                      "The Prepay Protect End Date month must be between 1 and 12."}}) {
            const MonthYear end = month_year_of_text(g.text(e.col, row));
            // An end equal to the maturity passes. A date that is both too late and has a bad
            // month gets the maturity message.
            if (end.key() > maturity.key) return fail(e.col, e.after_maturity);
            if (refused(e.col, check_month(end.month, e.bad_month))) return false;
        }
    }
    return true;
}

// The pointer is followed without a test, so the 1B screen must exist whenever a row is checked.
FixedRateMbs& screen() { return *part1b_screen(); }

// Built once and kept, so its row check asks for the screen anew for each row; capturing a
// reference here would tie every later save to the first screen.
const HoldingsWriter& writer() {
    static const HoldingsWriter w{
        .part = "Part 1B",
        .part_line = "In PART 1B -  PARAMETERS FOR FIXED-RATE MORTGAGE BACKED SECURITIES",
        .window = "Fixed_Rate_MBS",
        .first_line = part1b_first_line,
        .last_line = part1b_last_line,
        .print_layout = &frmbs_print_layout(),
        .row_passes = [](int row, const Maturity& m, RowReminders& r) { return row_passes(screen(), row, m, r); },
        .lists_needing_an_item = {"line"},
    };
    return w;
}

}  // namespace

void save_pt_1b(const std::string& file_name, Integer& status) { save_holdings(writer(), file_name, status); }

void save_pt_1b_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(writer(), file_name, status);
}

// A scenario without the file holds no Part 1B holdings to total: its lines
// stay as stored, as they do for a draft.
void rebuild_totals_pt_1b() {
    // The first and last line confine the rebuild to Part 1B's own lines.
    rebuild_lines_from_file("frmbs.dat", frmbs_layout(), 1000, part1b_first_line, part1b_last_line);
}

// File, layout and the number after them match the call in rebuild_totals_pt_1b; change them
// together, since both read the same records.
void read_sources_pt_1b() { read_lines_source("frmbs.dat", frmbs_layout(), 1000); }

}  // namespace tessaly::alm
