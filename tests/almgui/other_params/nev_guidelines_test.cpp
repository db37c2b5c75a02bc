// Part 11A as the user meets it: shocks typed into the grid, the order check
// of Save, the closing prompt and Exit, the guideline texts kept upper-cased
// and trimmed, and the hidden third column carried through.
#include "almgui/other_params/nev_guidelines.h"

#include <gtest/gtest.h>

#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace nev = nev_col;

// Drives the Part 11A grid through typed entries and button clicks, then checks the cells, the
// message boxes and the bytes of almpolcy.dat. A typed value marks the screen changed, and Save
// first checks that the eight shocks rise strictly from row to row. If they don't, a message names
// the row and both the file and the changed state stay. Closing through Exit goes through the same
// check, so a refused save also keeps the program up. Scripted answers must be queued before the
// click that raises their box.
class NevGuidelines : public test_rig::ParamRig {
protected:
    // Grid rows count from 1 and the array from 0, so row 5 takes shocks[4]. The parameter is a
    // reference to an array of exactly eight, so a list of another length doesn't compile.
    void type_shocks(NevGuidelinesScreen& s, const int (&shocks)[8]) {
        for (int row = 1; row <= 8; ++row) s.grid().user_enter(nev::shock, row, std::to_string(shocks[row - 1]));
    }
};

TEST_F(NevGuidelines, AscendingShocksSaveThirtyTwoLines) {
    // As a new scenario has it: every line 0.
    std::string zeros;
    // Eight rows of four values, the hidden column included, make the 32 lines.
    for (int i = 0; i < 32; ++i) zeros += "0\r\n";
    dir.write("ALM01/almpolcy.dat", zeros);
    NevGuidelinesScreen& s = open_11a();
    // Eight equal zeros break the ascending rule, yet loading them doesn't mark the screen
    // changed. The rule is applied at Save.
    EXPECT_FALSE(s.changed());
    // Rises at each step, with no zero among the tests, and so passes the order check.
    const int shocks[8] = {-300, -200, -100, 100, 200, 300, 400, 500};
    type_shocks(s, shocks);
    s.grid().user_enter(nev::min_ratio, 1, "6%");
    s.grid().user_enter(nev::max_decline, 8, "25%");
    ASSERT_TRUE(s.changed());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.save_button().enabled());
    // Compares the whole file, so the cells left at 0 are checked along with the typed ones.
    test::expect_golden("other_params/almpolcy.dat", scenario("almpolcy.dat"));
}

struct OrderCase {
    const char* name;
    int shocks[8];
    // Counts from 1, as the grid does, and names the later row of the offending pair.
    int first_out_of_order;  // the row the refusal names
};

class ShocksOutOfOrder : public NevGuidelines, public ::testing::WithParamInterface<OrderCase> {};

