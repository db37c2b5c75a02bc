// Part 5A and the two tables its buttons open, as the program installs them:
// shock.dat written and read back, the ramp-months limit on leaving the
// field, at Save, at closing and before a run, the yield-curve table's
// current row and limits check, and the fixed-rate MBS table's grey header.
#include "almgui/income_sim/interest_rate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "almgui/income_sim/yield_tables.h"
#include "almgui/shell/analysis_run.h"
#include "platform/library/library.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
namespace keys = forms::keys;

// shock.dat of nineteen lines, the ones given replaced.
std::string shock_file(std::vector<std::pair<int, std::string>> changes = {}) {
    std::vector<std::string> lines = {" 8.5 ", "-2 ", " 3 ", "NII text", "NI text", " 2 ", " 12 ", "NII ramp",
                                      "NI ramp", "0",     " 12 ", "1",  " 25 ", " 6 ",      " 30 ",    " 8 ",
                                      "0",       "0",     "0"};
    // Changes are given by line number from 1, hence the step down to the vector's index. A number
    // outside 1 to 19 would write outside the vector.
    for (const auto& [line, text] : changes) lines[static_cast<size_t>(line - 1)] = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

class Part5A : public test_rig::StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        dir.write("ALM01/shock.dat", shock_file());
        // The two month limits, 12 and 60, come first, then four rows of three values; grid row r
        // is therefore line r + 2 of the file.
        dir.write("ALM01/yldcurve.dat", "12\r\n60\r\n 100  50  25  \r\n 200  100  50  \r\n-100  -50  0  \r\n"
                                        "-200  -100  0  \r\n");
        // The header's positive steps are written without a plus sign here, which lets the table's
        // test see the sign being added on screen and in the saved file.
        dir.write("ALM01/frmbsyld.dat", "-300  -200  -100  100  200  300  \r\n1  2  3  4  5  6  \r\n"
                                        "0  0  0  0  0  0  \r\n-1  -2  -3  -4  -5  -6  \r\n");
    }
    void TearDown() override {
        // The tables go before the screen whose buttons open them, the same order in which closing
        // 5A takes the yield-curve table.
        destroy_yield_tables();
        destroy_interest_rate();
        StatementRig::TearDown();
    }
    InterestRateScreen& open_5a() {
        EXPECT_TRUE(item("enter_part5a").user_click());
        InterestRateScreen* s = interest_rate_screen();
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    std::vector<std::string> lines_of(const std::string& name) const {
        std::vector<std::string> out;
        const std::string bytes = dir.read("ALM01/" + name);
        size_t from = 0;
        // A line counts only when CR LF ends it; a last piece without one is dropped. The line
        // counts in the tests therefore also check that the last line is ended.
        for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.push_back(bytes.substr(from, at - from));
        return out;
    }
    // A field the user clicks into, types over and leaves with Tab.
    static void enter(forms::EditDouble& f, const std::string& text) {
        // A failed ASSERT leaves this helper only; the calling test goes on to its next statement.
        ASSERT_TRUE(f.set_focus());
        f.user_enter(text);
    }
};

// ---- shock.dat ------------------------------------------------------------------------

TEST_F(Part5A, Save_WritesTheNineteenLinesInTheirForms) {
    InterestRateScreen& s = open_5a();
    EXPECT_EQ(s.prime_rate().text(), "8.50");
    EXPECT_TRUE(s.immediate().value());
    EXPECT_TRUE(s.parallel().value());
    // The file holds curve 1, parallel, and the yield-curve table's button is enabled for the
    // other curve types only.
    EXPECT_FALSE(s.yield_curve_button().enabled());
    EXPECT_FALSE(s.save_button().enabled());
    enter(s.nev_pct(1), "0.5");
    s.guideline_text(0).set_focus();
    s.guideline_text(0).user_replace("Not below -5%, \"or\" the board, says so");
    EXPECT_TRUE(s.save_button().enabled());
    ASSERT_TRUE(s.save_button().user_click());
    const std::vector<std::string> lines = lines_of("shock.dat");
    ASSERT_EQ(lines.size(), 19u);
    const std::pair<int, const char*> expected[] = {{1, " 8.5 "}, {2, "-2 "}, {7, " 12 "}, {10, "0"}, {11, " 12 "},
                                                    {12, "1"},     {14, " .5 "}, {17, "0"},  {18, "0"}, {19, "0"}};
    for (const auto& [line, text] : expected) EXPECT_EQ(lines[static_cast<size_t>(line - 1)], text) << line;
    // The text has commas and double quotes of its own and must reach the file as typed, with no
    // quoting added and no split at the commas.
    EXPECT_EQ(lines[3], "Not below -5%, \"or\" the board, says so");
    EXPECT_FALSE(part_changed[Screen::Interest_rate]);
    // The focus comes back to the field last entered.
    EXPECT_TRUE(s.guideline_text(0).has_focus());

    ASSERT_TRUE(s.close());
    InterestRateScreen& again = open_5a();
    EXPECT_EQ(again.prime_rate().text(), "8.50");
    EXPECT_EQ(again.nev_pct(1).text(), "0.50");
    EXPECT_EQ(again.guideline_text(0).text(), "Not below -5%, \"or\" the board, says so");
}

