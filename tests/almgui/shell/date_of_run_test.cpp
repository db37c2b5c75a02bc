// The Date of Run screen: month ends, the spin buttons, the order checks
// while editing and at saving, almdates.dat byte for byte, the shared
// statement-date values and the closing question.
#include <gtest/gtest.h>

#include <ostream>

#include "almgui/shell/date_of_run.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

// The line break and the blank after it belong to the text and are compared as they stand.
constexpr const char* kClosingQuestion = "Do you wish to save the changes in\n ALM Dates?";

// almdates.dat for a statement and a run date given as m, d, yyyy.
std::string dates_file(int sm, int sd, int sy, int rm, int rd, int ry) {
    // print_form puts a blank before and after a number, and the year follows without padding.
    // 6/30/2000 becomes " 6 ", " 30 " and "0", which makes the line " 6  30 0".
    auto line = [](int m, int d, int y) {
        return rt::print_form(static_cast<Integer>(m)) + rt::print_form(static_cast<Integer>(d)) +
               std::to_string(common::two_digit_year(y)) + "\r\n";
    };
    // The statement date is the first line and the run date the second, the same order as the two
    // alm_date fields.
    return line(sm, sd, sy) + line(rm, rd, ry);
}

class DateOfRun : public test::SmallScreenRig {
protected:
    // The form is reached through a shared accessor and outlives a test unless it is destroyed. It
    // goes before the rig clears away what it was opened on.
    void TearDown() override {
        destroy_alm_dates();
        SmallScreenRig::TearDown();
    }
    // Opens the screen on a file holding these dates.
    void open(int sm, int sd, int sy, int rm, int rd, int ry) {
        scenario_file("almdates.dat", dates_file(sm, sd, sy, rm, rd, ry));
        open_alm_dates();
        // An ASSERT returns only from this helper; the test that called it carries on with the
        // failure recorded.
        ASSERT_TRUE(part_open[Screen::ALM_dates]);
    }
    forms::EditDate& statement() { return alm_dates_form().get<forms::EditDate>("alm_date", 0); }
    forms::EditDate& run() { return alm_dates_form().get<forms::EditDate>("alm_date", 1); }
    forms::SpinButton& spin(int n) { return alm_dates_form().get<forms::SpinButton>("Spin" + std::to_string(n)); }
    // Command2 is the save button and Command1, used by close(), the one that closes the screen.
    forms::ThreeDButton& save() { return alm_dates_form().get<forms::ThreeDButton>("Command2"); }
    void close() { alm_dates_form().get<forms::CommandButton>("Command1").user_click(); }
};

// ---- Month ends and stepping -------------------------------------------------

TEST(MonthEnd, FollowsTheYearDividedByFourForFebruary) {
    // Division by four alone agrees with the calendar for every year that fits the two-digit
    // storage, 1970 to 2069, because 2000 was a leap year. It would first go wrong in 2100.
    EXPECT_EQ(month_end(2008, 2), 29);
    EXPECT_EQ(month_end(2009, 2), 28);
    EXPECT_EQ(month_end(2000, 2), 29);
    EXPECT_EQ(month_end(2007, 9), 30);
    EXPECT_EQ(month_end(2007, 12), 31);
}

struct TypedStatementCase {
    const char* name;
    const char* typed;
    const char* shown;
};
// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const TypedStatementCase& c, std::ostream* os) { *os << c.name; }

class DateOfRunTyped : public DateOfRun, public ::testing::WithParamInterface<TypedStatementCase> {};

TEST_P(DateOfRunTyped, StatementDateBecomesItsMonthEnd) {
    // The run date lies later than every typed statement date, so the order check stays out of the
    // way and shown() must be empty.
    open(12, 31, 2007, 12, 31, 2010);
    EXPECT_TRUE(statement().user_enter(GetParam().typed));
    EXPECT_EQ(statement().text(), GetParam().shown);
    EXPECT_TRUE(part_changed[Screen::ALM_dates]);
    EXPECT_TRUE(save().enabled());
    EXPECT_TRUE(shown().empty());
}

