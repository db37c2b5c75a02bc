// The checks of the staged MBS and borrowed-funds files before a run: each
// rule's lines at its boundary, the rows whose model changed that end all
// checking, and the index rates the rows mark.
#include "almgui/mbs_borrowed/mbs_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "almgui/holdings/holdings_file.h"
#include "almgui/statement/line_data.h"
#include "tests/almgui/holdings/holdings_rows.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using Row = test_rig::HoldingsRow;
using test_rig::with;

// Gives the whole text of a box for an exact comparison. Each line brings its own leading line
// feed, so a blank line follows the heading and several lines stand directly under each other.
std::string error_box(const std::vector<std::string>& lines) {
    std::string text = "DATA CROSS-VALIDATION ERROR!\n";
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n\nAnalysis aborted!\n\nDo you wish to check for further errors?\n";
}

// Statement date 12-15-1999, so that 720 months later (12-2059) still has a
// two-digit year of the 2000s. Lines 55, 64 and 105 have a market rate;
// lines 56, 65 and 106 have none.
class MbsCheck : public testing::AnalysisRig {
protected:
    // The base set-up runs first, so that the values assigned here are the ones that stand.
    void SetUp() override {
        AnalysisRig::SetUp();
        data_location = "temp";
        statement_month = 12;
        statement_day = 15;
        statement_year = 1999;
        // The date is held both in parts and as one yyyymmdd number. The two must agree whenever
        // the date is changed.
        statement_date_key = 19991215;
        // The rate modes are indexed by record, not by line number, so each line is translated
        // first.
        for (int line : {55, 64, 105}) part5c_rate_mode[fmvinc_record_of_line(line)] = 1;
    }

    // Writes the rows into the rig's directory. A test may stage the same name again to replace
    // the rows for its next run.
    void stage(const char* name, const HoldingsLayout& layout, const std::vector<Row>& rows) {
        test_rig::write_holdings_rows(dir / name, layout, rows);
    }
    // Runs a check; the boxes' texts in order.
    std::vector<std::string> run(void (*check)(bool&, bool&)) {
        // The check reports through the fixture's own flags, which are not reset here. A test that
        // runs a check again and looks at them must restore them first.
        check(passed, stop);
        std::vector<std::string> texts;
        // This is the whole log since it was last cleared, not only the boxes of this run, so
        // tests with a second run call user.clear_log() in between.
        for (const auto& b : user.boxes()) texts.push_back(b.box.text);
        return texts;
    }
    // Gives the marked index rates in ascending order. The slots used are 1 to 10; slot 0 is not
    // looked at.
    std::vector<int> referenced() const {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (index_rate_referenced[static_cast<size_t>(i)]) out.push_back(i);
        return out;
    }
    // The checks are handed a run that is fine so far. An error turns passed to false; stop
    // becomes true when no further checking may follow.
    bool passed = true, stop = false;
};

// Padded to 12 characters, as the boxes show the identifier. It is defined above the case tables
// because objects of one source file are initialised in the order of their definition, and the
// tables build their lines from it.
const std::string id = "ID0001      ";

// A case states only the fields in which its row differs from the part's base row, so the base row
// has to pass every rule by itself.
struct RuleCase {
    const char* name;
    Row changes;
    std::vector<std::string> lines;  // empty: passes
};

// One row with the case's changes; at most one box, answered Yes.
class MbsRules : public MbsCheck, public ::testing::WithParamInterface<RuleCase> {
protected:
    void expect_lines(const char* file, const HoldingsLayout& layout, const Row& base, void (*check)(bool&, bool&)) {
        const RuleCase& c = GetParam();
        // An answer is queued only when a box is expected. Yes asks for further errors, so a
        // second rule failing on the same row would show up as a second box.
        if (!c.lines.empty()) user.answer(dialogs::Answer::Yes);
        stage(file, layout, {with(base, c.changes)});
        const auto boxes = run(check);
        if (c.lines.empty()) {
            // The message is evaluated only when the expectation fails, so front() is not reached
            // on an empty list.
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_TRUE(passed);
            return;
        }
        // An assertion and not an expectation, because the next line reads the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], error_box(c.lines));
        EXPECT_FALSE(passed);
        // After Yes an ordinary error fails the run but lets checking go on.
        EXPECT_FALSE(stop);
    }
};

