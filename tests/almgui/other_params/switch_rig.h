#pragma once
// The check-box switch grids of the other parameters (10C, distressed
// investments, loan convexity, offer rates) opened through the menus.
#include <string>
#include <vector>

#include "almgui/other_params/switch_screens.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::test_rig {

class SwitchGrids : public ParamRig {
protected:
    alm::SwitchGridScreen& open(const char* item, const char* window) {
        return dynamic_cast<alm::SwitchGridScreen&>(open_by_menu(item, window));
    }
    alm::SwitchGridScreen& open_10c() { return open(alm::bank_edition ? "enter_part10c_bank" : "enter_part10c", "Allocation_of_shares"); }
    alm::SwitchGridScreen& open_distressed() { return open("enterFMVInvestSwitches", "FMVInvestSwitches"); }
    alm::SwitchGridScreen& open_convexity() { return open("enterCONVEXSwitches", "CONVEXSwitches"); }
    alm::SwitchGridScreen& open_offer() { return open("enterOfferingRates", "OfferRate"); }
    // The ticked columns of a row, left to right.
    static std::vector<int> ticks(const alm::SwitchGridScreen& s, int row) {
        std::vector<int> out;
        for (int c = 1; c <= s.switches().cols; ++c)
            if (s.ticked(c, row)) out.push_back(c);
        return out;
    }
};

// n lines of `line`, the odd_index-th (from 1) replaced by `odd`.
inline std::string lines_with(const std::string& line, int n, int odd_index, const std::string& odd) {
    std::string out;
    for (int k = 1; k <= n; ++k) out += (k == odd_index ? odd : line) + "\r\n";
    return out;
}

}  // namespace tessaly::test_rig
