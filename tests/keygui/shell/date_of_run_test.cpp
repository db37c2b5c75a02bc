// Date of Run driven as the user drives it, from its menu item: the spin
// buttons step the two dates, checks A and B repair a run date before the
// statement date with their messages under the program's name, a step out
// of 1950-2049 is refused with a beep, Save writes the two date lines, and
// the closing prompt.
#include "keygui/entry/date_of_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/data_files.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/program_state.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Builds one input line for krdates.dat: date_line(6, 30, 5) gives " 6 30 5 " and CR LF. The year
// goes in as a bare number, where 5 is read as 2005, 49 as 2049 and 50 as 1950. Save writes the
// same fields in wide columns with a two-digit year, so a laid file and a saved one differ in
// bytes even when the dates are equal.
std::string date_line(int month, int day, int yy) {
    return " " + std::to_string(month) + " " + std::to_string(day) + " " + std::to_string(yy) + " \r\n";
}

// Each test gets its own program folder with an empty keydata, a scripted user and a main menu to
// open the dialog from. The fixture lays no krdates.dat, so a test that needs one goes through
// open or lay.
class KeyDatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        user.install();
        // A box without a scripted answer fails the test, so a case that scripts none also proves
        // that no message came up.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        std::filesystem::create_directory(dir.path() / "keydata");
        common::program_folder = dir.path().string();
        common::data_location = "key";
        install_key_screen_module(key_dates_module());
        menu = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        build_key_main_menu(menu->menu());
    }
    void TearDown() override {
        destroy_key_dates();
        menu.reset();
        forms::app().reset();
        // The planned write failure is held outside the fixture. Without this line, a test that an
        // assertion ends early would leave it armed for the next one.
        rt::fail_nth_write_for_tests(0);
    }
    // krdates.dat with the statement and run dates, then File > Date of Run.
    void open(int s_month, int s_day, int s_yy, int r_month, int r_day, int r_yy) {
        lay(date_line(s_month, s_day, s_yy) + date_line(r_month, r_day, r_yy));
        // A failed ASSERT returns from this helper only; the calling test still runs on to its
        // next line.
        ASSERT_TRUE(menu->menu().user_choose({"File", "Date of Run"}));
        ASSERT_TRUE(form().loaded());
    }
    void lay(const std::string& bytes) { dir.write("keydata/krdates.dat", bytes); }
    std::string file() const { return dir.read("keydata/krdates.dat"); }
    forms::Form& form() { return key_dates_form(); }
    forms::SpinButton& spin(const char* name) { return form().get<forms::SpinButton>(name); }
    // Index 0 is the statement date and 1 the run date, the same order as the two lines of the
    // file.
    std::string date(int i) { return form().get<forms::EditDate>("key_date", i).text(); }
    forms::CommandButton& button(const char* name) { return form().get<forms::CommandButton>(name); }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> menu;
};

// Loading repairs nothing: the run date stays five months before the statement date, and check A
// or B speaking up here would fail the test as an unexpected box.
TEST_F(KeyDatesTest, LoadShowsTheFileAsReadWithSaveDisabled) {
    // A run date before a statement date that is no quarter end: as read.
    open(8, 15, 5, 3, 1, 5);
    EXPECT_EQ(form().caption(), "Date of Run");
    EXPECT_EQ(date(0), "08/15/2005");
    EXPECT_EQ(date(1), "03/01/2005");
    EXPECT_FALSE(button("Command2").enabled());
    EXPECT_FALSE(part_changed[KeyWindow::Key_dates]);
    EXPECT_TRUE(part_open[KeyWindow::Key_dates]);
    // The left edge centres a form 7410 wide on whatever screen width is set, while the top is a
    // fixed figure.
    EXPECT_EQ(form().left(), (forms::screen().width() - 7410) / 2);
    EXPECT_EQ(form().top(), 830);
}

// One step up takes the statement date from 09/30/2005 to 12/31/2005, past the run date of
// 11/15/2005, so check A beeps, shows its message and puts September back.
TEST_F(KeyDatesTest, StatementStepPastTheRunDateIsUndoneByCheckA) {
    open(9, 30, 5, 11, 15, 5);
    const int beeps = forms::app().beeps();
    user.answer(dialogs::Answer::OK);
    spin("Spin1").user_spin_up();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "The Key Ratio Report date must be the same as or before the Date of Key Ratio run.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Ostrina");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(forms::app().beeps(), beeps + 1);
    EXPECT_EQ(date(0), "09/30/2005");
    EXPECT_EQ(date(1), "11/15/2005");
    // Save and the changed flag come on although both dates are back where they began: an undone
    // step still counts as a change, unlike one refused at the limit of the years.
    EXPECT_TRUE(button("Command2").enabled());
    EXPECT_TRUE(part_changed[KeyWindow::Key_dates]);
}

