#pragma once
// What the business-loan grids (1E-1H) hold alike, on the holdings frame:
// the descriptor's texts, the columns they show alike and the repayment
// method as the class of a row. A method change is the frame's class
// change: the $-per-100 figure and each term apply to the methods their
// column lists, a term the new method needs afresh starts as a red 00-00,
// the original term keeps what it held (20-00 where it did not apply).
#include <string>
#include <vector>

#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_screen.h"

namespace tessaly::alm {

// The 1E and 1F row counts and lists, one struct registered for reset.
struct BusinessLoanTables {
    Integer part1e_row_count = 0;
    // "22  *<title of line 22>" .. "25  *...": filled at every opening.
    TextList part1e_line_list{};
    // "Amortizing Term" .. "$ per 100".
    TextList part1e_method_list{};
    Integer part1f_row_count = 0;
    // "37  *<title>" .. "40  *...", "44  *...": filled at every opening.
    TextList part1f_line_list{};
    TextList part1f_method_list{};
    // "Anniv.", "Cal.-Jan" .. "Cal.-Dec".
    TextList part1f_repricing_basis_list{};
    // "   00-01", "   00-03", "   00-06", "   01-00".
    TextList part1f_repricing_interval_list{};
};
BusinessLoanTables& business_loan_tables();

// The method column of every business-loan grid.
inline constexpr int business_loan_method_col = 4;

// A business-loan descriptor: holdings_spec's, with the credit-union
// caption "PART 1:  MEMBER BUSINESS LOANS" (the bank's as given), the short
// note, "Number of loans must be <= 1000." and the method of `methods` in
// column 4 as the class of a row (its position; none: 0).
GridScreenSpec business_loan_spec(const HoldingsScreenName& name, const std::string& bank_caption,
                                  const TextList* methods);

// The refusals of a typed term, worded alike in every business-loan grid.
extern const TermMessages business_loan_term;

namespace business_loan_column {
// Column 1, toggled by a right click between 22 and 7 wide (a width of 10
// or less widens).
GridColumn loan_type(std::vector<std::string> header = {" ", " ", "Loan", "Type*"});
// Column 1 of the individual-loan grids: the loan ID, whose header the
// toggle shortens to `narrow_header`.
GridColumn loan_id(std::vector<std::string> narrow_header);
// Column 2, the statement line, toggled between 24 and 7 wide: items from
// `first_line` on, or the lines `item_lines` (see GridColumn).
GridColumn line(const TextList* items, int first_line, std::vector<int> item_lines = {});
GridColumn balance();
GridColumn method(double width, const TextList* methods);
// Saved as the figure it shows; 0 in a row of another method.
GridColumn per_100(int per_100_method);
// A "99-99" term of years and months, for the methods that use it: a
// method change resets it to a red 00-00, to be entered.
GridColumn term(std::string key, std::vector<std::string> header, std::vector<std::string> fields,
                std::vector<int> methods);
// The original term (fields original_years, original_months): a new row
// starts at 20-00, and a method change keeps it, or brings it in at 20-00
// where it did not apply.
GridColumn original_term(std::vector<std::string> header, std::vector<int> methods);
// The rate sensitivity factor, 0 to 2 (emptied it is a factor of 0).
GridColumn rsf(const char* new_row_value);
// A month and two-digit year on or before the statement date.
GridColumn first_offered(std::string key, std::vector<std::string> header, std::vector<std::string> fields);
// A rate a new row starts at `new_row_value`.
GridColumn rate(std::string key, std::vector<std::string> header, CellKind kind, const char* new_row_value);
}  // namespace business_loan_column

}  // namespace tessaly::alm
