// The Part 1H writers: the file a valid grid becomes, the statement lines
// and line data with the floor from the save and from the rebuild, the row
// checks in their order with their messages, and the matured loans.
#include "almgui/business_loans/part1h_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "almgui/statement/line_data.h"
#include "tests/almgui/business_loans/part1h_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1h_rig::Loan;
using test_rig::line_of;
namespace c = part1h_col;

// The three files a save writes together, as they stand.
using Files = std::vector<std::string>;

class Part1hWriter : public part1h_rig::Part1hRig {
protected:
    Integer save() { return save_status("ivrmbls.dat"); }
    Files files() {
        Files out;
        for (const char* name : {"ivrmbls.dat", "finance.dat", "fmvinc.dat"}) out.push_back(scenario_bytes(name));
        return out;
    }
};

// Every method's terms, a loan on line 44, an identifier of 24 characters
// and one without a line: the golden file, and a load of it saves byte for
// byte. The loans originate 03-05, so that the file also serves as the
// rows of a scenario dated 12-31-05 (the writer contract over every grid).
TEST_F(Part1hWriter, EveryMethod_GoldenFileAndLoadThenSaveIsByteIdentical) {
    std::vector<Loan> rows(5);
    for (Loan& l : rows) l.originated[1] = 5, l.repricing[1] = 6;
    rows[0].method = 7, rows[0].fixed[0] = 3, rows[0].io[0] = 2, rows[0].balloon[0] = 19, rows[0].balloon[1] = 6;
    rows[0].repricing[1] = 8;
    rows[1].method = 8, rows[1].per_100 = 1.25, rows[1].original[0] = 9;  // stored terms of no use are dropped
    rows[2].id = "SBA, 7A, FLOATING, PRIME";
    rows[2].line = 44, rows[2].floor = 4.25, rows[2].rate = 7.125, rows[2].rsf = 0.5, rows[2].interval[1] = 6;
    rows[3].method = 6, rows[3].fixed[0] = 5, rows[3].io[1] = 6, rows[3].repricing[1] = 10;
    rows[4].line = 36, rows[4].risk_weight = 100;  // the credit-union edition saves 0
    open(rows);
    ASSERT_EQ(save(), 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("business_loans/ivrmbls_every_method.dat", scenario_bytes("ivrmbls.dat"));
    const std::string file = scenario_bytes("ivrmbls.dat");
    EXPECT_EQ(line_of(file, 5).substr(0, 25), "SBA, 7A, FLOATING, PRIME ");
    EXPECT_EQ(line_of(file, 7).substr(25, 4), " 36 ");

    const Files first = files();
    ASSERT_TRUE(ih_screen->close());
    open_existing();
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(first[0], scenario_bytes("ivrmbls.dat"));
    EXPECT_EQ(files(), first);
}

TEST_F(Part1hWriter, TwoLoansOnLine38_SaveAndRebuildGiveTheSameLinesFloorIncluded) {
    std::vector<Loan> rows(3);
    rows[0].balance = 100, rows[0].rate = 4, rows[0].floor = 2, rows[0].rsf = 0.5;
    rows[1].balance = 300, rows[1].rate = 8, rows[1].floor = 6, rows[1].rsf = 1;
    rows[2].line = 39, rows[2].balance = 50;  // line 39 is entered by hand
    open(rows);
    ASSERT_EQ(save(), 0);
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 38), " 400 ");
    EXPECT_EQ(line_of(finance, 39), " 390 ");
    EXPECT_FLOAT_EQ(part5c_yield[37], 7);
    EXPECT_FLOAT_EQ(part5c_floor[37], 5);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[37], 0.875f);
    EXPECT_FLOAT_EQ(part5c_rsf_falling[37], 0.875f);
    test::expect_golden("business_loans/ivrmbls_line38_fmvinc.dat", scenario_bytes("fmvinc.dat"));
    test::expect_golden("business_loans/ivrmbls_line38_finance.dat", finance);

    // The rebuild of the closed screen from the saved file, floor included.
    const Files saved = files();
    ASSERT_TRUE(ih_screen->close());
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    rebuild_totals_pt_1h();
    EXPECT_EQ(files(), saved);

    // A draft leaves the lines as they were last rebuilt.
    scenario_file("ivrmbls.dat", "1\r\n 3 \r\n");
    scenario_file("finance.dat", test_rig::finance_file());
    rebuild_totals_pt_1h();
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
}

