// Part 10A as the user meets it from its menu: armcap.dat into the cap
// headings and the share rows, the live "No Caps" remainder with its
// reminder, Save's refusal of a row above 100, a retyped heading written in
// all 18 blocks, the rows a business-loan Part feeds kept as stored, the
// keys, the closing prompt, the run's collection and the unchecked print copy.
#include "almgui/other_params/caps_on_arms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "almgui/core/program_state.h"
#include "almgui/output/input_report.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/cross_checks.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using dialogs::Answer;
namespace keys = forms::keys;
using S = CapsOnArmsScreen;

// A shares line: the given words, then " 0 " up to ten values.
std::string shares(std::vector<std::string> words = {}) {
    words.resize(10, "0");
    std::string out;
    for (const std::string& w : words) out += (w[0] == '-' ? "" : " ") + w + " ";
    return out;
}

// armcap.dat with the headings 1%/10.5%, 2%/11.0%, 3%/12.0% ... 9%/18.0%,
// 0%/09.5% and the shares of the rows given (others all 0).
std::string armcap_file(const std::map<int, std::vector<std::string>>& rows = {},
                        const std::string& caps = " 1  2  3  4  5  6  7  8  9  0 ",
                        const std::string& rates = " 10.5  11  12  13  14  15  16  17  18  9.5 ") {
    std::string out;
    for (int row = 1; row <= 18; ++row) {
        const auto it = rows.find(row);
        out += " 10 \r\n" + caps + "\r\n" + rates + "\r\n" + shares(it == rows.end() ? std::vector<std::string>{} : it->second) +
               "\r\n";
    }
    return out;
}

// mbllines.dat with one line fed by Part 1E, of the nine records for lines
// 22-25, 37-40 and 44.
std::string line_fed(int fed) {
    std::string out;
    for (int line : {22, 23, 24, 25, 37, 38, 39, 40, 44}) out += line == fed ? " 1  0  0 \r\n" : " 0  0  0 \r\n";
    return out;
}

class Caps : public test_rig::ParamRig {
protected:
    void SetUp() override {
        ParamRig::SetUp();
        dir.write("ALM01/armcap.dat", armcap_file({{1, {"25", "25"}}, {2, {"33.33", "33.33", "33.34"}}}));
    }
    void TearDown() override {
        destroy_program_grid("Caps_on_Arms");
        ParamRig::TearDown();
    }
    S& open_10a() { return dynamic_cast<S&>(open_by_menu("enter_part10a", "Caps_on_Arms")); }
    // A click on the heading, the characters typed, Enter.
    static void retype_heading(S& s, int col, const std::string& typed) {
        s.grid().user_click(col, 0);
        s.grid().user_type(typed);
        s.grid().user_press_key(keys::Return);
    }
};

