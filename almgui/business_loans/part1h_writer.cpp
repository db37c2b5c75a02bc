/*
 * Checks the rows of the Part 1H grid and describes that Part to the shared loan writer, which
 * does the saving, printing and totalling. The checks and the description meet in one LoanWriter:
 * row_passes judges a grid row, while add_to_sums turns a stored record into amounts for the
 * statement lines. The public functions at the end hand that same description to the shared
 * functions, so the save, the print copy and the rebuild agree on layout and lines. Saving works
 * from the open screen, the rebuild from ivrmbls.dat.
 */
#include "almgui/business_loans/part1h_writer.h"

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/business_loans/loan_rules.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/holdings/grid_cells.h"
#include "almgui/holdings/row_rules.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace hc = part1h_col;
namespace fm = part1f_method;

namespace {

bool part1h_any_of(std::initializer_list<int> methods, int method) {
    for (int k : methods)
        if (k == method) return true;
    return false;
}

// Whole months from one date to the other, negative when the second is earlier. Years are expanded
// before subtracting so that a span can cross a century: 11-99 to 02-00, expanded to 1999 and
// 2000, gives 12 + 2 - 11 = 3.
Long months_between(const MonthYear& from, const MonthYear& to) {
    return (common::expand_year(to.year) - common::expand_year(from.year)) * 12 + to.month - from.month;
}

// The checks of a row in their order; true when it passes. A term that has
// run out by the statement date marks the loan matured and the checks go on.
bool row_passes(GridScreen& screen, int row, LoanFindings& found) {
    const grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& message) { return refuse_cell(screen, col, row, message); };
    // Both cells turn red because the term and the origination date together decide maturity.
    // Nothing is returned, so a later check can still refuse the row, and found.matured is left
    // set for the caller.
    auto has_matured = [&](int term_col) {
        screen.grid().set_back_color(term_col, row, grid::kRed);
        screen.grid().set_back_color(hc::originated, row, grid::kRed);
        found.matured = true;
    };
    const int method = list_index(g.text(hc::method, row), part1h_method_list);
    const MonthYear originated = month_year_of_cell(g, hc::originated, row);
    const Long elapsed = months_before_statement(originated.month, originated.year);
    // The four terms are read whatever the method. The flags below decide which of them are
    // judged, so a value in a term cell the method does not use cannot refuse the row.
    const Term original = term_of_cell(g, hc::original_term, row);
    const Term fixed = term_of_cell(g, hc::fixed_term, row);
    const Term io = term_of_cell(g, hc::io_term, row);
    const Term balloon = term_of_cell(g, hc::balloon_term, row);
    // Methods 1 to 7 have an original term and $ per 100 (8) has none. The three lists below hold
    // only methods from 2 to 7, so wherever a term is compared with the original term, that one
    // has already passed its own check.
    const bool has_original = method >= fm::amortizing && method < fm::per_100;
    const bool has_fixed = part1h_any_of({fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}, method);
    const bool has_io = part1h_any_of({fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}, method);
    const bool has_balloon = part1h_any_of({fm::balloon, fm::hybrid_io_balloon}, method);
    const char* io_or_balloon = "Balloon, or Interest Only Term";
    if (has_original) {
        if (!loan_term_passes(screen, hc::original_term, row, original, "Original Term")) return false;
        // A term equal to the elapsed months counts as run out: a 60-month loan made in March 2000
        // is matured on a March 2005 statement, as 60 <= 60.
        if (original.in_months() <= elapsed) has_matured(hc::original_term);
    }
    if (has_fixed && !loan_term_passes(screen, hc::fixed_term, row, fixed, "Fixed Rate Term")) return false;
    if (has_io && !loan_term_passes(screen, hc::io_term, row, io, io_or_balloon)) return false;
    if (has_balloon) {
        if (!loan_term_passes(screen, hc::balloon_term, row, balloon, io_or_balloon)) return false;
        if (balloon.in_months() <= elapsed) has_matured(hc::balloon_term);
        // Equality is refused here and for the interest-only term, as either must end before the
        // loan does: a 120-month balloon on a 120-month loan fails, 119 passes.
        if (balloon.in_months() >= original.in_months())
            return fail(hc::balloon_term, "The Balloon Term must be < the Original Term.");
    }
    if (has_io && io.in_months() >= original.in_months())
        return fail(hc::io_term, "The Interest Only Term must be < the Original Term.");
    // Unlike the two terms above, the fixed-rate term may equal the original term, which leaves
    // the rate fixed for the whole loan.
    if (has_fixed && fixed.in_months() > original.in_months())
        return fail(hc::fixed_term, "The Fixed Rate Term must be <= the Original Term.");
    if (!loan_date_passes(screen, hc::originated, row)) return false;
    // Both values are brought to Single so they are compared at the same precision. A rate equal
    // to its floor passes.
    if (rt::csng(g.number(hc::loan_rate, row)) < rt::csng(g.number(hc::floor, row)))
        return fail(hc::floor, "The Rate cannot be less than the floor");
    const MonthYear repricing = month_year_of_cell(g, hc::first_repricing, row);
    if (originated.key() > repricing.key())
        return fail(hc::first_repricing, "The 1st Repricing Date must be on or after the loan Origination Date.");
    if (refused_by(screen, hc::first_repricing, row,
                   check_month(repricing.month, "The 1st Repricing Date month must be between 1 and 12.")))
        return false;
    // Runs after the month check because months_between does arithmetic on the month. A loan made
    // in 06-04 with 36 fixed months may first reprice in 06-07 (36 months), but 05-07 gives 35 and
    // is refused.
    if (has_fixed && fixed.in_months() > months_between(originated, repricing))
        return fail(hc::first_repricing, "The First Repricing Date must be at the end of or after the Fixed-Rate Term.");
    return true;
}