// The cells hold the figures they were loaded with and the writer takes
// them from there; a figure the user typed is taken from the new text, and a
// floor emptied is saved as 0, never as a missing field.
TEST_F(Part1hWriter, TypedFigures_SavedAndTotalledFromTheirNewTexts) {
    std::vector<Loan> rows(2);
    rows[0].balance = 100, rows[0].rate = 4, rows[0].floor = 2;
    rows[1].balance = 300, rows[1].rate = 8, rows[1].floor = 6;
    open(rows);
    g().user_enter(c::balance, 1, "200");
    g().user_enter(c::loan_rate, 1, "5.5");
    g().user_enter(c::floor, 2, "");
    ASSERT_EQ(save(), 0);
    const std::string file = scenario_bytes("ivrmbls.dat");
    // The balance, then the rate and the floor, as value texts.
    EXPECT_EQ(line_of(file, 3).substr(25, 10), " 38  200  ") << line_of(file, 3);
    EXPECT_NE(line_of(file, 3).find(" 5.5 1 "), std::string::npos) << line_of(file, 3);
    EXPECT_NE(line_of(file, 4).find(" 2 18 0 0 "), std::string::npos) << line_of(file, 4);
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 38), " 500 ");
    EXPECT_FLOAT_EQ(part5c_yield[37], (200 * 5.5f + 300 * 8) / 500);
    EXPECT_FLOAT_EQ(part5c_floor[37], 200 * 2.0f / 500);
}

// The terms, dates and interval a row was loaded with are saved from the
// figures it was loaded with, and one the user typed over from its new text:
// either way the file is the one a grid loaded with the new figures writes.
// So it is after a sort, each cell's figures going with its row.
TEST_F(Part1hWriter, TypedTermsAndDates_SavedFromTheirNewTextsTheRestAsLoadedAlsoAfterASort) {
    std::vector<Loan> rows(3);
    rows[0].id = "A", rows[0].balance = 300;
    rows[1].id = "B", rows[1].balance = 100, rows[1].original[0] = 25, rows[1].original[1] = 6;
    rows[2].id = "C", rows[2].balance = 200, rows[2].interval[0] = 0, rows[2].interval[1] = 6;
    std::vector<Loan> typed = rows;
    typed[0].original[0] = 15, typed[0].original[1] = 3;
    typed[0].originated[0] = 4, typed[0].originated[1] = 19;
    typed[2].repricing[0] = 6, typed[2].repricing[1] = 22;
    typed[2].interval[0] = 0, typed[2].interval[1] = 3;
    const auto saved_bytes = [&] {
        EXPECT_EQ(save(), 0);
        return scenario_bytes("ivrmbls.dat");
    };
    open(typed);
    const std::string as_typed = saved_bytes();
    open({typed[1], typed[2], typed[0]});
    const std::string sorted = saved_bytes();

    open(rows);
    g().user_enter(c::original_term, 1, "1503");
    g().user_enter(c::originated, 1, "0419");
    g().user_enter(c::first_repricing, 3, "0622");
    g().user_enter(c::interval, 3, "0003");
    ASSERT_TRUE(user.boxes().empty());
    ASSERT_EQ(g().text(c::interval, 3), "00-03");
    EXPECT_BYTES_EQ(as_typed, saved_bytes());
    g().user_click(c::balance, 0);
    ASSERT_EQ(g().text(c::loan_id, 1).substr(0, 1), "B");
    EXPECT_BYTES_EQ(sorted, saved_bytes());
}

TEST_F(Part1hWriter, EmptyGrid_WritesNoRecordsAndZeroesTheLinesItFeeds) {
    open({});
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(scenario_bytes("ivrmbls.dat"), "0\r\n 0 \r\n");
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 38), " 0 ");
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 37), " 370 ");
    EXPECT_EQ(line_of(scenario_bytes("fmvinc.dat"), 37), " 0  1  2  3  100  0  0  0  0  1  6 ");
}

