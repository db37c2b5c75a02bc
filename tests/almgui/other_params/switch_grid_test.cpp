// The check-box switch grids (10C, distressed investments, loan convexity,
// offer rates) as the user reaches them through the menus: the one-tick
// rule, the keys, the file forms, the offer-rate seeding of fmvinc.dat, the
// labels by edition, help, the menus held back and Print Data.
#include "almgui/other_params/switch_grid.h"

#include <gtest/gtest.h>

#include <set>

#include "almgui/statement/line_data.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

class SwitchGrids : public test_rig::ParamRig {
protected:
    SwitchGridScreen& open(const char* item, const char* window) {
        return dynamic_cast<SwitchGridScreen&>(open_by_menu(item, window));
    }
    SwitchGridScreen& open_10c() { return open(bank_edition ? "enter_part10c_bank" : "enter_part10c", "Allocation_of_shares"); }
    SwitchGridScreen& open_distressed() { return open("enterFMVInvestSwitches", "FMVInvestSwitches"); }
    SwitchGridScreen& open_convexity() { return open("enterCONVEXSwitches", "CONVEXSwitches"); }
    SwitchGridScreen& open_offer() { return open("enterOfferingRates", "OfferRate"); }
    // The ticked columns of a row, left to right.
    static std::vector<int> ticks(const SwitchGridScreen& s, int row) {
        std::vector<int> out;
        for (int c = 1; c <= s.switches().cols; ++c)
            if (s.ticked(c, row)) out.push_back(c);
        return out;
    }
};

// ---- The one-tick rule over the four screens ------------------------------------------------

struct TickCase {
    const char* name;
    const char* item;
    const char* window;
    int first_row;  // the first row of boxes
};

class OneTick : public SwitchGrids, public ::testing::WithParamInterface<TickCase> {};

// The fixture files tick column 1 of every row.
TEST_P(OneTick, AClickOnATickedBoxKeepsIt_AClickOnAnUntickedOneMovesTheTickInItsRowOnly) {
    const TickCase& c = GetParam();
    SwitchGridScreen& s = open(c.item, c.window);
    grid::Sheet& g = s.grid();
    const int cols = s.switches().cols;
    const int row = c.first_row, next = c.first_row + 1;
    ASSERT_EQ(ticks(s, row), std::vector<int>{1});
    ASSERT_FALSE(s.changed());
    ASSERT_FALSE(s.save_button().enabled());

    g.user_click(1, row);
    EXPECT_EQ(ticks(s, row), std::vector<int>{1}) << "a click on a ticked box keeps it";
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.save_button().enabled());

    g.user_click(cols, next);
    EXPECT_EQ(ticks(s, next), std::vector<int>{cols});
    EXPECT_EQ(ticks(s, row), std::vector<int>{1}) << "the other rows keep theirs";
    EXPECT_EQ(g.active_col(), cols);
    EXPECT_EQ(g.active_row(), next);
}

INSTANTIATE_TEST_SUITE_P(FourScreens, OneTick,
                         ::testing::Values(TickCase{"Allocation", "enter_part10c", "Allocation_of_shares", 1},
                                           TickCase{"Distressed", "enterFMVInvestSwitches", "FMVInvestSwitches", 2},
                                           TickCase{"Convexity", "enterCONVEXSwitches", "CONVEXSwitches", 1},
                                           TickCase{"OfferRate", "enterOfferingRates", "OfferRate", 1}),
                         [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

struct UntickedCase {
    const char* name;
    const char* item;
    const char* window;
    const char* file;
    std::string bytes;  // row `row` holds no tick (or, for convexity, a value outside 0-2)
    int row;
    std::string first_save;   // the file saved before the row is clicked
    std::string after_click;  // the file once column 1 of the row was clicked and saved
};

std::string lines_with(const std::string& line, int n, int odd_index, const std::string& odd) {
    std::string out;
    for (int k = 1; k <= n; ++k) out += (k == odd_index ? odd : line) + "\r\n";
    return out;
}

class UntickedRow : public SwitchGrids, public ::testing::WithParamInterface<UntickedCase> {};

TEST_P(UntickedRow, SavesBackUnchangedUntilItIsClicked) {
    const UntickedCase& c = GetParam();
    dir.write(std::string("ALM01/") + c.file, c.bytes);
    SwitchGridScreen& s = open(c.item, c.window);
    grid::Sheet& g = s.grid();
    EXPECT_TRUE(ticks(s, c.row).empty());
    // A click on a ticked box elsewhere makes Save write; the row comes back as it was.
    const int other = c.row + 1;
    ASSERT_EQ(ticks(s, other).size(), 1u);
    g.user_click(ticks(s, other)[0], other);
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario(c.file), c.first_save);

    g.user_click(1, c.row);
    EXPECT_EQ(ticks(s, c.row), std::vector<int>{1});
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario(c.file), c.after_click);
}

INSTANTIATE_TEST_SUITE_P(
    FileForms, UntickedRow,
    ::testing::Values(
        UntickedCase{"Allocation", "enter_part10c", "Allocation_of_shares", "alloc.dat",
                     lines_with("1   0   0    ", 9, 4, "0   0   0    "), 4,
                     lines_with("1   0   0    ", 9, 4, "0   0   0    "), lines_with("1   0   0    ", 9, 0, "")},
        // Grid row 3 is line 49, the file's second line; both flags on one line, then none.
        UntickedCase{"Distressed", "enterFMVInvestSwitches", "FMVInvestSwitches", "fmvinvln.dat",
                     lines_with("1   0    ", 19, 2, "0   0    "), 3,
                     lines_with("1   0    ", 19, 2, "0   0    "), lines_with("1   0    ", 19, 0, "")},
        // A stored 7 ticks nothing and is written " 0 ": nine lines whatever the ticks.
        UntickedCase{"ConvexitySeven", "enterCONVEXSwitches", "CONVEXSwitches", "convswch.dat",
                     lines_with(" 1 ", 9, 4, " 7 "), 4,
                     lines_with(" 1 ", 9, 4, " 0 "), lines_with(" 1 ", 9, 4, " 0 ")}),
    [](const ::testing::TestParamInfo<UntickedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
