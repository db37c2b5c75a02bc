#pragma once
// The Part 1E screen `Fixed_Rate_MBLs`: fixed-rate member business (bank
// edition: commercial) loan portfolios, one row per loan type, on the
// holdings grid frame. The row's repayment method (column 4) decides which
// of the $-per-100 figure and the three terms (columns 5-8) apply to it.
//
// The column numbers are an interface: the writer and the print copy read
// the cells by number, and the writer's checks colour them.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/business_loans/business_loan_screen.h"
#include "almgui/business_loans/loan_rules.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

namespace part1e_col {
inline constexpr int loan_type = 1, line = 2, balance = 3, method = 4, per_100 = 5, original_term = 6,
                     io_term = 7, balloon_term = 8, yield = 9, rsf = 10, first_offered = 11, prepayment = 12,
                     risk_weight = 13, sort_key = 14, position = 15;
inline constexpr int count = 15;
}  // namespace part1e_col

// The repayment methods by their position in business_loan_tables().part1e_method_list.
namespace part1e_method = fixed_loan_method;

// The statement lines the screen's rows go to.
inline constexpr int part1e_first_line = 22, part1e_last_line = 25;

GridScreenSpec part1e_spec();

class FixedRateMbls : public GridScreen {
public:
    FixedRateMbls();

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
};

// The module: the Enter Data item for Part 1E of either edition opens it.
ScreenModule part1e_module();
// The 1E screen built last (nullptr when none), for its writers.
FixedRateMbls* part1e_screen();

}  // namespace tessaly::alm
