// The latest decay-rate quarter: the arrows' quarter ends and their limits,
// nmddate.dat, the Part 12A headers it re-titles, its prompt, and its close
// together with Part 12A.
#include "almgui/other_params/nmd_decay_date.h"

#include <gtest/gtest.h>

#include "almgui/core/screen_writers.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

struct StepCase {
    const char* name;
    QuarterEnd from;
    int step;
    QuarterEnd to;
    bool refused;
};

class QuarterSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(QuarterSteps, EachArrowGivesAQuarterEnd) {
    const StepCase& c = GetParam();
    bool refused = false;
    EXPECT_EQ(step_quarter(c.from, c.step, refused), c.to);
    EXPECT_EQ(refused, c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Part12A, QuarterSteps,
    ::testing::Values(StepCase{"Dec2005Up", {2005, 12, 31}, +1, {2006, 3, 31}, false},
                      StepCase{"Dec2005Down", {2005, 12, 31}, -1, {2005, 9, 30}, false},
                      StepCase{"Mar2006Down", {2006, 3, 31}, -1, {2005, 12, 31}, false},
                      StepCase{"May15Down", {2006, 5, 15}, -1, {2006, 3, 31}, false},
                      StepCase{"May15Up", {2006, 5, 15}, +1, {2006, 9, 30}, false},
                      StepCase{"JanuaryDown", {2006, 1, 10}, -1, {2005, 12, 31}, false},
                      StepCase{"JanuaryUp", {2006, 1, 10}, +1, {2006, 6, 30}, false},
                      // The file's two-digit year holds 1970 to 2069: 2070 would read back as 1970.
                      StepCase{"Dec2069UpStops", {2069, 12, 31}, +1, {2069, 12, 31}, true},
                      StepCase{"Mar1970DownStops", {1970, 3, 31}, -1, {1970, 3, 31}, true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

class QuarterDialog : public test_rig::ParamRig {
protected:
    DecayRatesScreen& open_12a() {
        return dynamic_cast<DecayRatesScreen&>(open_by_menu("enter_part12a", "DecayRates"));
    }
    forms::Form& open_dialog(DecayRatesScreen& s) {
        EXPECT_TRUE(s.button(DecayButton::LatestQuarter).user_click());
        forms::Form* f = nmd_decay_date_form();
        EXPECT_TRUE(f && f->loaded());
        return *f;
    }
    static forms::EditDate& date(forms::Form& f) { return f.get<forms::EditDate>("nmd_date", 0); }
    static forms::SpinButton& spin(forms::Form& f) { return f.get<forms::SpinButton>("Spin1"); }
    static forms::CommandButton& button(forms::Form& f, const char* name) {
        return f.get<forms::CommandButton>(name);
    }
};

TEST_F(QuarterDialog, SavingDecember2005WritesTheFileAndReTitlesPart12A) {
    dir.write("ALM01/nmddate.dat", " 3             31            06\r\n");
    DecayRatesScreen& s = open_12a();
    EXPECT_EQ(s.grid().text(3, 0), "Latest\nQuarter\nEnd\n Mar-06");
    forms::Form& f = open_dialog(s);
    EXPECT_EQ(f.caption(), "Latest Decay Rate Quarter");
    EXPECT_EQ(date(f).text(), "03/31/2006");
    EXPECT_FALSE(button(f, "Command2").enabled());
    spin(f).user_spin_down();
    EXPECT_EQ(date(f).text(), "12/31/2005");
    EXPECT_TRUE(button(f, "Command2").enabled());
    EXPECT_FALSE(s.changed()) << "the date is not Part 12A's edit";
    ASSERT_TRUE(button(f, "Command2").user_click());
    test::expect_golden("other_params/nmddate.dat", scenario("nmddate.dat"));
    EXPECT_FALSE(button(f, "Command2").enabled());
    EXPECT_EQ(s.grid().text(1, 0), " \n \n \nAccount");
    EXPECT_EQ(s.grid().text(3, 0), "Latest\nQuarter\nEnd\n Dec-05");
    EXPECT_EQ(s.grid().text(4, 0), " \n \n \n Sep-05");
    EXPECT_EQ(s.grid().text(62, 0), "Oldest\nQuarter\nEnd\n Mar-91");
}

TEST_F(QuarterDialog, ADateAtTheEndOfTheYearsBeepsAndStays) {
    dir.write("ALM01/nmddate.dat", " 12            31            69\r\n");
    DecayRatesScreen& s = open_12a();
    forms::Form& f = open_dialog(s);
    const int beeps = forms::app().beeps();
    spin(f).user_spin_up();
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(date(f).text(), "12/31/2069");
    EXPECT_FALSE(button(f, "Command2").enabled());
}

TEST_F(QuarterDialog, ClosingAfterAnArrowAsksItsTwoLines_NoKeepsFileAndHeaders) {
    DecayRatesScreen& s = open_12a();
    const std::string before = scenario("nmddate.dat");
    forms::Form& f = open_dialog(s);
    spin(f).user_spin_up();
    user.answer(Answer::No);
    ASSERT_TRUE(button(f, "Command1").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n     the Non-Maturity Decay Calculation Date?");
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(scenario("nmddate.dat"), before);
    EXPECT_EQ(s.grid().text(3, 0), "Latest\nQuarter\nEnd\n Dec-05");
}

// Closing Part 12A closes its quarter dialog first. A Cancel at the dialog's
// question keeps the dialog open, and the closing of 12A goes on: 12A asks
// its own question and closes. The dialog left alone still saves its date,
// and its Print Data says there is no grid to print rather than printing an
// older copy.
TEST_F(QuarterDialog, ClosingPart12AAsksTheDialogFirst_ItsCancelKeepsOnlyTheDialogOpen) {
    DecayRatesScreen& s = open_12a();
    s.grid().user_enter(3, 3, "10");
    forms::Form& f = open_dialog(s);
    spin(f).user_spin_up();
    user.answer_when("Non-Maturity Decay Calculation Date", Answer::Cancel)
        .answer_when("PART 12A - NON-MATURITY DEPOSIT DECAY RATE COMPUTATIONS?", Answer::Yes);
    EXPECT_TRUE(s.close());
    ASSERT_EQ(user.boxes().size(), 2u) << "Part 12A did not ask after the dialog's Cancel";
    EXPECT_EQ(user.boxes()[0].box.text, nmd_decay_date_question);
    EXPECT_NE(user.boxes()[1].box.text.find("PART 12A"), std::string::npos);
    EXPECT_TRUE(f.loaded()) << "the Cancel kept the dialog open";
    EXPECT_EQ(open_param_screen("DecayRates"), nullptr) << "Part 12A closed";
    EXPECT_FALSE(close_cancelled) << "the dialog's Cancel does not stand for Part 12A's";
    EXPECT_EQ(scenario("decay.dat").substr(0, 9), "0\r\n0\r\n10 ");

    // An older print copy lies in the scenario: it is never printed for the dialog.
    dir.write("ALM01/decay.tmp", "an older print copy\r\n");
    Integer status = 0;
    user.clear_log();
    user.answer(Answer::OK);
    print_writer("NMDDecayDate")("decay.tmp", status);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, decay_rates_closed_message);

    // The dialog saves its date on its own.
    ASSERT_TRUE(button(f, "Command2").user_click());
    EXPECT_EQ(scenario("nmddate.dat").substr(0, 3), " 3 ");
    EXPECT_FALSE(button(f, "Command2").enabled());
}

// Yes at both questions: the dialog saves, then Part 12A, and both close.
TEST_F(QuarterDialog, ClosingPart12AWithYesAtBothSavesBoth) {
    DecayRatesScreen& s = open_12a();
    s.grid().user_enter(3, 3, "10");
    forms::Form& f = open_dialog(s);
    spin(f).user_spin_up();
    user.answer_when("Non-Maturity Decay Calculation Date", Answer::Yes)
        .answer_when("PART 12A - NON-MATURITY DEPOSIT DECAY RATE COMPUTATIONS?", Answer::Yes);
    EXPECT_TRUE(s.close());
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(scenario("nmddate.dat").substr(0, 3), " 3 ");
    EXPECT_EQ(scenario("decay.dat").substr(0, 9), "0\r\n0\r\n10 ");
}

}  // namespace
}  // namespace tessaly::alm
