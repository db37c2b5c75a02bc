#pragma once
// The Part 1D screen `Variable_Rate_MBS`: variable-rate MBS and CMOs (asset-
// backed securities too in the bank edition), one row per security, on the
// holdings grid frame. A row's security type (column 10) puts it in a class
// (mbs_types.h) that decides which of columns 11-21 apply; a change of type
// fills or clears those cells, and the grid shows a class-dependent column
// only while some row needs it.
//
// The column numbers are an interface: the writer reads and colours the
// cells by number.
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_file.h"

namespace tessaly::alm {

namespace part1d_col {
inline constexpr int id = 1, issuer = 2, line = 3, face = 4, book = 5, maturity = 6, coupon = 7, yield = 8, rsf = 9,
                     type = 10, index = 11, margin = 12, amort_term = 13, cpr = 14, average_life = 15, window = 16,
                     repricing = 17, reset = 18, floor = 19, annual_cap = 20, lifetime_cap = 21, risk_weight = 22,
                     sort_key = 23, position = 24, record_flag = 25;
inline constexpr int count = 25;
}  // namespace part1d_col

inline constexpr int part1d_max_rows = 1000;
inline constexpr int part1d_first_line = 64, part1d_last_line = 67;


GridScreenSpec part1d_spec();

class VariableRateMbs : public GridScreen {
public:
    VariableRateMbs();

protected:
    void D_set_list_values() override;
    void cross_field_rule(int col, int row) override;
    int sort_key_col(int col) override;

private:
    void rsf_rule(int row);
    void cap_rule(int col, int row, const char* message);
};

// The module: the Enter Data items for Part 1D of either edition open it.
ScreenModule part1d_module();
// The 1D screen built last (nullptr when none), for its writer.
VariableRateMbs* part1d_screen();

}  // namespace tessaly::alm
