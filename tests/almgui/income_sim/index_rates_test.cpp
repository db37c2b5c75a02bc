// Part 5D as its menu item opens it: index.dat read and written line by line
// (names whole, rates in print form), the key cycle of the nine rates, the
// captions that follow the focus, the closing question, and an unsaved
// change taken by the analysis run.
#include "almgui/income_sim/index_rates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "almgui/shell/analysis_run.h"
#include "platform/library/library.h"
#include "tests/almgui/shell/analysis_rig.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// Two name lines come first, then nine rate lines, so rate k stands on line k + 2. The comma in
// the first name and the double and trailing blanks in the second would be lost if lines were
// split or trimmed on reading.
const char* const kIndexFile =
    "Fed Funds, Effective\r\nPrime  Rate \r\n 4.33 \r\n 4.45 \r\n 4.47 \r\n 4.38 \r\n 4.16 \r\n 4.27 \r\n"
    " 4.38 \r\n 4.33 \r\n 7.5 \r\n";

class Part5D : public test_rig::StatementRig {
protected:
    void SetUp() override {
        // The base set-up comes first because dir comes from it. A test that wants other contents
        // writes over index.dat before calling open_5d.
        StatementRig::SetUp();
        dir.write("ALM01/index.dat", kIndexFile);
    }
    void TearDown() override {
        // The screen is reached through a free function and not held by the fixture, so it is
        // destroyed here, before the base is taken down.
        destroy_index_rates();
        StatementRig::TearDown();
    }
    IndexRatesScreen& open_5d() {
        // The checks are EXPECT because the fatal ASSERT macros return without a value and do not
        // compile in a function that returns a reference.
        EXPECT_TRUE(item("enter_part5d").user_click());
        IndexRatesScreen* s = index_rates_screen();
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    std::string scenario(const std::string& name) const { return dir.read("ALM01/" + name); }
};

TEST_F(Part5D, OpensOnTheFile_NamesWholeAndRatesWithTwoDecimals) {
    IndexRatesScreen& s = open_5d();
    EXPECT_EQ(s.form().caption(), "PART 5:  INCOME SIMULATION INPUTS");
    EXPECT_EQ(s.note().caption(),
              "Current LIBOR, Treasury, and Other Index Rate entries are necessary if there are investment entries "
              "in Parts 1C or 1D or Borrowings in Part 2 that are tied to these indices.");
    EXPECT_EQ(s.caption(1).text(), "Current LIBOR Rates:");
    EXPECT_TRUE(s.caption(1).locked());
    EXPECT_EQ(s.caption(3).text(), "Fed Funds, Effective");
    EXPECT_EQ(s.caption(4).text(), "Prime  Rate ");
    EXPECT_EQ(s.rate(1).text(), "4.33");
    EXPECT_EQ(s.rate(9).text(), "7.50");
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[Screen::IndexRates]);
}

TEST_F(Part5D, Save_ElevenLines_NamesWithBlanksAndCommasRoundTrip) {
    IndexRatesScreen& s = open_5d();
    ASSERT_TRUE(s.caption(4).set_focus());
    s.caption(4).user_replace("Cost, of Funds, 11th");  // 12 characters typed
    ASSERT_TRUE(s.rate(7).set_focus());
    ASSERT_TRUE(s.rate(7).user_enter("0.5"));
    ASSERT_TRUE(s.rate(2).set_focus());
    ASSERT_TRUE(s.rate(2).user_enter("5"));
    // The cut counts blanks and the comma: "Cost, of Fun" is exactly 12 characters.
    EXPECT_EQ(s.caption(4).text(), "Cost, of Fun");
    ASSERT_TRUE(s.save_button().enabled());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("index.dat"),
              "Fed Funds, Effective\r\nCost, of Fun\r\n 4.33 \r\n 5 \r\n 4.47 \r\n 4.38 \r\n 4.16 \r\n 4.27 \r\n"
              " .5 \r\n 4.33 \r\n 7.5 \r\n");
    EXPECT_FALSE(part_changed[Screen::IndexRates]);
    EXPECT_FALSE(s.save_button().enabled());

    ASSERT_TRUE(s.close());
    IndexRatesScreen& again = open_5d();
    EXPECT_EQ(again.caption(3).text(), "Fed Funds, Effective");
    EXPECT_EQ(again.caption(4).text(), "Cost, of Fun");
    EXPECT_EQ(again.rate(7).text(), "0.50");
}

TEST_F(Part5D, RateLinesOf000_LoadAsZeroAndSaveAsBlankZeroBlank) {
    dir.write("ALM01/index.dat", "A\r\nB\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n");
    IndexRatesScreen& s = open_5d();
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(s.rate(k).text(), "0.00") << k;
    // Save is disabled until something changes, so one name is edited; the save then rewrites all
    // nine untouched rate lines as well.
    ASSERT_TRUE(s.caption(3).set_focus());
    s.caption(3).user_replace("Index A");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("index.dat"), "Index A\r\nB\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
}

