// Every grid window of Ostrina on the shipped key data, by keyboard alone,
// in the real windows (offscreen): from the first input cell Tab reaches
// every input cell a user sees, row after row, F4 opens every list, the
// focus stays in the grid.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <vector>

#include "keygui/screens/screen_list.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "tests/support/grid_walk.h"
#include "tests/support/ostrina_windows.h"

namespace tessaly::test {
namespace {

// Ostrina's main window on the shipped key data, on a 1600x1200 screen.
class KeyGridWalkQt : public OstrinaWindows {
protected:
    void SetUp() override { start({.width = 1600, .height = 1200}); }
    // Walks every grid of the windows; the number of grids walked.
    int walk_grids_of(const std::set<key::KeyWindow>& windows) {
        int grids = 0;
        over_grids_of(windows, [&](grid::Sheet& g) {
            const GridWalk w = walk_grid(g);
            ++grids;
            std::cout << "[ostrina] " << w.summary() << "\n";
            EXPECT_FALSE(w.cells.empty()) << w.grid << ": nothing to walk";
            EXPECT_TRUE(w.complete() && w.focus_kept) << w.summary();
        });
        return grids;
    }
};

// The windows that hold a grid (the others are dialogs, some modal): the
// sixteen quarters of key data, the longest walk, in a suite (a ctest test)
// of its own beside the other five windows'.
TEST_F(KeyGridWalkQt, TheKeyDataGridIsWalkedByTabAndItsListsOpenWithF4) {
    EXPECT_GE(walk_grids_of({key::KeyWindow::Key_financial}), 1);
}

class KeyGridWalkQtOthers : public KeyGridWalkQt {};

TEST_F(KeyGridWalkQtOthers, EveryOtherGridWindowIsWalkedByTabAndItsListsOpenWithF4) {
    EXPECT_GE(walk_grids_of({key::KeyWindow::Key_growth, key::KeyWindow::Key_ratios, key::KeyWindow::YTDIncome,
                             key::KeyWindow::LoanSal, key::KeyWindow::HistoricalALM}),
              4);
}

}  // namespace
}  // namespace tessaly::test
