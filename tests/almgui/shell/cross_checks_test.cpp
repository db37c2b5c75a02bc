/*
 * Runs the cross-validation of an analysis against staged scenario files and answers its message
 * boxes from a queue of prepared replies. Most tests start from a staged set that passes, spoil
 * one file with program(), and then call either the driver cross_validate() or a single check
 * directly. The checks share the finance arrays, message_lines, data_location and two flags:
 * passed turns false when a check fails, and stop turns true when the user's answer ends the
 * checking. A direct call to a check that reads files needs data_location set to "temp" first. The
 * number of boxes shown is tested along with the flags, since a surplus or repeated message is
 * also a failure.
 */
#include "almgui/shell/cross_checks.h"

#include <gtest/gtest.h>

#include "almgui/statement/line_data.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using testing::AnalysisRig;

// The checks run over the staged copies in the program folder.
class CrossChecks : public AnalysisRig {
protected:
    // The base set-up goes first because staging writes into the folders it prepares. Each test
    // then begins with files that pass and replaces only what it is about.
    void SetUp() override {
        AnalysisRig::SetUp();
        stage_valid_scenario();
        // A later check that only notes that it ran.
        register_cross_check(CheckId::pt_1a, [this](bool&, bool&) { ++later_runs; });
    }
    // Tells whether checking went on past the check under test: 1 after a Yes, 0 when the run
    // ended earlier.
    int later_runs = 0;
};

// ---- The message builders -------------------------------------------------------

TEST_F(AnalysisRig, MessageBuilders_ShowExactlyTheCheckLinesWithTheirKindsFrame) {
    // The lines count from 1. The third is filled on purpose: a builder that ignored its count
    // argument would show it.
    message_lines[1] = "first";
    message_lines[2] = "second";
    message_lines[3] = "left over from an earlier message";
    user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::No).answer(dialogs::Answer::No);

    // The builders return whether to stop, not the answer itself. Yes to looking for further
    // errors gives false, while No to running the analysis gives true.
    EXPECT_FALSE(show_validation_error(2));
    EXPECT_TRUE(show_run_warning(2));
    EXPECT_TRUE(show_run_reminder(1));

    const auto& boxes = user.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].box.text,
              "DATA CROSS-VALIDATION ERROR!\n\nfirst\nsecond\n\nAnalysis aborted!\n\n"
              "Do you wish to check for further errors?\n");
    EXPECT_EQ(boxes[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(boxes[1].box.text, "WARNING MESSAGE!\n\nfirst\nsecond\n\nDo you wish to run the analysis?");
    EXPECT_EQ(boxes[1].box.icon, dialogs::Icon::Critical);
    EXPECT_EQ(boxes[2].box.text, "REMINDER!\n\nfirst\n\nDo you wish to run the analysis?");
    EXPECT_EQ(boxes[2].box.icon, dialogs::Icon::Exclamation);
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box.buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(b.shown_title, "CU/Tessaly");
    }
}

// ---- The driver -------------------------------------------------------------------

TEST_F(CrossChecks, ValidStagedScenario_PassesWithoutABoxAndRestoresLocation) {
    // The scenario's own statement would fail: the staged copy is the one checked.
    scenario("finance.dat", testing::finance_file({}));
    EXPECT_TRUE(cross_validate());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(later_runs, 1);
    EXPECT_EQ(data_location, "alm");
    EXPECT_EQ(finance_amount[80], 1000) << "the staged statement stays loaded";
    EXPECT_EQ(finance_title[98], "TITLE 98                ");
}

TEST_F(CrossChecks, WarningAnsweredYes_LeavesTheResultTrue_NoEndsIt) {
    register_cross_check(CheckId::pt_6, [](bool& passed, bool& stop) {
        message_lines[1] = "rates look odd";
        raise_warning(1, passed, stop);
    });
    int last_runs = 0;
    // Placed after Part 6 in the order of checks, so it counts only the runs that got past the
    // warning.
    register_cross_check(CheckId::zero_index_rates, [&](bool&, bool&) { ++last_runs; });

    user.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(cross_validate());
    EXPECT_EQ(last_runs, 1);

    // The second run starts afresh with the same warning; last_runs staying at 1 shows that the
    // later check was not reached again.
    user.answer(dialogs::Answer::No);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(last_runs, 1) << "No to a warning ends the checking";
}