// The case name is used unchanged as the test name, so it must be unique in its table and made of
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

// ---- Part 1B ----------------------------------------------------------------------

// A pass-through on line 55 maturing 6-2005 (66 months), 30-year term.
const Row fr_mbs = {{"flag", " "},         {"id", "ID0001"},         {"line", "55"},
                    {"maturity_month", "6"}, {"maturity_day", "30"}, {"maturity_year", "5"},
                    {"type", "1"},         {"term_years", "30"},     {"average_life", "5"},
                    {"origination_month", "6"}, {"origination_year", "95"}};

// The first line of most Part 1B boxes. The Balloon Term and CMO market rate rules name the bond
// differently and spell out their own.
const std::vector<std::string> fr_bond = {"In Part 1B, the Bond with ID: " + id};
std::vector<std::string> fr_bond_and(const char* line) { return {fr_bond[0], line}; }

// Months are counted from 12-1999 without regard to the day: 6-2005 is 66 months away, so a term
// of 5 years 6 months passes and 5 years 5 months fails, and a maturity on 12-31-99 is refused.
// The cases at 720 and 721 months raise the term to 61 years, 732 months, to keep the term rule
// silent. Balloons count from origination: 5-95 to 6-05 is 121 months, over the 120 of a 10-year
// term.
const RuleCase part1b_cases[] = {
    {"PassThroughSixYearsLater", {}, {}},
    {"MaturesInStatementMonthAfterStatementDay",
     {{"maturity_month", "12"}, {"maturity_day", "31"}, {"maturity_year", "99"}},
     fr_bond_and("Has a maturity date before the Financial Statement Date.")},
    {"Matures720MonthsLater", {{"maturity_month", "12"}, {"maturity_year", "59"}, {"term_years", "61"}}, {}},
    {"Matures721MonthsLater", {{"maturity_month", "1"}, {"maturity_year", "60"}, {"term_years", "61"}},
     fr_bond_and("Has a maturity date more than 60 years after Financial Statement Date.")},
    {"PassThroughLongerThanItsTerm", {{"term_years", "5"}, {"term_months", "5"}},
     fr_bond_and("The number of months to maturity is greater than the original  term.")},
    {"PassThroughAsLongAsItsTerm", {{"term_years", "5"}, {"term_months", "6"}}, {}},
    {"SbaLongerThanItsTerm", {{"type", "12"}, {"term_years", "5"}},
     fr_bond_and("The number of months to maturity is greater than the original  term.")},
    {"CmoPtLongerThanItsTermIsNotTested", {{"type", "7"}, {"term_years", "5"}}, {}},
    {"BalloonFromOriginationLongerThanItsTerm",
     {{"type", "14"}, {"term_years", "10"}, {"origination_month", "5"}, {"origination_year", "95"}},
     {"In Part 1B, the Balloon Bond with ID: " + id,
      "The Balloon Term is greater than the original amortization term."}},
    {"BalloonOriginatedInStatementMonth", {{"type", "14"}, {"origination_month", "12"}, {"origination_year", "99"}},
     {}},
    {"BalloonOriginatedTheMonthAfter", {{"type", "14"}, {"origination_month", "1"}, {"origination_year", "0"}},
     fr_bond_and("The Bond Origination date is after the Financial Statement Date.")},
    {"DusOriginatedTheMonthAfterIsNotTested", {{"type", "8"}, {"origination_month", "1"}, {"origination_year", "0"}},
     {}},
    {"DusFromOriginationLongerThanItsTerm", {{"type", "8"}, {"term_years", "9"}},
     {"In Part 1B, the Balloon Bond with ID: " + id,
      "The Balloon Term is greater than the original amortization term."}},
    {"DusInterestOnlyEndInMaturityMonth", {{"type", "8"}, {"io_end_month", "6"}, {"io_end_year", "5"}}, {}},
    {"DusInterestOnlyEndAfterMaturityMonth", {{"type", "8"}, {"io_end_month", "7"}, {"io_end_year", "5"}},
     fr_bond_and("The Interest Only End Date is after the Maturity Date.")},
    {"DusPrepayProtectEndAfterMaturityMonth", {{"type", "8"}, {"protect_end_month", "1"}, {"protect_end_year", "6"}},
     fr_bond_and("The Prepay Protect End Date is after the Maturity Date.")},
    {"BalloonProtectEndAfterMaturityIsNotTested",
     {{"type", "14"}, {"protect_end_month", "1"}, {"protect_end_year", "6"}}, {}},
    {"CmoWithoutMarketRate", {{"type", "9"}, {"line", "56"}},
     {"In Part 1B, the CMO with ID: " + id, "Does not have a current market rate in Part 5C and it must have one.",
      "Fixed-Rate CMOs require a current market rate."}},
    {"CmoWithMarketRate", {{"type", "2"}}, {}},
    {"PassThroughWithoutMarketRateIsNotTested", {{"line", "56"}}, {}},
};

