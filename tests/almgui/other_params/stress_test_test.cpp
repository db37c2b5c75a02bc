// Part 13 as the user meets it: stress.dat into four grids and the capacity
// field and back byte for byte, the grid 2 total, each grid's keys, the
// changed flag that keys alone never set, and the bank caption.
#include "almgui/other_params/stress_test.h"
#include "almgui/other_params/stress_notes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/shell/analysis_run.h"
#include "platform/forms/forms.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// stress.dat with the borrowing amounts given, titles with blanks at their edges.
std::string stress_file(const std::string& test1 = "25             3              ", int a = 1000, int b = 500,
                        int c = 0, int d = 250) {
    // Each of the first two lines fills a row of grid 1, its two numbers going to columns 2 and 3,
    // so 25 and 3 land in row 1.
    std::string out = test1 + "\r\n10             6              \r\n";
    const int amounts[] = {a, b, c, d};
    const char* const titles[] = {" FHLB ", "Corporate CU", "", "  Fed window"};
    // A borrowing takes two lines, title then amount, and becomes one row of grid 2. The edge
    // blanks and the empty third title would show up any trimming on the way in or out.
    for (int i = 0; i < 4; ++i) out += std::string(titles[i]) + "\r\n" + std::to_string(amounts[i]) + "\r\n";
    out += "123456\r\n";
    const char* const lines[] = {"Sale of branch ", "Other Sources II", " Fixed assets", "Other Uses II"};
    for (int l = 0; l < 4; ++l) {
        out += std::string(lines[l]) + "\r\n";
        // Value m stands in column m + 2 of grids 3 and 4: -1000 of the first line in column 3, a
        // 10 in column 12. Only the first line is negative, running from -1000 to -10000.
        for (int m = 1; m <= 10; ++m) out += std::to_string(l == 0 ? -m * 1000 : m) + "\r\n";
    }
    return out;
}

class StressTest : public test_rig::ParamRig {
protected:
    void SetUp() override {
        ParamRig::SetUp();
        dir.write("ALM01/stress.dat", stress_file());
    }
    void TearDown() override {
        // The rig's destroy_screens does not list this window, so the fixture destroys it itself,
        // before the rig beneath it goes down.
        destroy_program_grid("StressTestParameters");
        ParamRig::TearDown();
    }
    StressTestScreen& open_13() {
        // The cast is to a reference, so a screen of another type under this name throws
        // std::bad_cast instead of giving a null.
        return dynamic_cast<StressTestScreen&>(open_by_menu("enter_part13", "StressTestParameters"));
    }
};

TEST_F(StressTest, FileLoadsIntoTheGridsAndSavesBackByteForByte) {
    StressTestScreen& s = open_13();
    EXPECT_EQ(s.grid_n(1).text(2, 1), "25");
    EXPECT_EQ(s.grid_n(1).text(3, 1), "3");
    EXPECT_EQ(s.grid_n(2).text(2, 1), " FHLB ");
    EXPECT_EQ(s.grid_n(2).text(2, 4), "  Fed window");
    EXPECT_EQ(s.capacity().value(), 123456);
    EXPECT_EQ(s.grid_n(3).text(2, 1), "Sale of branch ");
    EXPECT_EQ(s.grid_n(3).text(3, 1), "-1000");
    EXPECT_EQ(s.grid_n(4).text(12, 2), "10");
    EXPECT_EQ(s.grid_n(2).back_color(1, 1), kStressGrey);
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.save_button().enabled());
    // A typed value equal to the old one still marks the screen changed.
    s.grid_n(1).user_enter(2, 1, "25");
    ASSERT_TRUE(s.changed());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_FALSE(s.changed());
    // The whole file is compared, so padding, title blanks and the empty title must all survive
    // loading and saving.
    EXPECT_EQ(scenario("stress.dat"), stress_file());
}

