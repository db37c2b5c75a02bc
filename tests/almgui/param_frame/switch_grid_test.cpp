// The check-box switch grid as the user meets it on the four screens built on
// it: the one-tick rule, the file forms and the keys.
#include "almgui/param_frame/switch_grid.h"

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "tests/almgui/other_params/switch_rig.h"

namespace tessaly::alm {
namespace {

namespace keys = forms::keys;
using test_rig::SwitchGrids;
using test_rig::lines_with;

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

// ---- Keys -------------------------------------------------------------------------------------

struct SwitchKeyCase {
    const char* name;
    const char* item;
    const char* window;
    int from_col, from_row;
    int key;
    int col, row;
};

class Keys : public SwitchGrids, public ::testing::WithParamInterface<SwitchKeyCase> {};

TEST_P(Keys, MoveWithinTheGridWithoutWrapping) {
    const SwitchKeyCase& c = GetParam();
    SwitchGridScreen& s = open(c.item, c.window);
    grid::Sheet& g = s.grid();
    g.user_click(0, c.from_row);  // a title cell: the row, column 1
    g.set_active_cell(c.from_col, c.from_row);
    EXPECT_EQ(g.user_press_key(c.key), 0);
    EXPECT_EQ(g.active_col(), c.col);
    EXPECT_EQ(g.active_row(), c.row);
    EXPECT_EQ(g.back_color(0, c.row), grid::kYellow) << "the new row is highlighted";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Keys,
    ::testing::Values(SwitchKeyCase{"AllocationEnd", "enter_part10c", "Allocation_of_shares", 1, 1, keys::End, 3, 9},
                      SwitchKeyCase{"AllocationUpOnRow1", "enter_part10c", "Allocation_of_shares", 2, 1, keys::Up, 2, 1},
                      SwitchKeyCase{"AllocationEnterInLastColumn", "enter_part10c", "Allocation_of_shares", 3, 4,
                              keys::Return, 3, 4},
                      SwitchKeyCase{"DistressedUpOnRow2", "enterFMVInvestSwitches", "FMVInvestSwitches", 1, 2, keys::Up, 1, 2},
                      SwitchKeyCase{"DistressedHome", "enterFMVInvestSwitches", "FMVInvestSwitches", 2, 12, keys::Home, 1, 2},
                      SwitchKeyCase{"DistressedDownOntoTheSection", "enterFMVInvestSwitches", "FMVInvestSwitches", 2, 8,
                              keys::Down, 2, 9},
                      SwitchKeyCase{"ConvexityEnd", "enterCONVEXSwitches", "CONVEXSwitches", 1, 1, keys::End, 3, 9},
                      SwitchKeyCase{"ConvexityRightStops", "enterCONVEXSwitches", "CONVEXSwitches", 3, 5, keys::Right, 3, 5},
                      SwitchKeyCase{"OfferEnd", "enterOfferingRates", "OfferRate", 1, 1, keys::End, 2, 6},
                      SwitchKeyCase{"OfferLeftStops", "enterOfferingRates", "OfferRate", 1, 3, keys::Left, 1, 3}),
    [](const ::testing::TestParamInfo<SwitchKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