// A suite of its own lets the Part 1B table be instantiated without running its rows against the
// checks of the other parts.
class Part1bRules : public MbsRules {};
TEST_P(Part1bRules, GiveTheirLinesAtTheirBoundaries) { expect_lines("frmbs.dat", frmbs_layout(), fr_mbs, check_pt_1b); }
INSTANTIATE_TEST_SUITE_P(FrMbs, Part1bRules, ::testing::ValuesIn(part1b_cases), case_name);

// The mark -99 in the average life outranks the ordinary rules. Both rows also matured in 1990,
// yet neither maturity is reported.
TEST_F(MbsCheck, Part1B_ChangedCmoModelStopsAllCheckingEvenOnYes) {
    stage("frmbs.dat", frmbs_layout(),
          {with(fr_mbs, {{"average_life", "-99"}, {"maturity_year", "90"}}),
           with(fr_mbs, {{"id", "LATER"}, {"maturity_year", "90"}})});
    // Yes would normally continue the checking. Here it must make no difference, and stop is still
    // expected to be true.
    user.answer(dialogs::Answer::Yes);
    const auto boxes = run(check_pt_1b);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"The CMO Models for Part 1B have changed.",
                                   "The Average Life for CMOs must be defined before an analysis can be run."}));
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
}

TEST_F(MbsCheck, Part1B_YesShowsTheNextRuleOfTheRowThenLaterRows_NoStopsAtOnce) {
    // A DUS bond failing its term and both end dates, then a matured row.
    const std::vector<Row> rows = {with(fr_mbs, {{"type", "8"},
                                                 {"term_years", "5"},
                                                 {"io_end_month", "7"},
                                                 {"io_end_year", "5"},
                                                 {"protect_end_month", "7"},
                                                 {"protect_end_year", "5"}}),
                                   with(fr_mbs, {{"id", "LATER"}, {"maturity_year", "90"}})};
    stage("frmbs.dat", frmbs_layout(), rows);
    // One Yes for each expected box: four for the first row and one for the later row.
    for (int i = 0; i < 5; ++i) user.answer(dialogs::Answer::Yes);
    auto boxes = run(check_pt_1b);
    ASSERT_EQ(boxes.size(), 5u);
    // The order of the boxes is part of the expectation: the rules of one row in their fixed
    // sequence, then the next row.
    EXPECT_NE(boxes[0].find("greater than the original  term."), std::string::npos);
    EXPECT_NE(boxes[1].find("The Balloon Term is greater"), std::string::npos);
    EXPECT_NE(boxes[2].find("Interest Only End Date"), std::string::npos);
    EXPECT_NE(boxes[3].find("Prepay Protect End Date"), std::string::npos);
    EXPECT_NE(boxes[4].find("ID: LATER"), std::string::npos);
    EXPECT_FALSE(stop);

    // Without this the second run would return the five earlier boxes as well. The flag passed is
    // already false from the first run, so only stop is checked afterwards.
    user.clear_log();
    user.answer(dialogs::Answer::No);
    boxes = run(check_pt_1b);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(stop);
}