TEST_F(StressTest, TheTotalFollowsLineBAtOnceAndIsNotWritten) {
    StressTestScreen& s = open_13();
    // Row 5 is the sum of the four amounts: 1000 + 500 + 0 + 250 = 1750. Raising the second to 750
    // makes it 2000 with no save or reload between.
    EXPECT_EQ(s.grid_n(2).text(3, 5), "1750");
    s.grid_n(2).user_enter(3, 2, "750");
    EXPECT_EQ(s.grid_n(2).text(3, 5), "2000");
    EXPECT_EQ(s.grid_n(2).text(2, 5), "Total UNUSED Bor Capacity");
    ASSERT_TRUE(s.save_button().user_click());
    // The expected file differs from the loaded one in the second amount alone; a written total
    // would add a line.
    EXPECT_EQ(scenario("stress.dat"), stress_file("25             3              ", 1000, 750));
}

TEST_F(StressTest, AnEmptiedNumberCountsAndIsWrittenAsZero) {
    StressTestScreen& s = open_13();
    s.grid_n(2).user_enter(3, 1, "");
    // The emptied 1000 counts as 0 at once, leaving 500 + 0 + 250 = 750. In the file it becomes a
    // 0, unlike an emptied risk weight in Part 15, which is saved as an empty line.
    EXPECT_EQ(s.grid_n(2).text(3, 5), "750");
    s.grid_n(1).user_enter(3, 1, "");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("stress.dat"), stress_file("25             0              ", 0));
}

// A click on from_col, from_row sets the start, then cells[i] is the column and row expected after
// keys[i]. The test indexes cells by key without a check, so both lists must have the same length.
struct StressKeyCase {
    const char* name;
    int grid;
    int from_col, from_row;
    std::vector<int> keys;
    std::vector<std::pair<int, int>> cells;  // after each key
};

class StressKeys : public StressTest, public ::testing::WithParamInterface<StressKeyCase> {};

TEST_P(StressKeys, EachGridWalksItsOwnWay) {
    const StressKeyCase& k = GetParam();
    StressTestScreen& s = open_13();
    grid::Sheet& g = s.grid_n(k.grid);
    g.user_click(k.from_col, k.from_row);
    for (size_t i = 0; i < k.keys.size(); ++i) {
        EXPECT_EQ(g.user_press_key(k.keys[i]), 0) << i;
        EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), k.cells[i]) << "key " << i;
        // The highlight covers the row's entry cells, not just the active one, so column 2 is
        // yellow even when the active cell is in column 1.
        EXPECT_EQ(g.back_color(2, g.active_row()), grid::kYellow) << "key " << i;
    }
    EXPECT_FALSE(s.changed());
}