TEST_F(Part5A, ReadBack_ChoicesAndSwitchesFromTheirFlags) {
    struct Case {
        const char* curve;
        const char* shock_type;
        const char* line55;
        const char* chosen_curve;
        bool ramp;
        const char* switch_shows;
    };
    const Case cases[] = {
        {"1", "0", "1", "Parallel Yield Curve", false, "Line 55 Activated"},
        {"2", "1", "0", "Steepening Yield Curve", true, "Line 55 Off"},
        {"3", "2", "2", "Flattening Yield Curve", true, "Line 55 Off"},
        {"0", "0", "0", "Flattening Yield Curve", false, "Line 55 Off"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("curve ") + k.curve);
        // The screen of the previous case is still open, so it is destroyed to make the next
        // opening read the file just written.
        destroy_interest_rate();
        dir.write("ALM01/shock.dat", shock_file({{12, k.curve}, {10, k.shock_type}, {17, k.line55}}));
        InterestRateScreen& s = open_5a();
        // Comparing all three buttons with the one expected caption checks that one is on and also
        // that the other two are off.
        for (forms::EditBoolean* b : {&s.parallel(), &s.steepening(), &s.flattening()})
            EXPECT_EQ(b->value(), b->caption() == k.chosen_curve) << b->caption();
        EXPECT_EQ(s.ramp().value(), k.ramp);
        EXPECT_EQ(s.immediate().value(), !k.ramp);
        EXPECT_EQ(s.line_switch_of(55).display_text(), k.switch_shows);
        EXPECT_EQ(s.yield_curve_button().enabled(), std::string(k.curve) != "1");
    }
}

TEST_F(Part5A, BankEdition_NevHeadings) {
    // The restart comes before the opening, so the screen is built under the edition whose
    // headings are checked.
    restart(true);
    InterestRateScreen& s = open_5a();
    EXPECT_EQ(s.nev_heading(0).caption(), "NEV Guidelines if NMDs valued at par in +200 BP test");
    EXPECT_EQ(s.nev_heading(1).caption(), "NEV Guidelines if NMDs valued at theoretical value in +200 BP test");
}

// ---- Keys ---------------------------------------------------------------------------------

TEST_F(Part5A, EnterAndTheArrowsWalkTheFourteenFields) {
    InterestRateScreen& s = open_5a();
    std::vector<forms::Control*> cycle = {&s.prime_rate(),        &s.shock_test(),        &s.ramp_months(),
                                          &s.guideline_trigger(), &s.guideline_text(0),   &s.guideline_text(1),
                                          &s.ramp_trigger(),      &s.ramp_guide_months(), &s.guideline_text(2),
                                          &s.guideline_text(3),   &s.nev_pct(0),          &s.nev_pct(1),
                                          &s.nev_pct(2),          &s.nev_pct(3)};
    ASSERT_TRUE(s.prime_rate().set_focus());
    // Odd steps press Return and even ones Down, so both keys are shown to go forward. At k = 14
    // the index 14 % 14 is 0, which is the wrap from the last NEV field to the prime rate.
    for (size_t k = 1; k <= cycle.size(); ++k) {
        forms::Control* now = s.form().active_control();
        now->user_key_down(k % 2 ? keys::Return : keys::Down, 0);
        EXPECT_EQ(s.form().active_control(), cycle[k % cycle.size()]) << k;
    }
    // From the prime rate, Up wraps the other way, to the last field.
    s.form().active_control()->user_key_down(keys::Up, 0);
    EXPECT_EQ(s.form().active_control(), &s.nev_pct(3));
}