TEST_F(Caps, OpensOnTheFileWithTitlesAmountsHeadingsAndRemainders) {
    dir.write("ALM01/armcap.dat", armcap_file({{1, {"25", "25"}}, {2, {"33.33", "33.33", "33.34"}}, {6, {"60", "50"}}}));
    S& s = open_10a();
    const grid::Sheet& g = s.grid();
    EXPECT_EQ(s.form().caption(), "PART 10:  OTHER PARAMETERS");
    EXPECT_EQ(g.max_cols(), 12);
    EXPECT_EQ(g.max_rows(), 18);
    EXPECT_EQ(g.text(2, 0), "1%/10.5%");
    EXPECT_EQ(g.text(4, 0), "3%/12.0%");
    EXPECT_EQ(g.text(11, 0), "0%/09.5%");
    EXPECT_EQ(g.cell_type(2, 0), grid::CellType::Picture);
    EXPECT_EQ(g.text(12, 0), "No Caps");
    EXPECT_EQ(g.back_color(12, 0), grid::kLightGrey);
    // The line's label, a blank and its title; its balance, locked grey.
    EXPECT_EQ(g.text(0, 1), finance_line_label[27] + " " + finance_title[27]);
    EXPECT_EQ(g.text(0, 18), finance_line_label[44] + " " + finance_title[44]);
    EXPECT_EQ(g.text(1, 1), "270");
    EXPECT_TRUE(g.locked(1, 1));
    EXPECT_EQ(g.text(2, 1), "25.0");
    EXPECT_EQ(g.text(12, 1), "50.0");
    EXPECT_EQ(g.text(12, 3), "100.0");
    // Two decimals show one; the remainder is of the stored shares.
    EXPECT_EQ(g.text(2, 2), "33.3");
    EXPECT_EQ(g.text(12, 2), "0.0");
    EXPECT_TRUE(g.locked(12, 2));
    // A stored row above 100 opens as it is: grey, without a reminder.
    EXPECT_EQ(g.text(12, 6), "-10.0");
    EXPECT_EQ(g.back_color(12, 6), grid::kLightGrey);
    EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), std::make_pair(2, 1));
    EXPECT_EQ(g.back_color(5, 1), grid::kYellow);
    EXPECT_EQ(g.back_color(12, 1), grid::kLightGrey);
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Caps, ARowOf100Point5IsRedWithAReminderAndSaveRefusesItLeavingTheFile) {
    S& s = open_10a();
    grid::Sheet& g = s.grid();
    const std::string before = scenario("armcap.dat");
    g.user_enter(2, 4, "50");
    EXPECT_EQ(g.text(12, 4), "50.0");
    const int beeps = forms::app().beeps();
    user.answer_when(caps_row_sum_rule, Answer::OK);
    g.user_enter(3, 4, "50.5");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "The sum of pcts in a row must be less than or equal to 100.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(g.text(12, 4), "-0.5");
    EXPECT_EQ(g.back_color(12, 4), grid::kRed);
    EXPECT_EQ(g.text(3, 4), "50.5") << "the entry stays";

    g.user_click(5, 9);
    user.answer_when("In PART 10A: % OF LOANS IN EACH CAP STRUCTURE:\nThe sum of pcts in a row must be less than or "
                     "equal to 100.",
                     Answer::OK);
    ASSERT_TRUE(s.save_button().user_click());
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[1].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[1].shown_title, app_title);
    EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), std::make_pair(11, 4));
    EXPECT_EQ(g.back_color(2, 4), grid::kYellow);
    EXPECT_EQ(scenario("armcap.dat"), before);
    EXPECT_TRUE(s.save_button().enabled());
    EXPECT_TRUE(s.changed());

    // Exactly 100 passes: no reminder, a grey 0.0, and it saves.
    g.user_enter(3, 4, "50");
    EXPECT_EQ(g.text(12, 4), "0.0");
    EXPECT_EQ(g.back_color(12, 4), grid::kLightGrey);
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_FALSE(s.changed());
    EXPECT_NE(scenario("armcap.dat").find(shares({"50", "50"})), std::string::npos);
}

TEST_F(Caps, AWriteThatFailsKeepsTheOldFileAndTheChanges) {
    S& s = open_10a();
    const std::string before = scenario("armcap.dat");
    const auto files_of_scenario = [this] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "ALM01")) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> files_before = files_of_scenario();
    s.grid().user_enter(2, 7, "12.5");
    rt::fail_nth_write_for_tests(40);
    user.answer_when("The caps on variable-rate loans could not be saved.", Answer::OK);
    ASSERT_TRUE(s.save_button().user_click());
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(scenario("armcap.dat"), before);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.save_button().enabled());
    EXPECT_EQ(files_of_scenario(), files_before) << "no temporary left behind";
}

// A retyped heading goes into all 18 blocks (the golden file), with the
// shares as shown: 33.33 as 33.3, a half as .5, an emptied cell as 0.
TEST_F(Caps, ARetypedHeadingIsWrittenInEveryBlockAndComesBackOnReopening) {
    dir.write("ALM01/armcap.dat", armcap_file({{1, {"25", "25"}}, {2, {"33.33", "33.33", "33.34"}}, {5, {".5", "99.5"}}},
                                              " 1  2  7  4  5  6  7  8  9  0 "));
    S& s = open_10a();
    grid::Sheet& g = s.grid();
    const int beeps = forms::app().beeps();
    retype_heading(s, 4, "3%/12.5%");
    // The "." typed is refused with a beep; the mask holds the point.
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(g.text(4, 0), "3%/12.5%");
    EXPECT_TRUE(s.changed());
    // Down from the heading: the first row below it.
    EXPECT_EQ(g.user_press_key(keys::Down), 0);
    EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), std::make_pair(4, 1));
    EXPECT_EQ(g.back_color(4, 0), grid::kWhite);
    g.user_enter(3, 1, "");
    EXPECT_EQ(g.text(12, 1), "75.0");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("other_params/armcap.dat", scenario("armcap.dat"));

    ASSERT_TRUE(s.close_button().user_click());
    S& again = open_10a();
    EXPECT_EQ(again.grid().text(4, 0), "3%/12.5%");
    EXPECT_EQ(again.grid().text(2, 2), "33.3");
}

