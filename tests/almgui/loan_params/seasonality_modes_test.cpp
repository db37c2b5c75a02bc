// The Part 9 screen: Part 8's twin whose user estimates must total 100%
// before season.dat is written, and whose fixed modes are the first four of
// each group.
#include "almgui/loan_params/seasonality_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "almgui/core/screen_registry.h"
#include "tests/almgui/loan_params/loan_param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// Checks the seasonality grid, above all how the row totals in column 13 govern saving: a user
// estimate outside the limits raises one box, and season.dat stays as it was. Tests seed
// season.dat before open_part9, queue the answers the boxes will need, then act through the grid,
// the buttons or save_pt_9. The copy for printing is written without the check.
constexpr int kTotal = 13;
int season_row_of(int mode) { return ModeScreen::row_of_mode(mode); }

class SeasonalityModes : public test_rig::LoanParamRig {
protected:
    grid::Sheet& g() { return seasonality_modes_screen()->grid(); }
    std::string season_bytes() const { return dir.read("ALM01/season.dat"); }
};

// The other eleven months come to 10 x 8.5 = 85, so November decides: 14.5 makes 99.5 and saves,
// 14.4 makes 99.4 and does not.
struct TotalCase {
    const char* november;  // typed after ten months of 8.5 and a December of 0
    bool saves;
};

TEST_F(SeasonalityModes, Save_AUserEstimateMustTotal99Point5To100Point4) {
    dir.write("ALM01/season.dat", test_rig::season_file({{11, "8.5 8.5 8.5 8.5 8.5 8.5 8.5 8.5 8.5 8.5 15 0"}}));
    // The closing 15.0 shows that a refused row can be put right and saved on the same screen.
    const TotalCase cases[] = {{"14.5", true}, {"15.4", true}, {"14.4", false}, {"15.5", false}, {"15.0", true}};
    ModeScreen& s = open_part9();
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.november);
        user.clear_log();
        // Read afresh for each case, since the accepted ones rewrite the file.
        const std::string before = season_bytes();
        g().user_enter(11, season_row_of(11), c.november);
        if (!c.saves) user.answer(Answer::OK);
        s.save_button().user_click();
        if (c.saves) {
            EXPECT_TRUE(user.boxes().empty());
            EXPECT_FALSE(s.changed());
        } else {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text,
                      "               Part 9\nUser-Estimates must total 100%\n           Data not saved\n\n"
                      "Row 13 (MODE(S-11) User Estimate I), column 13: TOTAL");
            EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
            EXPECT_EQ(season_bytes(), before);
            EXPECT_TRUE(s.changed());
            EXPECT_TRUE(s.save_button().enabled());
        }
    }
    // Eleven months of 8.3 and one of 8.7 total 100 in single precision too.
    EXPECT_EQ(g().text(kTotal, season_row_of(5)), "100");
}

TEST_F(SeasonalityModes, Save_TwoFailingRowsOneBoxAndThePrintCopyTakesNoCheck) {
    // Twelve times 7.5 is 90 and the other row totals 0, so both fail; one queued answer suffices
    // for their single box.
    dir.write("ALM01/season.dat", test_rig::season_file({{5, "7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5 7.5"},
                                                         {12, "0 0 0 0 0 0 0 0 0 0 0 0"}}));
    open_part9();
    EXPECT_EQ(g().text(kTotal, season_row_of(5)), "90");
    const std::string before = season_bytes();
    user.answer(Answer::OK);
    Integer status = 0;
    save_pt_9("season.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(season_bytes(), before);
    // Written with both rows still failing. Two values of five characters and four blanks each
    // make 18, then two characters of the third.
    save_pt_9_for_print("season.tmp");
    EXPECT_EQ(dir.read("ALM01/season.tmp").substr(0, 20), "8.333    8.333    8.");
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 24);
}