// ---- Part 1D ----------------------------------------------------------------------

// An ARM on line 64 maturing 6-2005, on 3-month LIBOR, 30-year amortization,
// repricing yearly, coupon 5 and no floor.
const Row vr_mbs = {{"flag", " "},          {"id", "ID0001"},      {"line", "64"},           {"maturity_month", "6"},
                    {"maturity_day", "30"}, {"maturity_year", "5"}, {"coupon", "5"},         {"type", "1"},
                    {"index", "6"},         {"margin", "2"},       {"amort_years", "30"},    {"average_life", "5"},
                    {"repricing_years", "1"}, {"floor", "0"}};

// Shared by the three types that are expected to need a market rate: 3, 10 and 7.
const std::vector<std::string> vr_cmo_lines = {"In Part 1D, the CMO with ID: " + id,
                                               "Does not have a current market rate in Part 5C and it must have one.",
                                               "CMOs require a current market rate."};
std::vector<std::string> vr_bond_and(const char* line) { return {"In Part 1D, the Bond with ID: " + id, line}; }

// The base row is 66 months from maturity, so an amortization of 5 years 5 months, 65 months,
// fails and 66 passes. A floor equal to the coupon of 5 passes and 5.25 fails. A repricing term of
// one month is enough, zero is not. A margin of -99 is ignored for type 3, although it counts as a
// changed model for an ARM.
const RuleCase part1d_cases[] = {
    {"ArmSixYearsLater", {}, {}},
    {"MaturesInStatementMonthAfterStatementDay",
     {{"maturity_month", "12"}, {"maturity_day", "31"}, {"maturity_year", "99"}},
     vr_bond_and("Has a maturity date before the Financial Statement Date.")},
    {"Matures720MonthsLater", {{"maturity_month", "12"}, {"maturity_year", "59"}, {"amort_years", "61"}}, {}},
    {"Matures721MonthsLater", {{"maturity_month", "1"}, {"maturity_year", "60"}, {"amort_years", "61"}},
     vr_bond_and("Has a maturity date more than 60 years after Financial Statement Date.")},
    {"ArmLongerThanItsAmortization", {{"amort_years", "5"}, {"amort_months", "5"}},
     vr_bond_and("The number of months to maturity is greater than the original amortization term.")},
    {"ArmAsLongAsItsAmortization", {{"amort_years", "5"}, {"amort_months", "6"}}, {}},
    {"SbaLongerThanItsAmortization", {{"type", "2"}, {"amort_years", "5"}},
     vr_bond_and("The number of months to maturity is greater than the original amortization term.")},
    {"CmoLongerThanItsAmortizationIsNotTested", {{"type", "3"}, {"amort_years", "5"}}, {}},
    {"SequentialWithoutMarketRate", {{"type", "3"}, {"line", "65"}}, vr_cmo_lines},
    {"NgnWithoutMarketRate", {{"type", "10"}, {"line", "65"}}, vr_cmo_lines},
    {"InverseSupportWithoutMarketRate", {{"type", "7"}, {"line", "65"}}, vr_cmo_lines},
    {"InverseCmoPtWithoutMarketRateIsNotTested", {{"type", "9"}, {"line", "65"}}, {}},
    {"ArmWithoutMarketRateIsNotTested", {{"line", "65"}}, {}},
    {"CmoWithMarketRate", {{"type", "16"}}, {}},
    {"FloorEqualToCoupon", {{"floor", "5"}}, {}},
    {"FloorAboveCoupon", {{"floor", "5.25"}}, vr_bond_and("The floor is greater than the coupon.")},
    {"RepricingZero", {{"type", "3"}, {"repricing_years", "0"}}, vr_bond_and("The repricing term is 0.")},
    {"RepricingOneMonth", {{"repricing_years", "0"}, {"repricing_months", "1"}}, {}},
    {"ChangedMarginOfACmoIsNotAModelChange", {{"type", "3"}, {"margin", "-99"}}, {}},
};

