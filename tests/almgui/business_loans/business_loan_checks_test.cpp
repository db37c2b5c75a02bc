// The checks of the staged business-loan files before a run: each rule at
// its boundary, only on lines switched to the checking Part's screens.
#include "almgui/business_loans/business_loan_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "almgui/statement/line_data.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

// The exact text of an error box: each line on its own row under a blank one. The final question
// is the one that the queued Yes or No answers.
std::string error_box(const std::vector<std::string>& lines) {
    std::string text = "DATA CROSS-VALIDATION ERROR!\n";
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n\nAnalysis aborted!\n\nDo you wish to check for further errors?\n";
}

// resize also cuts a longer ID, so the field is 24 characters wide in every case.
std::string pad24(std::string s) {
    s.resize(24, ' ');
    return s;
}

// A file of the frame: validity 0, the row count, the record lines.
std::string loan_file(const std::vector<std::string>& records) {
    // The count is taken from the records, so an empty list gives a complete file with count 0.
    std::string out = " 0 \r\n " + std::to_string(records.size()) + " \r\n";
    for (const std::string& r : records) out += r + " \r\n";
    return out;
}

// Record texts in the writers' order; the fields the rules use are arguments.
std::string frmbls(const std::string& id, int line, int om, int oy) {
    return pad24(id) + " " + std::to_string(line) + " 500 1 0 5 0 0 0 0 0 6.5 1 " + std::to_string(om) + " " +
           std::to_string(oy) + " 0 0";
}
std::string vrmbls(const std::string& id, int line, int om, int oy, const char* yield, const char* floor) {
    // Yield and floor are passed as text, so a value such as "5.5" reaches the file exactly as the
    // case spells it.
    return pad24(id) + " " + std::to_string(line) + " 500 1 0 5 0 0 0 0 0 0 0 " + yield + " 1 " +
           std::to_string(om) + " " + std::to_string(oy) + " 1 0 1 0 2 12 " + floor + " 0 0";
}
std::string ifrmbls(const std::string& id, int line, int method, int om, int oy, int term_y, int term_m,
                    int balloon_y = 0, int balloon_m = 0) {
    // Terms are written as years and months in separate fields, the original term first and the
    // balloon term later in the record.
    return pad24(id) + " " + std::to_string(line) + " 500 " + std::to_string(method) + " 0 " + std::to_string(om) +
           " " + std::to_string(oy) + " " + std::to_string(term_y) + " " + std::to_string(term_m) + " 0 0 " +
           std::to_string(balloon_y) + " " + std::to_string(balloon_m) + " 6 1 0 0";
}
std::string ivrmbls(const std::string& id, int line, int method, int om, int oy, int term_y, int term_m,
                    int balloon_y, int balloon_m, const char* rate, const char* floor) {
    return pad24(id) + " " + std::to_string(line) + " 500 " + std::to_string(method) + " 0 " + std::to_string(om) +
           " " + std::to_string(oy) + " " + std::to_string(term_y) + " " + std::to_string(term_m) + " 0 0 0 0 " +
           std::to_string(balloon_y) + " " + std::to_string(balloon_m) + " " + rate + " 1 1 25 1 0 2 12 " + floor +
           " 0 0";
}

// mbllines.dat: line 22 and 37 fed by the portfolio screens, 23 and 38 by
// the individual-loan screens, the rest editable in Parts 4-7.
const std::string switches = testing::lines_of({"1 0 0", "0 1 0", "0 0 0", "0 0 0", "1 0 0", "0 1 0", "0 0 0",
                                                "0 0 0", "0 0 0"});

// Statement date 12-31-2024.
class BusinessLoanChecks : public testing::AnalysisRig {
protected:
    // The valid scenario is staged first, so that the switches written after it are the ones the
    // checks read.
    void SetUp() override {
        AnalysisRig::SetUp();
        stage_valid_scenario();
        program("mbllines.dat", switches);
        data_location = "temp";
        statement_month = 12;
        statement_day = 31;
        statement_year = 2024;
        // The same date as one number, year * 10000 + month * 100 + day. It has to agree with the
        // three fields above.
        statement_date_key = 20241231;
    }
    // Stages one file, queues a Yes for each expected box and runs the check on the fixture's
    // flags. The texts returned are all those logged so far, so a second run in one test needs the
    // log cleared first.
    std::vector<std::string> run(void (*check)(bool&, bool&), const char* file, const std::string& bytes,
                                 int yes_answers = 0) {
        program(file, bytes);
        for (int i = 0; i < yes_answers; ++i) user.answer(dialogs::Answer::Yes);
        check(passed, stop);
        std::vector<std::string> texts;
        for (const auto& b : user.boxes()) texts.push_back(b.box.text);
        return texts;
    }
    // The flags start as they do before the first check. An error turns passed off, and answering
    // No turns stop on.
    bool passed = true, stop = false;
};