TEST_F(SeasonalityModes, Golden_FixedModesAsReadUserEstimatesAsTheirCellsHoldThem) {
    dir.write("ALM01/season.dat",
              test_rig::season_file({{6, "8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.333 8.337"}}));
    ModeScreen& s = open_part9();
    // Loaded as 8.333, the cell holds its one decimal: 8.3 each, 99.6.
    EXPECT_EQ(g().text(1, season_row_of(6)), "8.3");
    EXPECT_EQ(g().text(kTotal, season_row_of(6)), "100");
    EXPECT_EQ(g().text(kTotal, season_row_of(1)), "100");
    // 8.4 and 8.2 come to the same 16.6 as two months of 8.3.
    g().user_enter(1, season_row_of(5), "8.4");
    g().user_enter(2, season_row_of(5), "8.2");
    EXPECT_EQ(g().text(kTotal, season_row_of(5)), "100") << "a whole total shows whole after an edit too";
    s.save_button().user_click();
    // A refused save would leave the old file in place, and the golden comparison would say
    // nothing about writing.
    ASSERT_FALSE(s.changed());
    test::expect_golden("loan_params/season.dat", season_bytes());
}

TEST_F(SeasonalityModes, Navigation_TheFirstUserEstimateIsMode5) {
    ModeScreen& s = open_part9();
    EXPECT_EQ(s.form().caption(), "PART 9:  SEASONALITY MODES FOR  ANNIVERSARY REPRICING VR LOANS");
    EXPECT_EQ(g().active_row(), season_row_of(5));
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.save_button().enabled());
    // Heading, first title and fixed modes 1-4 fill these rows; each sends the active cell to mode
    // 5 on row 6.
    for (int row = 0; row <= 5; ++row) {
        SCOPED_TRACE(row);
        g().user_click(3, row);
        EXPECT_EQ(g().active_row(), season_row_of(5));
    }
    // Up from row 13 passes fixed modes 10 to 7 and the title on row 8, landing on mode 6; Down
    // goes the same way back.
    g().user_click(4, season_row_of(11));
    g().user_press_key(keys::Up);
    EXPECT_EQ(g().active_row(), season_row_of(6));
    g().user_press_key(keys::Down);
    EXPECT_EQ(g().active_row(), season_row_of(11));
    g().user_press_key(keys::Home);
    EXPECT_EQ(g().active_row(), season_row_of(5));
    EXPECT_EQ(g().active_col(), 1);
}

TEST_F(SeasonalityModes, Closing_YesWithAFailingRowKeepsTheScreenAndStopsTheCloseAll) {
    ModeScreen& s = open_part9();
    g().user_enter(1, season_row_of(17), "50");
    // Yes starts a save, which 50 in January makes fail on the total; OK closes the box that
    // reports it.
    user.answer(Answer::Yes).answer(Answer::OK);
    unload_input_forms();
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, part9_closing_question);
    EXPECT_EQ(part9_closing_question, std::string("Do you wish to save the changes in\nPART 9 - SEASONALITY MODES FOR "
                                                  "VR ANNIVERSARY REPRICING LOANS & INVESTMENTS\n before closing the "
                                                  "screen?"));
    // A failed save has to stop the whole close-all, or the unsaved entry would be lost.
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.changed());
}

TEST_F(SeasonalityModes, Editions_GroupTitles) {
    open_part9();
    EXPECT_EQ(g().text(0, 22), "\nHOME IMPROVEMENT, HOME EQUITY LOANS\n ");
    EXPECT_EQ(g().text(0, season_row_of(3)), "MODE(S- 3) Moderate Season");
    EXPECT_EQ(g().text(kTotal, 0), "TOTAL");
    restart_bank();
    open_part9();
    EXPECT_EQ(g().text(0, 22), "COMMERCIAL LOANS");
    EXPECT_EQ(g().text(0, 8), "1st MORTGAGE ARMs, ASSET-BACKED ");
}

}  // namespace
}  // namespace tessaly::alm