class Part1dRules : public MbsRules {};
// Binds the shared routine to the file, layout, base row and check of Part 1D.
TEST_P(Part1dRules, GiveTheirLinesAtTheirBoundaries) { expect_lines("vrmbs.dat", vrmbs_layout(), vr_mbs, check_pt_1d); }
INSTANTIATE_TEST_SUITE_P(VrMbs, Part1dRules, ::testing::ValuesIn(part1d_cases), case_name);

TEST_F(MbsCheck, Part1D_FileSavedWithErrorsIsExactlyOneBox) {
    // The leading 1 says the part was saved with errors. The count of 3 has no records behind it,
    // so an attempt to read them would give a different box from the one expected.
    program("vrmbs.dat", "1\r\n 3 \r\n");
    user.answer(dialogs::Answer::Yes);
    const auto boxes = run(check_pt_1d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"Part 1D has input errors or is incomplete."}));
    EXPECT_FALSE(passed);
    // This error is not a changed model, so after Yes the checking of other parts may go on.
    EXPECT_FALSE(stop);
}

// A missing average life and a missing index or margin each have their own text, but both end all
// checking whatever the user answers.
TEST_F(MbsCheck, Part1D_ChangedModelsStopAllCheckingEvenOnYes) {
    const std::vector<std::string> cmo = {"The CMO Models for Part 1D have changed.",
                                          "The Average Life for CMOs must be defined before an analysis can be run."};
    const std::vector<std::string> index = {
        "The Investment Models for Part 1D have changed.",
        "The Index and Margin for ARMs, SBAs and Inverse CMOs must be defined before an analysis can be run."};
    struct Changed {
        Row changes;
        std::vector<std::string> lines;
    };
    // Type 3 is asked for its average life. Types 1, 2 and 8 are asked for index and margin, and a
    // -99 in either of the two is enough.
    for (const Changed& c : {Changed{{{"type", "3"}, {"average_life", "-99"}}, cmo},
                             Changed{{{"margin", "-99"}}, index}, Changed{{{"type", "2"}, {"index", "-99"}}, index},
                             Changed{{{"type", "8"}, {"margin", "-99"}}, index}}) {
        SCOPED_TRACE(c.lines[0] + " " + c.changes.begin()->second);
        // The log and both flags are restored for every case, since run() adds to the one and
        // leaves the others as they are.
        user.clear_log();
        passed = true;
        stop = false;
        // The matured row after it is never looked at.
        stage("vrmbs.dat", vrmbs_layout(),
              {with(vr_mbs, c.changes), with(vr_mbs, {{"id", "LATER"}, {"maturity_year", "90"}})});
        user.answer(dialogs::Answer::Yes);
        const auto boxes = run(check_pt_1d);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], error_box(c.lines));
        EXPECT_FALSE(passed);
        EXPECT_TRUE(stop);
    }
}

TEST_F(MbsCheck, Part1D_OnlyArmsSbasAndInverseCmosMarkTheirIndex) {
    struct Mark {
        std::string type, index;
        std::vector<int> flags;
    };
    // The ten codes of an ARM, in code order, then the other types.
    const std::vector<int> flag_of_code = {6, 5, 1, 2, 4, 3, 8, 7, 9, 10};
    std::vector<Mark> marks;
    for (int code = 1; code <= 10; ++code) marks.push_back({"1", std::to_string(code), {flag_of_code[code - 1]}});
    // Types 2, 7, 8 and 9 use the same translation as an ARM. Types 3, 11 and 16 mark nothing even
    // with a valid code, and neither does an ARM whose code is 0.
    for (const Mark& m : {Mark{"2", "1", {6}}, Mark{"7", "3", {1}}, Mark{"8", "9", {9}}, Mark{"9", "4", {2}},
                          Mark{"3", "6", {}}, Mark{"11", "6", {}}, Mark{"16", "2", {}}, Mark{"1", "0", {}}})
        marks.push_back(m);
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.type + "/" + m.index);
        // Marks stay set from one run to the next, so they are cleared before each row to show
        // what this row alone marks.
        index_rate_referenced.fill(false);
        stage("vrmbs.dat", vrmbs_layout(), {with(vr_mbs, {{"type", m.type}, {"index", m.index}})});
        EXPECT_TRUE(run(check_pt_1d).empty());
        EXPECT_EQ(referenced(), m.flags);
    }
}