const TypedStatementCase typed_cases[] = {
    {"LeapFebruary", "2/10/2008", "02/29/2008"},
    {"PlainFebruary", "2/10/2009", "02/28/2009"},
    {"September", "9/5/2009", "09/30/2009"},
};
INSTANTIATE_TEST_SUITE_P(Typed, DateOfRunTyped, ::testing::ValuesIn(typed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One step of one spin button: the date the field starts from and the text it must show
// afterwards.
struct SpinCase {
    const char* name;
    int spin;  // 1 statement month, 2 run month, 3 run day
    bool up;
    int from[3];  // m, d, yyyy of the stepped field
    const char* shown;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class DateOfRunSpin : public DateOfRun, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(DateOfRunSpin, StepsTheDate) {
    const SpinCase& c = GetParam();
    const int* f = c.from;
    // The field that is not stepped gets a date well out of reach, 2012 for the run or early 2005
    // for the statement, so that no step upsets the order of the two.
    if (c.spin == 1)
        open(f[0], f[1], f[2], 12, 31, 2012);
    else
        open(1, 31, 2005, f[0], f[1], f[2]);
    auto& stepped = c.spin == 1 ? statement() : run();
    c.up ? spin(c.spin).user_spin_up() : spin(c.spin).user_spin_down();
    EXPECT_EQ(stepped.text(), c.shown);
    EXPECT_TRUE(part_changed[Screen::ALM_dates]);
    EXPECT_TRUE(save().enabled());
    EXPECT_TRUE(shown().empty());
}

// The statement always lands on a month end, so 1/31/2006 steps up to 02/28/2006. The run month
// keeps its day where it can, 12/15 to 01/15, and is cut only when the new month is shorter, 3/31
// to 02/28. The run day carries over into the next month or year.
const SpinCase spin_cases[] = {
    {"StatementDownFromJanuary", 1, false, {1, 31, 2006}, "12/31/2005"},
    {"StatementDownIntoFebruary", 1, false, {3, 31, 2008}, "02/29/2008"},
    {"StatementUpIntoFebruary", 1, true, {1, 31, 2006}, "02/28/2006"},
    {"StatementUpFromDecember", 1, true, {12, 31, 2006}, "01/31/2007"},
    {"RunDayUpFromNewYearsEve", 3, true, {12, 31, 2005}, "01/01/2006"},
    {"RunDayDownIntoLeapFebruary", 3, false, {3, 1, 2008}, "02/29/2008"},
    {"RunDayUpToLeapDay", 3, true, {2, 28, 2008}, "02/29/2008"},
    {"RunDayUpPastFebruary", 3, true, {2, 28, 2007}, "03/01/2007"},
    {"RunMonthDownCutsToFebruary", 2, false, {3, 31, 2007}, "02/28/2007"},
    {"RunMonthDownCutsToApril", 2, false, {5, 31, 2007}, "04/30/2007"},
    {"RunMonthUpFromDecember", 2, true, {12, 15, 2007}, "01/15/2008"},
};
INSTANTIATE_TEST_SUITE_P(Spin, DateOfRunSpin, ::testing::ValuesIn(spin_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The order of the two dates ------------------------------------------------

TEST_F(DateOfRun, RunDateBeforeStatement_BeepsTellsAndTakesTheStatementDate) {
    open(6, 30, 2000, 7, 15, 2000);
    // The count belongs to the application and is not reset here, so only the difference is
    // tested.
    const int beeps = forms::app().beeps();
    user.answer(dialogs::Answer::OK);
    // The entry is accepted as a valid date, hence true; the order check corrects it afterwards.
    EXPECT_TRUE(run().user_enter("6/1/2000"));
    EXPECT_EQ(forms::app().beeps(), beeps + 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, run_before_statement_message);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    // The field takes the statement date and does not go back to the 7/15/2000 it held before.
    EXPECT_EQ(run().text(), "06/30/2000");
    EXPECT_TRUE(part_changed[Screen::ALM_dates]);
}

TEST_F(DateOfRun, RunDateEqualToStatement_IsAcceptedAndSaved) {
    open(6, 30, 2000, 7, 15, 2000);
    // Only a run date earlier than the statement is refused; the same day is the lowest one
    // allowed.
    EXPECT_TRUE(run().user_enter("6/30/2000"));
    EXPECT_TRUE(save().user_click());
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(std::string(" 6  30 0\r\n 6  30 0\r\n"), scenario_bytes("almdates.dat"));
}

TEST_F(DateOfRun, RunDaySteppedBelowStatement_IsSetBackToIt) {
    open(6, 30, 2000, 6, 30, 2000);
    user.answer(dialogs::Answer::OK);
    // One day down gives 6/29, below the statement date. Stepping goes through the same check and
    // message as typing.
    spin(3).user_spin_down();
    EXPECT_EQ(shown(), std::vector<std::string>{run_before_statement_message});
    EXPECT_EQ(run().text(), "06/30/2000");
}

TEST_F(DateOfRun, StatementSteppedPastRun_TellsAndStepsBackAMonth) {
    open(5, 31, 2000, 6, 15, 2000);
    user.answer(dialogs::Answer::OK);
    // 5/31 steps up to 6/30, which is past the run date of 6/15, so the field goes back one month
    // to 5/31.
    spin(1).user_spin_up();
    EXPECT_EQ(shown(), std::vector<std::string>{statement_after_run_message});
    EXPECT_EQ(statement().text(), "05/31/2000");
    // The shared values follow the field, also after the repair.
    EXPECT_EQ(statement_month, 5);
    EXPECT_EQ(statement_year, 2000);
}

TEST_F(DateOfRun, SaveWithRunStillBeforeStatement_IsRefusedAndLeavesTheFile) {
    // Typing a statement date two months past the run date: one step back
    // does not repair it, so the save check has to.
    open(1, 31, 2006, 2, 15, 2006);
    const std::string before = scenario_bytes("almdates.dat");
    // Two boxes are expected: the first from the edit, the second from the refused save.
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);
    // 4/10 becomes 4/30, which is after the run date, and the one step back gives 3/31. That is
    // still later than 2/15.
    EXPECT_TRUE(statement().user_enter("4/10/2006"));
    EXPECT_EQ(statement().text(), "03/31/2006");
    // True means that the button took the click, not that anything was saved.
    EXPECT_TRUE(save().user_click());
    const auto texts = shown();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], report_date_refused_message);
    EXPECT_BYTES_EQ(before, scenario_bytes("almdates.dat"));
    EXPECT_TRUE(part_changed[Screen::ALM_dates]);
    EXPECT_TRUE(save().enabled());
    // The shared values are the file's again after the refused save.
    EXPECT_EQ(statement_month, 1);
    EXPECT_EQ(statement_day, 31);
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(DateOfRun, Save_WritesBothLinesWithTwoDigitYears) {
    open(12, 31, 2005, 12, 31, 2005);
    // The statement has to be moved first. A run date of 7/15/2000 entered while the statement
    // still stood at 12/31/2005 would be set back to it.
    EXPECT_TRUE(statement().user_enter("6/30/2000"));
    EXPECT_TRUE(run().user_enter("7/15/2000"));
    EXPECT_TRUE(save().user_click());
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(std::string(" 6  30 0\r\n 7  15 0\r\n"), scenario_bytes("almdates.dat"));
    EXPECT_FALSE(part_changed[Screen::ALM_dates]);
    EXPECT_FALSE(save().enabled());
    EXPECT_EQ(statement_month, 6);
    EXPECT_EQ(statement_day, 30);
    EXPECT_EQ(statement_year, 2000);
    // The key is the date as one number, year, month and day: 2000, 06 and 30 give 20000630.
    EXPECT_EQ(statement_date_key, 20000630);
}

TEST_F(DateOfRun, StatementValuesFollowTheFieldUntilSaved) {
    open(12, 31, 2005, 12, 31, 2008);
    // One month up from 12/31/2005 is 1/31/2006. Month, day and year change at once, while the key
    // keeps the saved date until the save.
    spin(1).user_spin_up();
    EXPECT_EQ(statement_month, 1);
    EXPECT_EQ(statement_year, 2006);
    EXPECT_EQ(statement_year_2digit, 6);
    EXPECT_EQ(statement_day, 31);
    EXPECT_EQ(statement_date_key, 20051231);  // brought up to date by the save
    save().user_click();
    EXPECT_EQ(statement_date_key, 20060131);
}

TEST_F(DateOfRun, YearsOutsideTwoDigitStorage_CannotBeEntered) {
    open(12, 31, 2068, 12, 31, 2069);
    const int beeps = forms::app().beeps();
    // A year 2070 would be written as 70 and read back as 1970.
    EXPECT_FALSE(run().user_enter("1/15/2070"));
    // Both steps would lead into 2070, a day up to 1/1 and a month up to 1/31, and are refused
    // like the typed date. With the two refused entries that makes four beeps.
    spin(3).user_spin_up();
    spin(2).user_spin_up();
    EXPECT_EQ(run().text(), "12/31/2069");
    // 1969 would be stored as 69, which is read back as 2069.
    EXPECT_FALSE(statement().user_enter("12/31/1969"));
    EXPECT_EQ(forms::app().beeps(), beeps + 4);
    EXPECT_TRUE(save().user_click());
    EXPECT_BYTES_EQ(std::string(" 12  31 68\r\n 12  31 69\r\n"), scenario_bytes("almdates.dat"));
    // A new form has to read the file again, which shows that 69 comes back as 2069.
    destroy_alm_dates();
    open_alm_dates();
    EXPECT_EQ(alm_dates_form().get<forms::EditDate>("alm_date", 1).text(), "12/31/2069");
}

TEST_F(DateOfRun, FailedWrite_KeepsTheOldFileAndTheChanges) {
    open(12, 31, 2005, 12, 31, 2005);
    const std::string before = scenario_bytes("almdates.dat");
    spin(3).user_spin_up();
    // Set just before the save so that the save's own write is the first one counted. Setting it
    // to 0 afterwards keeps the failure from reaching later writes.
    rt::fail_nth_write_for_tests(1);
    user.answer(dialogs::Answer::OK);
    save().user_click();
    rt::fail_nth_write_for_tests(0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("could not be saved"), std::string::npos);
    EXPECT_BYTES_EQ(before, scenario_bytes("almdates.dat"));
    // The screen still counts as changed, so the edit can be saved again or asked about at
    // closing.
    EXPECT_TRUE(part_changed[Screen::ALM_dates]);
}

TEST_F(DateOfRun, MissingFile_SaysSoAndDoesNotOpen) {
    user.answer_when("almdates.dat cannot be loaded", dialogs::Answer::OK);
    open_alm_dates();
    EXPECT_FALSE(alm_dates_form().loaded());
    EXPECT_FALSE(part_open[Screen::ALM_dates]);
}

// ---- Closing ---------------------------------------------------------------------

TEST_F(DateOfRun, CloseUnchanged_AsksNothingAndReloadsTheStatementValues) {
    open(6, 30, 2000, 7, 15, 2000);
    // Puts a wrong value into the shared month; closing must bring back the 6 from the file.
    statement_month = 11;
    close();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(alm_dates_form().loaded());
    EXPECT_FALSE(part_open[Screen::ALM_dates]);
    EXPECT_EQ(statement_month, 6);
}

TEST_F(DateOfRun, CloseChanged_YesSavesNoDiscardsCancelStays) {
    open(6, 30, 2000, 7, 15, 2000);
    spin(3).user_spin_up();
    // Cancel keeps the form open and sets close_cancelled, which tells a caller closing several
    // screens to stop.
    user.answer(dialogs::Answer::Cancel);
    close();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, kClosingQuestion);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(alm_dates_form().loaded());
    EXPECT_TRUE(close_cancelled);

    // The edit was kept after the Cancel, so the question comes again. No drops it and the file
    // keeps its bytes.
    user.answer(dialogs::Answer::No);
    close();
    EXPECT_FALSE(alm_dates_form().loaded());
    EXPECT_BYTES_EQ(dates_file(6, 30, 2000, 7, 15, 2000), scenario_bytes("almdates.dat"));

    // Reopening reads 7/15 from the file again; one day up and a Yes then write 7/16.
    open_alm_dates();
    spin(3).user_spin_up();
    user.answer(dialogs::Answer::Yes);
    close();
    EXPECT_FALSE(alm_dates_form().loaded());
    EXPECT_BYTES_EQ(std::string(" 6  30 0\r\n 7  16 0\r\n"), scenario_bytes("almdates.dat"));
}

TEST_F(DateOfRun, CloseWithRefusedSave_StaysOpenAndStopsTheCloseAll) {
    open(1, 31, 2006, 2, 15, 2006);
    user.answer(dialogs::Answer::OK);
    // Leaves the statement at 3/31/2006, still after the run date, so a save is bound to be
    // refused.
    statement().user_enter("4/10/2006");
    install_screen_module(alm_dates_module());
    // The Yes answers the closing question and the OK the refusal that follows from it.
    user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::OK);
    unload_input_forms();
    EXPECT_TRUE(alm_dates_form().loaded());
    // A refused save counts as a cancelled close, so the edit is not lost with the form.
    EXPECT_TRUE(close_cancelled);
    EXPECT_BYTES_EQ(dates_file(1, 31, 2006, 2, 15, 2006), scenario_bytes("almdates.dat"));
}

}  // namespace