// Tab follows the screen: the shock type between the shock test and the
// ramp months, the fields, then the curve type, the switches and the
// buttons, and round to the prime rate.
TEST_F(Part5A, TabGoesInTheOrderOfTheScreen) {
    InterestRateScreen& s = open_5a();
    // With the parallel curve from the file that button is disabled and Tab would pass it by.
    // Save, also in the list, is likewise disabled until something has changed.
    s.steepening().user_click();  // the Yield Curve Table button takes the focus too
    const std::vector<forms::Control*> order = {
        &s.prime_rate(),        &s.shock_test(),        &s.immediate(),         &s.ramp(),
        &s.ramp_months(),       &s.guideline_trigger(), &s.guideline_text(0),   &s.guideline_text(1),
        &s.ramp_trigger(),      &s.ramp_guide_months(), &s.guideline_text(2),   &s.guideline_text(3),
        &s.nev_pct(0),          &s.nev_pct(1),          &s.nev_pct(2),          &s.nev_pct(3),
        &s.parallel(),          &s.steepening(),        &s.flattening(),        &s.line_switch_of(55),
        &s.line_switch_of(56),  &s.line_switch_of(57),  &s.yield_curve_button(), &s.frmbs_button(),
        &s.save_button(),       &s.close_button()};
    // 12 is within the limit of 24, so Tab can leave the field without a message breaking the
    // walk.
    ASSERT_TRUE(s.ramp_months().user_enter("12"));
    ASSERT_TRUE(s.prime_rate().set_focus());
    // Twenty-six stops: the last step, k = 26, gives index 0 and must land on the prime rate
    // again.
    for (size_t k = 1; k <= order.size(); ++k) {
        s.form().user_tab();
        EXPECT_EQ(s.form().active_control(), order[k % order.size()]) << k;
    }
}

// ---- Ramp months ----------------------------------------------------------------------------

TEST_F(Part5A, RampMonthsAbove24_TheFocusStaysWithTheMessage) {
    InterestRateScreen& s = open_5a();
    ASSERT_TRUE(s.ramp_months().set_focus());
    ASSERT_TRUE(s.ramp_months().user_enter("25"));
    user.answer(Answer::OK);
    // Tab is what triggers the check: the entry of 25 is accepted by the field and refused on
    // leaving it.
    s.form().user_tab();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "The maximium number of ramp months is 24.");
    EXPECT_TRUE(s.ramp_months().has_focus());
    // 24 passes.
    ASSERT_TRUE(s.ramp_months().user_enter("24"));
    s.form().user_tab();
    // The count is still the one box from the 25, so leaving with 24 raised nothing. The limit
    // itself is allowed.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(s.guideline_trigger().has_focus());
}

TEST_F(Part5A, RampMonths30Loaded_ClosingSaysItCannotBeSavedAndCloses) {
    dir.write("ALM01/shock.dat", shock_file({{11, " 30 "}}));
    const std::string before = dir.read("ALM01/shock.dat");
    InterestRateScreen& s = open_5a();
    // One answer is enough: nothing was changed, so no question about saving follows the message.
    // The single box also shows that loading 30 was silent.
    user.answer(Answer::OK);
    EXPECT_TRUE(s.close());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "The maximium number of ramp months is 24. The data cannot be saved.\n\nPart 5A, Ramp Months");
    EXPECT_EQ(dir.read("ALM01/shock.dat"), before);
}