TEST_F(MbsCheck, Part1D_RowsAfterANoAreNotReadAndMarkNothing) {
    stage("vrmbs.dat", vrmbs_layout(),
          {with(vr_mbs, {{"index", "3"}, {"maturity_year", "90"}}), with(vr_mbs, {{"id", "LATER"}, {"index", "1"}})});
    user.answer(dialogs::Answer::No);
    // The first row's code 3 marks slot 1 although the row has matured. The later row's code 1
    // would mark slot 6, so its absence shows that reading ended at the No.
    EXPECT_EQ(run(check_pt_1d).size(), 1u);
    EXPECT_TRUE(stop);
    EXPECT_EQ(referenced(), std::vector<int>{1}) << "the failing row marks prime; the later row is not read";
}

// ---- Part 2 -----------------------------------------------------------------------

// An FR Term borrowing on line 105 maturing 6-2005 (66 months).
const Row borrowing = {{"id", "BF0001"},         {"issuer", "Lender"},   {"line", "105"},
                       {"balance", "1000"},      {"maturity_month", "6"}, {"maturity_day", "30"},
                       {"maturity_year", "5"},   {"loan_type", "2"}};

// Padded to 12 characters like the identifier of the bonds, as the Part 2 boxes show it.
const std::string fund_id = "BF0001      ";
std::vector<std::string> fund_and(const char* line) { return {"In Part 2, the Borrowed Fund with ID: " + fund_id, line}; }
// The same three lines are expected for loan types 1, 5 and 9. Types 2 and 3 pass on the same line
// without a rate.
const std::vector<std::string> fund_market_rate = {"In Part 2, the Borrowed Fund with ID: " + fund_id,
                                                   "Does not have a current market rate and it must have one.",
                                                   "Convertible loans and Variable Rate Term Loans Require a current "
                                                   "market rate."};

// The balloon rule compares the balloon term with the 66 months to maturity: 5 years 6 months
// passes, 5 years 5 months fails. The last case gives a 30-year amortization beside a balloon term
// of 1 year and still fails, so the amortization term is not the one compared.
const RuleCase part2_cases[] = {
    {"FrTermSixYearsLater", {}, {}},
    {"MaturesInStatementMonthAfterStatementDay",
     {{"maturity_month", "12"}, {"maturity_day", "31"}, {"maturity_year", "99"}},
     fund_and("Has a maturity date before the Financial Statement Date.")},
    {"Matures720MonthsLater", {{"maturity_month", "12"}, {"maturity_year", "59"}}, {}},
    {"Matures721MonthsLater", {{"maturity_month", "1"}, {"maturity_year", "60"}},
     fund_and("Has a maturity date more than 60 years after Financial Statement Date.")},
    {"VrTermWithoutMarketRate", {{"loan_type", "1"}, {"line", "106"}}, fund_market_rate},
    {"ConvertibleWithoutMarketRate", {{"loan_type", "5"}, {"line", "106"}}, fund_market_rate},
    {"SpmmaWithoutMarketRate", {{"loan_type", "9"}, {"line", "106"}}, fund_market_rate},
    {"FrTermWithoutMarketRateIsNotTested", {{"line", "106"}}, {}},
    {"FrAmortWithoutMarketRateIsNotTested", {{"loan_type", "3"}, {"line", "106"}}, {}},
    {"VrTermWithMarketRate", {{"loan_type", "1"}}, {}},
    {"BalloonTermEqualToMaturity", {{"loan_type", "8"}, {"balloon_years", "5"}, {"balloon_months", "6"}}, {}},
    {"BalloonTermShorterThanMaturity", {{"loan_type", "8"}, {"balloon_years", "5"}, {"balloon_months", "5"}},
     fund_and("Has a balloon term less then the number of months to maturity.")},
    {"FirstTermIsNotTheBalloonTerm",
     {{"loan_type", "8"}, {"balloon_amort_years", "30"}, {"balloon_years", "1"}},
     fund_and("Has a balloon term less then the number of months to maturity.")},
};

