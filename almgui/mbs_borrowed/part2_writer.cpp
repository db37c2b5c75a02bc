/*
 * Supplies the shared holdings writer with what is particular to borrowed funds: the checks of one
 * row by loan type, the way a row becomes a record, and the columns holding balance, cost and rate
 * sensitivity factor. Both entry points pass the same table on, for the save and for the print
 * copy. The callbacks read the live grid through part2_screen(), so the screen must exist when
 * they run.
 */
#include "almgui/mbs_borrowed/part2_writer.h"

#include <algorithm>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace p2 = part2_col;

namespace {

// ---- Row checks --------------------------------------------------------------------

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(BorrowedFunds& screen, int row, Long maturity_key) {
    grid::Sheet& g = screen.grid();
    // Marks the cell red, shows the message and gives the focus back to the grid. It returns false
    // so that a check can refuse and leave in one statement.
    auto fail = [&](int col, const std::string& text) {
        forms::beep();
        g.set_back_color(col, row, grid::kRed);
        show_reminder(text);
        g.set_focus();
        return false;
    };
    const int type = screen.type_of_row(row);
    // A range test: it relies on the loan types with a first conversion date being numbered
    // without a gap from libor to callable. Types outside it, other than balloon, pass unchecked.
    if (type >= loan_type::libor && type <= loan_type::callable) {
        const std::string conversion = g.text(p2::conversion, row);
        if (!is_valid_mm_dd_yy(conversion)) return fail(p2::conversion, "The First Conversion Date is not a valid date");
        // Both dates are compared as keys, so maturity_key has to come from the same scale as
        // date_key. A conversion on the maturity date itself passes.
        if (date_key(conversion) > maturity_key)
            return fail(p2::conversion, "The First Conversion Date must be on or before the Maturity Date.");
    } else if (type == loan_type::balloon) {
        // Both terms are compared in months, and equal terms pass. An amortization of 25-00 (300)
        // against a balloon of 07-06 (90) passes; 05-00 (60) against 05-01 (61) is refused, and
        // the balloon term is the cell marked.
        Long amort_years = 0, amort_months = 0, years = 0, months = 0;
        split_yy_mm(g.text(p2::balloon_amort_term, row), amort_years, amort_months);
        split_yy_mm(g.text(p2::balloon_term, row), years, months);
        if (amort_years * 12 + amort_months < years * 12 + months)
            return fail(p2::balloon_term,
                        "The Balloon Amortization Term must be greater than or equal to the Balloon Term.");
    }
    return true;
}

BorrowedFunds& funds_screen() { return *part2_screen(); }

const HoldingsWriter& part2_holdings_writer() {
    static const HoldingsWriter w{
        .part = "Part 2",
        .part_line = "In PART 2 -  BORROWED FUNDS",
        .screen = [] { return static_cast<GridScreen*>(part2_screen()); },
        .first_line = part2_first_line,
        .last_line = part2_last_line,
        .write_row =
            [](rt::TextWriter& out, int row, Copy) {
                // The Copy argument is ignored, so the save and the print copy get identical
                // records. The record must be built and written with the same layout.
                write_holdings_record(out, borrow_layout(), funds_screen().record_of_row(row, borrow_layout()));
            },
        .row_passes = [](int row, const Maturity& m, RowReminders&) { return row_passes(funds_screen(), row, m.key); },
        .lists_needing_an_item = {},
        // A borrowing's balance and cost; it has no book value to set
        // against the balance.
        .par_col = p2::balance,
        .book_col = 0,
        .yield_col = p2::cost,
        .rsf_col = p2::rsf,
        .line_yield = nullptr,
    };
    return w;
}

}  // namespace

void save_pt_2(const std::string& file_name, Integer& status) { save_holdings(part2_holdings_writer(), file_name, status); }

void save_pt_2_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(part2_holdings_writer(), file_name, status);
}

}  // namespace tessaly::alm
