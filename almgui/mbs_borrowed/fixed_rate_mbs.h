#pragma once
// The Part 1B screen `Fixed_Rate_MBS`: fixed-rate mortgage-backed securities
// and CMOs, one row per holding, on the holdings grid frame. A row's security
// type (column 10) has a class (mbs_types.h) that decides which of columns
// 11-17 apply to it; the grid shows each of those columns only while some row
// needs it.
//
// The column numbers are an interface: the writer and the print copy read
// the cells by number, and the writer's checks colour them.
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_file.h"

namespace tessaly::alm {

namespace part1b_col {
inline constexpr int id = 1, issuer = 2, line = 3, par = 4, book = 5, maturity = 6, coupon = 7, yield = 8, rsf = 9,
                     type = 10, term = 11, cpr = 12, average_life = 13, window = 14, origination = 15, io_end = 16,
                     protect_end = 17, risk_weight = 18, sort_key = 19, position = 20, record_flag = 21;
inline constexpr int count = 21;
}  // namespace part1b_col

// The statement lines the screen's rows go to.
inline constexpr int part1b_first_line = 55, part1b_last_line = 57;

GridScreenSpec part1b_spec();

class FixedRateMbs : public GridScreen {
public:
    FixedRateMbs();

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void cross_field_rule(int col, int row) override;
    int sort_key_col(int col) override;
};

// The module: the Enter Data item for Part 1B of either edition opens it.
ScreenModule part1b_module();
// The 1B screen built last (nullptr when none), for its writers.
FixedRateMbs* part1b_screen();

}  // namespace tessaly::alm
