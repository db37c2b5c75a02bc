/*
 * Describes Part 1F to the shared loan functions, which save, print and rebuild from that one
 * description. The Part brings its own row checks, because its hybrid methods add a fixed-rate
 * term, and its own complete_record, which derives the repricing fields from the basis and
 * interval cells. Its sums carry a floor besides the yield and the factor.
 */
#include "almgui/business_loans/part1f_writer.h"

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/loan_rules.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "almgui/holdings/grid_cells.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace fc = part1f_col;
namespace fm = part1f_method;

namespace {

bool any_of(std::initializer_list<int> methods, int method) {
    for (int k : methods)
        if (k == method) return true;
    return false;
}

// The checks of a row in their order; true when it passes.
bool row_passes_1f(GridScreen& screen, int row, LoanFindings&) {
    const grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& message) { return refuse_cell(screen, col, row, message); };
    // The method's place in the Part's list decides which terms are checked; a term the method
    // does not use is not looked at.
    const int method = list_index(g.text(fc::method, row), business_loan_tables().part1f_method_list);
    const Term original = term_of_cell(g, fc::original_term, row);
    const Term fixed = term_of_cell(g, fc::fixed_term, row);
    const Term io = term_of_cell(g, fc::io_term, row);
    const Term balloon = term_of_cell(g, fc::balloon_term, row);
    const bool has_fixed = any_of({fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}, method);
    const bool has_io = any_of({fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}, method);
    const bool has_balloon = any_of({fm::balloon, fm::hybrid_io_balloon}, method);
    // Each term is first checked by itself and only then against the others, so the comparisons
    // below work on terms that have passed. The order also decides which message a row with
    // several faults gets.
    if (method < fm::per_100 && !loan_term_passes(screen, fc::original_term, row, original, "Original Term"))
        return false;
    if (has_fixed && !loan_term_passes(screen, fc::fixed_term, row, fixed, "Fixed Rate Term")) return false;
    if (has_io && !loan_term_passes(screen, fc::io_term, row, io, "Interest Only Term")) return false;
    if (has_balloon && !loan_term_passes(screen, fc::balloon_term, row, balloon, "Balloon Term")) return false;
    if (has_balloon && balloon.in_months() >= original.in_months())
        return fail(fc::balloon_term, "The Balloon Term must be < the Original Term.");
    if (has_io && io.in_months() >= original.in_months())
        return fail(fc::io_term, "The Interest Only Term must be < the Original Term.");
    // Unlike the balloon and interest-only terms, the fixed-rate term may equal the original: 120
    // months against 120 passes.
    if (has_fixed && fixed.in_months() > original.in_months())
        return fail(fc::fixed_term, "The Fixed Rate Term must be <= the Original Term.");
    // The limit is tighter with a balloon. For an original term of 10-00 and a balloon of 05-00, a
    // fixed-rate term of 05-00 passes the check above (60 against 120) but is refused here (60
    // against 60).
    if (method == fm::hybrid_io_balloon && fixed.in_months() >= balloon.in_months())
        return fail(fc::fixed_term, "The Fixed Rate Term must be < the Balloon Term.");
    if (method == fm::hybrid_io_balloon && io.in_months() >= balloon.in_months())
        return fail(fc::io_term, "The Interest Only Term must be < the Balloon Term.");
    if (!loan_date_passes(screen, fc::first_offered, row)) return false;
    // Both sides are rounded to single precision before they are compared, and equal values pass.
    // A yield of 4.25 with a floor of 4.5 is refused, with the floor cell marked. The check
    // applies to every method.
    if (rt::csng(g.number(fc::yield, row)) < rt::csng(g.number(fc::floor, row)))
        return fail(fc::floor, "The Average Yield cannot be less than the floor");
    return true;
}

// A text field's number beside it, as the record's readers take it.
void set(HoldingsRecord& record, const char* name, const std::string& text, double number = 0) {
    HoldingsItem& item = record.items.at(holdings_field(vrmbls_layout(), name));
    item.text = text;
    // `number` counts only when the text is empty; otherwise the number is read from the text. The
    // years of the interval are stored the first way, with no text, and its months the second.
    item.number = text.empty() ? number : rt::val(text);
}

// The basis as "1" "00" or "2" and the month in print form; the interval
// from the term (anniversary) or the list item (calendar).
void complete_record(GridScreen& screen, int row, HoldingsRecord& record) {
    const grid::Sheet& g = screen.grid();
    // Item 1 of the list is the anniversary basis; the items after it are calendar months, so item
    // 2 is stored as month 1 and item 5 as month 4.
    const int basis = list_index(g.text(fc::basis, row), business_loan_tables().part1f_repricing_basis_list);
    Long years = 0, months = 0;
    if (basis == 1) {
        set(record, "basis_code", "1");
        set(record, "basis_month", "00");
        // The interval cell holds a years-and-months term on this basis, but a list item on the
        // others, so each branch needs its own split.
        split_yy_mm(g.text(fc::interval, row), years, months);
    } else {
        // A row loaded without a basis is saved as one: code 0.
        set(record, "basis_code", basis > 1 ? "2" : "0");
        set(record, "basis_month", rt::print_form(static_cast<Integer>(basis > 1 ? basis - 1 : 0)));
        split_fields_2_3(g.text(fc::interval, row), years, months);
    }
    set(record, "interval_years", {}, static_cast<double>(years));
    set(record, "interval_months", rt::str(months));
}

// Built on first use and kept; the screen is looked up through a function when it is needed.
// complete_record fills the record fields that no single cell holds as they are stored.
const LoanWriter& part1f_loan_writer() {
    static const LoanWriter w{
        .part = "Part 1F",
        .part_line = "In PART 1F -  PARAMETERS FOR VARIABLE-RATE MEMBER BUSINESS LOANS",
        .screen = [] { return static_cast<GridScreen*>(part1f_screen()); },
        .layout = &vrmbls_layout(),
        .lines = {37, 38, 39, 40, 44},
        .row_passes = row_passes_1f,
        .complete_record = complete_record,
        .add_to_sums =
            [](LineSums& sums, const HoldingsRecord& record) {
                // A row without a line (stored as 36) adds to none.
                const VrmblsRecord r = vrmbls_record(record);
                sums.add(r.line, r.balance, r.average_yield, r.rsf);
                // The floor goes in by a call of its own, with the same line and balance as the
                // yield and the factor.
                sums.add_floor(r.line, r.balance, r.floor);
            },
    };
    return w;
}

}  // namespace

void save_pt_1f(const std::string& file_name, Integer& status) { save_loans(part1f_loan_writer(), file_name, status); }

void save_pt_1f_for_print(const std::string& file_name, Integer& status) {
    save_loans_for_print(part1f_loan_writer(), file_name, status);
}

void rebuild_totals_pt_1f() { rebuild_loan_lines(part1f_loan_writer(), "vrmbls.dat"); }

// Leaves the files as they are and returns the sums, so that a caller such as the switches' save
// can write them with its own changes.
std::optional<LineSums> rebuilt_lines_pt_1f() { return rebuilt_loan_lines(part1f_loan_writer(), "vrmbls.dat"); }

// The sums are computed only to have the files read, and are then dropped.
void read_sources_pt_1f() {
    // The switches only where the rebuild will want them: a file to total.
    if (rebuilt_lines_pt_1f()) read_mbls_switches();
}

}  // namespace tessaly::alm