TEST_F(CrossChecks, UnreadableStagedStatement_IsToldAndFails) {
    // The statement is loaded before the checks run, so a file that cannot be read fails the whole
    // validation and not one check.
    program("finance.dat", "not a statement\r\n");
    user.answer_when("finance.dat", dialogs::Answer::OK);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(later_runs, 0);
    EXPECT_EQ(data_location, "alm");
}

// ---- Part 4 ---------------------------------------------------------------------

TEST_F(CrossChecks, ZeroTotalAssets_ErrorYesRunsLaterChecksButResultStaysFalse) {
    // Certificates agree with the statement, so only Part 4 speaks.
    program("finance.dat", testing::finance_file({{77, 50}, {98, 68}, {99, 68}, {100, 68}, {101, 68}, {102, 68},
                                                  {103, 68}}));
    user.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(cross_validate());
    ASSERT_EQ(user.boxes().size(), 1u) << "the balancing ratio is not computed";
    const std::string& text = user.boxes()[0].box.text;
    // rfind with position 0 can match only at the start, so this tests the beginning of the text.
    EXPECT_EQ(text.rfind("DATA CROSS-VALIDATION ERROR!\n\nTotal Assets Must be > 0\n", 0), 0u) << text;
    const std::string ending = "Do you wish to check for further errors?\n";
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    // A Yes lets the remaining checks run but cannot turn the result back to true.
    EXPECT_EQ(later_runs, 1);
}

TEST_F(CrossChecks, ZeroTotalAssets_ErrorNoRunsNoFurtherCheck) {
    // The certificates disagree with this empty statement too, yet one No is enough because
    // checking ends at the first error.
    program("finance.dat", testing::finance_file({}));
    user.answer(dialogs::Answer::No);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(later_runs, 0);
}

struct BalancingCase {
    const char* name;
    long line77;  // total assets 10,000
    bool asks;
};

// Inherits the fixture and the parameter interface separately, so the cases run with the same
// staged files as the other tests.
class BalancingLine : public CrossChecks, public ::testing::WithParamInterface<BalancingCase> {};

TEST_P(BalancingLine, AsksOnlyAboveHalfAPercentAndNoEndsTheChecking) {
    bool passed = true, stop = false;
    // Part 4 works from the amounts in memory, so they are set directly and no statement file has
    // to be written for each case.
    finance_amount[80] = 10000;
    finance_amount[77] = GetParam().line77;
    if (GetParam().asks) user.answer(dialogs::Answer::No);
    check_pt_4(passed, stop);
    EXPECT_EQ(user.boxes().size(), GetParam().asks ? 1u : 0u);
    EXPECT_EQ(passed, !GetParam().asks);
    EXPECT_EQ(stop, GetParam().asks);
    if (GetParam().asks) {
        EXPECT_EQ(user.boxes()[0].box.text, balancing_line_question);
        EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNo);
    }
}