TEST_F(Caps, AHeadingTypedShortShowsWhatSaveWillWrite) {
    S& s = open_10a();
    retype_heading(s, 6, "47");
    EXPECT_EQ(s.grid().text(6, 0), "4%/07.0%");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_NE(scenario("armcap.dat").find(" 1  2  3  4  4  6 "), std::string::npos);
    EXPECT_NE(scenario("armcap.dat").find(" 10.5  11  12  13  7  15 "), std::string::npos);
}

// Line 38 (row 12) fed by a business-loan Part: hidden, locked, its 110
// stored as read (two decimals kept) and not checked; the run's check of
// the saved file passes.
TEST_F(Caps, ARowAPartFeedsIsHiddenAndWrittenBackAsStored) {
    dir.write("ALM01/mbllines.dat", line_fed(38));
    dir.write("ALM01/armcap.dat", armcap_file({{12, {"60", "50.25"}}, {13, {"33.33"}}}));
    S& s = open_10a();
    grid::Sheet& g = s.grid();
    EXPECT_TRUE(s.row_hidden(12));
    EXPECT_TRUE(g.row_hidden(12));
    EXPECT_FALSE(g.row_hidden(11));
    EXPECT_TRUE(g.locked(2, 12));
    EXPECT_EQ(g.back_color(2, 12), grid::kLightGrey);
    g.user_enter(2, 1, "5");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(s.changed());
    const std::string saved = scenario("armcap.dat");
    EXPECT_EQ(saved, armcap_file({{1, {"5"}}, {12, {"60", "50.25"}}, {13, {"33.3"}}}));

    bool passed = true, stop = false;
    check_pt_10a(passed, stop);
    EXPECT_TRUE(passed);
    EXPECT_FALSE(stop);
}

// The window on the program's 1024 x 768 screen (15360 x 11520 twips):
// W0 = 121 width units x 123 + 375 = 15258, above the screen less 200;
// H0 = 19 rows x 12 x 23 + 4400 = 9644, above the screen less 2000, or
// 9368 with a hidden row, which fits.
struct CapsWindow {
    const char* name;
    bool line38_fed;
    grid::ScrollBars bars;
    Place window, grid;
};

class CapsGeometry : public Caps, public ::testing::WithParamInterface<CapsWindow> {};

TEST_P(CapsGeometry, TheWindowIsFittedWithTheScreensOwnConstants) {
    const CapsWindow& c = GetParam();
    if (c.line38_fed) dir.write("ALM01/mbllines.dat", line_fed(38));
    S& s = open_10a();
    const forms::Form& f = s.form();
    EXPECT_EQ((Place{f.left(), f.top(), f.width(), f.height()}), c.window);
    const grid::Sheet& g = s.grid();
    EXPECT_EQ((Place{g.left(), g.top(), g.width(), g.height()}), c.grid);
    EXPECT_EQ(g.scroll_bars(), c.bars);
    const long button_top = c.window.height - 1200;
    EXPECT_EQ((Place{s.save_button().left(), s.save_button().top(), s.save_button().width(), s.save_button().height()}),
              (Place{5680, button_top, 1200, 400}));
    EXPECT_EQ(s.close_button().left(), 5680 + 1200 + 1400);
    EXPECT_EQ(s.cap_caption().top(), 2200);
}