class Part2Rules : public MbsRules {};
// Runs each borrowing through the same one-row routine as the bonds, with the layout and check of
// Part 2.
TEST_P(Part2Rules, GiveTheirLinesAtTheirBoundaries) { expect_lines("borrow.dat", borrow_layout(), borrowing, check_pt_2); }
INSTANTIATE_TEST_SUITE_P(Borrowings, Part2Rules, ::testing::ValuesIn(part2_cases), case_name);

TEST_F(MbsCheck, Part2_FileSavedWithErrorsIsOneBox) {
    program("borrow.dat", "1\r\n 2 \r\n");
    // Answered No here, so the same kind of error that lets checking go on in Part 1D after a Yes
    // must now set stop.
    user.answer(dialogs::Answer::No);
    const auto boxes = run(check_pt_2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"Part 2 has input errors or is incomplete."}));
    EXPECT_TRUE(stop);
}

TEST_F(MbsCheck, Part2_ALiborBorrowingMarks3MonthLiborBeforeItsRules_RowsAfterANoMarkNothing) {
    // A matured LIBOR borrowing still marks; nothing else marks.
    stage("borrow.dat", borrow_layout(),
          {with(borrowing, {{"loan_type", "4"}, {"maturity_year", "90"}}), with(borrowing, {{"loan_type", "1"}})});
    user.answer(dialogs::Answer::Yes);
    EXPECT_EQ(run(check_pt_2).size(), 1u);
    EXPECT_EQ(referenced(), std::vector<int>{3});

    // Both the marks and the log are left over from the first half and would hide whether the
    // second run marks anything.
    index_rate_referenced.fill(false);
    user.clear_log();
    // Now the failing row has no LIBOR loan and the later one has. After the No the later row is
    // not reached, so slot 3 must stay clear.
    stage("borrow.dat", borrow_layout(),
          {with(borrowing, {{"maturity_year", "90"}}), with(borrowing, {{"id", "LATER"}, {"loan_type", "4"}})});
    user.answer(dialogs::Answer::No);
    EXPECT_EQ(run(check_pt_2).size(), 1u);
    EXPECT_TRUE(referenced().empty());
}

TEST_F(MbsCheck, MissingOrShortFilesAreErrorsOfTheirPartNotCrashes) {
    struct Damaged {
        const char* file;
        const char* bytes;  // nullptr: missing
        void (*check)(bool&, bool&);
    };
    // Three ways a file can fail: it is absent, its count promises two records that are not there,
    // or its single record breaks off early.
    for (const Damaged& d : {Damaged{"frmbs.dat", nullptr, check_pt_1b}, Damaged{"vrmbs.dat", "0\r\n 2 \r\n", check_pt_1d},
                             Damaged{"borrow.dat", "0\r\n 1 \r\nBF0001       Lender  105 x\r\n", check_pt_2}}) {
        SCOPED_TRACE(d.file);
        // Makes sure that the first case really has no file. Removing a file that does not exist
        // is not an error for this function.
        std::filesystem::remove(dir / d.file);
        if (d.bytes) program(d.file, d.bytes);
        user.clear_log();
        passed = true;
        stop = false;
        // The answer is tied to the file's name, so the box has to say which file could not be
        // read.
        user.answer_when(std::string(d.file) + " could not be read", dialogs::Answer::No);
        EXPECT_EQ(run(d.check).size(), 1u);
        EXPECT_FALSE(passed);
        EXPECT_TRUE(stop);
    }
}

}  // namespace
}  // namespace tessaly::alm