TEST_F(Part5A, RampMonths30Changed_YesKeepsTheScreenOpenAndTheRunStops) {
    dir.write("ALM01/shock.dat", shock_file({{11, " 30 "}}));
    const std::string before = dir.read("ALM01/shock.dat");
    InterestRateScreen& s = open_5a();
    // Changing another field is what separates this from the test before: closing now has
    // something to save and asks about it after the message.
    enter(s.prime_rate(), "9");
    ASSERT_TRUE(part_changed[Screen::Interest_rate]);
    // OK answers the ramp-months message and Yes the question about saving. The save cannot be
    // done with 30 months, so Yes ends like a cancel: the screen stays open, close_cancelled is
    // set and the file keeps its bytes.
    user.answer(Answer::OK).answer(Answer::Yes);
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(close_cancelled);
    EXPECT_EQ(dir.read("ALM01/shock.dat"), before);
    EXPECT_TRUE(s.ramp_months().has_focus());

    // Analyze: the pre-run write refuses it, and the engine is never called.
    library::FakeLoader loader;
    // The callback fails the test if it is ever called, since the run must stop before the engine.
    loader.add(engine_library, engine_entry, [](std::string*) { ADD_FAILURE() << "the engine ran"; });
    library::set_loader(&loader);
    std::filesystem::create_directories(dir / "temp");
    // The log still holds the boxes of the failed close; without clearing it, boxes()[0] would be
    // the old message and not the one from the run.
    user.clear_log();
    user.answer(Answer::OK);
    run_analysis();
    library::set_loader(nullptr);
    ASSERT_FALSE(user.boxes().empty());
    EXPECT_EQ(user.boxes()[0].box.text,
              "The maximium number of ramp months is 24. The data cannot be saved.\n\nPart 5A, Ramp Months");
}

TEST_F(Part5A, ASwitchOnWithASteepeningCurve_SaveRefusesAndPointsAtParallel) {
    const std::string before = dir.read("ALM01/shock.dat");
    InterestRateScreen& s = open_5a();
    // Switch 56 turned on is allowed with the parallel curve of the file; the conflict arises when
    // steepening is chosen next, and it is judged at Save.
    ASSERT_TRUE(s.line_switch_of(56).user_click());
    ASSERT_TRUE(s.steepening().user_click());
    EXPECT_TRUE(s.yield_curve_button().enabled());
    user.answer(Answer::OK);
    // user_click tells that the click went through, not that anything was saved, so the refusal is
    // read from the box, the unchanged file and the part still marked as changed.
    ASSERT_TRUE(s.save_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "The FR MBS Yield Table can only be used for Parallel Rate Shocks, not Steepening or Flattening Yield "
              "Curves.\n\nPart 5A, Yield Curve Type");
    EXPECT_TRUE(s.parallel().has_focus());
    EXPECT_EQ(dir.read("ALM01/shock.dat"), before);
    EXPECT_TRUE(part_changed[Screen::Interest_rate]);
}

// ---- The yield-curve table ----------------------------------------------------------------

TEST_F(Part5A, YieldCurve_TheRowOfTheShockAndCurveIsCurrent) {
    InterestRateScreen& a = open_5a();
    ASSERT_TRUE(a.flattening().user_click());
    ASSERT_TRUE(a.yield_curve_button().user_click());
    YieldCurveScreen* t = yield_curve_screen();
    ASSERT_TRUE(t && t->is_open());
    EXPECT_EQ(t->form().caption(), "Yield Curve Table");
    // The shock in the file is -2, which means rates down, and with flattening that selects row 4.
    // Grid calls take the column first and then the row, so back_color(1, 4) is the first value of
    // that row.
    EXPECT_EQ(t->grid().active_row(), 4);  // rates down, flattening
    EXPECT_EQ(t->grid().back_color(1, 4), grid::kYellow);
    // The headings are built from the limits in the file: 12 ends the short term, 12 + 1 = 13
    // starts the medium term and 60 ends it.
    EXPECT_EQ(t->grid().text(1, 0), "Short-Term Assets\n& Liabilities\n(0-12 months\nRepricing)");
    EXPECT_EQ(t->grid().text(2, 0), "Medium-Term Assets\n& Liabilities\n(13-60 months\nRepricing)");
    EXPECT_EQ(t->grid().text(0, 1), "Rates Up, Steepening\nYield Curve (in BPs)");
}

