#pragma once
// The Part 1H screen `Ind_Variable_Rate_MBLs`: individual variable-rate
// member business (bank edition: commercial) loans, one row per loan, on the
// holdings grid frame, with the methods, lines and cap columns of the 1F
// portfolios. The repayment method (column 4) decides which of the
// $-per-100 figure and the four terms (columns 5, 7-10) apply; a loan whose
// original or balloon term has run out by the statement date loads red.
//
// The column numbers are an interface: the writer, the print copy and the
// update with imported loans read and fill the cells by number.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

namespace part1h_col {
inline constexpr int loan_id = 1, line = 2, balance = 3, method = 4, per_100 = 5, originated = 6,
                     original_term = 7, fixed_term = 8, io_term = 9, balloon_term = 10, loan_rate = 11, rsf = 12,
                     first_repricing = 13, interval = 14, annual_cap = 15, lifetime_rate = 16, floor = 17,
                     prepayment = 18, risk_weight = 19, import_mark = 20, position = 21;
inline constexpr int count = 21;
}  // namespace part1h_col

extern Integer part1h_row_count;
// "37  *<title>" .. "40  *...", "44  *...": filled at every opening.
extern TextList part1h_line_list;
// The eight methods of Part 1F, "Amortizing Term" .. "$ per 100".
extern TextList part1h_method_list;

GridScreenSpec part1h_spec();

class IndVariableRateMbls : public GridScreen {
public:
    IndVariableRateMbls();

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void after_load() override;

private:
    bool matured_ = false;
};

// The module: the Enter Data item for Part 1H of either edition opens it.
ScreenModule part1h_module();
// The 1H screen built last (nullptr when none), for its writers.
IndVariableRateMbls* part1h_screen();

}  // namespace tessaly::alm
