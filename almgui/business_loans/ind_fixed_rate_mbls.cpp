/*
 * Describes a grid that holds one fixed-rate loan per row, and marks loans whose term has already
 * run out when they load. The descriptor points at two namespace-level lists that
 * D_set_list_values refills, and its column order must match the constants in part1g_col. As rows
 * load, row_loaded compares the stored terms with the age of the loan and resets the hidden
 * columns. Later edits of the method pass through cross_field_rule, and the update action hands
 * the screen to the import merge.
 */
#include "almgui/business_loans/ind_fixed_rate_mbls.h"

#include <algorithm>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/loan_import.h"
#include "almgui/business_loans/part1g_writer.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

namespace gc = part1g_col;
namespace gm = part1g_method;

// These two lists live outside the screen object because the descriptor keeps their addresses.
// They must be refilled in place and must outlive a screen that uses them.
TextList part1g_line_list;
TextList part1g_method_list;

GridScreenSpec part1g_spec() {
    GridScreenSpec s = business_loan_spec({.form_name = "Ind_Fixed_Rate_MBLs",
                                           .screen = Screen::Ind_Fixed_Rate_MBLs,
                                           .part = "1G",
                                           .file_stem = "ifrmbls"},
                                          "COMMERCIAL LOANS", &part1g_method_list);
    s.section_label = "G. FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_section_label = "G. FIXED-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.part_title = "PART 1G - FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_part_title = "PART 1G - FIXED-RATE INDIVIDUAL COMMERCIAL LOANS";
    // The limit and the number in the message below are written separately, so a change to one
    // needs the same change to the other.
    s.max_rows = 5000;
    s.too_many_rows_message = "Number of loans must be <= 5000.";
    s.maturity_reminder = matured_loans_reminder;
    s.import_part = import::ImportPart::P1G;
    s.import_reminder =
        "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";
    using K = CellKind;
    namespace col = business_loan_column;
    // An entry's place is its column number in part1g_col, from loan_id = 1 to prepayment = 12.
    // The import merge finds columns by key instead, so a changed key such as "originated" or
    // "loan_rate" would make that lookup give 0.
    s.columns = {
        col::loan_id({" ", "Loan", "ID", "No.*"}),
        col::line(&part1g_line_list, part1g_first_line),
        col::balance(),
        col::method(15, &part1g_method_list),
        col::per_100(gm::per_100),
        col::first_offered("originated", {"Loan", "Origination", "Date", "(mm-yy)"},
                           {"originated_month", "originated_year"}),
        // A stored method 0 (none chosen) keeps its original term.
        col::original_term({" Loan", "Original", "Term", "(yy-mm)"},
                           {0, gm::amortizing, gm::balloon, gm::line_of_credit, gm::interest_only, gm::io_balloon}),
        col::term("io_term", {"Interest-", "Only", "Term", "(yy-mm)"}, {"io_years", "io_months"},
                  {gm::interest_only, gm::io_balloon}),
        col::term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
                  {gm::balloon, gm::io_balloon}),
        {.key = "loan_rate", .header = {" ", "Loan", "Rate", "(%)"}, .width = 7, .kind = K::Rate,
         .required = true, .fields = {"loan_rate"}},
        col::rsf("0.5"),
        col::rate("prepayment", {" ", "Prepay-", "ment", "Rate(%)"}, K::Percent, "0"),
    };
    // Column 14 (the sort key) is also the mark of the loans an update with
    // imported loans matched or added.
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"}});
    // The origination date is the column to sort by, and the hidden column 14 is paired with it as
    // the key. The import merge writes its 0 and 1 marks into that same column, so the two uses
    // share one set of cells.
    s.month_year_sort_col = gc::originated;
    s.month_year_key_col = gc::sort_key;
    s.record_layout = &ifrmbls_layout();
    s.buttons = holdings_buttons("&Find Loan", 1200, true);
    return s;
}

IndFixedRateMbls::IndFixedRateMbls() : GridScreen(part1g_spec(), part1g_row_count) {
    // The handler captures this, so it works on the very screen that registered it and must not be
    // run after that screen is gone.
    on_update([this] { update_part1g_with_imported_data(*this); });
}

IndFixedRateMbls* part1g_screen() {
    return static_cast<IndFixedRateMbls*>(grid_screen_of("Ind_Fixed_Rate_MBLs"));
}

ScreenModule part1g_module() {
    return holdings_module<IndFixedRateMbls>("Ind_Fixed_Rate_MBLs", {.writer = save_pt_1g,
                                                                     .print_writer = save_pt_1g_for_print,
                                                                     .part1 = Part1::G,
                                                                     .rebuild = rebuild_totals_pt_1g,
                                                                     .checks = {{CheckId::pt_1g, check_pt_1g}},
        .rebuild_sources = read_sources_pt_1g});
}

// ---- Loading ----------------------------------------------------------------------

void IndFixedRateMbls::D_set_list_values() {
    // Rebuilt from the statement's lines at each call, so the titles shown follow the current
    // statement. The method names below must keep the positions of part1g_method.
    part1g_line_list = statement_line_items(part1g_first_line, part1g_last_line);
    part1g_method_list = {"Amortizing Term", "Balloon",           "Line of Credit",
                          "Interest Only",   "Int. Only Balloon", "$ per 100"};
}

void IndFixedRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const IfrmblsRecord loan = ifrmbls_record(record);
    // A stored method above the last known one is treated as "$ per 100", for which neither term
    // below is judged.
    const int method = std::min<int>(loan.method, gm::per_100);
    // The sign is turned so that a loan made before the statement month has a positive age in
    // months.
    const Long elapsed = -months_from_statement(loan.originated.month, loan.originated.year);
    // A term equal to the age counts as run out. With 60 months elapsed, a 60-month term is marked
    // and a 61-month term is not. The origination date is marked too, since the finding rests on
    // both cells.
    auto matured = [&](int col, const LoanTerm& term) {
        if (term.total_months() > elapsed) return;
        mark_matured(col, r);
        mark_matured(gc::originated, r);
    };
    // Method 0 passes this test, so a loan with no method chosen still has its original term
    // judged. A balloon loan can be marked for both terms, as the two tests are independent.
    if (method < gm::per_100) matured(gc::original_term, loan.original_term);
    if (method == gm::balloon || method == gm::io_balloon) matured(gc::balloon_term, loan.balloon_term);
    put_number(gc::sort_key, r, 0);
    put_number(gc::position, r, static_cast<Single>(r));
}

// ---- Cell-edit rules --------------------------------------------------------------

// Only "Amortizing Term" takes the red off an original term it keeps.
void IndFixedRateMbls::cross_field_rule(int col, int row) {
    // The cell holds the method's name, so it is looked up in the list to get the position that
    // the constants stand for.
    if (col == gc::method && list_index(grid().text(col, row), part1g_method_list) == gm::amortizing)
        accept(gc::original_term, row);
}

}  // namespace tessaly::alm
