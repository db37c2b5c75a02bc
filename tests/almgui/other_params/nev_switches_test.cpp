// Parts 11B and 11C and the supervisory-test switch: what each file's value
// shows, what a saved choice writes, the texts by edition, the prompts, the
// close-all at Exit and Print Data.
#include "almgui/other_params/nev_switches.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/output/input_report.h"
#include "almgui/shell/analysis_run.h"
#include "platform/forms/forms.h"
#include "tests/almgui/other_params/field_screen_rig.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using dialogs::Answer;

class NevSwitches : public test_rig::FieldScreenRig {};

// ---- 11B and 11C ----------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    Screen screen;
    const char* bytes;  // nullptr: no file
    // The expected state of the Yes button; the No button must show the opposite.
    bool shows_yes;
};

class SwitchFile : public NevSwitches, public ::testing::WithParamInterface<SwitchCase> {};

// Opening and closing an untouched screen must leave no trace: no prompt, no changed flag, and no
// file where there was none.
TEST_P(SwitchFile, ShowsItsChoice_WithSaveGreyAndNothingChanged) {
    const SwitchCase& c = GetParam();
    const std::string file = c.screen == Screen::rsf_override ? "rateshok.dat" : "risk.dat";
    if (c.bytes) dir.write("ALM01/" + file, c.bytes);
    NevSwitchScreen& s = open_switch(c.screen);
    EXPECT_EQ(s.choice().yes->value(), c.shows_yes);
    EXPECT_EQ(s.choice().no->value(), !c.shows_yes);
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[c.screen]);
    EXPECT_TRUE(user.boxes().empty());
    // The run date can't be entered while the part is open. The menu item is greyed here and must
    // come back once the screen is closed.
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_TRUE(user.boxes().empty()) << "nothing changed, nothing asked";
    // Holds for both kinds of case: a file that was there stays, and a missing one isn't created
    // by showing its default.
    EXPECT_EQ(fs::exists(dir / "ALM01" / file), c.bytes != nullptr);
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

// In both files 1 is the one value that departs from the default. For 11B the default is No, so 1
// shows Yes and 0, 2 or no file show No. For 11C the default is Yes, so 1 shows No and 0, 2 or no
// file show Yes. Blanks around the digit, as in " 1 ", don't matter.
INSTANTIATE_TEST_SUITE_P(
    Parts11BAnd11C, SwitchFile,
    ::testing::Values(SwitchCase{"RsfNoFileIsNo", Screen::rsf_override, nullptr, false},
                      SwitchCase{"RsfOneIsYes", Screen::rsf_override, "1\r\n", true},
                      SwitchCase{"RsfZeroIsNo", Screen::rsf_override, "0\r\n", false},
                      SwitchCase{"RsfTwoIsNo", Screen::rsf_override, "2\r\n", false},
                      SwitchCase{"MatrixNoFileIsYes", Screen::Market_risk, nullptr, true},
                      SwitchCase{"MatrixZeroIsYes", Screen::Market_risk, "0\r\n", true},
                      SwitchCase{"MatrixOneIsNo", Screen::Market_risk, " 1 \r\n", false},
                      SwitchCase{"MatrixTwoIsYes", Screen::Market_risk, "2\r\n", true}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// A missing risk.dat gives the default in silence, but one that is there and holds no number gives
// the default and a message. The bad file isn't repaired unless the user saves.
TEST_F(NevSwitches, AnEmptyOrWordyFileShowsTheDefaultWithOneMessage_AndIsLeftAsItWas) {
    for (const char* bytes : {"", "YES\r\n"}) {
        SCOPED_TRACE(bytes);
        // The log would otherwise keep the box of the first pass, and the count of one below would
        // fail in the second.
        user.clear_log();
        dir.write("ALM01/risk.dat", bytes);
        // Queued before the screen is opened, since the message comes up while the file is being
        // read.
        user.answer_when("risk.dat", Answer::OK);
        NevSwitchScreen& s = open_switch(Screen::Market_risk);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_NE(user.boxes()[0].box.text.find("The data file risk.dat could not be read"), std::string::npos);
        EXPECT_TRUE(s.choice().yes->value());
        EXPECT_FALSE(s.save_button().enabled());
        // Closes without a prompt because the fallback to the default doesn't count as a change.
        ASSERT_TRUE(s.close_button().user_click());
        EXPECT_EQ(scenario("risk.dat"), bytes);
    }
}

struct SaveCase {
    const char* name;
    Screen screen;
    // Must be the choice not shown when there is no file, Yes for 11B and No for 11C; otherwise
    // the click would change nothing and Save would stay grey.
    bool choose_yes;
    const char* file;
    const char* written;
    const char* question;
};

class SwitchSave : public NevSwitches, public ::testing::WithParamInterface<SaveCase> {};

// Starts with no file, saves the other choice, then changes back and tries to close twice. The
// saved bytes must outlast both the Cancel and the No.
TEST_P(SwitchSave, TheOtherChoiceIsSaved_AndTheClosingPromptNamesThePart) {
    const SaveCase& c = GetParam();
    NevSwitchScreen& s = open_switch(c.screen);
    ASSERT_TRUE((c.choose_yes ? s.choice().yes : s.choice().no)->user_click());
    EXPECT_NE(s.choice().yes->value(), s.choice().no->value()) << "one choice only";
    EXPECT_TRUE(s.save_button().enabled());
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario(c.file), c.written);
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[c.screen]);

    // Back again, then Cancel at the prompt, then No.
    ASSERT_TRUE((c.choose_yes ? s.choice().no : s.choice().yes)->user_click());
    // The answers are used in order: Cancel for the first close, No for the second.
    user.answer(Answer::Cancel).answer(Answer::No);
    ASSERT_TRUE(s.close_button().user_click());
    // Cancel keeps the screen open and sets close_cancelled, the sign that the close was called
    // off.
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(close_cancelled);
    ASSERT_TRUE(s.close_button().user_click());
    EXPECT_FALSE(part_open[c.screen]);
    // One box for each attempt to close; the Save before them asked nothing.
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text, c.question);
    EXPECT_EQ(scenario(c.file), c.written) << "No writes nothing";
}

