/*
 * Builds the descriptor of an entry grid for loan portfolios and supplies the row setup and module
 * wiring that the grid frame calls for. The descriptor holds addresses of the line and method
 * lists, not copies of them, so D_set_list_values can refill those lists in place after the
 * descriptor was built. Column order, method positions and the numbered constants must agree,
 * because the writers address cells by number. The module ties the screen to its writers, its
 * totals rebuild and its check.
 */
#include "almgui/business_loans/fixed_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/business_loans/part1e_writer.h"

namespace tessaly::alm {

namespace c = part1e_col;
namespace m = part1e_method;

namespace {

// The order is a rule, not a matter of display: a method is known by its position in this list,
// counted from 1 with 0 for none. "$ per 100" is sixth and last, so a reordered list would shape
// rows by the wrong method.
const TextList& method_names() {
    static const TextList names = {"Amortizing Term", "Balloon",        "Line of Credit",
                                   "Interest Only",   "IntOnlyBalloon", "$ per 100"};
    return names;
}

}  // namespace

GridScreenSpec part1e_spec() {
    GridScreenSpec s = business_loan_spec(
        {.form_name = "Fixed_Rate_MBLs", .screen = Screen::Fixed_Rate_MBLs, .part = "1E", .file_stem = "frmbls"},
        "BUSINESS LOANS", &business_loan_tables().part1e_method_list);
    s.section_label = "E. FIXED-RATE MEMBER BUSINESS LOAN PORTFOLIOS";
    s.bank_section_label = "E. FIXED-RATE COMMERCIAL LOAN PORTFOLIOS";
    s.part_title = "PART 1E - FIXED-RATE MEMBER BUSINESS LOANS";
    s.layout.note_under = std::nullopt;
    s.layout.window_left_shift = -50;
    using K = CellKind;
    namespace col = business_loan_column;
    // The place of an entry here is its column number, so the twelve entries must stay in the
    // order of part1e_col, from loan_type = 1 to prepayment = 12. The method sets given to the
    // terms decide where they apply: an interest-only balloon row takes all three terms, a plain
    // balloon row only the original and balloon terms.
    s.columns = {
        col::loan_type(),
        col::line(&business_loan_tables().part1e_line_list, part1e_first_line),
        col::balance(),
        col::method(15, &business_loan_tables().part1e_method_list),
        col::per_100(m::per_100),
        // The class of a row is its method's position (0 for none, which
        // takes the original term only).
        col::original_term({" ", "Original", "Term", "(yy-mm)"},
                           {0, m::amortizing, m::balloon, m::line_of_credit, m::interest_only, m::io_balloon}),
        col::term("io_term", {" ", "Interest", "Only Term", "(yy-mm)"}, {"io_years", "io_months"},
                  {m::interest_only, m::io_balloon}),
        col::term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
                  {m::balloon, m::io_balloon}),
        {.key = "yield", .header = {" ", " ", "Average", "Yield(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"yield"}},
        col::rsf("0.5"),
        col::first_offered("first_offered", {"Date", "First", "Offered", "(mm-yy)"},
                           {"offered_month", "offered_year"}),
        col::rate("prepayment", {" ", "Prepay-", "ment", "Rate(%)"}, K::Percent, "0"),
    };
    // This has to follow the assignment to s.columns, which replaces the whole list. The closing
    // columns take the numbers after prepayment, 13 to 15 in part1e_col.
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"}});
    s.month_year_sort_col = c::first_offered;
    s.month_year_key_col = c::sort_key;
    s.record_layout = &frmbls_layout();
    s.buttons = holdings_buttons("&Find Loan Type", 1800, false);
    return s;
}

FixedRateMbls::FixedRateMbls() : GridScreen(part1e_spec(), business_loan_tables().part1e_row_count) {}

FixedRateMbls* part1e_screen() { return static_cast<FixedRateMbls*>(grid_screen_of("Fixed_Rate_MBLs")); }

ScreenModule part1e_module() {
    return holdings_module<FixedRateMbls>("Fixed_Rate_MBLs", {.writer = save_pt_1e,
                                                              .print_writer = save_pt_1e_for_print,
                                                              .part1 = Part1::E,
                                                              .rebuild = rebuild_totals_pt_1e,
                                                              .checks = {{CheckId::pt_1e, check_pt_1e}},
        .rebuild_sources = read_sources_pt_1e});
}

// ---- Loading ----------------------------------------------------------------------

void FixedRateMbls::D_set_list_values() {
    business_loan_tables().part1e_line_list = statement_line_items(part1e_first_line, part1e_last_line);
    business_loan_tables().part1e_method_list = method_names();
}

void FixedRateMbls::row_loaded(int r, const HoldingsRecord&) {
    // The key starts at 0 and the position at the row's load number, so row 7 gets 0 and 7. Both
    // are columns of the grid, so they travel with the row's other cells.
    put_number(c::sort_key, r, 0);
    put_number(c::position, r, static_cast<Single>(r));
}

}  // namespace tessaly::alm