INSTANTIATE_TEST_SUITE_P(
    Part10A, CapsGeometry,
    ::testing::Values(CapsWindow{"EveryRowShown", false, grid::ScrollBars::Both, {100, 250, 15160, 9520},
                                 {0, 2500, 14930, 5350}},
                      CapsWindow{"ARowHidden", true, grid::ScrollBars::Horizontal, {100, 326, 15160, 9368},
                                 {0, 2500, 14930, 5198}}),
    [](const ::testing::TestParamInfo<CapsWindow>& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    int fed_line;  // fed by a business-loan Part; 0: none
    int from_col, from_row;
    std::vector<int> keys;
    std::vector<std::pair<int, int>> cells;  // (col, row) after each key
};

class CapsKeys : public Caps, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CapsKeys, EachKeyLandsWhereTheScreenSays) {
    const KeyCase& k = GetParam();
    if (k.fed_line) dir.write("ALM01/mbllines.dat", line_fed(k.fed_line));
    S& s = open_10a();
    grid::Sheet& g = s.grid();
    g.user_click(k.from_col, k.from_row);
    for (size_t i = 0; i < k.keys.size(); ++i) {
        EXPECT_EQ(g.user_press_key(k.keys[i]), 0) << "key " << i << " is the screen's";
        EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), k.cells[i]) << "key " << i;
        if (!s.row_hidden(g.active_row())) {
            EXPECT_EQ(g.back_color(3, g.active_row()), grid::kYellow) << "key " << i;
        }
    }
    EXPECT_FALSE(s.changed());
}