// Equal counts as out of order, and so does a fall at the last test.
TEST_P(ShocksOutOfOrder, SaveShowsTheMessageKeepsTheFileAndStaysEnabled) {
    NevGuidelinesScreen& s = open_11a();
    // Read before anything is typed, to show below that the refused save wrote nothing.
    const std::string before = scenario("almpolcy.dat");
    type_shocks(s, GetParam().shocks);
    user.answer_when("ascending order", Answer::OK);
    // The click itself succeeds because the button is enabled; the refusal shows in the box and in
    // the state left behind.
    ASSERT_TRUE(s.save_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    const auto& box = user.boxes()[0].box;
    EXPECT_EQ(box.text, "In PART 11A -  ALM POLICY GUIDELINES FOR NEV,\n"
                        "the USER-DEFINED SHOCK TESTS must be in ascending order\n"
                        "before the data in this screen can be saved.\n\nRow " +
                            std::to_string(GetParam().first_out_of_order) +
                            ", column 1: User-Defined Shock Tests in Basis Points");
    EXPECT_EQ(box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(box.title, app_title);
    EXPECT_EQ(scenario("almpolcy.dat"), before);
    // Save stays enabled and the entries stay marked as changed, so the user can correct the row
    // and save again.
    EXPECT_TRUE(s.save_button().enabled());
    EXPECT_TRUE(s.changed());
}

// In the first case test 5 is 100 after a test 4 of 100, and equal isn't ascending, so row 5 is
// named. In the second, 350 follows 400, so row 8 is named; this also shows that the check reaches
// the last pair.
INSTANTIATE_TEST_SUITE_P(
    Part11A, ShocksOutOfOrder,
    ::testing::Values(OrderCase{"Test5EqualsTest4", {-300, -200, -100, 100, 100, 300, 400, 500}, 5},
                      OrderCase{"Test8BelowTest7", {-300, -200, -100, 100, 200, 300, 400, 350}, 8}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Exit asks about the changed part, Yes starts the save, the save is refused, and the refusal has
// to stop the exit. Otherwise the program would end and lose the entries.
TEST_F(NevGuidelines, ExitWithYesOverShocksOutOfOrderShowsTheMessageAndTheProgramStaysUp) {
    NevGuidelinesScreen& s = open_11a();
    const std::string before = scenario("almpolcy.dat");
    s.grid().user_enter(nev::shock, 5, "100");  // test 4 is 100 too
    user.answer_when("PART 11A - ALM POLICY GUIDELINES FOR NEV", Answer::Yes);
    user.answer_when("ascending order", Answer::OK);
    ASSERT_TRUE(item("exit").user_click());
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(scenario("almpolcy.dat"), before);
    // Exactly two boxes, in this order: the closing prompt, then the order message that its Yes
    // led to.
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 11A - ALM POLICY GUIDELINES FOR NEV\nbefore closing the screen?");
    EXPECT_EQ(user.boxes()[1].box.text,
              std::string(nev_order_message) + "\n\nRow 5, column 1: User-Defined Shock Tests in Basis Points");
}

TEST_F(NevGuidelines, AGuidelineIsShownAndSavedTrimmedInUpperCase_TheShockAsTyped) {
    NevGuidelinesScreen& s = open_11a();
    s.grid().user_enter(nev::min_ratio, 2, "  at least 7% ");
    // Trimming and upper-casing take effect on entry, before any save: "  at least 7% " already
    // reads "AT LEAST 7%" in the cell.
    EXPECT_EQ(s.grid().text(nev::min_ratio, 2), "AT LEAST 7%");
    // The new shock has to keep the column ascending, or the Save below would be refused.
    s.grid().user_enter(nev::shock, 2, "-250");
    EXPECT_EQ(s.grid().text(nev::shock, 2), "-250");
    ASSERT_TRUE(s.save_button().user_click());
    const std::string file = scenario("almpolcy.dat");
    // The file runs row by row, so the shock of row 2 is directly followed by its ratio. The
    // leading line end makes sure -250 is a whole line and not the tail of another value.
    EXPECT_NE(file.find("\r\n-250\r\nAT LEAST 7%\r\n"), std::string::npos) << file;
}

TEST_F(NevGuidelines, TheHiddenThirdColumnSurvivesALoadAndASave) {
    dir.write("ALM01/almpolcy.dat", test_rig::almpolcy_file(test_rig::ascending_shocks, "150 bp"));
    NevGuidelinesScreen& s = open_11a();
    // Width 0 hides the column, but its cells still hold the loaded text, and Save writes them
    // back.
    EXPECT_EQ(s.grid().col_width(nev::max_bp_change), 0);
    EXPECT_EQ(s.grid().text(nev::max_bp_change, 3), "150 bp");
    s.grid().user_enter(nev::max_decline, 1, "30%");
    ASSERT_TRUE(s.save_button().user_click());
    std::string expected = test_rig::almpolcy_file(test_rig::ascending_shocks, "150 bp");
    // The edit was made in row 1, so the first NONE in the file is the one to swap. The other
    // lines, with each "150 bp", must come back byte for byte.
    expected.replace(expected.find("NONE"), 4, "30%");
    EXPECT_BYTES_EQ(expected, scenario("almpolcy.dat"));
}

// A click lands where it is made; the row it lands on is the only yellow one.
TEST_F(NevGuidelines, ClickMovesTheCellAndTheHighlight) {
    NevGuidelinesScreen& s = open_11a();
    grid::Sheet& g = s.grid();
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(g.active_col(), 1);
    // The active cell is in column 1, yet another column of row 1 is yellow: the highlight covers
    // the row, not just the cell.
    EXPECT_EQ(g.back_color(nev::min_ratio, 1), grid::kYellow);
    g.user_click(nev::max_decline, 6);
    EXPECT_EQ(g.active_col(), nev::max_decline);
    EXPECT_EQ(g.active_row(), 6);
    EXPECT_EQ(g.back_color(nev::shock, 6), grid::kYellow);
    // The row that was left must turn white again, or two rows would look selected.
    EXPECT_EQ(g.back_color(nev::shock, 1), grid::kWhite);
}

}  // namespace
}  // namespace tessaly::alm

namespace tessaly::alm {
namespace {

// The fixed window of 7425 x 4900: a grid of 9700 x 2620 would start its
// first column outside the window and hide the last test below a bar.
TEST_F(NevGuidelines, TheFixedWindowShowsEveryTestAndColumnInsideIt) {
    NevGuidelinesScreen& s = open_11a();
    const forms::Form& f = s.form();
    EXPECT_EQ(f.width(), 7425);
    EXPECT_EQ(f.height(), 4900);
    const grid::Sheet& g = s.grid();
    double width = 0, height = 0;
    // Both sums start at 0 to take in the heading column and the heading row. The hidden column
    // adds nothing, as its width is 0.
    for (int c = 0; c <= g.max_cols(); ++c) width += g.col_width(c) * grid::kTwipsPerWidthUnit;
    for (int r = 0; r <= g.max_rows(); ++r) height += g.row_height(r) * grid::kTwipsPerHeightUnit;
    EXPECT_GE(g.left(), 0);
    EXPECT_LE(g.left() + g.width(), f.width());
    // The grid must be at least as large as its cells together, so that no test or column has to
    // be scrolled to.
    EXPECT_GE(g.width(), width);
    EXPECT_GE(g.height(), height);
    // The button's top is 4900 - 1250 = 3650, so the grid has to end at or above 3650.
    EXPECT_LE(g.top() + g.height(), s.save_button().top());
    EXPECT_EQ(s.save_button().top(), 4900 - 1250);
}

}  // namespace
}  // namespace tessaly::alm
