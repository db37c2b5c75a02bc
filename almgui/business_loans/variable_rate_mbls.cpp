/*
 * Defines the Part 1F grid screen: its columns, the loading of a stored record into a row, and the
 * rules that run when a cell is edited. Most columns name their record fields in the spec, but the
 * repricing basis and interval depend on each other, so row_loaded fills them and cross_field_rule
 * keeps them in step. The combo texts live in business_loan_tables(); the column spec points at
 * those lists and D_set_list_values fills them. The statement lines, method names and interval
 * messages at the top are shared with the individual-loan grid of Part 1H.
 */
#include "almgui/business_loans/variable_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/business_loans/part1f_writer.h"

namespace tessaly::alm {

namespace fc = part1f_col;
namespace fm = part1f_method;

// The Part 1F line combo is built from this list as well as its line column, so a line added here
// appears in both.
const std::vector<int>& variable_rate_lines() {
    static const std::vector<int> lines = {37, 38, 39, 40, 44};
    return lines;
}

// The order is a contract: part1f_method numbers the methods by their place here, counted from 1,
// so "Balloon" is 2 and "$ per 100" is 8. A name inserted or moved shifts the numbers that the
// column spec and the Part 1H row checks rely on.
const TextList& variable_rate_method_names() {
    static const TextList names = {"Amortizing Term", "Balloon", "Line of Credit",       "Interest Only",
                                   "Hybrid",          "Hybrid Int. Only", "Hyb Int Only Balloon", "$ per 100"};
    return names;
}

// The over_60_years member carries the text for a term over the limit, whatever the limit is. Here
// most_years sets it to 30, so the wording and the number have to change together.
const TermMessages& repricing_interval_messages() {
    static const TermMessages messages{.over_60_years = "The Repricing Term must be <= 30 years.",
                                       .zero = "The repricing term must be > 0.",
                                       .months = "The number of months must be < 12",
                                       .most_years = 30};
    return messages;
}

GridScreenSpec part1f_spec() {
    GridScreenSpec s = business_loan_spec({.form_name = "Variable_Rate_MBLs",
                                           .screen = Screen::Variable_Rate_MBLs,
                                           .part = "1F",
                                           .file_stem = "vrmbls"},
                                          "BUSINESS LOANS", &business_loan_tables().part1f_method_list);
    s.section_label = "F. VARIABLE-RATE MEMBER BUSINESS LOAN PORTFOLIOS";
    s.bank_section_label = "F. VARIABLE-RATE COMMERCIAL LOANS";
    s.part_title = "PART 1F - VARIABLE-RATE MEMBER BUSINESS LOANS";
    using K = CellKind;
    using D = NewRowDefault;
    namespace col = business_loan_column;
    // These 18 columns take the numbers 1 to 18 of part1f_col in this order, and the writer reads
    // cells by those numbers, so a column moved here must move there too. The number sets on the
    // term columns are the methods each applies to: Original Term lists 0 to 7, leaving out $ per
    // 100 (8), while Balloon Term lists only 2 and 7.
    s.columns = {
        col::loan_type(),
        col::line(&business_loan_tables().part1f_line_list, 0, variable_rate_lines()),
        col::balance(),
        col::method(17, &business_loan_tables().part1f_method_list),
        col::per_100(fm::per_100),
        col::original_term({" ", "Original", "Term", "(yy-mm)"}, {0, 1, 2, 3, 4, 5, 6, 7}),
        col::term("fixed_term", {"Fixed-", "Rate", "Term", "(yy-mm)"}, {"fixed_years", "fixed_months"},
                  {fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}),
        col::term("io_term", {" ", "Interest", "Only Term", "(yy-mm)"}, {"io_years", "io_months"},
                  {fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}),
        col::term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
                  {fm::balloon, fm::hybrid_io_balloon}),
        {.key = "yield", .header = {" ", " ", "Average", "Yield(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"yield"}},
        col::rsf("1"),
        col::first_offered("first_offered", {"Date", "First", "Offered", "(mm-yy)"},
                           {"offered_month", "offered_year"}),
        // The basis and the interval hold two fields each, written as the
        // basis says: the screen loads them and the writer saves them.
        {.key = "basis", .header = {"Anniv. or", "Calendar", "Repricing", "w/1st Mo"}, .width = 9, .kind = K::List,
         .items = &business_loan_tables().part1f_repricing_basis_list, .required = true},
        {.key = "interval", .header = {" ", "Repricing", "Interval", "(yy-mm)"}, .width = 8, .kind = K::Picture,
         .mask = "99-99", .new_row = D::not_applicable()},
        col::rate("annual_cap", {" ", " ", "Annual", "Cap(%)"}, K::Percent, "2"),
        col::rate("lifetime_rate", {" ", "Maximum", "Lifetime", "Rate(%)"}, K::Percent, "18"),
        col::rate("floor", {" ", " ", "Floor", "(%)"}, K::Rate, "0"),
        col::rate("prepayment", {" ", "Prepay-", "ment", "Rate(%)"}, K::Percent, "0"),
    };
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"}});
    // First Offered shows mm-yy, which does not sort by date as text: 12-99 would come after
    // 01-00. A separate key column is named for the sort, and row_loaded starts it at 0.
    s.month_year_sort_col = fc::first_offered;
    s.month_year_key_col = fc::sort_key;
    s.record_layout = &vrmbls_layout();
    s.buttons = holdings_buttons("&Find Loan Type", 1800, false);
    return s;
}

VariableRateMbls::VariableRateMbls() : GridScreen(part1f_spec(), business_loan_tables().part1f_row_count) {}

// The cast is unchecked, so it relies on this form name belonging to a VariableRateMbls. The name
// must stay the same here, in part1f_spec and in part1f_module.
VariableRateMbls* part1f_screen() {
    return static_cast<VariableRateMbls*>(grid_screen_of("Variable_Rate_MBLs"));
}

ScreenModule part1f_module() {
    return holdings_module<VariableRateMbls>("Variable_Rate_MBLs", {.writer = save_pt_1f,
                                                                    .print_writer = save_pt_1f_for_print,
                                                                    .part1 = Part1::F,
                                                                    .rebuild = rebuild_totals_pt_1f,
                                                                    .checks = {{CheckId::pt_1f, check_pt_1f}},
        .rebuild_sources = read_sources_pt_1f});
}

// ---- Cell makers ------------------------------------------------------------------

void VariableRateMbls::set_cell_to_term(int col, int row, Long first, Long second) {
    // Painting the cell white also removes a red mark, so a caller that wants the cell red has to
    // mark it afterwards.
    put_pair(col, row, first, second);
    grid().set_back_color(col, row, grid::kWhite);
}

void VariableRateMbls::set_cell_to_repricing_basis_list(int row, Integer basis, Integer month) {
    // The combo holds "Anniv." as item 1 and the calendar months after it, hence month + 1:
    // January (1) is item 2 and December (12) is item 13. A basis of 0 or less selects item 0.
    put_item(fc::basis, row, basis == 1 ? 1 : basis > 0 ? month + 1 : 0);
}

void VariableRateMbls::set_cell_to_repricing_interval_list(int row, int item) {
    // The column is declared as a masked picture, so this gives a list to the one cell of this row
    // while rows on the anniversary basis keep a typed term.
    set_cell_to_list(grid(), fc::interval, row, business_loan_tables().part1f_repricing_interval_list, item);
    grid().set_back_color(fc::interval, row, grid::kWhite);
    grid().set_fore_color(fc::interval, row, grid::kBlack);
}

// ---- Loading ----------------------------------------------------------------------

void VariableRateMbls::D_set_list_values() {
    business_loan_tables().part1f_line_list = statement_line_items(variable_rate_lines());
    business_loan_tables().part1f_method_list = variable_rate_method_names();
    // "Anniv." must stay first and the months in calendar order, as the basis is turned into an
    // item number by position. interval_changed also compares its exact text.
    business_loan_tables().part1f_repricing_basis_list = {"Anniv.",   "Cal.-Jan", "Cal.-Feb", "Cal.-Mar", "Cal.-Apr",
                                   "Cal.-May", "Cal.-Jun", "Cal.-Jul", "Cal.-Aug", "Cal.-Sep",
                                   "Cal.-Oct", "Cal.-Nov", "Cal.-Dec"};
    // row_loaded picks from these by number, 1 to 4, so the order has to match its mapping of 1, 3
    // and 6 months and the yearly interval.
    business_loan_tables().part1f_repricing_interval_list = {"   00-01", "   00-03", "   00-06", "   01-00"};
}

void VariableRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const VrmblsRecord loan = vrmbls_record(record);
    // The basis item is made of two stored fields, the basis and its month. The same basis then
    // decides what the interval cell becomes.
    set_cell_to_repricing_basis_list(r, loan.repricing_basis, loan.repricing_month);
    if (loan.repricing_basis == 1) {
        set_cell_to_term(fc::interval, r, loan.repricing_interval.years, loan.repricing_interval.months);
    } else {
        // Any month count but 1, 3 and 6 shows the yearly interval.
        const Integer months = loan.repricing_interval.months;
        // Only the months are looked at: 3 months gives item 2 (00-03), and a stored interval of 1
        // year and 0 months gives item 4 (01-00).
        set_cell_to_repricing_interval_list(r, months == 1 ? 1 : months == 3 ? 2 : months == 6 ? 3 : 4);
    }
    put_number(fc::sort_key, r, 0);
    put_number(fc::position, r, static_cast<Single>(r));
}

// ---- Cell-edit rules --------------------------------------------------------------

// A new interval must be entered after every change of the basis.
void VariableRateMbls::basis_changed(int row) {
    if (list_index(grid().text(fc::basis, row), business_loan_tables().part1f_repricing_basis_list) == 1) {
        // The first call turns the cell into a term cell, and the next line blanks its digits so
        // that 00-00 does not stand there as if it had been entered.
        set_cell_to_term(fc::interval, row, 0, 0);
        grid().set_text(fc::interval, row, "  -  ");
    } else {
        set_cell_to_repricing_interval_list(row, 0);
    }
    // Comes last because both setters above paint the cell white; marked earlier, the red would be
    // lost.
    mark_red(fc::interval, row);
}

void VariableRateMbls::interval_changed(int row) {
    // A calendar interval is picked from the fixed list, so it is accepted without a term check.
    // The test is on the text, so if the wording of the first basis item changes, this must change
    // with it, or typed terms would be accepted unchecked.
    if (grid().text(fc::basis, row) != "Anniv.") {
        accept(fc::interval, row);
        return;
    }
    // A message here means a refusal: the user is reminded with its text and the cell is not
    // accepted. No message means the typed term passed.
    if (const RuleMessage refused =
            check_term(term_of_text(grid().text(fc::interval, row)), repricing_interval_messages()))
        remind(fc::interval, row, *refused);
    else
        accept(fc::interval, row);
}

// Only these two columns have a rule of their own here. Editing the basis resets the interval,
// while editing the interval leaves the basis alone.
void VariableRateMbls::cross_field_rule(int col, int row) {
    if (col == fc::basis) basis_changed(row);
    if (col == fc::interval) interval_changed(row);
}

}  // namespace tessaly::alm