INSTANTIATE_TEST_SUITE_P(
    Part10A, CapsKeys,
    ::testing::Values(
        KeyCase{"RightFromColumn11GoesToColumn2OfTheNextRow", 0, 10, 3, {keys::Right, keys::Right}, {{11, 3}, {2, 4}}},
        KeyCase{"EnterActsAsRightAndTheLastRowWrapsOntoItself", 0, 11, 18, {keys::Return}, {{2, 18}}},
        KeyCase{"EndThenHome", 0, 7, 5, {keys::End, keys::Home}, {{2, 18}, {2, 1}}},
        KeyCase{"DownPastTheLastRowStopsInColumn2", 0, 6, 17, {keys::Down, keys::Down}, {{6, 18}, {2, 18}}},
        KeyCase{"DownFromTheAmountsGoesToTheLastRow", 0, 1, 4, {keys::Down}, {{2, 18}}},
        KeyCase{"DownAndRightPassOverAHiddenRow", 38, 11, 11, {keys::Down, keys::Right}, {{11, 13}, {2, 14}}},
        KeyCase{"RightFromTheEndOfTheRowAboveAHiddenOne", 38, 11, 11, {keys::Right}, {{2, 13}}},
        KeyCase{"DownStopsOnTheLastRowHiddenOrNot", 44, 3, 17, {keys::Down}, {{2, 18}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(Caps, UpAndLeftAreTheGridsAndArrowsAloneCloseWithoutAPrompt) {
    S& s = open_10a();
    grid::Sheet& g = s.grid();
    g.user_click(4, 6);
    EXPECT_NE(g.user_press_key(keys::Up), 0);
    EXPECT_EQ(std::make_pair(g.active_col(), g.active_row()), std::make_pair(4, 5));
    EXPECT_EQ(g.back_color(4, 5), grid::kYellow);
    EXPECT_EQ(g.back_color(4, 6), grid::kWhite);
    g.user_press_key(keys::Left);
    EXPECT_EQ(g.active_col(), 3);
    g.user_click(2, 1);
    g.user_press_key(keys::Up);
    EXPECT_EQ(g.back_color(2, 1), grid::kYellow) << "a move the grid refuses keeps the row lit";
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(open_param_screen("Caps_on_Arms"), nullptr);
}

// Yes at the prompt with a row above 100: the refusal, and the screen stays
// open with its changes, which stops a close-all as Cancel does.
TEST_F(Caps, TheClosingPromptNamesThePartAndAFailedCheckKeepsTheScreen) {
    S& s = open_10a();
    s.grid().user_enter(2, 1, "9");
    ASSERT_TRUE(s.changed());
    user.answer_when("PART 10A - CAPS ON ARM LOANS?", Answer::Cancel);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 10A - CAPS ON ARM LOANS?\nbefore closing the screen?");
    ASSERT_TRUE(s.is_open());

    user.answer_when(caps_row_sum_rule, Answer::OK);
    s.grid().user_enter(4, 1, "80");
    user.answer_when("PART 10A - CAPS ON ARM LOANS?", Answer::Yes);
    user.answer_when(caps_save_refusal, Answer::OK);
    const std::string before = scenario("armcap.dat");
    NevGuidelinesScreen& later = open_11a();
    unload_input_forms();
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(later.is_open()) << "closed after 10A: the close-all stopped";
    EXPECT_EQ(scenario("armcap.dat"), before);
}

// The run writes its working copy and leaves the flag; a row above 100 stops
// it with the refusal; the save-all writes the scenario's file.
TEST_F(Caps, TheRunAndTheSaveAllCollectAChanged10A) {
    S& s = open_10a();
    s.grid().user_enter(5, 1, "20");
    Integer status = 0;
    save_changed_for_run(status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(dir.read("armcap.dat").find(shares({"25", "25", "0", "20"})), std::string::npos);
    EXPECT_TRUE(s.changed());

    user.answer_when(caps_row_sum_rule, Answer::OK);
    s.grid().user_enter(6, 3, "100");
    s.grid().user_enter(7, 3, "1");
    user.answer_when(caps_save_refusal, Answer::OK);
    fs::remove(dir / "armcap.dat");
    save_changed_for_run(status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(fs::exists(dir / "armcap.dat"));
    EXPECT_EQ(data_location, "alm");

    s.grid().user_enter(7, 3, "0");
    status = 0;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(s.changed());
    EXPECT_NE(scenario("armcap.dat").find(shares({"0", "0", "0", "0", "100"})), std::string::npos);
}

TEST_F(Caps, HelpGivesThePartsTopic) {
    S& s = open_10a();
    EXPECT_EQ(help_context_of_key(s.form().link_topic()), 1010);
}

// Print Data with a row above 100: the copy is written all the same, the
// data file and the changed flag stay.
class CapsPrint : public Caps, protected test_rig::PrintDataParts {
protected:
    void SetUp() override {
        Caps::SetUp();
        set_up(dir);
    }
    void TearDown() override {
        tear_down();
        Caps::TearDown();
    }
};

TEST_F(CapsPrint, TheCopyOfARowAbove100IsWrittenUnchecked) {
    S& s = open_10a();
    user.answer_when(caps_row_sum_rule, Answer::OK);
    s.grid().user_enter(9, 1, "77");
    const std::string saved = scenario("armcap.dat");
    std::string copy, switches;
    formatter.add(formatter_library, "other_rpt_a", [&](std::string*) {
        copy = dir.read("armcap.tmp");
        switches = dir.read("mbllines.dat");
        dir.write("temp.out", "\\W80 \r\n" + copy);
    });
    ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    EXPECT_EQ(user.boxes().size(), 1u);
    const std::string head = " 10 \r\n 1  2  3  4  5  6  7  8  9  0 \r\n 10.5  11  12  13  14 ";
    EXPECT_EQ(copy.substr(0, head.size()), head);
    EXPECT_NE(copy.find(shares({"25", "25", "0", "0", "0", "0", "0", "77"})), std::string::npos);
    EXPECT_EQ(switches, scenario("mbllines.dat"));
    // One job; a copy longer than a page goes on over the pages it needs.
    EXPECT_EQ(printer->jobs_sent(), 1);
    EXPECT_GE(printer->pages_sent(), 1);
    EXPECT_EQ(scenario("armcap.dat"), saved);
    EXPECT_TRUE(s.changed());
}

// ---- armcap.dat that cannot be read whole ----------------------------------------------

struct BadArmcap {
    const char* name;
    const char* bytes;  // nullptr: no file
    int row, col;       // a cell that opens at 0
};

class CapsUnreadable : public Caps, public ::testing::WithParamInterface<BadArmcap> {};

TEST_P(CapsUnreadable, OneMessageNamesTheFileAndTheScreenOpensOnZeros) {
    const BadArmcap& c = GetParam();
    if (c.bytes)
        dir.write("ALM01/armcap.dat", c.bytes);
    else
        fs::remove(dir / "ALM01/armcap.dat");
    user.answer_when("The data file armcap.dat could not be read whole", Answer::OK);
    S& s = open_10a();
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(s.grid().text(c.col, c.row), c.row == 0 ? "0%/00.0%" : "0.0");
    EXPECT_FALSE(s.changed());
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_EQ(fs::exists(dir / "ALM01/armcap.dat"), c.bytes != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Part10A, CapsUnreadable,
    ::testing::Values(BadArmcap{"Missing", nullptr, 0, 2},
                      BadArmcap{"ShortOfBlocks", " 10 \r\n 1  2 \r\n 3  4 \r\n 50  50 \r\n 10 \r\n", 2, 2},
                      BadArmcap{"ALetterInAShare", " 10 \r\n 1 \r\n 3 \r\n 5O  50 \r\n", 1, 2}),
    [](const ::testing::TestParamInfo<BadArmcap>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
