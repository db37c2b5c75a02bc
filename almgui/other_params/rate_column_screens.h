#pragma once
// The parameter screens of one column of percentages beside row titles:
// Part 14A `TaxRates` (the state and federal income tax rates, taxrates.dat)
// and Part 15 `RiskWgt` (the risk weights of cash and the other-asset lines,
// riskwgt.dat). Each rate is a number cell of two decimals from 0 to 100;
// the file holds one rate a line as its value text, an empty cell an empty
// line, which reads back as 0.
#include <functional>
#include <string>
#include <vector>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class Label;
}

namespace tessaly::alm {

struct RateColumnSpec {
    ParamScreenSpec screen;
    double title_width = 26, rate_width = 15;   // character units
    double header_height = 15, row_height = 11;  // row units
    std::string title_header{}, rate_header{};
    // A bold caption at the top left; empty: none.
    std::string heading{};
    int rows = 0;
    // Row r's title (r from 1), built when the screen opens.
    std::function<std::string(int row)> title;
};

class RateColumnScreen : public ParamScreen {
public:
    explicit RateColumnScreen(const RateColumnSpec& spec);
    ~RateColumnScreen() override;

    static constexpr int title_col = 1;
    static constexpr int rate_col = 2;

    // save_pt_14a, save_pt_15: the rates, one a line. No checks.
    void write(const std::string& file_name, Integer& status) override;

private:
    void set_cell_properties() override;
    void set_headers() override;
    std::string set_data_fields() override;

    const RateColumnSpec& rates_;
    forms::Label* heading_ = nullptr;
};

const RateColumnSpec& tax_rates_spec();
const RateColumnSpec& risk_weights_spec();
ScreenModule tax_rates_module();
ScreenModule risk_weights_module();
// The open screen's rates to the named file (Save, the closing prompt, the
// save-all, the run and the print copy); nothing while it is not open.
void save_pt_14a(const std::string& file_name);
void save_pt_15(const std::string& file_name);

// The statement line of each Part 15 row, rows 1 to 9.
extern const int risk_weight_lines[9];

}  // namespace tessaly::alm