// The texts are compared to the character. The 11B prompt has a blank before its first line break
// and the 11C prompt has none.
INSTANTIATE_TEST_SUITE_P(
    Parts11BAnd11C, SwitchSave,
    ::testing::Values(SaveCase{"RsfYesWritesOne", Screen::rsf_override, true, "rateshok.dat", "1\r\n",
                               "Do you wish to save the changes in \nPART 11B - RSF OVERRIDE FOR NEV\n"
                               "before closing the screen?"},
                      SaveCase{"MatrixNoWritesOne", Screen::Market_risk, false, "risk.dat", "1\r\n",
                               "Do you wish to save the changes in\nPART 11C - OTS RISK MANAGEMENT GUIDELINES "
                               "OVERRIDE\nbefore closing the screen?"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(NevSwitches, TheMatrixTextSpeaksOfNmsAndPage3OrOfNmdAndPage2) {
    struct EditionText {
        bool bank;
        const char* has[3];
        // The short name used in the other edition, which must not turn up anywhere in the text.
        const char* lacks;
    };
    const EditionText editions[] = {
        {false,
         {"When the Non-Maturity Share (NMS) Model in Part 12B is activated \n",
          " IRR Matrix may be printed by the user on page 3 of\n", "(To value the NMS at par"},
         "NMD"},
        {true,
         {"When the Non-Maturity Deposit (NMD) Model in Part 12B is activated \n",
          " IRR Matrix may be printed by the user on page 2 of\n", "(To value the NMDs at par"},
         "NMS"},
    };
    for (const EditionText& e : editions) {
        SCOPED_TRACE(e.bank ? "bank" : "credit union");
        // The wording depends on the edition, so each pass restarts the program. The restart also
        // drops the screen of the pass before, and the text is then read from a newly opened one.
        restart_in(e.bank);
        NevSwitchScreen& s = open_switch(Screen::Market_risk);
        const std::string text = s.form().get<forms::Label>("Label2").caption();
        for (const char* part : e.has) EXPECT_NE(text.find(part), std::string::npos) << part;
        EXPECT_EQ(text.find(e.lacks), std::string::npos);
        // Fifteen lines have fourteen breaks between them, as the last line has none.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << "fifteen lines";
        EXPECT_EQ(s.form().get<forms::TextBox>("fpText2").text(),
                  "Do you wish to have the Regulatory IRR Matrix Print?");
    }
}

// ---- The supervisory-test switch --------------------------------------------------------

struct SupTestCase {
    const char* name;
    const char* bytes;  // nullptr: no file
    bool on;
};

class SupTestFile : public NevSwitches, public ::testing::WithParamInterface<SupTestCase> {};

// Whatever isn't a 1 counts as off, and without a message: an empty file, a word and a missing
// file included. This differs from 11C, where an unreadable file is reported.
TEST_P(SupTestFile, OnlyAOneSwitchesTheTestOn) {
    const SupTestCase& c = GetParam();
    // The rig has already written suptest.ctl with a 1. The case without a file therefore has to
    // delete it, or the screen would open as on.
    if (c.bytes)
        dir.write("suptest.ctl", c.bytes);
    else
        fs::remove(dir / "suptest.ctl");
    SupTestScreen& s = open_suptest();
    // Option 0 is the On button and option 1 the Off button, so the index runs against the value
    // in the file: 1 in the file selects option 0.
    EXPECT_EQ(s.option(0).value(), c.on);
    EXPECT_EQ(s.option(1).value(), !c.on);
    EXPECT_FALSE(s.save_button().enabled());
    EXPECT_FALSE(part_changed[Screen::SupTest]);
    EXPECT_TRUE(user.boxes().empty());
}

// The 1 is accepted bare, with a line end, or with blanks around it, the form in which the screen
// itself saves it.
INSTANTIATE_TEST_SUITE_P(
    Values, SupTestFile,
    ::testing::Values(SupTestCase{"UpgradesOne", "1", true}, SupTestCase{"PrintForm", " 1 \r\n", true},
                      SupTestCase{"OneAndLineEnd", "1\r\n", true}, SupTestCase{"PrintFormZero", " 0 \r\n", false},
                      SupTestCase{"Empty", "", false}, SupTestCase{"Seven", "7\r\n", false},
                      SupTestCase{"NoNumber", "on\r\n", false}, SupTestCase{"Missing", nullptr, false}),
    [](const ::testing::TestParamInfo<SupTestCase>& info) { return std::string(info.param.name); });

TEST_F(NevSwitches, SupTest_OffSavedWritesItsPrintForm_AndOnAgainToo) {
    SupTestScreen& s = open_suptest();
    EXPECT_EQ(s.form().caption(), "NEV Supervisory Test");
    EXPECT_EQ(s.save_button().caption(), "&Save ");
    // The rig's file holds 1, so the screen opens as on, and Off is the click that makes a change.
    ASSERT_TRUE(s.option(1).user_click());
    EXPECT_TRUE(s.save_button().enabled());
    ASSERT_TRUE(s.save_button().user_click());
    // The saved value has a blank on each side, unlike the rig's "1" without blanks. The exact
    // bytes therefore also tell whether the screen or the rig wrote the file last.
    EXPECT_EQ(dir.read("suptest.ctl"), " 0 \r\n");
    EXPECT_FALSE(s.save_button().enabled());
    ASSERT_TRUE(s.option(0).user_click());
    // Here the save goes through the closing prompt and not the Save button, and must write the
    // same form.
    user.answer(Answer::Yes);
    ASSERT_TRUE(s.close_button().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n the Supervisory Test Switch?");
    EXPECT_EQ(dir.read("suptest.ctl"), " 1 \r\n");
    EXPECT_FALSE(part_open[Screen::SupTest]);
}

// Exit runs into the prompt of the changed screen. Cancel has to stop the whole exit and leave the
// file alone; a second Exit answered with Yes saves first and then ends the program.
TEST_F(NevSwitches, SupTest_ExitAsksItsPrompt_CancelKeepsTheProgramUpAndTheFocusOnClose) {
    SupTestScreen& s = open_suptest();
    ASSERT_TRUE(s.option(1).user_click());
    user.answer_when("Supervisory Test Switch", Answer::Cancel);
    // The click counts as made even though the exit is then cancelled, so the result is read from
    // ended() below.
    ASSERT_TRUE(item("exit").user_click());
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.close_button().has_focus());
    // Still the rig's bytes without blanks, so nothing was written.
    EXPECT_EQ(dir.read("suptest.ctl"), "1\r\n");

    user.answer_when("Supervisory Test Switch", Answer::Yes);
    ASSERT_TRUE(item("exit").user_click());
    EXPECT_TRUE(forms::app().ended());
    EXPECT_EQ(dir.read("suptest.ctl"), " 0 \r\n");
}

TEST_F(NevSwitches, SupTest_PrintDataSaysNothingToPrint_AndTheRunLeavesTheSwitchAlone) {
    SupTestScreen& s = open_suptest();
    // Leaves an unsaved change on the screen, so that the save-all below would have something to
    // write if it took this switch.
    ASSERT_TRUE(s.option(1).user_click());
    user.answer_when("Nothing to Print", Answer::OK);
    ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Nothing to Print");
    Integer status = 0;
    fs::create_directory(dir / "temp");
    save_all_changed(status);
    // The file keeps the rig's 1 although the screen shows off. The change stays pending, and the
    // prompt at closing is where it is decided.
    EXPECT_EQ(dir.read("suptest.ctl"), "1\r\n");
    EXPECT_TRUE(part_changed[Screen::SupTest]) << "the save-all does not take it";
    // The screen still counts as changed, so closing it asks; No lets it close without writing.
    user.answer(Answer::No);
    ASSERT_TRUE(s.close_button().user_click());
}

}  // namespace
}  // namespace tessaly::alm
