#pragma once
// The Part 1A screen `Fixed_Rate_Bonds`: fixed-rate bonds and CDs, one row
// per holding, on the holdings grid frame. Its columns are an interface: the
// writer, the print copy, the find dialog and the step-up table read and
// colour them by number.
#include <functional>
#include <string>
#include <vector>

#include "almgui/bonds/bond_tables.h"
#include "almgui/bonds/frbonds_file.h"
#include "almgui/bonds/scheduled_rows.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

// Column numbers of the Part 1A grid.
namespace part1a_col {
inline constexpr int id = 1, issuer = 2, line = 3, par = 4, book = 5, maturity = 6, coupon = 7, yield = 8,
                     interest_paid = 9, rsf = 10, callable = 11, call_type = 12, first_call = 13,
                     step_table = 14, risk_weight = 15, position = 16, record_flag = 17;
}

// The descriptor of the screen.
GridScreenSpec part1a_spec();

class FixedRateBonds : public ScheduledBondScreen {
public:
    FixedRateBonds();
    ~FixedRateBonds() override;

protected:
    void D_set_list_values() override;
    void row_loaded(int row, const HoldingsRecord& record) override;
    void cross_field_rule(int col, int row) override;
    void button_action(int col, int row) override;
};

// The screen's module: the Enter Data items "1A - Fixed-Rate Bonds && CDs"
// and, in the bank edition, "1A - Fixed-Rate Bonds" open it by its name.
ScreenModule part1a_module();
// The 1A screen currently built (nullptr when none), for the step-up table.
FixedRateBonds* part1a_screen();

}  // namespace tessaly::alm
