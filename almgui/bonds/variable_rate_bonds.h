#pragma once
// The Part 1C screen `Variable_Rate_Bonds`: variable-rate overnight funds,
// CDs and bonds, fixed-to-float and float-to-fixed bonds and two kinds of
// range bonds, one row per holding, on the holdings grid frame. A row's
// investment type (column 6) decides which of columns 8-24 apply to it;
// types 4, 5 and 7 carry a lifetime cap schedule, edited in the cap table
// from the row's Define Cap Table button. While no row is of a type above 3
// the screen shows its short form, without columns 13-24.
//
// The column numbers are an interface: the writer, the print copy, the find
// dialog and the cap table read and colour the cells by number.
#include <string>
#include <vector>

#include "almgui/bonds/scheduled_rows.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/bonds/vrbonds_file.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

namespace part1c_col {
inline constexpr int id = 1, issuer = 2, line = 3, par = 4, book = 5, type = 6, maturity = 7, coupon = 8,
                     yield = 9, interest_paid = 10, rsf = 11, repricing = 12, libor_type = 13, flip = 14,
                     range_min = 15, range_max = 16, coupon_margin = 17, effective_margin = 18,
                     out_of_range_coupon = 19, out_of_range_yield = 20, cap_table = 21, callable = 22,
                     call_type = 23, first_call = 24, risk_weight = 25, sort_key = 26, position = 27,
                     record_flag = 28;
// The columns the short form hides.
inline constexpr int first_long = 13, last_long = 24;
}  // namespace part1c_col

GridScreenSpec part1c_spec();

class VariableRateBonds : public ScheduledBondScreen {
public:
    VariableRateBonds();
    ~VariableRateBonds() override;

    // True when no row has an investment type above 3.
    bool no_fancy_bonds() const;
    void set_to_long_form();
    void set_to_short_form();
    // The form the rows ask for.
    void choose_form();
    bool long_form() const;

    // The investment type of a row (0 when none is chosen).
    int type_of_row(int row) const;

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void cross_field_rule(int col, int row) override;
    void button_action(int col, int row) override;
    int sort_key_col(int col) override;
    void after_load() override;
};

// The module: the Enter Data items for Part 1C of either edition open it.
ScreenModule part1c_module();
// The 1C screen built last (nullptr when none), for the cap table.
VariableRateBonds* part1c_screen();

}  // namespace tessaly::alm