// Equal dates are allowed, so the dialog starts at the very edge: one day down gives 03/30/2005,
// before the statement date, and check B restores the 31st.
TEST_F(KeyDatesTest, RunStepBeforeTheStatementDateIsUndoneByCheckB) {
    open(3, 31, 5, 3, 31, 5);
    user.answer(dialogs::Answer::OK);
    spin("Spin3").user_spin_down();
    ASSERT_EQ(user.boxes().size(), 1u);
    // The blank at the start belongs to the message and is compared with it.
    EXPECT_EQ(user.boxes()[0].box.text,
              " The date of the Key Ratio run must be the same as or later than the Key Ratio Report date.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Ostrina");
    EXPECT_EQ(date(1), "03/31/2005");
    EXPECT_TRUE(part_changed[KeyWindow::Key_dates]);
}

// Spin1 moves the statement date by quarter ends, Spin2 the run date by months and Spin3 the run
// date by days. A month step keeps the day where it can and otherwise takes the month's last:
// 01/31/2005 goes to 02/28/2005, and 03/30/2008 back to 02/29/2008. In each row the run date ends
// on or after the statement date, so neither check has anything to say.
TEST_F(KeyDatesTest, EachSpinStepsItsDateAndPart) {
    struct Case {
        const char* spin;
        bool up;
        int statement[3], run[3];  // month, day, two-digit year
        const char* shown_statement;
        const char* shown_run;
    };
    const Case cases[] = {
        {"Spin1", true, {12, 31, 4}, {6, 30, 5}, "03/31/2005", "06/30/2005"},
        {"Spin1", false, {3, 31, 5}, {6, 30, 5}, "12/31/2004", "06/30/2005"},
        // A month of 10 read from the file steps to the March after it.
        {"Spin1", true, {10, 31, 5}, {6, 30, 6}, "03/31/2006", "06/30/2006"},
        {"Spin2", true, {12, 31, 4}, {1, 31, 5}, "12/31/2004", "02/28/2005"},
        {"Spin2", false, {12, 31, 4}, {3, 30, 8}, "12/31/2004", "02/29/2008"},
        {"Spin3", false, {12, 31, 3}, {3, 1, 4}, "12/31/2003", "02/29/2004"},
        {"Spin3", true, {12, 31, 4}, {12, 31, 5}, "12/31/2004", "01/01/2006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spin) + (c.up ? " up " : " down ") + c.shown_run);
        // The row before leaves the dialog loaded with an unsaved change. Destroying it drops that
        // change without the closing prompt, so the next open starts from the newly laid file.
        destroy_key_dates();
        open(c.statement[0], c.statement[1], c.statement[2], c.run[0], c.run[1], c.run[2]);
        c.up ? spin(c.spin).user_spin_up() : spin(c.spin).user_spin_down();
        EXPECT_EQ(date(0), c.shown_statement);
        EXPECT_EQ(date(1), c.shown_run);
        EXPECT_TRUE(button("Command2").enabled());
        EXPECT_TRUE(user.boxes().empty());
    }
}

// At 12/31/2049 a day, a month or a quarter up would each land in 2050; at the low end both steps
// down would land in 1949. The limit is tested ahead of checks A and B: Spin1 up would also pass
// the run date, yet there is one beep and no box.
TEST_F(KeyDatesTest, StepsOutOfTheYearsTheFileHoldsAreRefusedWithABeep) {
    open(12, 31, 49, 12, 31, 49);
    const int beeps = forms::app().beeps();
    spin("Spin3").user_spin_up();
    spin("Spin2").user_spin_up();
    spin("Spin1").user_spin_up();
    EXPECT_EQ(forms::app().beeps(), beeps + 3);
    EXPECT_EQ(date(0), "12/31/2049");
    EXPECT_EQ(date(1), "12/31/2049");
    EXPECT_FALSE(button("Command2").enabled());
    EXPECT_FALSE(part_changed[KeyWindow::Key_dates]);

    destroy_key_dates();
    // The run date lies before the statement date here, which loading accepts, so both dates can
    // sit at the bottom of the range at once.
    open(3, 31, 50, 1, 1, 50);
    spin("Spin3").user_spin_down();
    spin("Spin1").user_spin_down();
    EXPECT_EQ(forms::app().beeps(), beeps + 5);
    EXPECT_EQ(date(0), "03/31/1950");
    EXPECT_EQ(date(1), "01/01/1950");
}

TEST_F(KeyDatesTest, SaveWritesTheTwoDateLines) {
    open(6, 30, 5, 11, 14, 5);
    spin("Spin1").user_spin_up();  // 30 Sep 2005
    spin("Spin3").user_spin_up();  // 15 Nov 2005
    ASSERT_TRUE(button("Command2").user_click());
    test::expect_golden("keygui/krdates_2005.dat", file());
    EXPECT_FALSE(button("Command2").enabled());
    EXPECT_FALSE(part_changed[KeyWindow::Key_dates]);
    // Closing now asks nothing.
    EXPECT_TRUE(form().unload());
    EXPECT_TRUE(user.boxes().empty());
}

// The first write of the save is made to fail. The old file must survive whole, and Save must stay
// enabled with the change still flagged so that the user can try again.
TEST_F(KeyDatesTest, FailedSaveIsToldAndKeepsTheFileAndTheChanges) {
    open(6, 30, 5, 11, 14, 5);
    const std::string before = file();
    spin("Spin3").user_spin_up();
    user.answer_when("could not be saved", dialogs::Answer::OK);
    rt::fail_nth_write_for_tests(1);
    button("Command2").user_click();
    rt::fail_nth_write_for_tests(0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(button("Command2").enabled());
    EXPECT_TRUE(part_changed[KeyWindow::Key_dates]);
}

TEST_F(KeyDatesTest, ClosingPromptAnswers) {
    // No: nothing written.
    open(6, 30, 5, 11, 14, 5);
    const std::string before = file();
    spin("Spin3").user_spin_up();
    user.answer_when(key_dates_question, dialogs::Answer::No);
    ASSERT_TRUE(button("Command1").user_click());
    EXPECT_FALSE(form().loaded());
    EXPECT_EQ(file(), before);
    // The closing question carries another title than the messages of checks A and B, which appear
    // under "Ostrina".
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_FALSE(part_open[KeyWindow::Key_dates]);

    // Cancel: stays open and changed; the focus lands on Close.
    ASSERT_TRUE(menu->menu().user_choose({"File", "Date of Run"}));
    spin("Spin3").user_spin_up();
    user.answer_when(key_dates_question, dialogs::Answer::Cancel);
    // Cleared first, so that a true value afterwards can only come from this close.
    close_cancelled = false;
    button("Command1").user_click();
    EXPECT_TRUE(form().loaded());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(part_changed[KeyWindow::Key_dates]);
    EXPECT_EQ(form().active_control(), &button("Command1"));

    // Yes: written, closed.
    user.answer_when(key_dates_question, dialogs::Answer::Yes);
    button("Command1").user_click();
    EXPECT_FALSE(form().loaded());
    // The cancelled session is the one saved. Its run day is 15, one step from the 14 in the file;
    // had the earlier No written its step, reopening would have started at 15 and this would read
    // 16.
    EXPECT_EQ(file(), std::string(" 6             30           05\r\n 11            15           05\r\n"));
}

// The date fields do not keep the focus: each passes it on to Close.
TEST_F(KeyDatesTest, ClickIntoADateFieldPutsTheFocusOnClose) {
    open(6, 30, 5, 11, 14, 5);
    for (int i = 0; i < 2; ++i) {
        form().get<forms::EditDate>("key_date", i).set_focus();
        EXPECT_EQ(form().active_control(), &button("Command1")) << i;
    }
}

TEST_F(KeyDatesTest, MissingOrShortFileIsNamedAndTheDialogStaysClosed) {
    for (const char* bytes : {"", " 6 30 5 \r\n"}) {
        SCOPED_TRACE(bytes);
        // The empty string stands for no file at all, since nothing is laid for it. That case has
        // to come first, because the second leaves a file with only the statement line behind.
        if (*bytes) lay(bytes);
        user.answer_when("the file krdates.dat in keydata cannot be read", dialogs::Answer::OK);
        // The menu item itself counts as chosen even when the dialog refuses to open, so the
        // refusal shows only in the form and the open flag.
        ASSERT_TRUE(menu->menu().user_choose({"File", "Date of Run"}));
        EXPECT_FALSE(form().loaded());
        EXPECT_FALSE(part_open[KeyWindow::Key_dates]);
        user.clear_log();
    }
}

}  // namespace
}  // namespace tessaly::key
