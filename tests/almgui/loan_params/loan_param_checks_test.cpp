// The checks of the staged Part 6 and 7 loan parameters before a run.
#include "almgui/loan_params/loan_param_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almgui/statement/line_data.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

// The defaults break neither rule under test: June 2020 lies before the December 2024 statement
// date, and both sensitivity flags are 0. A test therefore changes only the fields its case needs.
struct Params {
    int method = 1;
    int offered_month = 6, offered_year = 20;
    int rate_sensitive = 0, non_rate_sensitive = 0;
};

// frate.dat with every line as `base`, and the lines given as they say.
std::string frate(const std::map<int, Params>& lines = {}) {
    std::string out;
    // A record carries no line number of its own, so its place in the file identifies it. All 24
    // are written in order, and a line absent from the map still gets a default record.
    for (int line = 2; line <= 25; ++line) {
        Params p;
        if (auto it = lines.find(line); it != lines.end()) p = it->second;
        out += std::to_string(p.method) + "    0.00    5    0    1    0.00    " + std::to_string(p.offered_month) +
               "    " + std::to_string(p.offered_year) + "    0    0    0    0    " +
               std::to_string(p.rate_sensitive) + "    " + std::to_string(p.non_rate_sensitive) +
               "    0  0.00    \r\n";
    }
    return out;
}

std::string vrate(const std::map<int, Params>& lines = {}) {
    std::string out;
    for (int line = 27; line <= 44; ++line) {
        Params p;
        if (auto it = lines.find(line); it != lines.end()) p = it->second;
        out += std::to_string(p.method) + "    0.00    5    0    1    0.00    " + std::to_string(p.offered_month) +
               "    " + std::to_string(p.offered_year) + "    0    0    0    0    0    0    A    0    0    0    0    " +
               std::to_string(p.rate_sensitive) + "    " + std::to_string(p.non_rate_sensitive) +
               "    0  0.00    \r\n";
    }
    return out;
}

std::string error_box(const std::vector<std::string>& lines) {
    std::string text = "DATA CROSS-VALIDATION ERROR!\n";
    // Each line brings its own leading newline, which after the heading's newline leaves one blank
    // line above the first. An entry of " " shows as a line holding a single blank.
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n\nAnalysis aborted!\n\nDo you wish to check for further errors?\n";
}

// Statement date 12-31-2024; lines 24 and 40 fed by the business-loan Parts.
class LoanParamChecks : public testing::AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        stage_valid_scenario();
        program("mbllines.dat", testing::mbllines_file({24, 40}));
        program("frate.dat", frate());
        program("vrate.dat", vrate());
        data_location = "temp";
        read_finance_titles();
        statement_month = 12;
        statement_year = 2024;
        // The same date as the month and year above, as year, month and day digits: 2024 * 10000 +
        // 12 * 100 + 31. The three must be changed together.
        statement_date_key = 20241231;
        for (int line : {3, 24, 30, 40}) finance_amount[line] = 100;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& b : user.boxes()) out.push_back(b.box.text);
        return out;
    }
    // Both start at the value of a run without errors, so a test that expects the opposite shows
    // that the check itself changed the flag.
    bool passed = true, stop = false;
};

TEST_F(LoanParamChecks, Part6_DateFirstOffered_OnlyOnEditableLinesWithABalanceAndNoRateSensitivityMethod) {
    // January 2025, the first month after the statement date.
    const Params later{1, 1, 25};
    Params rate_sensitive = later;
    rate_sensitive.rate_sensitive = 1;
    Params in_month{1, 12, 24};
    program("frate.dat", frate({{2, later},           // no balance
                                {3, later},           // listed
                                {4, in_month},        // the statement month passes
                                {24, later},          // fed by a business-loan Part
                                {5, rate_sensitive}}));
    // With balances on 4 and 5, a missing balance cannot be what keeps them out of the error box.
    finance_amount[4] = finance_amount[5] = 100;
    user.answer(dialogs::Answer::Yes);
    check_pt_6(passed, stop);
    // An assertion that ends the test here, because the next line indexes the first box.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], error_box({"In Part 6, Line No. 3 TITLE 3                 ",
                                     "The Date First Offered is after the Financial Statement Date."}));
    EXPECT_FALSE(passed);
}

TEST_F(LoanParamChecks, Part6_NonRateSensitiveLineOnMarketRateOnly_AlsoOnAFedLine) {
    Params nrs;
    nrs.non_rate_sensitive = 1;
    program("frate.dat", frate({{24, nrs}, {25, nrs}}));
    // For fixed-rate lines the record index equals the line number; the Part 7 test has to map its
    // lines through fmvinc_record_of_line.
    part5c_rate_mode[24] = 1;  // the record of line 24
    part5c_rate_mode[25] = 2;  // % of par: fine
    user.answer(dialogs::Answer::No);
    check_pt_6(passed, stop);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], error_box({"In Part 6:  PARAMETERS FOR FIXED-RATE LOANS, the entry for Line No. 24",
                                     "TITLE 24                 is Non-Rate Sensitive ", " ",
                                     "In Part 5c, INCOME SIMULATION INPUTS, the value for Line No. 24",
                                     " must therefore use the %-of-par-value model."}));
    EXPECT_TRUE(stop);
}

TEST_F(LoanParamChecks, Part7_BothRules_TheParRuleSkipsFedLines) {
    Params nrs;
    nrs.non_rate_sensitive = 1;
    program("vrate.dat", vrate({{30, Params{1, 1, 25}}, {40, nrs}, {41, nrs}}));
    part5c_rate_mode[fmvinc_record_of_line(40)] = 1;
    part5c_rate_mode[fmvinc_record_of_line(41)] = 1;
    for (int i = 0; i < 2; ++i) user.answer(dialogs::Answer::Yes);
    check_pt_7(passed, stop);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0], error_box({"In Part 7, PARAMETERS FOR VARIABLE-RATE LOANS, Line No. 30 TITLE 30                ",
                                     "The Date First Offered is after the Financial Statement Date."}));
    EXPECT_NE(texts()[1].find("In Part 7:  PARAMETERS FOR VARIABLE-RATE LOANS, the entry for Line No. 41\n"),
              std::string::npos);
    EXPECT_FALSE(stop);
}

TEST_F(LoanParamChecks, PlainParametersPass_AShortFileIsAnErrorOfItsPart) {
    check_pt_6(passed, stop);
    check_pt_7(passed, stop);
    EXPECT_TRUE(user.boxes().empty());
    program("vrate.dat", vrate().substr(0, 200));
    user.answer_when("vrate.dat could not be read", dialogs::Answer::No);
    check_pt_7(passed, stop);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace tessaly::alm