// Pairs are column, then row. In grid 3 End goes to column 10 of row 2, not to the last column, so
// two Rights reach 12 and the third wraps to column 1 of row 1. In grid 2 Enter moves down column
// 3 and stops at row 4, while Right from there wraps to column 2 of row 1. Grid 1 never enters
// column 1: Enter at column 3 goes on to column 2 of the next row.
INSTANTIATE_TEST_SUITE_P(
    Part13, StressKeys,
    ::testing::Values(
        StressKeyCase{"Grid3EndThenRightWraps", 3, 2, 1, {keys::End, keys::Right, keys::Right, keys::Right},
                {{10, 2}, {11, 2}, {12, 2}, {1, 1}}},
        StressKeyCase{"Grid2EnterStaysOnRow4", 2, 3, 3, {keys::Return, keys::Return, keys::Right}, {{3, 4}, {3, 4}, {2, 1}}},
        StressKeyCase{"Grid1EnterWrapsToTheNextRow", 1, 3, 1, {keys::Return, keys::Return, keys::Home, keys::End},
                {{2, 2}, {3, 2}, {2, 1}, {3, 2}}},
        StressKeyCase{"Grid4LeftStopsAtColumn1", 4, 2, 2, {keys::Left, keys::Left, keys::Up, keys::Up}, {{1, 2}, {1, 2}, {1, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<StressKeyCase>& info) { return std::string(info.param.name); });

TEST_F(StressTest, AClickOnTheTotalRowLandsOnRow4) {
    StressTestScreen& s = open_13();
    s.grid_n(2).user_click(1, 5);
    // The total row takes no cursor: the click moves up to row 4 and, coming from the title
    // column, over to column 2. The total itself keeps its grey.
    EXPECT_EQ(s.grid_n(2).active_row(), 4);
    EXPECT_EQ(s.grid_n(2).active_col(), 2);
    EXPECT_EQ(s.grid_n(2).back_color(3, 5), kStressGrey);
}

TEST_F(StressTest, AClickIntoGrid4ClearsGrid2sHighlight) {
    StressTestScreen& s = open_13();
    s.grid_n(2).user_click(3, 3);
    ASSERT_EQ(s.grid_n(2).back_color(2, 3), grid::kYellow);
    s.grid_n(4).user_click(6, 2);
    EXPECT_EQ(s.grid_n(2).back_color(2, 3), grid::kWhite);
    // Leaving the grid gives each column its own colour back: white for the entry cells, grey for
    // column 1.
    EXPECT_EQ(s.grid_n(2).back_color(1, 3), kStressGrey);
    EXPECT_EQ(s.grid_n(4).back_color(6, 2), grid::kYellow);
    EXPECT_EQ(s.grid_n(4).back_color(6, 1), grid::kWhite);
    EXPECT_EQ(std::make_pair(s.grid_n(4).active_col(), s.grid_n(4).active_row()), std::make_pair(6, 2));
}

// Moving about leaves the screen unchanged, so the first close is silent. On reopening, a single
// character typed and not yet entered is enough to make the close ask.
TEST_F(StressTest, ArrowsAloneCloseWithoutAPromptOneCharacterAsks) {
    StressTestScreen& s = open_13();
    s.grid_n(3).user_click(3, 1);
    s.grid_n(3).user_press_key(keys::Right);
    s.grid_n(3).user_press_key(keys::Down);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(open_param_screen("StressTestParameters"), nullptr);

    StressTestScreen& again = open_13();
    again.grid_n(4).user_click(5, 1);
    again.grid_n(4).user_type("7");
    // This answer is tied to a piece of the question's text, so it is given to the box that
    // contains it.
    user.answer_when("PART 13A - Stress Test Parameters", Answer::Cancel);
    ASSERT_TRUE(again.close_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 13A - Stress Test Parameters\nbefore closing the screen?");
    EXPECT_NE(open_param_screen("StressTestParameters"), nullptr);
}

TEST_F(StressTest, BankCaptionAndTheSaveAllTakesAChanged13) {
    restart_as(true);
    // restart_as rewrites only the rig's own parameter files, and stress.dat is not among them, so
    // it is written again before the screen opens.
    dir.write("ALM01/stress.dat", stress_file());
    StressTestScreen& s = open_13();
    EXPECT_EQ(s.label("Label3").caption(), "A 6 UNUSED Non-Local Deposit Capacity ($000s) ");
    s.capacity().user_enter("99");
    ASSERT_TRUE(s.changed());
    Integer status = 0;
    save_all_changed(status);
    EXPECT_FALSE(s.changed());
    // The search text starts with the line end before 99 and runs into the next title, so it
    // matches only if 99 is the whole capacity line and stands in its place.
    EXPECT_NE(scenario("stress.dat").find("\r\n99\r\nSale of branch \r\n"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::alm

namespace tessaly::alm {
namespace {

class StressNotesScreen : public StressTest {
protected:
    void TearDown() override {
        // The notes are opened from the Part 13 screen, so they are destroyed first and that
        // screen after them.
        destroy_stress_notes();
        StressTest::TearDown();
    }
    // Opens Part 13 and then the notes through its button. A test that needs a strnotes.dat must
    // write it before calling this, because the lines are filled on opening.
    forms::Form& open_notes() {
        StressTestScreen& s = open_13();
        EXPECT_TRUE(s.notes_button().user_click());
        forms::Form* f = stress_notes_form();
        EXPECT_NE(f, nullptr);
        EXPECT_NE(open_stress_notes(), nullptr);
        return *f;
    }
    // The five lines are one control array counted from 0, so index 4 is the last line of the
    // file.
    static forms::TextBox& line(forms::Form& f, int i) { return f.get<forms::TextBox>("Text", i); }
    static forms::CommandButton& save(forms::Form& f) { return f.get<forms::CommandButton>("Command2"); }
};

TEST_F(StressNotesScreen, WithoutAFileFiveEmptyLinesAndOneCharacterSavesFiveLines) {
    forms::Form& f = open_notes();
    EXPECT_EQ(f.caption(), "Contingency Funding Stress Test Notes");
    for (int i = 0; i < stress_note_count; ++i) EXPECT_EQ(line(f, i).text(), "") << i;
    EXPECT_FALSE(save(f).enabled());
    line(f, 0).user_type("x");
    ASSERT_TRUE(save(f).enabled());
    ASSERT_TRUE(save(f).user_click());
    EXPECT_FALSE(save(f).enabled());
    // All five lines are written whatever is filled in: x, then four empty ones.
    EXPECT_EQ(scenario("strnotes.dat"), "x\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(StressNotesScreen, LinesLoadInPlaceAndAPasteKeeps120Characters) {
    dir.write("ALM01/strnotes.dat", "  first\r\nsecond\r\n\r\nfourth\r\n" + std::string(130, 'L') + "\r\n");
    forms::Form& f = open_notes();
    EXPECT_EQ(line(f, 0).text(), "  first");
    EXPECT_EQ(line(f, 2).text(), "");
    EXPECT_EQ(line(f, 3).text(), "fourth");
    EXPECT_EQ(line(f, 4).text(), std::string(120, 'L'));
    // Cutting the 130 characters to 120 on loading does not count as a change. The shorter line
    // reaches the file only when another edit leads to a save, as it does below.
    EXPECT_FALSE(save(f).enabled());
    line(f, 2).set_focus();
    line(f, 2).set_sel_text(std::string(121, 'p'));  // a paste
    EXPECT_EQ(line(f, 2).text(), std::string(120, 'p'));
    ASSERT_TRUE(save(f).user_click());
    EXPECT_EQ(scenario("strnotes.dat"),
              "  first\r\nsecond\r\n" + std::string(120, 'p') + "\r\nfourth\r\n" + std::string(120, 'L') + "\r\n");
}

TEST_F(StressNotesScreen, ItsOwnPromptCancelKeepsTheTextAndNoLeavesTheFile) {
    forms::Form& f = open_notes();
    line(f, 1).user_type("kept");
    user.answer_when("Stress Test Notes", Answer::Cancel);
    // Unloading raises the prompt. Cancel stops the unload, so the form is still there to be read
    // and unloaded a second time.
    f.unload();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\n the Contingency Funding Stress Test Notes?");
    ASSERT_NE(open_stress_notes(), nullptr);
    EXPECT_EQ(line(f, 1).text(), "kept");
    user.answer_when("Stress Test Notes", Answer::No);
    f.unload();
    EXPECT_EQ(open_stress_notes(), nullptr);
    // No file existed at the start, so its absence shows that neither Cancel nor No wrote one.
    EXPECT_FALSE(std::filesystem::exists(dir / "ALM01/strnotes.dat"));
}

TEST_F(StressNotesScreen, TheSaveAllPassesItByAndTheCloseAllAsksForIt) {
    forms::Form& f = open_notes();
    line(f, 4).user_type("unsaved");
    Integer status = 0;
    // Saving all changed screens takes Part 13 but not the notes: the typed line stays unsaved and
    // no file appears.
    save_all_changed(status);
    EXPECT_FALSE(std::filesystem::exists(dir / "ALM01/strnotes.dat"));
    user.answer_when("Stress Test Notes", Answer::Yes);
    unload_input_forms();
    // Part 13 is open too but unchanged, so the notes' question is the only one. Yes then writes
    // four empty lines before the text, which was typed in the fifth.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(open_stress_notes(), nullptr);
    EXPECT_EQ(scenario("strnotes.dat"), "\r\n\r\n\r\n\r\nunsaved\r\n");
}

TEST_F(StressNotesScreen, HelpGivesTheGeneralTopic) {
    forms::Form& f = open_notes();
    EXPECT_EQ(help_context_of_key(f.link_topic()), 10);
}

}  // namespace
}  // namespace tessaly::alm
