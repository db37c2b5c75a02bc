/*
 * Checks the terms and the date of a business-loan row, stopping at the first refusal.
 * fixed_loan_checks gives a writer a function that finds the screen's columns by name and runs the
 * fixed-rate checks on them. Those checks go through loan_term_passes and loan_date_passes, which
 * can also be called alone. A matured loan is no refusal: it is noted in the caller's LoanFindings
 * and the row's checks go on.
 */
#include "almgui/business_loans/loan_rules.h"

#include <string>

#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_writer.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace flm = fixed_loan_method;

// `name` words only the 60-year refusal; the months message is the same for each term.
bool loan_term_passes(GridScreen& screen, int col, int row, const Term& term, const char* name) {
    return !refused_by(screen, col, row,
                       check_term(term, {.over_60_years = std::string("The ") + name + " must be <= " +
                                                          rt::format(Long(60), "00") + " years.",
                                         .zero = {},
                                         .months = "The number of months must be < 12.",
                                         .judge_in_months = true}));
}

bool loan_date_passes(GridScreen& screen, int col, int row) {
    const MonthYear date = month_year_of_cell(screen.grid(), col, row);
    // The statement month itself passes. A date that is both too late and has a bad month gets
    // this message, as it is tested first.
    if (date.key() > statement_date_key)
        return refuse_cell(screen, col, row,
                           "The Origination Date must be on or before the Financial Statement Date.");
    return !refused_by(screen, col, row,
                       check_month(date.month, "The Origination Date month must be between 1 and 12."));
}

namespace {

// Where a fixed-rate loan row keeps what its checks read.
struct FixedLoanCols {
    int method = 0, original_term = 0, io_term = 0, balloon_term = 0, date = 0;
    const TextList* methods = nullptr;
};

bool fixed_loan_row_passes(GridScreen& screen, int row, const FixedLoanCols& cols, LoanFindings* maturity) {
    const grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& message) { return refuse_cell(screen, col, row, message); };
    const int method = list_index(g.text(cols.method, row), *cols.methods);
    const Term original = term_of_cell(g, cols.original_term, row);
    const Term balloon = term_of_cell(g, cols.balloon_term, row);
    const Term io = term_of_cell(g, cols.io_term, row);
    const MonthYear date = month_year_of_cell(g, cols.date, row);
    // 60 for a loan made five years before the statement. A later date makes it negative, so no
    // term of 0 or more counts as matured, and the date check at the end refuses the row.
    const Long elapsed = -months_from_statement(date.month, date.year);
    // With 60 months elapsed a term of 05-00 has matured; with 59 it has not. The cells are
    // coloured directly, not through refuse_cell, so that the row is not refused here.
    auto check_matured = [&](int col, const Term& term) {
        if (!maturity || term.in_months() > elapsed) return;
        grid::Sheet& cells = screen.grid();
        cells.set_back_color(col, row, grid::kRed);
        cells.set_back_color(cols.date, row, grid::kRed);
        maturity->matured = true;
    };
    if (method < flm::per_100) {
        if (!loan_term_passes(screen, cols.original_term, row, original, "Original Term")) return false;
        check_matured(cols.original_term, original);
    }
    if (method == flm::balloon || method == flm::io_balloon) {
        if (!loan_term_passes(screen, cols.balloon_term, row, balloon, "Balloon Term")) return false;
        // Both methods are below per_100, so the original term has already passed its own check.
        // Equal terms are refused, 120 months against 120.
        if (balloon.in_months() >= original.in_months())
            return fail(cols.balloon_term, "The Balloon Term must be < the Original Term.");
        check_matured(cols.balloon_term, balloon);
    }
    if (method == flm::interest_only || method == flm::io_balloon) {
        if (!loan_term_passes(screen, cols.io_term, row, io, "Interest Only Term")) return false;
        if (io.in_months() >= original.in_months())
            return fail(cols.io_term, "The Interest Only Term must be < the Original Term.");
        // The balloon term was checked above for this method. The interest-only term gets no
        // maturity check, since its end does not end the loan.
        if (method == flm::io_balloon && io.in_months() >= balloon.in_months())
            return fail(cols.io_term, "The Interest Only Term must be < the Balloon Term.");
    }
    return loan_date_passes(screen, cols.date, row);
}

}  // namespace

std::function<bool(GridScreen&, int row, LoanFindings&)> fixed_loan_checks(std::string date_key, bool maturity) {
    return [date_key = std::move(date_key), maturity](GridScreen& screen, int row, LoanFindings& found) {
        // Looked up at each call, because the function serves screens with different columns.
        // Without `maturity` the null pointer turns check_matured off.
        const int method = screen.col("method");
        const FixedLoanCols cols{.method = method,
                                 .original_term = screen.col("original_term"),
                                 .io_term = screen.col("io_term"),
                                 .balloon_term = screen.col("balloon_term"),
                                 .date = screen.col(date_key),
                                 .methods = screen.column(method).items};
        return fixed_loan_row_passes(screen, row, cols, maturity ? &found : nullptr);
    };
}

}  // namespace tessaly::alm
