// The window of a parameter screen fitted to its grid: the needed size, the
// window on the screen, the scroll bars and the grid they leave, and the
// buttons under it; then the real Part 14A window laid out by it.
#include "almgui/param_frame/param_frame.h"

#include <gtest/gtest.h>

#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

// Part 14A's grid: columns 0, 26 and 15 wide, rows 15, 11 and 11 high, so
// W0 = 41 x 122.2 (5010) + 600 and H0 = 37 x 22.8 (844) + 2700.
const std::vector<double> tax_widths = {0, 26, 15};
const std::vector<double> tax_heights = {15, 11, 11};

TEST(FittedLayout, Part14AOnA1024x768Screen) {
    const FittedLayout lay = fitted_layout(tax_widths, tax_heights, 1024 * 15, 768 * 15);
    EXPECT_EQ(lay.w0, 5610);
    EXPECT_EQ(lay.h0, 3544);
    EXPECT_EQ(lay.window, (Place{4875, 1000, 6110, 3544}));
    EXPECT_EQ(lay.grid, (Place{550, 500, 5010, 844}));
    EXPECT_EQ(lay.bars, grid::ScrollBars::None);
    // Centred under the grid, 500 apart, 1850 above the window's bottom.
    EXPECT_EQ(lay.save, (Place{1605, 1694, 1200, 400}));
    EXPECT_EQ(lay.close, (Place{3305, 1694, 1200, 400}));
}

struct SmallScreen {
    const char* name;
    long screen_width, screen_height;
    grid::ScrollBars bars;
    Place window, grid;
};

class FittedOnSmallScreens : public ::testing::TestWithParam<SmallScreen> {};

// Narrower than W0 + 600: the window is the screen less 600, widened by 500,
// and the grid gets a horizontal bar and 230 more height. Lower than
// H0 + 2700: a vertical bar and 230 more width. The window never starts more
// than 1000 from the top.
TEST_P(FittedOnSmallScreens, BarsAndSizes) {
    const SmallScreen& c = GetParam();
    const FittedLayout lay = fitted_layout(tax_widths, tax_heights, c.screen_width, c.screen_height);
    EXPECT_EQ(lay.bars, c.bars);
    EXPECT_EQ(lay.window, c.window);
    EXPECT_EQ(lay.grid, c.grid);
}

INSTANTIATE_TEST_SUITE_P(
    Part14A, FittedOnSmallScreens,
    ::testing::Values(
        SmallScreen{"JustWideAndHighEnough", 6210, 6244, grid::ScrollBars::None, {300, 600, 6110, 3544},
                    {550, 500, 5010, 844}},
        SmallScreen{"Narrow", 6000, 11520, grid::ScrollBars::Horizontal, {300, 1000, 5900, 3544},
                    {550, 500, 4800, 1074}},
        SmallScreen{"Low", 15360, 6000, grid::ScrollBars::Vertical, {4875, 600, 6110, 3300}, {435, 500, 5240, 600}},
        SmallScreen{"NarrowAndLow", 6000, 6000, grid::ScrollBars::Both, {300, 600, 5900, 3300},
                    {435, 500, 5030, 830}}),
    [](const ::testing::TestParamInfo<SmallScreen>& info) { return std::string(info.param.name); });

TEST(FittedLayout, NeededSizeRoundsHalvesToEven) {
    // 7.5 x 122.2 = 916.5 and 12.5 x 22.8 = 285: the half goes to the even 916.
    EXPECT_EQ(fitted_layout({7.5}, {12.5}, 15360, 11520).w0, 916 + 600);
    // 11.25 x 22.8 = 256.5 goes to 256.
    EXPECT_EQ(fitted_layout({1}, {11.25}, 15360, 11520).h0, 256 + 2700);
}

// The real window, opened from its menu on the program's 1024 x 768 screen.
class ParamWindow : public test_rig::ParamRig {};

TEST_F(ParamWindow, Part14AWindowAndGridStandWhereTheFitPutsThem) {
    restart_as(true);
    ParamScreen& s = open_14a();
    const forms::Form& f = s.form();
    EXPECT_EQ(f.left(), 4875);
    EXPECT_EQ(f.top(), 1000);
    EXPECT_EQ(f.width(), 6110);
    EXPECT_EQ(f.height(), 3544);
    const grid::Sheet& g = s.grid();
    EXPECT_EQ(g.left(), 550);
    EXPECT_EQ(g.top(), 500);
    EXPECT_EQ(g.width(), 5010);
    EXPECT_EQ(g.height(), 844);
    EXPECT_EQ(g.scroll_bars(), grid::ScrollBars::None);
    EXPECT_EQ(s.save_button().left(), 1605);
    EXPECT_EQ(s.close_button().left(), 3305);
}

}  // namespace
}  // namespace tessaly::alm