TEST_F(Part5A, YieldCurve_LimitsOutOfOrderAreRefusedAndInOrderWritten) {
    InterestRateScreen& a = open_5a();
    ASSERT_TRUE(a.steepening().user_click());
    ASSERT_TRUE(a.yield_curve_button().user_click());
    YieldCurveScreen& t = *yield_curve_screen();
    const std::string before = dir.read("ALM01/yldcurve.dat");
    // Equal limits are the edge case: 12 is not less than 12, so they are refused. The heading
    // still follows the entry at once and reads 13-12.
    ASSERT_TRUE(t.max_medium_term().user_enter("12"));
    EXPECT_EQ(t.grid().text(2, 0), "Medium-Term Assets\n& Liabilities\n(13-12 months\nRepricing)");
    user.answer(Answer::OK);
    ASSERT_TRUE(t.save_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "In Options - Yield Curve Table\nThe maximum short term months must be less than the maximum medium "
              "term months.");
    EXPECT_EQ(dir.read("ALM01/yldcurve.dat"), before);
    Integer status = 0;
    user.answer(Answer::OK);
    // Calling the writer directly checks how a refusal is reported to a caller: the status goes
    // from 0 to -1. The message comes up here too, hence the second queued answer.
    save_yield_curve("yldcurve.dat", status);
    EXPECT_EQ(status, -1);

    ASSERT_TRUE(t.max_medium_term().user_enter("60"));
    // All three entries are in row 1, columns 1 to 3, which is lines[2] after the two limits. The
    // emptied cell is written as 0, not as a gap that would shift the columns.
    t.grid().user_enter(1, 1, "-100");
    t.grid().user_enter(2, 1, "-50");
    t.grid().user_enter(3, 1, "");  // emptied: a 0
    ASSERT_TRUE(t.save_button().user_click());
    const std::vector<std::string> lines = lines_of("yldcurve.dat");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "12");
    EXPECT_EQ(lines[1], "60");
    EXPECT_EQ(lines[2], "-100  -50  0  ");
    EXPECT_EQ(lines[5], "-200  -100  0  ");
    EXPECT_FALSE(part_changed[Screen::YieldCurve]);
}

TEST_F(Part5A, Closing5A_ClosesTheYieldCurveTableFirst_ItsCancelKeepsBoth) {
    InterestRateScreen& a = open_5a();
    ASSERT_TRUE(a.steepening().user_click());
    ASSERT_TRUE(a.yield_curve_button().user_click());
    YieldCurveScreen& t = *yield_curve_screen();
    // Column 1 of row 2, which is lines[3] of the file and replaces the 200 there.
    t.grid().user_enter(1, 2, "7");
    user.answer(Answer::Cancel);
    EXPECT_FALSE(a.close());
    // One box means that the table's cancel ended the closing before 5A came to its own question.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\nYIELD CURVE TABLE?\nbefore closing the screen?");
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(t.is_open());
    EXPECT_TRUE(a.is_open());
    // Yes: the table saves and closes, then 5A asks its own question.
    user.answer(Answer::Yes).answer(Answer::No);
    EXPECT_TRUE(a.close());
    EXPECT_FALSE(t.is_open());
    EXPECT_EQ(lines_of("yldcurve.dat")[3], "7  100  50  ");
    EXPECT_EQ(user.boxes().back().box.text, part5a_closing_question);
}

// ---- The fixed-rate MBS yield table -----------------------------------------------------

TEST_F(Part5A, FrmbsTable_TheGreyHeaderKeepsItsSignAndEveryLineIsWritten) {
    InterestRateScreen& a = open_5a();
    ASSERT_TRUE(a.frmbs_button().user_click());
    YieldFrmbsScreen* t = yield_frmbs_screen();
    ASSERT_TRUE(t && t->is_open());
    grid::Sheet& g = t->grid();
    // The file's header says 100; the table shows +100, while -300 keeps the sign it had.
    EXPECT_EQ(g.text(4, 0), "+100");
    EXPECT_EQ(g.text(1, 0), "-300");
    EXPECT_EQ(g.back_color(4, 0), grid::kLightGrey);
    EXPECT_EQ(g.text(0, 2), "Line 56");
    // The title is 38 characters long and the two line breaks make 40, so the check stops before
    // the explanation proper.
    EXPECT_EQ(t->explanation().caption().substr(0, 40), "Yield Table Changes for Fixed-Rate MBS\n\n");
    g.user_enter(1, 1, "15");
    ASSERT_TRUE(t->save_button().user_click());
    const std::vector<std::string> lines = lines_of("frmbsyld.dat");
    ASSERT_EQ(lines.size(), 4u);
    // The save rewrites the header with its plus signs, although the only entry was in row 1,
    // column 1. The two rows below come back with their values unchanged.
    EXPECT_EQ(lines[0], "-300  -200  -100  +100  +200  +300  ");
    EXPECT_EQ(lines[1], "15  2  3  4  5  6  ");
    EXPECT_EQ(lines[2], "0  0  0  0  0  0  ");
    EXPECT_EQ(lines[3], "-1  -2  -3  -4  -5  -6  ");
}

}  // namespace
}  // namespace tessaly::alm