struct LoanCase {
    const char* name;
    // The check's address also tells the test which Part it is running, as 1H needs a step of its
    // own.
    void (*check)(bool&, bool&);
    const char* file;
    std::string record;
    std::vector<std::string> lines;  // the one error; empty: passes
};

// The expected first line of each box repeats the ID padded to its full field width.
const std::string e_id = "In Part 1E, the Loan with ID: " + pad24("CRE FIXED");
const std::string f_id = "In Part 1F, the Loan with ID: " + pad24("CRE ARM");
const std::string g_id = "In Part 1G, the Loan with ID: " + pad24("LOAN-7");
const std::string h_id = "In Part 1H, the Loan with ID: " + pad24("LOAN-8");

// Dates are compared by month: against December 2024, a loan from 12-2024 passes and one from
// 1-2025 fails. From 12-2019 to the statement date is 60 months, so a term of 5 years has expired
// and one of 5 years 1 month (61) has not. Balloon terms of 4 years 11 months (59) and of 5 years
// (60) have both expired. Lines not switched to the Part's screens pass whatever the record holds.
const LoanCase loan_cases[] = {
    {"E_OfferedInStatementMonth", check_pt_1e, "frmbls.dat", frmbls("CRE FIXED", 22, 12, 24), {}},
    {"E_OfferedTheMonthAfter", check_pt_1e, "frmbls.dat", frmbls("CRE FIXED", 22, 1, 25),
     {e_id, "The Loan Origination date is after the Financial Statement Date."}},
    {"E_LineNotFedByPortfolios", check_pt_1e, "frmbls.dat", frmbls("CRE FIXED", 23, 1, 25), {}},
    {"F_OfferedTheMonthAfter", check_pt_1f, "vrmbls.dat", vrmbls("CRE ARM", 37, 1, 25, "6", "5"),
     {f_id, "The Loan Date First Offered is after the Financial Statement Date."}},
    {"F_FloorAboveYield", check_pt_1f, "vrmbls.dat", vrmbls("CRE ARM", 37, 6, 20, "5", "5.5"),
     {f_id, "The Yield is less than the Floor."}},
    {"F_FloorEqualToYield", check_pt_1f, "vrmbls.dat", vrmbls("CRE ARM", 37, 6, 20, "5", "5"), {}},
    {"F_LineFedByIndividualLoans", check_pt_1f, "vrmbls.dat", vrmbls("CRE ARM", 38, 6, 20, "5", "9"), {}},
    {"G_TermEqualsElapsedMonths", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 1, 12, 19, 5, 0),
     {g_id, "The original term is expired."}},
    {"G_TermOneMonthLonger", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 1, 12, 19, 5, 1), {}},
    {"G_PerHundredNeverTestedForTerm", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 6, 12, 19, 0, 0), {}},
    {"G_OriginatedTheMonthAfter", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 6, 1, 25, 0, 0),
     {g_id, "The Loan Origination date is after the Financial Statement Date."}},
    {"G_BalloonExpired", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 5, 12, 19, 10, 0, 4, 11),
     {g_id, "The balloon term is expired."}},
    {"G_AmortizingIgnoresBalloon", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 23, 1, 12, 19, 10, 0, 1, 0), {}},
    {"G_LineNotSwitchedToIndividualLoans", check_pt_1g, "ifrmbls.dat", ifrmbls("LOAN-7", 24, 1, 12, 19, 5, 0),
     {}},
    {"H_FloorAboveRate", check_pt_1h, "ivrmbls.dat", ivrmbls("LOAN-8", 38, 1, 6, 20, 10, 0, 0, 0, "5", "6"),
     {h_id, "The Yield is less than the Floor."}},
    {"H_OriginatedTheMonthAfter", check_pt_1h, "ivrmbls.dat",
     ivrmbls("LOAN-8", 38, 8, 1, 25, 0, 0, 0, 0, "5", "4"),
     {h_id, "The Loan Origination Date is after the Financial Statement Date."}},
    {"H_HybridBalloonExpired", check_pt_1h, "ivrmbls.dat", ivrmbls("LOAN-8", 38, 7, 12, 19, 10, 0, 5, 0, "5", "4"),
     {h_id, "The balloon term is expired."}},
    {"H_PerHundredNeverTestedForTerm", check_pt_1h, "ivrmbls.dat",
     ivrmbls("LOAN-8", 38, 8, 12, 19, 0, 0, 0, 0, "5", "4"), {}},
};

