#pragma once
// The Part 1G screen `Ind_Fixed_Rate_MBLs`: individual fixed-rate member
// business (bank edition: commercial) loans, one row per loan, on the
// holdings grid frame. The row's repayment method (column 4) decides which
// of the $-per-100 figure and the three terms (columns 5, 7-9) apply; a loan
// whose original or balloon term has run out by the statement month loads
// with that term and its origination date (column 6) red. Imported loans
// staged for the Part are offered on opening.
//
// The column numbers are an interface: the writer and the print copy read
// the cells by number, and the writer's checks colour them.
#include <string>

#include "almgui/business_loans/loan_rules.h"
#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

namespace part1g_col {
inline constexpr int loan_id = 1, line = 2, balance = 3, method = 4, per_100 = 5, originated = 6,
                     original_term = 7, io_term = 8, balloon_term = 9, loan_rate = 10, rsf = 11, prepayment = 12,
                     risk_weight = 13, sort_key = 14, position = 15;
inline constexpr int count = 15;
}  // namespace part1g_col

// The repayment methods by their position in part1g_method_list.
namespace part1g_method = fixed_loan_method;

// The statement lines the screen's rows go to.
inline constexpr int part1g_first_line = 22, part1g_last_line = 25;

// "22  *<title of line 22>" .. "25  *...": filled at every opening.
extern TextList part1g_line_list;
// "Amortizing Term" .. "$ per 100".
extern TextList part1g_method_list;

GridScreenSpec part1g_spec();

class IndFixedRateMbls : public GridScreen {
public:
    IndFixedRateMbls();

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void cross_field_rule(int col, int row) override;
};

// The module: the Enter Data item for Part 1G of either edition opens it.
ScreenModule part1g_module();
// The 1G screen built last (nullptr when none), for its writers.
IndFixedRateMbls* part1g_screen();

}  // namespace tessaly::alm
