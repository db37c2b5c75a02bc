#pragma once
// The Part 1F screen `Variable_Rate_MBLs`: variable-rate member business
// (bank edition: commercial) loan portfolios, one row per loan type, on the
// holdings grid frame. The repayment method (column 4) decides which of the
// $-per-100 figure and the four terms (columns 5-9) apply; the repricing
// basis (column 13) whether the interval (column 14) is a term (anniversary)
// or one of four calendar intervals.
//
// The column numbers are an interface: the writer and the print copy read
// the cells by number, and the writer's checks colour them.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

namespace part1f_col {
inline constexpr int loan_type = 1, line = 2, balance = 3, method = 4, per_100 = 5, original_term = 6,
                     fixed_term = 7, io_term = 8, balloon_term = 9, yield = 10, rsf = 11, first_offered = 12,
                     basis = 13, interval = 14, annual_cap = 15, lifetime_rate = 16, floor = 17, prepayment = 18,
                     risk_weight = 19, sort_key = 20, position = 21;
inline constexpr int count = 21;
}  // namespace part1f_col

// The repayment methods by their position in business_loan_tables().part1f_method_list.
namespace part1f_method {
inline constexpr int amortizing = 1, balloon = 2, line_of_credit = 3, interest_only = 4, hybrid = 5,
                     hybrid_io = 6, hybrid_io_balloon = 7, per_100 = 8;
}  // namespace part1f_method

GridScreenSpec part1f_spec();

// What the variable-rate loan grids (1F portfolios, 1H individual loans)
// share beyond the business-loan columns: the statement lines they feed
// (37-40, 44), the eight repayment methods and the refusals of a typed
// repricing interval.
const std::vector<int>& variable_rate_lines();
const TextList& variable_rate_method_names();
const TermMessages& repricing_interval_messages();

class VariableRateMbls : public GridScreen {
public:
    VariableRateMbls();

    // A term (years then months) or a month-and-year cell, "99-99", white.
    void set_cell_to_term(int col, int row, Long first, Long second);
    // Basis 1 shows "Anniv.", another above 0 the calendar month's item,
    // none an empty combo.
    void set_cell_to_repricing_basis_list(int row, Integer basis, Integer month);
    // Item 1-4 of the intervals; 0 an empty combo.
    void set_cell_to_repricing_interval_list(int row, int item);

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void cross_field_rule(int col, int row) override;

private:
    void basis_changed(int row);
    void interval_changed(int row);
};

// The module: the Enter Data item for Part 1F of either edition opens it.
ScreenModule part1f_module();
// The 1F screen built last (nullptr when none), for its writers.
VariableRateMbls* part1f_screen();

}  // namespace tessaly::alm
