// Part 14B: the two layouts and the re-layout on an ownership click, the
// file the writer writes, and the beep before the closing prompt.
#include "almgui/other_params/valuation.h"

#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "tests/almgui/other_params/field_screen_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
constexpr int kValue = ValuationScreen::value_col;

class Part14B : public test_rig::FieldScreenRig {
protected:
    void SetUp() override {
        FieldScreenRig::SetUp();
        restart_in(true);  // the bank edition's menu shows 14B
    }
};

TEST_F(Part14B, AMutualFileOpensWithoutTheGrid_5000By4200) {
    // The ownership comes first, 0 for mutual, then the three grid values and two empty lines.
    dir.write("ALM01/valuaton.dat", " 0 \r\n12.5\r\n3000\r\n.4\r\n\r\n\r\n");
    ValuationScreen& s = open_14b();
    const forms::Form& f = s.form();
    EXPECT_EQ(f.caption(), "Part 14: TAX & VALUATION  INPUTS");
    EXPECT_TRUE(s.ownership(0).value());
    EXPECT_FALSE(s.grid().visible());
    EXPECT_EQ(f.width(), 5000);
    EXPECT_EQ(f.height(), 4200);
    EXPECT_EQ(f.left(), (forms::screen().width() - 5000) / 2);
    // From 300 the frame runs to 4700, which leaves 300 of the window's 5000 on the right too.
    // Save starts at the same left edge.
    EXPECT_EQ(s.ownership_frame().width(), 4400);
    EXPECT_EQ(s.ownership_frame().left(), 300);
    EXPECT_EQ(s.save_button().top(), 2350);
    EXPECT_EQ(s.save_button().left(), 300);
    EXPECT_EQ(s.close_button().left(), 300 + 1200 + 2000);
    EXPECT_FALSE(s.changed()) << "the stored choice marks nothing";
    EXPECT_FALSE(s.save_button().enabled());
}

TEST_F(Part14B, ClickingStockholderOwnedShowsTheGridLaysTheWindowOutAgainAndEnablesSave) {
    dir.write("ALM01/valuaton.dat", " 0 \r\n12.5\r\n3000\r\n.4\r\n\r\n\r\n");
    ValuationScreen& s = open_14b();
    ASSERT_TRUE(s.ownership(1).user_click());
    // The two ownership choices exclude each other: the click on the second clears the first.
    EXPECT_FALSE(s.ownership(0).value());
    EXPECT_TRUE(s.grid().visible());
    // Heading row 0 and three rows of 11, at 23 twips a unit, and 4200 more.
    EXPECT_EQ(s.form().height(), 33 * 23 + 4200);
    EXPECT_EQ(s.grid().top(), 1500);
    EXPECT_EQ(s.ownership_frame().left(), s.grid().left());
    EXPECT_EQ(s.ownership_frame().width(), s.grid().width());
    // The window is now 759 + 4200 = 4959 high, which puts Save at 3109. The mutual layout fits
    // the same distance from the bottom: 4200 - 1850 = 2350.
    EXPECT_EQ(s.save_button().top(), s.form().height() - 1850);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.save_button().enabled());
    // The figures were read at opening although the grid was hidden. Row 1 is shown with two
    // decimals, so 12.5 becomes 12.50, while the shares in row 2 have none.
    EXPECT_EQ(s.grid().text(kValue, 1), "12.50");
    EXPECT_EQ(s.grid().text(kValue, 2), "3000");
    EXPECT_EQ(s.grid().text(ValuationScreen::title_col, 2), "2. Shares Outstanding (000s)");
}

TEST_F(Part14B, TheSaveWritesTheOwnershipThreeValuesAndTwoEmptyLines) {
    ValuationScreen& s = open_14b();
    // The cells are typed into next, so the test stops here if the stored ownership did not open
    // the grid.
    ASSERT_TRUE(s.grid().visible());
    s.grid().user_enter(kValue, 1, "41.25");
    s.grid().user_enter(kValue, 2, "123456789");
    s.grid().user_enter(kValue, 3, "1.5");
    ASSERT_TRUE(s.save_button().user_click());
    // The whole file is compared with the stored one, so blanks and the two empty lines count as
    // much as the figures.
    test::expect_golden("other_params/valuaton.dat", scenario("valuaton.dat"));
}

TEST_F(Part14B, MutualSavedKeepsTheHiddenFigures) {
    ValuationScreen& s = open_14b();
    ASSERT_TRUE(s.ownership(0).user_click());
    EXPECT_FALSE(s.grid().visible());
    ASSERT_TRUE(s.save_button().user_click());
    // Only the grid is hidden, not its contents: the three values are written after the ownership
    // 0. The third one gets a leading zero, 0.4.
    EXPECT_EQ(scenario("valuaton.dat"), " 0 \r\n12.5\r\n3000\r\n0.4\r\n\r\n\r\n");
}

TEST_F(Part14B, OneBeepBeforeThePrompt_CancelInTheMutualLayoutKeepsTheGridHidden) {
    ValuationScreen& s = open_14b();
    ASSERT_TRUE(s.ownership(0).user_click());
    // The counter belongs to the application and runs on, so the test compares the count before
    // and after the click.
    const int beeps = forms::app().beeps();
    user.answer(Answer::Cancel);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 14B - VALUATION INPUTS\nbefore closing the screen?");
    EXPECT_TRUE(s.is_open());
    // Cancel keeps the screen open, and it must not fall back to the wider layout with the grid.
    EXPECT_FALSE(s.grid().visible());
    EXPECT_EQ(s.form().width(), 5000);
    // A second answer is needed because the change is still unsaved and closing asks again.
    user.answer(Answer::No);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(part_open[Screen::Valuation]);
}

TEST_F(Part14B, AnOwnershipOtherThanZeroOrOneOpensMutualWithOneMessage) {
    dir.write("ALM01/valuaton.dat", " 7 \r\n12.5\r\n3000\r\n.4\r\n\r\n\r\n");
    user.answer_when("valuaton.dat", Answer::OK);
    ValuationScreen& s = open_14b();
    ASSERT_EQ(user.boxes().size(), 1u);
    // 7 is neither choice, so the screen reports the file once and falls back to mutual. The
    // figures after the bad line are still read, as the 3000 in the hidden grid shows.
    EXPECT_TRUE(s.ownership(0).value());
    EXPECT_EQ(s.grid().value(kValue, 2), "3000");
}

}  // namespace
}  // namespace tessaly::alm