// The fixture supplies the staged scenario and the parameter interface the case, so each case runs
// on fresh flags and files.
class LoanRules : public BusinessLoanChecks, public ::testing::WithParamInterface<LoanCase> {};

TEST_P(LoanRules, GiveTheirLinesAtTheirBoundaries) {
    const LoanCase& c = GetParam();
    // 1H takes the switches as the 1G check left them.
    if (c.check == check_pt_1h) read_mbls_switches();
    // A failing case needs one Yes for its single box. A passing case queues none, as no box
    // should appear.
    const auto boxes = run(c.check, c.file, loan_file({c.record}), c.lines.empty() ? 0 : 1);
    if (c.lines.empty()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(passed);
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box(c.lines));
    // Yes only carries the checking on. It does not take the error back, so passed stays false.
    EXPECT_FALSE(passed);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loans, LoanRules, ::testing::ValuesIn(loan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusinessLoanChecks, FileSavedWithErrors_OneBoxNamingThePart) {
    // The flag 1 is followed by a count of 3 and no records. A single box shows that the check
    // stops at the flag and does not try to read them.
    const auto boxes = run(check_pt_1g, "ifrmbls.dat", " 1 \r\n 3 \r\n", 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], error_box({"Part 1G has input errors or is incomplete."}));
    EXPECT_EQ(part1g_row_count, 0) << "not stored from a file saved with errors";
}

TEST_F(BusinessLoanChecks, Part1G_StoresTheRowCount_EmptyFilePassesSilently) {
    // Starts from a value the check would not give, so the 0 below must have been written by it.
    part1g_row_count = 9;
    EXPECT_TRUE(run(check_pt_1g, "ifrmbls.dat", loan_file({})).empty());
    EXPECT_EQ(part1g_row_count, 0);
    run(check_pt_1g, "ifrmbls.dat", loan_file({ifrmbls("A", 24, 1, 12, 19, 5, 0), ifrmbls("B", 24, 1, 12, 19, 5, 0)}));
    EXPECT_EQ(part1g_row_count, 2);
}

TEST_F(BusinessLoanChecks, Part1G_YesGoesOnToTheNextRuleAndRecord_NoStops) {
    // Loan A has zero for both its term and its balloon term and so breaks two rules. Loan B,
    // dated January 2025, breaks the date rule. That makes three boxes, in record order.
    const std::string file = loan_file({ifrmbls("A", 23, 2, 12, 19, 0, 0, 0, 0), ifrmbls("B", 23, 6, 1, 25, 0, 0)});
    const auto boxes = run(check_pt_1g, "ifrmbls.dat", file, 3);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("ID: A "), std::string::npos);
    EXPECT_NE(boxes[0].find("The original term is expired."), std::string::npos);
    EXPECT_NE(boxes[1].find("The balloon term is expired."), std::string::npos);
    EXPECT_NE(boxes[2].find("ID: B "), std::string::npos);
    EXPECT_FALSE(stop);

    user.clear_log();
    // The same file is checked again with No at the first box, so the balloon rule and loan B are
    // never reached.
    user.answer(dialogs::Answer::No);
    check_pt_1g(passed, stop);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(stop);
    EXPECT_FALSE(passed);
}

TEST_F(BusinessLoanChecks, ShortFile_IsAnErrorOfItsPart) {
    // The answer is tied to the text of the message, so it is given only if the box names this
    // file as unreadable.
    user.answer_when("vrmbls.dat could not be read", dialogs::Answer::No);
    // The count promises one record, but the line ends after a few fields, so the reader runs out
    // of data in the middle of it.
    run(check_pt_1f, "vrmbls.dat", " 0 \r\n 1 \r\n" + pad24("CUT") + " 37 500 1 \r\n");
    EXPECT_EQ(user.boxes().size(), 1u);
    // A file that cannot be read asks the same kind of question as a broken rule, and No there
    // stops the checking too.
    EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace tessaly::alm
