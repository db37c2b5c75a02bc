// Every grid of the key-ratio companion as the user sees it in the real
// windows (offscreen), on the shipped key data, on screens of 1366x768 and
// 1600x1200: all rows and columns within view or within reach of a bar,
// every heading whole, and a real click on every check box leaving the
// ticks in view with no sideways jump.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "keygui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/grids_shown.h"
#include "tests/support/ostrina_windows.h"

namespace tessaly::test {
namespace {

struct ScreenSize {
    int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Ostrina's main window on the shipped key data, on a screen of the size.
class KeyGridsShown : public OstrinaWindows, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override { start({.width = GetParam().width, .height = GetParam().height}); }
};

TEST_P(KeyGridsShown, EveryRowColumnAndHeadingInReachAndEveryTickInView) {
    // The windows that hold a grid: the data screens and the chart
    // selections with their tick columns (the others are dialogs, some
    // modal).
    const std::set<key::KeyWindow> grid_windows{
        key::KeyWindow::Key_financial, key::KeyWindow::Key_growth,    key::KeyWindow::Key_ratios,
        key::KeyWindow::YTDIncome,     key::KeyWindow::LoanSal,       key::KeyWindow::HistoricalALM,
        key::KeyWindow::KRInputPlots,  key::KeyWindow::KRRatioPlots};
    int grids = 0, clicks = 0;
    over_grids_of(grid_windows, [&](grid::Sheet& g) {
        if (!qtui::widget_of(g) || !qtui::widget_of(g)->isVisible()) return;
        ++grids;
        for (const std::string& fault : grid_shown_faults(g)) ADD_FAILURE() << fault;
        for (const std::string& fault : check_click_faults(g, &clicks)) ADD_FAILURE() << fault;
    });
    std::cout << "[ostrina] " << grids << " grids, " << clicks << " check-box clicks taken\n";
    EXPECT_GE(grids, 5);
}

std::string screen_size_name(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A suite of its own for each screen (a ctest test each, run side by side).
INSTANTIATE_TEST_SUITE_P(SmallScreen, KeyGridsShown, ::testing::Values(ScreenSize{1366, 768}), screen_size_name);
INSTANTIATE_TEST_SUITE_P(LargeScreen, KeyGridsShown, ::testing::Values(ScreenSize{1600, 1200}), screen_size_name);

}  // namespace
}  // namespace tessaly::test
