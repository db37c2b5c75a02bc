// The check of the staged Part 1A file before a run: each rule's message at
// its boundary, and how the answers go on or stop.
#include "almgui/bonds/holdings_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/statement/line_data.h"
#include "tests/almgui/bonds/vr_bond_rig.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using test_rig::Bond;

// Builds the whole text of an error box so that tests can compare it exactly. Each rule line
// brings its own leading newline, so the first one leaves a blank line under the heading.
std::string error_box(const std::vector<std::string>& lines) {
    std::string text = "DATA CROSS-VALIDATION ERROR!\n";
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n\nAnalysis aborted!\n\nDo you wish to check for further errors?\n";
}

// Statement date 12-15-1999, so that 720 months later (12-2059) still has a
// two-digit year of the 2000s; line 48 has a market rate.
class HoldingsCheck : public testing::AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        data_location = "temp";
        statement_month = 12;
        statement_day = 15;
        statement_year = 1999;
        // The same date as the three fields above, written as year, month, day: 1999, 12, 15 gives
        // 19991215. Change all four together.
        statement_date_key = 19991215;
        part5c_rate_mode[fmvinc_record_of_line(48)] = 1;
    }
    // Runs the check over the staged bonds; the boxes' texts in order.
    std::vector<std::string> run_1a(const std::string& frbonds) {
        program("frbonds.dat", frbonds);
        check_pt_1a(passed, stop);
        std::vector<std::string> texts;
        // The log keeps the boxes of earlier runs, so a test that runs the check twice must call
        // clear_log() in between or it counts the old ones again.
        for (const auto& b : user.boxes()) texts.push_back(b.box.text);
        return texts;
    }
    // Passed starts true and stop false because the check reports by changing them: passing cases
    // expect passed untouched, and a No is expected to turn stop true.
    bool passed = true, stop = false;
};

// One row of the table: a bond and the exact lines its box must hold. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct Part1aCase {
    const char* name;
    Bond bond;
    std::vector<std::string> lines;  // empty: passes
};

// Starts from a bond maturing 6-30-05, 66 months after the statement month, and lets the case
// alter only what it is about. The change runs last, so it can override any default. A plain
// function pointer accepts only lambdas without captures.
Bond bond_with(void (*change)(Bond&)) {
    Bond b;
    b.id = "ID0001";
    b.mm = 6, b.dd = 30, b.yy = 5;
    change(b);
    return b;
}

// The messages show the ID padded to 12 characters, hence the six trailing spaces. It must stay
// above the tables, whose initializers use it, since globals in one source file are initialized in
// order of definition.
const std::string id = "ID0001      ";
// Maturity is judged by month: 12-31-99 fails although it falls after the statement day, while
// 1-1-00 passes. The upper limit counts months from 12-1999: 12-2059 is 60 * 12 = 720 and passes,
// 1-2060 is 61 * 12 - 11 = 721 and fails. The step and market rate rules apply only when callable
// is 1.
const Part1aCase part1a_cases[] = {
    {"MaturesSixYearsLater", bond_with([](Bond&) {}), {}},
    {"MaturesInStatementMonthAfterStatementDay", bond_with([](Bond& b) { b.mm = 12, b.dd = 31, b.yy = 99; }),
     {"In Part 1A, the Bond with ID: " + id, "Has a maturity date before the Financial Statement Date."}},
    {"MaturesTheMonthAfter", bond_with([](Bond& b) { b.mm = 1, b.dd = 1, b.yy = 0; }), {}},
    {"Matures720MonthsLater", bond_with([](Bond& b) { b.mm = 12, b.yy = 59; }), {}},
    {"Matures721MonthsLater", bond_with([](Bond& b) { b.mm = 1, b.yy = 60; }),
     {"In Part 1A, the Bond with ID: " + id,
      "Has a maturity date more than 60 years after Financial Statement Date."}},
    {"StepUpTypeWithoutSteps", bond_with([](Bond& b) { b.callable = 1, b.call_type = 6; }),
     {"In Part 1A, the Stepup Bond with ID: " + id, "Has no stepup dates defined"}},
    {"StepDownTypeWithOneStep",
     bond_with([](Bond& b) { b.callable = 1, b.call_type = 12, b.steps = {{6, 30, 1, 5, 5}}; }), {}},
    {"NotCallableStepTypeCarriesNoSteps", bond_with([](Bond& b) { b.callable = 0, b.call_type = 7; }), {}},
    {"CallableWithoutMarketRate", bond_with([](Bond& b) { b.callable = 1, b.call_type = 1, b.line = 49; }),
     {"In Part 1A, the Callable Bond with ID: " + id,
      "Does not have a current market rate in Part 5C and it must have one.",
      "Callable bonds require a current market rate."}},
    {"CallableWithMarketRate", bond_with([](Bond& b) { b.callable = 1, b.call_type = 1; }), {}},
    {"NotCallableWithoutMarketRate", bond_with([](Bond& b) { b.line = 49; }), {}},
};

