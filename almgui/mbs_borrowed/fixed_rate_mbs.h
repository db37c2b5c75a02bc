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

    // The cell makers the rules share, on row `row`. A term shows years then
    // months, a month-and-year cell month then year (both "99-99"); a window
    // "mm-yy to mm-yy". The CPR has one decimal, 0 to 100; the average life
    // one decimal, .1 to 60, and -99 (not yet defined) gives an empty red
    // cell. Each of them white.
    void set_cell_to_term(int col, int row, Long first, Long second);
    void set_cell_to_payment_window(int row, Long begin_month, Long begin_year, Long end_month, Long end_year);
    void set_cell_to_cpr(int row, Single value);
    void set_cell_to_average_life(int row, Single value);
    // The type combo: a position above 14 is lowered to 14 in `position`; a
    // negative one selects nothing, so the row reads as one without type.
    void set_cell_to_type_list(int row, Integer& position);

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
