/*
 * Describes a grid that holds one variable-rate loan per row, and warns when loaded loans have run
 * past their term. Opening refills the line and method lists and clears the matured flag;
 * row_loaded then colours cells and may set the flag, and after_load reads it to show a single
 * reminder. That order matters, because a flag left from an earlier opening would raise a false
 * reminder. The methods and statement lines are shared with the portfolios of Part 1F, while the
 * update action passes the screen to the import merge.
 */
#include "almgui/business_loans/ind_variable_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/loan_import.h"
#include "almgui/business_loans/part1h_writer.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"

namespace tessaly::alm {

namespace hc = part1h_col;
// The same eight methods as the portfolios of Part 1F.
namespace fm = part1f_method;

// The row count and the lists are kept at namespace scope rather than in the screen. The
// descriptor takes the addresses of both lists, so they have to stay in place while a screen uses
// them.
Integer part1h_row_count = 0;
TextList part1h_line_list;
TextList part1h_method_list;

GridScreenSpec part1h_spec() {
    GridScreenSpec s = business_loan_spec({.form_name = "Ind_Variable_Rate_MBLs",
                                           .screen = Screen::Ind_Variable_Rate_MBLs,
                                           .part = "1H",
                                           .file_stem = "ivrmbls"},
                                          "COMMERCIAL LOANS", &part1h_method_list);
    s.section_label = "H. VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_section_label = "H. VARIABLE-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.part_title = "PART 1H - VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_part_title = "PART 1H - VARIABLE-RATE INDIVIDUAL COMMERCIAL LOANS";
    // The limit is the constant that the import merge also passes on when it seeks rows for staged
    // loans, so typing and importing share one bound. The message below spells the number out and
    // must be kept in step with it.
    s.max_rows = individual_loan_rows;
    s.too_many_rows_message = "Number of loans must be <= 5000.";
    using K = CellKind;
    namespace col = business_loan_column;
    // Entries stand in the order of part1h_col, from loan_id = 1 to prepayment = 18, and the
    // writers and the import rely on those numbers. The line column is given a list of line
    // numbers instead of a first line, because the lines are not consecutive: 40 is followed by
    // 44.
    s.columns = {
        col::loan_id({" ", " ", "Loan", "ID No.*"}),
        col::line(&part1h_line_list, 0, variable_rate_lines()),
        col::balance(),
        col::method(17, &part1h_method_list),
        col::per_100(fm::per_100),
        col::first_offered("originated", {"Loan", "Origination", "Date", "(mm-yy)"},
                           {"originated_month", "originated_year"}),
        col::original_term({"Loan ", "Original", "Term", "(yy-mm)"}, {0, 1, 2, 3, 4, 5, 6, 7}),
        col::term("fixed_term", {"Fixed-", "Rate", "Term", "(yy-mm)"}, {"fixed_years", "fixed_months"},
                  {fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}),
        col::term("io_term", {"Interest-", "Only", "Term", "(yy-mm)"}, {"io_years", "io_months"},
                  {fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}),
        col::term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
                  {fm::balloon, fm::hybrid_io_balloon}),
        {.key = "loan_rate", .header = {" ", "Loan", "Rate", "(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"loan_rate"}},
        col::rsf("1"),
        {.key = "first_repricing", .header = {"1st", "Repricing", "Date", "(mm-yy)"}, .width = 9,
         .kind = K::MonthYear, .required = true, .fields = {"repricing_month", "repricing_year"}},
        {.key = "interval", .header = {" ", "Repricing", "Interval", "(yy-mm)"}, .width = 8, .kind = K::Picture,
         .mask = "99-99", .term_rule = &repricing_interval_messages(), .required = true,
         .fields = {"interval_years", "interval_months"}},
        col::rate("annual_cap", {" ", "Annual", "Cap", "(%)"}, K::Percent, "2"),
        col::rate("lifetime_rate", {" ", "Maximum", "Lifetime", "Rate(%)"}, K::Percent, "18"),
        col::rate("floor", {" ", " ", "Floor", "(%)"}, K::Rate, "0"),
        col::rate("prepayment", {" ", "Prepay-", "ment", "Rate(%)"}, K::Percent, "0"),
    };
    // The hidden sort key is the import mark of the update with imported loans.
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"}});
    // Sorting by origination date is paired with the hidden column 20, which also carries the
    // import mark. Code that writes to that column therefore affects both uses.
    s.month_year_sort_col = hc::originated;
    s.month_year_key_col = hc::import_mark;
    s.record_layout = &ivrmbls_layout();
    s.buttons = holdings_buttons("&Find Loan", 1200, true);
    s.import_part = import::ImportPart::P1H;
    s.import_reminder =
        "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";
    return s;
}

IndVariableRateMbls::IndVariableRateMbls() : GridScreen(part1h_spec(), part1h_row_count) {
    // The handler keeps a pointer to this screen, so the merge fills the grid from which the
    // update was asked for.
    on_update([this] { update_part1h_with_imported_data(*this); });
}

IndVariableRateMbls* part1h_screen() {
    return static_cast<IndVariableRateMbls*>(grid_screen_of("Ind_Variable_Rate_MBLs"));
}

ScreenModule part1h_module() {
    return holdings_module<IndVariableRateMbls>("Ind_Variable_Rate_MBLs", {.writer = save_pt_1h,
                                                                          .print_writer = save_pt_1h_for_print,
                                                                          .part1 = Part1::H,
                                                                          .rebuild = rebuild_totals_pt_1h,
                                                                          .checks = {{CheckId::pt_1h, check_pt_1h}},
        .rebuild_sources = read_sources_pt_1h});
}

// ---- Loading ----------------------------------------------------------------------

void IndVariableRateMbls::D_set_list_values() {
    // The lines come from the same source as the line column in the descriptor, so the titles
    // offered and the numbers behind them stay matched.
    part1h_line_list = statement_line_items(variable_rate_lines());
    part1h_method_list = variable_rate_method_names();
    // Every opening judges its own loans (a draft sheet loads none).
    matured_ = false;
}

void IndVariableRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const IvrmblsRecord loan = ivrmbls_record(record);
    // The age of the loan in months at the statement date, against which both terms are measured.
    const Long elapsed = months_before_statement(loan.originated.month, loan.originated.year);
    // Stored methods beyond "$ per 100" are drawn back to it, which leaves them out of both tests
    // below.
    const int method = std::min<int>(loan.method, fm::per_100);
    // The term and the origination date turn red together. The flag is only ever set here, so a
    // later row that is in order cannot undo an earlier finding.
    auto matured = [&](int term_col) {
        mark_red(term_col, r);
        mark_red(hc::originated, r);
        matured_ = true;
    };
    // The lower bound leaves out method 0, so a loan with no method chosen is not judged, unlike
    // in Part 1G. A term that ends exactly at the statement counts as run out: 36 months elapsed
    // marks a 36-month term but not a 37-month one.
    if (method >= fm::amortizing && method < fm::per_100 && loan.original_term.total_months() <= elapsed)
        matured(hc::original_term);
    // Tested apart from the original term, so one loan can have both terms red. An interest-only
    // hybrid without a balloon is not tested here.
    if ((method == fm::balloon || method == fm::hybrid_io_balloon) && loan.balloon_term.total_months() <= elapsed)
        matured(hc::balloon_term);
    put_number(hc::import_mark, r, 0);
    put_number(hc::position, r, static_cast<Single>(r));
}

void IndVariableRateMbls::after_load() {
    // Shown here and not in row_loaded, so many matured loans give one message instead of one for
    // each row.
    if (matured_) show_reminder(matured_loans_reminder);
}

}  // namespace tessaly::alm
