#pragma once
// The Part 14C screen `AdjustCapital` (bank edition; no menu item shows it):
// a bank's adjustments for its capital ratios in three blocks (Tier 1
// adjustments, the Tier 2 capital computation, the asset adjustments for the
// leverage ratio), each with a computed total, and the loan loss allowance
// of statement line 46. adjust.dat holds the eight input amounts, one a line
// as whole-number text (an empty cell an empty line); the totals and the
// allowance are rebuilt at every opening and never saved.
//
// The totals are summed in 64 bits: four amounts at the cells' limits make
// a total beyond what 32 bits hold, and the total cell shows it whole.
#include <array>
#include <cstdint>
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class Label;
}

namespace tessaly::alm {

class AdjustCapitalScreen : public ParamScreen {
public:
    AdjustCapitalScreen();
    ~AdjustCapitalScreen() override;

    static constexpr int title_col = 1;
    static constexpr int amount_col = 2;
    static constexpr int rows = 15;
    // The input rows in the file's order.
    static constexpr std::array<int, 8> input_rows = {2, 3, 4, 8, 9, 10, 13, 14};
    static constexpr int allowance_row = 7;  // statement line 46
    static constexpr int tier1_total_row = 5, tier2_total_row = 11, deductions_total_row = 15;

    // calc_totals: the three totals from the amounts as their cells show them.
    void calc_totals();
    // The row a click on `row` lands on: 1 to 14, then down past the locked rows.
    int click_row(int row) const;

    // save_pt_14c: column 2 of the eight input rows, one a line.
    void write(const std::string& file_name, Integer& status) override;

private:
    void set_cell_properties() override;
    void set_headers() override;
    std::string set_data_fields() override;
    void cell_changed(int col, int row) override;
    void on_key_down(int& key);
    void on_click(int col, int row);
    bool takes_input(int row) const;
    std::int64_t amount(int row);

    forms::Label* heading_ = nullptr;
};

const ParamScreenSpec& adjust_capital_spec();
ScreenModule adjust_capital_module();
// The open screen's writer; nothing while it is not open.
void save_pt_14c(const std::string& file_name);

}  // namespace tessaly::alm