TEST_F(Part5D, AShortFile_TheScreenDoesNotOpenAndSaysWhy) {
    // Three lines where eleven are needed: both names and a single rate.
    dir.write("ALM01/index.dat", "A\r\nB\r\n 1 \r\n");
    user.answer_when("Part 5D cannot be opened", Answer::OK);
    ASSERT_TRUE(item("enter_part5d").user_click());
    IndexRatesScreen* s = index_rates_screen();
    // Either outcome passes here, no screen object at all or one that is not open.
    EXPECT_FALSE(s && s->is_open());
    EXPECT_FALSE(part_open[Screen::IndexRates]);
}

TEST_F(Part5D, KeysWalkTheNineRatesRound_AndTheRowCaptionFollows) {
    struct Case {
        int from;
        int key;
        int to;
    };
    // Return, Down and Right go forward, Left and Up go back, and both ends wrap: 9 leads to 1,
    // and 1 leads back to 9.
    const Case cases[] = {{9, keys::Return, 1}, {9, keys::Down, 1}, {4, keys::Right, 5}, {1, keys::Left, 9},
                          {1, keys::Up, 9},     {8, keys::Up, 7},   {3, keys::Return, 4}};
    IndexRatesScreen& s = open_5d();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        // The focus is set afresh for each case, so no case depends on where the one before it
        // ended.
        ASSERT_TRUE(s.rate(c.from).set_focus());
        EXPECT_EQ(s.rate(c.from).user_key_down(c.key), 0) << "the key is used up";
        EXPECT_TRUE(s.rate(c.to).has_focus());
    }
    // The caption of the focused rate's row is yellow, the others white.
    ASSERT_TRUE(s.rate(6).set_focus());
    EXPECT_EQ(s.caption(2).back_color(), grid::kYellow);
    EXPECT_EQ(s.caption(1).back_color(), grid::kWhite);
    ASSERT_TRUE(s.rate(9).set_focus());
    EXPECT_EQ(s.caption(4).back_color(), grid::kYellow);
    EXPECT_EQ(s.caption(2).back_color(), grid::kWhite);
    // Keys alone change nothing.
    EXPECT_FALSE(part_changed[Screen::IndexRates]);
}

TEST_F(Part5D, Closing_AsksWhenChanged_CancelKeepsItOpen_YesSaves) {
    IndexRatesScreen& s = open_5d();
    ASSERT_TRUE(s.rate(1).set_focus());
    ASSERT_TRUE(s.rate(1).user_enter("3"));
    user.answer(Answer::Cancel);
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(close_cancelled);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nPART 5D - LIBOR & Treasury Rates\nbefore closing the screen?");
    // The change is still unsaved after the cancel, so the second close asks again and needs its
    // own answer.
    user.answer(Answer::Yes);
    EXPECT_TRUE(s.close());
    // rfind from position 0 can match only at the start, so this is a prefix test: rate 1 is now "
    // 3 " and rate 2 is untouched.
    EXPECT_EQ(scenario("index.dat").rfind("Fed Funds, Effective\r\nPrime  Rate \r\n 3 \r\n 4.45 \r\n", 0), 0u);
    EXPECT_FALSE(part_open[Screen::IndexRates]);
}

// The run stages the rates the screen shows, and the scenario keeps its file.
TEST_F(Part5D, AnUnsavedChangeIsWhatAnalyzeRunsOn) {
    for (const auto& [name, bytes] : testing::valid_scenario()) dir.write("ALM01/" + name, bytes);
    // Written after the loop so that this index.dat stands, whatever the valid scenario holds.
    dir.write("ALM01/index.dat", kIndexFile);
    dir.write("ALM01/frbonds.dat", "0\r\n0\r\n");
    IndexRatesScreen& s = open_5d();
    ASSERT_TRUE(s.rate(5).set_focus());
    ASSERT_TRUE(s.rate(5).user_enter("6.25"));
    std::string staged;
    library::FakeLoader loader;
    // The callback runs in place of the engine and reads index.dat from the top directory, not
    // from ALM01, while the run is still under way.
    loader.add(engine_library, engine_entry, [&](std::string*) {
        staged = dir.read("index.dat");
        dir.write("summary.rpt", "report\r\n");
    });
    library::set_loader(&loader);
    run_analysis();
    // The loader is a local object, so the global pointer to it is cleared before the test can
    // return.
    library::set_loader(nullptr);
    // The streamed text is evaluated only on failure, so texts()[0] is not reached when the list
    // is empty.
    EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
    // The first " 4.38 " is rate 4, so the comparison covers rates 4 to 9, with rate 5 changed
    // from 4.16 to 6.25.
    EXPECT_EQ(staged.substr(staged.find(" 4.38 ")), " 4.38 \r\n 6.25 \r\n 4.27 \r\n 4.38 \r\n 4.33 \r\n 7.5 \r\n");
    EXPECT_EQ(scenario("index.dat"), kIndexFile);
    EXPECT_TRUE(part_changed[Screen::IndexRates]);
}

}  // namespace
}  // namespace tessaly::alm
