// Part 14A (tax rates) and Part 15 (risk weights): the rates the cells take,
// what the file holds and reads back, Save without changes, the prompts and
// the titles of the statement lines.
#include "almgui/other_params/rate_column_screens.h"

#include <gtest/gtest.h>

#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
constexpr int kRate = RateColumnScreen::rate_col;

// Both screens are opened through bank menus, so every test here runs after a restart as that
// edition.
class RateScreens : public test_rig::ParamRig {
protected:
    void SetUp() override {
        ParamRig::SetUp();
        // This comes after ParamRig::SetUp because restart_as takes down the rig's screens and
        // restarts the program that SetUp started. It then writes the parameter files again, so
        // each test begins with 6 and 21 in taxrates.dat and 0 followed by eight 100s in
        // riskwgt.dat.
        restart_as(true);  // 14A and 15 are on the bank edition's menus
    }
};

TEST_F(RateScreens, TaxRate_ZeroAndHundredStand_HundredPointFiveDoesNot) {
    ParamScreen& s = open_14a();
    grid::Sheet& g = s.grid();
    g.user_enter(kRate, 1, "0");
    g.user_enter(kRate, 2, "100");
    EXPECT_EQ(g.value(kRate, 1), "0");
    EXPECT_EQ(g.value(kRate, 2), "100");
    // Refused as it is typed or at Enter: the cell keeps 100.
    g.user_enter(kRate, 2, "100.5");
    // A refusal may leave the cell in edit mode or not. Cancelling an open edit means the next
    // line reads the value the cell holds and not the text being typed.
    if (g.edit_mode()) g.user_cancel_edit();
    EXPECT_EQ(g.value(kRate, 2), "100");

    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("taxrates.dat"), "0\r\n100\r\n");
}

// The file is written before the menu click because the screen reads it on opening. Row 2 shows
// two decimals, 8.50, whatever form the file has.
TEST_F(RateScreens, TaxRate_AnEmptyLineOpensAsZero_AndAnUnchangedSaveWritesNothing) {
    dir.write("ALM01/taxrates.dat", "\r\n 8.5 \r\n");
    ParamScreen& s = open_14a();
    EXPECT_EQ(s.grid().value(kRate, 1), "0");
    EXPECT_EQ(s.grid().text(kRate, 2), "8.50");
    EXPECT_EQ(s.grid().text(RateColumnScreen::title_col, 2), "Federal Income Tax Rate");
    EXPECT_TRUE(user.boxes().empty());
    ASSERT_FALSE(s.save_button().enabled());
    s.save_click();  // as the button would, were it not grey
    // Row 1 was read as 0, so a write would have put 0 in place of the empty line. Unchanged bytes
    // show that save_click stopped before writing.
    EXPECT_EQ(scenario("taxrates.dat"), "\r\n 8.5 \r\n");
}

// The name becomes the test's suffix, the item is the menu entry clicked, the window is the name
// the screen is looked up by, and the question is the whole text of the prompt, line breaks
// included.
struct PromptCase {
    const char* name;
    const char* item;
    const char* window;
    const char* question;
};

class RatePrompts : public RateScreens, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(RatePrompts, ClosingAChangedScreenAsksAndCancelKeepsIt) {
    const PromptCase& c = GetParam();
    ParamScreen& s = open_by_menu(c.item, c.window);
    s.grid().user_enter(kRate, 1, "12.5");
    // The answer is set before the click, since the prompt comes up and is answered within it.
    user.answer(Answer::Cancel);
    ASSERT_TRUE(s.close_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, c.question);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(s.grid().value(kRate, 1), "12.5");
    user.answer(Answer::Yes);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(part_open[s.screen_id()]);
    // The two files differ in length, 2 lines against 9, so the shared body checks just the first
    // line: "12.5" and its line end are 6 characters.
    EXPECT_EQ(scenario(s.spec().data_file).substr(0, 6), "12.5\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Parts14AAnd15, RatePrompts,
    ::testing::Values(PromptCase{"TaxRates", "enter_part14a_bank", "TaxRates",
                                 "Do you wish to save the changes in\nPART 14A - Tax Rates\nbefore closing the screen?"},
                      PromptCase{"RiskWgt", "enter_part15", "RiskWgt",
                                 "Do you wish to save the changes in\nPART 15 - Risk Weights for Cash and Other "
                                 "Assets\nbefore closing the screen?"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(RateScreens, RiskWeights_RoundTripAndAnEmptiedWeightIsAnEmptyLineThatReadsBackAsZero) {
    ParamScreen& s = open_15();
    grid::Sheet& g = s.grid();
    const char* typed[] = {"0", "20", "50", "100"};
    for (int row = 1; row <= 4; ++row) g.user_enter(kRate, row, typed[row - 1]);
    g.user_enter(kRate, 5, "");
    // Emptied is not the same as 0 while the screen is open: the cell is empty and is saved as an
    // empty line. It turns into 0 when the file is next read.
    EXPECT_TRUE(g.cell(kRate, 5).is_empty());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("riskwgt.dat"), "0\r\n20\r\n50\r\n100\r\n\r\n100\r\n100\r\n100\r\n100\r\n");

    // The save cleared the changes, so this close asks nothing, which the empty box list at the
    // end confirms. Opening again then takes the values from the file.
    ASSERT_TRUE(s.close_button().user_click());
    ParamScreen& again = open_15();
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(again.grid().value(kRate, row), typed[row - 1]) << row;
    EXPECT_EQ(again.grid().value(kRate, 5), "0");
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(RateScreens, RiskWeights_RowsCarryTheirLinesTitlesAndAClickLandsOnTheWeight) {
    ParamScreen& s = open_15();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.text(RateColumnScreen::title_col, 1), "   1 TITLE 1                 ");
    EXPECT_EQ(g.text(RateColumnScreen::title_col, 9), "  79 TITLE 79                ");
    g.user_click(RateColumnScreen::title_col, 4);
    EXPECT_EQ(g.active_col(), kRate);
    EXPECT_EQ(g.active_row(), 4);
    g.user_click(kRate, 0);  // the heading row: row 1
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(g.back_color(kRate, 1), grid::kYellow);
    EXPECT_EQ(g.back_color(kRate, 4), grid::kWhite);
}

}  // namespace
}  // namespace tessaly::alm