class Part1aRules : public HoldingsCheck, public ::testing::WithParamInterface<Part1aCase> {};

TEST_P(Part1aRules, GiveTheirLinesAtTheirBoundaries) {
    const Part1aCase& c = GetParam();
    // The answer is queued before the run because the box asks its question during the check.
    // Passing cases queue none, as no box is expected.
    if (!c.lines.empty()) user.answer(dialogs::Answer::Yes);
    const auto boxes = run_1a(test_rig::frbonds({c.bond}));
    if (c.lines.empty()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(passed);
        return;
    }
    // Must be an ASSERT: with no box, going on would index an empty vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box(c.lines));
    // Yes lets the check carry on, but the error still counts, so passed is false while stop stays
    // false.
    EXPECT_FALSE(passed);
    EXPECT_FALSE(stop);
}

INSTANTIATE_TEST_SUITE_P(Bonds, Part1aRules, ::testing::ValuesIn(part1a_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldingsCheck, Part1A_FileSavedWithErrorsIsOneBoxAndNoRecordIsRead) {
    user.answer(dialogs::Answer::Yes);
    // The second line says 12 but no records follow. Had the check tried to read them, a different
    // box would appear, so the single box shows it went no further than the first lines.
    const auto boxes = run_1a(" 1 \r\n 12 \r\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"Part 1A has input errors or is incomplete."}));
    EXPECT_FALSE(passed);
}

TEST_F(HoldingsCheck, Part1A_YesShowsTheNextRuleOfTheRecordThenLaterRecords_NoStopsAtOnce) {
    Bond twice = bond_with([](Bond& b) { b.callable = 1, b.call_type = 6, b.mm = 1, b.yy = 90, b.line = 49; });
    Bond later = bond_with([](Bond& b) { b.id = "LATER", b.mm = 1, b.yy = 95; });
    const std::string file = test_rig::frbonds({twice, later});
    for (int i = 0; i < 4; ++i) user.answer(dialogs::Answer::Yes);
    auto boxes = run_1a(file);
    ASSERT_EQ(boxes.size(), 4u);
    // The order of the boxes is part of the test: steps, then maturity, then market rate, and only
    // then the next record.
    EXPECT_NE(boxes[0].find("Has no stepup dates defined"), std::string::npos);
    EXPECT_NE(boxes[1].find("Has a maturity date before"), std::string::npos);
    EXPECT_NE(boxes[2].find("Callable bonds require"), std::string::npos);
    EXPECT_NE(boxes[3].find("ID: LATER"), std::string::npos);
    EXPECT_FALSE(stop);

    user.clear_log();
    // Passed is still false from the first run and has to be reset for the last check to mean
    // anything. Stop needs no reset, since it was just seen to be false.
    passed = true;
    user.answer(dialogs::Answer::No);
    boxes = run_1a(file);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(stop);
    EXPECT_FALSE(passed);
}

TEST_F(HoldingsCheck, Part1A_ShortFileIsAnErrorOfPart1ANotACrash) {
    user.answer_when("frbonds.dat could not be read", dialogs::Answer::No);
    // Drops the first ten characters of the generated file, the length of the two lines put in
    // their place. The new second line announces 2 records while only one follows, so reading runs
    // out of data.
    const auto boxes = run_1a(" 0 \r\n 2 \r\n" + test_rig::frbonds({bond_with([](Bond&) {})}).substr(10));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
}

// ---- Part 1C ---------------------------------------------------------------------

using test_rig::VrBond;

// Counterpart of bond_with for Part 1C rows, with the same ID and maturity date so that both
// tables share their boundary dates.
VrBond vr_bond_with(void (*change)(VrBond&)) {
    VrBond b;
    b.id = "ID0001";
    b.mm = 6, b.dd = 30, b.yy = 5;
    change(b);
    return b;
}

// A floating row: Fixed to Float on 3-month LIBOR, on line 59 (market rate).
void floating(VrBond& b) {
    b.type = 4;
    // A libor of 2 marks index 3: in the tests below the index marked is the libor value plus one.
    b.libor = 2;
}

class VrHoldingsCheck : public HoldingsCheck {
protected:
    void SetUp() override {
        HoldingsCheck::SetUp();
        part5c_rate_mode[fmvinc_record_of_line(59)] = 1;
    }
    std::vector<std::string> run_1c(const std::string& vrbonds) {
        program("vrbonds.dat", vrbonds);
        // Besides the two flags, the check leaves marks in index_rate_referenced, which
        // referenced() reads afterwards.
        check_pt_1c(passed, stop);
        std::vector<std::string> texts;
        for (const auto& b : user.boxes()) texts.push_back(b.box.text);
        return texts;
    }
    // Lists the marked indexes from 1 to 10 in ascending order, so expected lists must be written
    // in that order too. Element 0 is not looked at.
    std::vector<int> referenced() const {
        std::vector<int> out;
        for (int i = 1; i <= 10; ++i)
            if (index_rate_referenced[static_cast<size_t>(i)]) out.push_back(i);
        return out;
    }
};

struct Part1cCase {
    const char* name;
    VrBond bond;
    std::vector<std::string> lines;  // empty: passes
};

const Part1cCase part1c_cases[] = {
    {"MaturesSixYearsLater", vr_bond_with([](VrBond&) {}), {}},
    {"MaturesInStatementMonthAfterStatementDay", vr_bond_with([](VrBond& b) { b.mm = 12, b.dd = 31, b.yy = 99; }),
     {"In Part 1C, the Bond with ID: " + id, "Has a maturity date before the Financial Statement Date."}},
    {"Matures720MonthsLater", vr_bond_with([](VrBond& b) { b.mm = 12, b.yy = 59; }), {}},
    {"Matures721MonthsLater", vr_bond_with([](VrBond& b) { b.mm = 1, b.yy = 60; }),
     {"In Part 1C, the Bond with ID: " + id,
      "Has a maturity date more than 60 years after Financial Statement Date."}},
    {"FloatingCallableWithoutMarketRate", vr_bond_with([](VrBond& b) { floating(b), b.callable = 1, b.line = 60; }),
     {"In Part 1C, the Callable Bond with ID: " + id,
      "Does not have a current market rate in Part 5C and it must have one.",
      "Callable bonds require a current market rate."}},
    {"RangeBondIICallableWithoutMarketRate",
     vr_bond_with([](VrBond& b) { b.type = 7, b.callable = 1, b.line = 60; }),
     {"In Part 1C, the Callable Bond with ID: " + id,
      "Does not have a current market rate in Part 5C and it must have one.",
      "Callable bonds require a current market rate."}},
    {"FloatingCallableWithMarketRate", vr_bond_with([](VrBond& b) { floating(b), b.callable = 1; }), {}},
    {"FloatingNotCallableWithoutMarketRate", vr_bond_with([](VrBond& b) { floating(b), b.callable = 2, b.line = 60; }),
     {}},
    {"VrBondCallableWithoutMarketRateIsNotFloating",
     vr_bond_with([](VrBond& b) { b.type = 3, b.callable = 1, b.line = 60; }), {}},
};

class Part1cRules : public VrHoldingsCheck, public ::testing::WithParamInterface<Part1cCase> {};

TEST_P(Part1cRules, GiveTheirLinesAtTheirBoundaries) {
    const Part1cCase& c = GetParam();
    if (!c.lines.empty()) user.answer(dialogs::Answer::Yes);
    const auto boxes = run_1c(test_rig::vrbonds({c.bond}));
    if (c.lines.empty()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(passed);
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box(c.lines));
    EXPECT_FALSE(passed);
    EXPECT_FALSE(stop);
}

INSTANTIATE_TEST_SUITE_P(VrBonds, Part1cRules, ::testing::ValuesIn(part1c_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VrHoldingsCheck, Part1C_FileSavedWithErrorsIsOneBoxAndMarksNothing) {
    user.answer(dialogs::Answer::Yes);
    const auto boxes = run_1c("1\r\n 2 \r\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"Part 1C has input errors or is incomplete."}));
    EXPECT_FALSE(passed);
    // Records are not reached in such a file, so no index may be marked.
    EXPECT_TRUE(referenced().empty());
}

TEST_F(VrHoldingsCheck, Part1C_FixedToFloatOn3MonthAndVrBondOn1YearMarkOnly3MonthLibor) {
    VrBond fixed_to_float = vr_bond_with(floating);
    // Were type 3 treated as floating, libor 4 would mark index 5 as well, and the list below
    // would be 3 and 5.
    VrBond vr_bond = vr_bond_with([](VrBond& b) { b.id = "VRB", b.type = 3, b.libor = 4; });
    EXPECT_TRUE(run_1c(test_rig::vrbonds({fixed_to_float, vr_bond})).empty());
    EXPECT_EQ(referenced(), std::vector<int>{3});
}

TEST_F(VrHoldingsCheck, Part1C_EachLiborTypeOfAFloatingRowMarksItsOwnIndex) {
    struct Mark {
        int type, libor;
        std::vector<int> flags;
    };
    // Types 4 to 7 mark libor plus one, so type 5 with libor 2 gives 3. Libor 0 marks nothing even
    // on type 4, and types 1 and 2 mark nothing whatever their libor.
    for (const Mark& m : {Mark{4, 1, {2}}, Mark{5, 2, {3}}, Mark{6, 3, {4}}, Mark{7, 4, {5}}, Mark{4, 0, {}},
                          Mark{1, 1, {}}, Mark{2, 3, {}}}) {
        SCOPED_TRACE(std::to_string(m.type) + "/" + std::to_string(m.libor));
        // Each round starts without marks, so that what referenced() returns comes from this one
        // row and not from an earlier round.
        index_rate_referenced.fill(false);
        VrBond b = vr_bond_with([](VrBond&) {});
        b.type = m.type;
        b.libor = m.libor;
        EXPECT_TRUE(run_1c(test_rig::vrbonds({b})).empty());
        EXPECT_EQ(referenced(), m.flags);
    }
}

TEST_F(VrHoldingsCheck, Part1C_AFailingRowStillMarks_RowsAfterANoAreNotReadAndMarkNothing) {
    // floating() sets libor to 2, so it has to come before the assignment of 3. The row should
    // then mark index 4 even though its 1990 maturity is an error.
    VrBond matured = vr_bond_with([](VrBond& b) { floating(b), b.libor = 3, b.mm = 1, b.yy = 90; });
    VrBond later = vr_bond_with([](VrBond& b) { floating(b), b.id = "LATER", b.libor = 1, b.mm = 1, b.yy = 91; });
    user.answer(dialogs::Answer::No);
    const auto boxes = run_1c(test_rig::vrbonds({matured, later}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(stop);
    // Index 2, which the later row would mark, is absent because the No ended the reading before
    // that row.
    EXPECT_EQ(referenced(), std::vector<int>{4});

    // With Yes the later row is read, marks its index and shows its own error.
    index_rate_referenced.fill(false);
    user.clear_log();
    // The No of the first run left stop true, so it is put back before the second run.
    stop = false;
    user.answer(dialogs::Answer::Yes);
    user.answer(dialogs::Answer::Yes);
    const auto both = run_1c(test_rig::vrbonds({matured, later}));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[1].find("ID: LATER"), std::string::npos);
    EXPECT_EQ(referenced(), (std::vector<int>{2, 4}));
}

TEST_F(VrHoldingsCheck, Part1C_MissingFileIsAnErrorOfPart1CNotACrash) {
    user.answer_when("vrbonds.dat could not be read", dialogs::Answer::No);
    // Called directly instead of through run_1c, which would first supply a vrbonds.dat.
    check_pt_1c(passed, stop);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(passed);
    EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace tessaly::alm
