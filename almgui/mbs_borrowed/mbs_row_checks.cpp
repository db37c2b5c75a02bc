/*
 * Parses the text of one cell, a term or a payment window, and runs it through a fixed sequence of
 * tests that ends at the first refusal. The shape of the value is judged first, since the later
 * comparisons reduce it to a number of months or a date key.
 */
#include "almgui/mbs_borrowed/mbs_row_checks.h"

#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/row_rules.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

bool mbs_term_passes(GridScreen& screen, int col, int row, const Maturity& maturity,
                     const std::string& over_60_years, const std::string& shorter_than_maturity) {
    const Term term = term_of_text(screen.grid().text(col, row));
    if (refused_by(screen, col, row,
                   check_term(term, {.over_60_years = over_60_years,
                                     .zero = {},
                                     .months = "The number of months must be < 12.",
                                     .judge_in_months = true})))
        return false;
    // An equal term passes: 30 years are 360 months, enough for a maturity 360 months away but not
    // for one 361 away.
    if (term.in_months() < maturity.months) return refuse_cell(screen, col, row, shorter_than_maturity);
    return true;
}

bool mbs_window_passes(GridScreen& screen, int col, int row, const Maturity& maturity,
                       const std::string& end_after_maturity, std::optional<double> life_months) {
    const PayWindow window = window_of_text(screen.grid().text(col, row));
    if (refused_by(screen, col, row,
                   check_window(window, {.begin_month = "The  Begin Pay month must be between 1 and 12.",
                                         .end_month = "The  End Pay month must be between 1 and 12.",
                                         .end_before_begin = "The end pay date must be on or after the begin pay date"})))
        return false;
    const Long end = window.end().key();
    // Both sides are date keys, and an end equal to the maturity passes.
    if (end > maturity.key) return refuse_cell(screen, col, row, end_after_maturity);
    if (end < statement_date_key)
        return refuse_cell(screen, col, row, "The end pay date must be after the Financial Statement Date");
    // Skipped when the caller gives no life. Both edges count as inside: a window running from 12
    // to 36 months after the statement date accepts lives of 12 and 36 and refuses 11 and 37.
    if (life_months && (*life_months < static_cast<double>(months_from_statement(window.begin_month, window.begin_year)) ||
                        *life_months > static_cast<double>(months_from_statement(window.end_month, window.end_year))))
        return refuse_cell(screen, col, row, "The Average Life must be between the Payment Window Start and End Dates. ");
    return true;
}

}  // namespace tessaly::alm