const LoanWriter& part1h_loan_writer() {
    // Built at the first call and shared by the later ones. The screen is held as a function, not
    // a pointer, so it is looked up when the writer asks for it.
    static const LoanWriter w{
        .part = "Part 1H",
        .part_line = "In PART 1H -  PARAMETERS FOR VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS",
        // The input report's copy keeps its own word order.
        .print_part_line = "In PART 1H -  PARAMETERS FOR INDIVIDUAL VARIABLE-RATE MEMBER BUSINESS LOANS",
        .screen = [] { return static_cast<GridScreen*>(part1h_screen()); },
        .layout = &ivrmbls_layout(),
        .lines = variable_rate_lines(),
        .feed = 2,
        .max_rows = individual_loan_rows,
        .row_passes = row_passes,
        .complete_record = nullptr,
        .add_to_sums =
            [](LineSums& sums, const HoldingsRecord& record) {
                // A row without a line (stored as 36) adds to none. The
                // rebuild weighs the floors as the save does.
                const IvrmblsRecord r = ivrmbls_record(record);
                sums.add(r.line, r.balance, r.loan_rate, r.rsf);
                sums.add_floor(r.line, r.balance, r.floor);
            },
    };
    return w;
}

}  // namespace

void save_pt_1h(const std::string& file_name, Integer& status) { save_loans(part1h_loan_writer(), file_name, status); }

void save_pt_1h_for_print(const std::string& file_name, Integer& status) {
    save_loans_for_print(part1h_loan_writer(), file_name, status);
}

void rebuild_totals_pt_1h() { rebuild_loan_lines(part1h_loan_writer(), "ivrmbls.dat"); }

std::optional<LineSums> rebuilt_lines_pt_1h() { return rebuilt_loan_lines(part1h_loan_writer(), "ivrmbls.dat"); }

void read_sources_pt_1h() {
    // The switches only where the rebuild will want them: a file to total.
    if (rebuilt_lines_pt_1h()) read_mbls_switches();
}

}  // namespace tessaly::alm