TEST_F(Part1hWriter, RedCell_RefusedWithThePartsLineAndNothingWritten) {
    open({Loan{}});
    ih_screen->add_row();
    const Files before = files();
    const char* text =
        "In PART 1H -  PARAMETERS FOR VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS\n"
        "all red cells must be defined before an analysis can be run.";
    user.answer_when(text, Answer::OK);
    EXPECT_EQ(save(), -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(files(), before);
}

// A second row made from the valid first by `change`, and what its save meets.
struct RowCheck {
    const char* name;
    void (*change)(Loan&);
    const char* message;  // nullptr: the row passes
    int red_col;
};

void PrintTo(const RowCheck& k, std::ostream* os) { *os << k.name; }

// The statement date is 06-15-24; the loans originate 03-20 unless changed.
const RowCheck row_checks[] = {
    {"hybrid repricing a month before its fixed term ends",
     [](Loan& l) { l.method = 5, l.originated[0] = 1, l.fixed[0] = 3, l.repricing[0] = 12, l.repricing[1] = 22; },
     "The First Repricing Date must be at the end of or after the Fixed-Rate Term.", c::first_repricing},
    {"hybrid repricing as its fixed term ends",
     [](Loan& l) { l.method = 5, l.originated[0] = 1, l.fixed[0] = 3, l.repricing[0] = 1, l.repricing[1] = 23; },
     nullptr, 0},
    {"repricing before origination", [](Loan& l) { l.repricing[0] = 2, l.repricing[1] = 20; },
     "The 1st Repricing Date must be on or after the loan Origination Date.", c::first_repricing},
    {"repricing in the origination month", [](Loan& l) { l.repricing[1] = 20; }, nullptr, 0},
    {"repricing month 13", [](Loan& l) { l.repricing[0] = 13; },
     "The 1st Repricing Date month must be between 1 and 12.", c::first_repricing},
    {"rate below the floor", [](Loan& l) { l.rate = 3.999, l.floor = 4; },
     "The Rate cannot be less than the floor", c::floor},
    {"rate at the floor", [](Loan& l) { l.rate = 4, l.floor = 4; }, nullptr, 0},
    {"fixed term as long as the original",
     [](Loan& l) { l.method = 5, l.fixed[0] = 20, l.repricing[1] = 40; }, nullptr, 0},
    {"fixed term a month longer", [](Loan& l) { l.method = 5, l.fixed[0] = 20, l.fixed[1] = 1; },
     "The Fixed Rate Term must be <= the Original Term.", c::fixed_term},
    {"balloon as long as the original", [](Loan& l) { l.method = 2, l.balloon[0] = 20; },
     "The Balloon Term must be < the Original Term.", c::balloon_term},
    {"interest only as long as the original", [](Loan& l) { l.method = 4, l.io[0] = 20; },
     "The Interest Only Term must be < the Original Term.", c::io_term},
    {"original term over 720 months", [](Loan& l) { l.original[0] = 59, l.original[1] = 13; },
     "The Original Term must be <= 60 years.", c::original_term},
    {"original term of 720 months", [](Loan& l) { l.original[0] = 60; }, nullptr, 0},
    {"interest only over 60 years",
     [](Loan& l) { l.method = 6, l.original[0] = 60, l.fixed[0] = 1, l.io[0] = 61; },
     "The Balloon, or Interest Only Term must be <= 60 years.", c::io_term},
    {"fixed term of 12 months", [](Loan& l) { l.method = 5, l.fixed[1] = 12; },
     "The number of months must be < 12.", c::fixed_term},
    {"originated the month after", [](Loan& l) { l.originated[0] = 7, l.originated[1] = 24; },
     "The Origination Date must be on or before the Financial Statement Date.", c::originated},
    {"originated in the statement month",
     [](Loan& l) { l.originated[0] = l.repricing[0] = 6, l.originated[1] = l.repricing[1] = 24; }, nullptr, 0},
    {"per 100 meets no term check", [](Loan& l) { l.method = 8, l.original[0] = 99; }, nullptr, 0},
};

// What a save of the case's two rows did.
struct Outcome {
    Integer status = 0;
    std::vector<std::string> boxes;  // "title | text"
    int beeps = 0;
    bool files_kept = true;
    // A refusal's cell of row 2: red and active.
    int red_col = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "status " << o.status << ", " << o.beeps << " beep(s), files " << (o.files_kept ? "kept" : "written")
        << ", red active column " << o.red_col;
    for (const std::string& b : o.boxes) *os << ", box " << b;
}

Outcome expected(const RowCheck& k) {
    Outcome o;
    if (!k.message) {
        o.files_kept = false;
        return o;
    }
    o.status = -1;
    o.boxes = {std::string("Reminder: | ") + k.message};
    o.beeps = 1;
    o.red_col = k.red_col;
    return o;
}

class Part1hRowCheck : public Part1hWriter, public ::testing::WithParamInterface<RowCheck> {};

TEST_P(Part1hRowCheck, StopsAtTheFirstFailureWritingNothing) {
    const RowCheck& k = GetParam();
    Loan second;
    k.change(second);
    open({Loan{}, second});
    const Files before = files();
    if (k.message) user.answer_when(k.message, Answer::OK);
    const int beeps_before = beeps();
    Outcome seen;
    seen.status = save();
    for (const auto& b : user.boxes()) seen.boxes.push_back(b.shown_title + " | " + b.box.text);
    seen.beeps = beeps() - beeps_before;
    seen.files_kept = files() == before;
    if (k.message && bg(k.red_col, 2) == grid::kRed && g().active_row() == 2) seen.red_col = g().active_col();
    EXPECT_EQ(seen, expected(k));
    // A saved pair of loans on line 38 adds up there.
    if (!k.message) {
        EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 38), " 2000 ");
    }
}

