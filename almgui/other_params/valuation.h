#pragma once
// The Part 14B screen `Valuation` (bank edition): whether the bank is
// mutual or stockholder-owned and, for a stockholder-owned bank, the market
// value per share, the shares outstanding (000s) and the dividends per share.
// Two layouts: the mutual one shows only the ownership choice, the
// stockholder-owned one also the grid of the three figures, which stay in the
// grid while it is hidden and are saved with either choice.
//
// valuaton.dat: the ownership index (" 0 " mutual, " 1 " stockholder-owned),
// the three figures as their cells' value texts, then two empty lines.
#include <string>

#include "almgui/param_frame/param_frame.h"

namespace tessaly::forms {
class Frame;
class Label;
class OptionButton;
}  // namespace tessaly::forms

namespace tessaly::alm {

class ValuationScreen : public ParamScreen {
public:
    ValuationScreen();
    ~ValuationScreen() override;

    static constexpr int title_col = 1;
    static constexpr int value_col = 2;
    static constexpr int rows = 3;

    forms::OptionButton& ownership(int index);  // 0 mutual, 1 stockholder-owned
    forms::Frame& ownership_frame() { return *frame_; }
    bool stockholder_owned();

    // save_pt_14b: the ownership index and column 2 of rows 1 to 5.
    void write(const std::string& file_name, Integer& status) override;

private:
    void set_cell_properties() override;
    std::string set_data_fields() override;
    void locate_controls() override;
    void B_Locate_Controls_Mutual();
    void B_Locate_Controls_Stockholder();
    void refocus() override;
    // The beep that comes before the closing prompt.
    bool close_dependents() override;
    void ownership_clicked();

    forms::Label* heading_ = nullptr;
    forms::Frame* frame_ = nullptr;
};

const ParamScreenSpec& valuation_spec();
ScreenModule valuation_module();
// The open screen's writer; nothing while it is not open.
void save_pt_14b(const std::string& file_name);

}  // namespace tessaly::alm