// The limit itself still passes and the sign does not matter: 50 and -50 are silent, 51 and -51
// ask.
INSTANTIATE_TEST_SUITE_P(Ratios, BalancingLine,
                         ::testing::Values(BalancingCase{"ExactlyHalfPercent", 50, false},
                                           BalancingCase{"NegativeHalfPercent", -50, false},
                                           BalancingCase{"Point51Percent", 51, true},
                                           BalancingCase{"NegativePoint51Percent", -51, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossChecks, BalancingQuestionAnsweredYes_GoesOn) {
    program("finance.dat", testing::finance_file({{80, 1000}, {77, 100}, {98, 68}, {99, 68}, {100, 68},
                                                  {101, 68}, {102, 68}, {103, 68}}));
    // 100 against assets of 1000 is 10 percent, so the question comes up. Unlike an error, a
    // question answered Yes leaves the result true.
    user.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(cross_validate());
    EXPECT_EQ(later_runs, 1);
}

// ---- Part 3 ---------------------------------------------------------------------

TEST_F(CrossChecks, SixWrongCertificateColumns_SixBoxesOnYesOneOnNo) {
    program("certs.dat", testing::certs_file(2));
    for (int i = 0; i < 6; ++i) user.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(cross_validate());
    ASSERT_EQ(user.boxes().size(), 6u);
    // The title keeps the trailing blanks it has in the statement, so they are part of the
    // expected text.
    EXPECT_EQ(user.boxes()[0].box.text,
              "DATA CROSS-VALIDATION ERROR!\n\nThe Total for Line No.   98 TITLE 98                \n"
              "Does not match the corresponding entry in the Financial Statement(Part 3)\n\n"
              "Analysis aborted!\n\nDo you wish to check for further errors?\n");
    EXPECT_NE(user.boxes()[5].box.text.find("TITLE 103"), std::string::npos);
    EXPECT_EQ(later_runs, 1);

    user.clear_log();
    // No at the first column also skips the other five, and later_runs stays at the 1 left by the
    // first run.
    user.answer(dialogs::Answer::No);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(later_runs, 1);
}

TEST_F(CrossChecks, OneWrongCertificateColumn_NamesOnlyThatLine) {
    std::string certs = testing::certs_file(1);
    // Changes the first matching row only. Old and new text are both 11 characters long, so the
    // layout of the file stays as it was and column 5 alone is 8 too high.
    certs.replace(certs.find("1 1 1 1 1 1"), 11, "1 1 1 1 9 1");  // column 5 -> line 102
    program("certs.dat", certs);
    user.answer_when("TITLE 102", dialogs::Answer::Yes);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(CrossChecks, ShortCertificateFile_IsAnErrorOfPart3NotACrash) {
    // One row is less than the check expects to read. The failed read has to end as an ordinary
    // error box naming the file, which the user can answer like any other.
    program("certs.dat", "1 1 1 1 1 1\r\n");
    user.answer_when("certs.dat", dialogs::Answer::No);
    EXPECT_FALSE(cross_validate());
    EXPECT_EQ(later_runs, 0);
}

// ---- Part 5A --------------------------------------------------------------------

TEST_F(CrossChecks, RampMonths_OnlyARampedTestIsLimitedTo24) {
    // The check is called without the driver, so the test itself points the reading at the staged
    // copies.
    data_location = "temp";
    struct Case {
        int kind, months;
        bool error;
    };
    // 24 months is the last value allowed for a ramped test (kind 1) and 25 the first refused.
    // Kind 0 takes 36 because the limit does not apply to it.
    for (const Case c : {Case{1, 24, false}, Case{1, 25, true}, Case{0, 36, false}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", months " + std::to_string(c.months));
        program("shock.dat", testing::shock_file(c.kind, c.months));
        user.clear_log();
        if (c.error)
            user.answer_when("The number of Ramp Months in Part 5A cannot be greater than 24 for a ramped shock test.",
                             dialogs::Answer::No);
        bool passed = true, stop = false;
        check_pt_5a(passed, stop);
        EXPECT_EQ(passed, !c.error);
        EXPECT_EQ(stop, c.error);
        EXPECT_EQ(user.boxes().size(), c.error ? 1u : 0u);
    }
}

// ---- Part 5B --------------------------------------------------------------------

TEST_F(CrossChecks, AnnualizedLayout_ZeroFeeAndExpense_TwoErrorsOnYes) {
    data_location = "temp";
    // The second figure of the first and third lines is zero, which gives one error for fee income
    // and one for operating expense.
    program("feeexp.dat", testing::lines_of({"1 0", "1 50", "0 0", "1 10"}));
    user.answer_when("Total Fee Income In Part 5b must be non-zero.", dialogs::Answer::Yes)
        .answer_when("Total Operating Expense In Part 5b must be non-zero.", dialogs::Answer::Yes);
    // The same flags go through both calls, as in a full run: the first error leaves passed false,
    // and Yes each time leaves stop false.
    bool passed = true, stop = false;
    check_pt_5b(passed, stop);
    check_pt_5b_alt(passed, stop);  // the other layout is not in use: silent
    EXPECT_FALSE(passed);
    EXPECT_FALSE(stop);
    EXPECT_EQ(user.boxes().size(), 2u);
}

TEST_F(CrossChecks, ByYearLayout_AZeroInAnyYearIsAnError_NoStopsBeforeExpenses) {
    data_location = "temp";
    // Marker 2 selects the by-year figures in feeexp2.dat. The zeros written to feeexp.dat would
    // bring up errors if the wrong layout were checked.
    program("feeexptp.dat", "2\r\n");
    program("feeexp.dat", testing::lines_of({"1 0", "1 0", "1 0", "1 0"}));  // not in use
    program("feeexp2.dat", testing::lines_of({"1 100 1 100 1 100 0 0 1 100 1 100", "1 5 1 5 1 5 1 5 1 5 1 5",
                                              "1 0 1 0 1 0 1 0 1 0 1 0", "1 1 1 1 1 1 1 1 1 1 1 1"}));
    // The first line has a single zero pair, the fourth, and that is enough for the error. The
    // third line has zero amounts throughout, but No ends the check before the expenses are looked
    // at.
    user.answer_when("Total Fee Income In Part 5b must be non-zero for all 5 years.", dialogs::Answer::No);
    bool passed = true, stop = false;
    check_pt_5b(passed, stop);
    EXPECT_TRUE(user.boxes().empty());
    check_pt_5b_alt(passed, stop);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
    EXPECT_EQ(user.boxes().size(), 1u);
}

// A missing staged file of Part 5B is named in the error, and reported once
// although both layout checks read the layout marker.
TEST_F(CrossChecks, Part5B_AMissingFileIsNamedInOneError) {
    struct Case {
        const char* name;
        const char* marker;  // nullptr: feeexptp.dat missing
        const char* missing;
    };
    const Case cases[] = {
        {"no layout marker", nullptr, "feeexptp.dat"},
        {"annualized figures", "1\r\n", "feeexp.dat"},
        {"by-year figures", "2\r\n", "feeexp2.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Staging again for each case puts back what the previous one removed or overwrote.
        stage_valid_scenario();
        data_location = "temp";
        if (c.marker) program("feeexptp.dat", c.marker);
        std::filesystem::remove(dir / c.missing);
        user.clear_log();
        // Answered Yes so that the second layout check still runs; a repeated report of the same
        // file would then show up as a second box.
        user.answer_when(std::string("In Part 5B the file ") + c.missing + " could not be read:", dialogs::Answer::Yes);
        bool passed = true, stop = false;
        check_pt_5b(passed, stop);
        check_pt_5b_alt(passed, stop);
        EXPECT_FALSE(passed);
        EXPECT_FALSE(stop);
        EXPECT_EQ(user.boxes().size(), 1u);
    }
}

// ---- Part 10A -------------------------------------------------------------------

TEST_F(CrossChecks, CapShares_ExactlyHundredPasses_LineFedByBusinessLoansIsNeverSummed) {
    program("finance.dat", testing::finance_file({}));  // not read by this check
    // The driver normally has the statement loaded by now. Here the titles that the message quotes
    // are read by hand.
    read_finance_titles();
    program("armcap.dat", testing::armcap_file({{30, {50, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                {37, {90, 90, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                {41, {33.3, 33.3, 33.4, 0, 0, 0, 0, 0, 0, 0}}}));
    program("mbllines.dat", testing::mbllines_file({37}));
    data_location = "temp";
    bool passed = true, stop = false;
    check_pt_10a(passed, stop);
    EXPECT_TRUE(passed);
    EXPECT_TRUE(user.boxes().empty());

    program("armcap.dat", testing::armcap_file({{38, {50, 50.5, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                {40, {100, 1, 0, 0, 0, 0, 0, 0, 0, 0}}}));
    user.answer(dialogs::Answer::No);
    check_pt_10a(passed, stop);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
    ASSERT_EQ(user.boxes().size(), 1u) << "No ends the check at the first line";
    EXPECT_NE(user.boxes()[0].box.text.find("\nIn Part 10A:  CAPS ON VR LOANS, the sum of the percentages in\n"
                                            "Line No. 38  TITLE 38                 is greater than 100 \n"),
              std::string::npos)
        << user.boxes()[0].box.text;
}

}  // namespace
}  // namespace tessaly::alm