std::string case_name(const ::testing::TestParamInfo<RowCheck>& info) {
    std::string name = info.param.name;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1hRowCheck, ::testing::ValuesIn(row_checks), case_name);

// Loans can mature after they were loaded (the statement date moved on), so
// the save judges them again.
TEST_F(Part1hWriter, MaturedLoans_AllMarkedThenOneReminderOrTheFirstStopsMessageAlone) {
    std::vector<Loan> rows(12);
    open(rows);
    // The statement date moves on to 06-15-44 after the opening: every loan
    // of 03-20 still on 20 years has matured.
    statement_year = 2044;
    statement_date_key = 20440615;
    for (int r : {1, 2, 4, 5, 6, 7, 8, 10, 11}) g().set_text(c::original_term, r + 1, "30-00");
    const Files before = files();
    const char* matured =
        "At least one MBL's original term or balloon term has matured.\n"
        "This information and the Loan Origination Date(s) must be updated if the loan was refinanced.\n"
        "Red cells appear in the MBLs that have matured.";
    user.answer_when(matured, Answer::OK);
    EXPECT_EQ(save(), -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    for (int r : {1, 4, 10}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(red_cols(r), (std::vector<int>{c::originated, c::original_term}));
    }
    EXPECT_TRUE(red_cols(2).empty());
    EXPECT_EQ(files(), before);

    // With a term error on row 12 the earlier loans are marked and only its
    // message is shown.
    open(rows);
    statement_year = 2044;
    statement_date_key = 20440615;
    for (int r : {1, 2, 4, 5, 6, 7, 8, 10}) g().set_text(c::original_term, r + 1, "30-00");
    g().set_text(c::original_term, 12, "30-12");
    user.clear_log();
    user.answer_when("The number of months must be < 12.", Answer::OK);
    EXPECT_EQ(save(), -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(red_cols(1), (std::vector<int>{c::originated, c::original_term}));
    EXPECT_EQ(red_cols(10), (std::vector<int>{c::originated, c::original_term}));
    EXPECT_EQ(red_cols(12), (std::vector<int>{c::original_term}));
    EXPECT_EQ(files(), before);
}

TEST_F(Part1hWriter, BankEdition_SavesTheRiskWeight) {
    bank_edition = true;
    std::vector<Loan> rows(1);
    rows[0].risk_weight = 50;
    open(rows);
    ASSERT_EQ(save(), 0);
    const std::string record = line_of(scenario_bytes("ivrmbls.dat"), 3);
    EXPECT_EQ(record.substr(record.size() - 5), " 50  ") << record;
}

}  // namespace
}  // namespace tessaly::alm
