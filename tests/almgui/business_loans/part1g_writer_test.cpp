// The Part 1G writers: the file a grid becomes, the red-cell refusal, the
// row checks with the matured loans they mark and the one reminder of them,
// the statement lines and line data the loans feed, and the rebuild from
// file.
#include "almgui/business_loans/part1g_writer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/statement/line_data.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/business_loans/part1g_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1g_rig::Loan;
using test_rig::line_of;
namespace c = part1g_col;
namespace m = part1g_method;

// Tests fill the grid either from records, through the rig's open(), or by typing, through
// type_row(). They then save and compare the loan file, the statement and the line data with a
// snapshot from files().
class Part1gWriter : public part1g_rig::Part1gRig {
protected:
    Integer save() { return test_rig::status_of(save_pt_1g, "ifrmbls.dat"); }
    using Files = test_rig::SavedFiles;
    Files files() { return saved_files("ifrmbls.dat"); }
    // A loan typed as the user types it ("Amortizing Term").
    void type_row(const char* id, int line_item, const char* balance, const char* rate, const char* rsf) {
        // The button adds the row at the end, so the row count read after the click is the new
        // row's number.
        ind_screen->button(ButtonRole::AddRow).user_click();
        const int r = ind_screen->row_count();
        g().user_enter(c::loan_id, r, id);
        g().user_pick(c::line, r, line_item - 1);
        g().user_enter(c::balance, r, balance);
        g().user_pick(c::method, r, m::amortizing - 1);
        // Month and two-digit year, so March 2020. The original term is not typed, as a new row
        // does not have it red.
        g().user_enter(c::originated, r, "0320");
        g().user_enter(c::loan_rate, r, rate);
        g().user_enter(c::rsf, r, rsf);
    }
};

// Every method on the lines 22-25; loans of January 2005 that have not
// matured by 2024 (nor by the bond rig's 2005).
std::vector<Loan> every_method() {
    // The loop gives rows the methods 1 to 6, then the first two are swapped. The 30-year term
    // from January 2005 runs to January 2035, and the balloon and interest only terms set below
    // stay under the limits of the row checks.
    std::vector<Loan> rows(6);
    for (int i = 0; i < 6; ++i) {
        Loan& l = rows[size_t(i)];
        l.method = i + 1;
        l.originated[0] = 1, l.originated[1] = 5;
        l.original[0] = 30;
    }
    // A balloon loan first: the writer contract refuses an entry in it.
    rows[0].method = m::balloon, rows[1].method = m::amortizing;
    rows[0].id = "A1", rows[0].line = 23, rows[0].balance = 100, rows[0].balloon[0] = 25, rows[0].risk_weight = 20;
    // The 24th character is the blank after "INC.", so the kept name ends in a blank and only "#7"
    // is lost.
    rows[1].id = "ACME TOOL AND DIE, INC. #7";  // 26 characters: the first 24 are kept
    rows[1].balance = 250, rows[1].rate = 6.125, rows[1].rsf = 1, rows[1].prepayment = 12.5;
    rows[2].id = "C3", rows[2].line = 25;
    rows[3].id = "D4", rows[3].line = 24, rows[3].io[0] = 10, rows[3].io[1] = 6;
    rows[4].id = "E5", rows[4].io[0] = 10, rows[4].balloon[0] = 25, rows[4].balloon[1] = 11;
    rows[5].id = "F6", rows[5].line = 23, rows[5].per_100 = 1.25, rows[5].original[0] = 9;  // not written
    return rows;
}

TEST_F(Part1gWriter, NewRow_SaveRefusesItsRedCellsAndOffersTheDraft) {
    IndFixedRateMbls& s = open({});
    const Files before = files();
    s.button(ButtonRole::AddRow).user_click();
    // Both boxes name the cell the save stopped on.
    const std::string draft =
        "Part 1G input has errors or is incomplete.\nRow 1, column 1: Loan ID Number* is red.\nDo you wish to save the data anyway?";
    // The first box is answered in order and the second by its text, so a changed draft question
    // would not be answered by mistake.
    user.answer(Answer::OK).answer_when(draft, Answer::No);
    s.button(ButtonRole::Save).user_click();
    // The count has to hold before the boxes are read by index.
    ASSERT_EQ(user.boxes().size(), 2u);
    const auto& refused = user.boxes()[0];
    EXPECT_EQ(refused.box.text,
              "In PART 1G -  PARAMETERS FOR INDIVIDUAL FIXED-RATE MEMBER BUSINESS LOANS\n"
              "all red cells must be defined before an analysis can be run.\n\nRow 1, column 1: Loan ID Number*");
    EXPECT_EQ(refused.box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(refused.shown_title, "CU/Tessaly");
    EXPECT_EQ(user.boxes()[1].box.text, draft);
    // Declining the draft writes nothing, and the grid still counts as changed, so the typed work
    // is not taken for saved.
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(s.changed());

    // Yes keeps the grid whole as the draft; it reopens red where it was.
    user.answer(Answer::OK).answer_when(draft, Answer::Yes);
    s.button(ButtonRole::Save).user_click();
    EXPECT_FALSE(s.changed());
    // The draft file holds just the marker 1 and the row count, without records; the cells
    // themselves go to ifrmbls.ss2. The statement is left alone, since an incomplete grid has no
    // totals to give.
    EXPECT_EQ(scenario_bytes("ifrmbls.dat"), "1\r\n 1 \r\n");
    EXPECT_TRUE(scenario_has("ifrmbls.ss2"));
    EXPECT_EQ(scenario_bytes("finance.dat"), before.finance);
    ASSERT_TRUE(s.close());
    open_existing();
    ASSERT_EQ(ind_screen->row_count(), 1);
    // These six cells have no usable default in a new row. The other columns, among them the terms
    // and rsf, start without red.
    EXPECT_EQ(cols_of(grid::kRed, 1),
              (std::vector<int>{c::loan_id, c::line, c::balance, c::method, c::originated, c::loan_rate}));
}

// Twelve loans; rows 3 and 9 are given an origination date that makes them
// matured (240 months to June 2024), row 12 a balloon as long as its
// original term.
TEST_F(Part1gWriter, MaturedLoans_AreAllMarkedAndThenRefusedByOneReminderUnlessARowFailsFirst) {
    // Both passes have the same two matured loans; only the first also has a term error in row 12,
    // which comes after them. That shows that matured loans are collected while the rows are
    // checked, and that the reminder waits until every row has passed.
    for (bool term_error : {true, false}) {
        SCOPED_TRACE(term_error ? "with the term error" : "matured loans only");
        std::vector<Loan> rows(12);
        rows[11].method = m::balloon, rows[11].balloon[0] = 5;
        open(rows);
        const Files before = files();
        // 240 months from June 2004 end in June 2024, the statement month itself, which already
        // counts as matured. Row 9, from May 2004, ended a month earlier.
        g().user_enter(c::originated, 3, "0604");
        g().user_enter(c::originated, 9, "0504");
        // "2000" is 20 years and 0 months, equal to the original term, and a balloon has to be
        // shorter.
        if (term_error) g().user_enter(c::balloon_term, 12, "2000");
        // The box list carries over from the first pass, so the new box is found by its position
        // after those already shown.
        const size_t shown = user.boxes().size();
        const char* balloon = "The Balloon Term must be < the Original Term.";
        if (term_error)
            user.answer_when(balloon, Answer::OK);
        else
            user.answer_when("At least one MBL", Answer::OK);
        const int beeps_before = beeps();
        EXPECT_EQ(save(), -1);
        ASSERT_EQ(user.boxes().size(), shown + 1);
        EXPECT_EQ(user.boxes()[shown].box.text, term_error ? balloon : matured_loans_reminder);
        EXPECT_EQ(user.boxes()[shown].shown_title, "Reminder:");
        EXPECT_EQ(beeps() - beeps_before, 1);
        // Rows 3 and 9 are marked in both passes, even when row 12 stops the save. The origination
        // date and the original term are both red, as together they set the maturity.
        for (int r : {3, 9}) EXPECT_EQ(cols_of(grid::kRed, r), (std::vector<int>{c::originated, c::original_term}));
        EXPECT_EQ(cols_of(grid::kRed, 12), term_error ? std::vector<int>{c::balloon_term} : std::vector<int>{});
        if (term_error) {
            EXPECT_EQ(g().active_col(), c::balloon_term);
            EXPECT_EQ(g().active_row(), 12);
        }
        EXPECT_EQ(files(), before);
        // The edits are still unsaved, so No is queued for the close; the next pass then starts
        // from a new file.
        user.answer(Answer::No);
        ASSERT_TRUE(ind_screen->close());
    }
}

// A null message marks a row that must pass, and red_col is then not read.
struct RowCheck {
    const char* name;
    Loan row;
    const char* message;  // nullptr: the row passes
    int red_col;
};

// Lets GoogleTest print the case name in place of the struct's bytes.
void PrintTo(const RowCheck& k, std::ostream* os) { *os << k.name; }

// Terms are whole years, and the balloon comes before the interest only term, the reverse of their
// order in Loan.
Loan with(int method, int original, int balloon, int io) {
    Loan l;
    l.method = method;
    l.original[0] = original, l.balloon[0] = balloon, l.io[0] = io;
    return l;
}
// The year has two digits. Month 13 of 2023 needs a check of its own: counted on as months it
// would be January 2024, which is before the statement date and would pass the date check.
Loan originated(int month, int year) {
    Loan l;
    l.originated[0] = month, l.originated[1] = year;
    return l;
}

// The statement date is 06-15-24; the default loan is of March 2020.
const RowCheck row_checks[] = {
    {"original term 60 years", with(m::amortizing, 60, 0, 0), nullptr, 0},
    {"original term 61 years", with(m::amortizing, 61, 0, 0), "The Original Term must be <= 60 years.",
     c::original_term},
    {"balloon as long as the original", with(m::balloon, 20, 20, 0), "The Balloon Term must be < the Original Term.",
     c::balloon_term},
    {"interest only as long as the original", with(m::interest_only, 20, 0, 20),
     "The Interest Only Term must be < the Original Term.", c::io_term},
    {"interest only as long as the balloon", with(m::io_balloon, 20, 10, 10),
     "The Interest Only Term must be < the Balloon Term.", c::io_term},
    {"originated in the statement month", originated(6, 24), nullptr, 0},
    {"originated the month after", originated(7, 24),
     "The Origination Date must be on or before the Financial Statement Date.", c::originated},
    {"originated in month 13 of 2023", originated(13, 23), "The Origination Date month must be between 1 and 12.",
     c::originated},
};

class Part1gRowCheck : public Part1gWriter, public ::testing::WithParamInterface<RowCheck> {};

// The valid first row shows that checking goes on past a good row and that nothing is written
// until the last row has passed.
TEST_P(Part1gRowCheck, StopsAtTheFirstFailureWritingNothing) {
    const RowCheck& k = GetParam();
    open({Loan{}, k.row});
    const Files before = files();
    if (k.message) user.answer_when(k.message, Answer::OK);
    const Integer status = save();
    if (!k.message) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 22), " 2000 ");
        return;
    }
    test_rig::expect_row_check_refusal(user, g(), status, k.message, k.red_col, 2);
    EXPECT_EQ(files(), before);
}

// Letters and digits are kept and the rest become underscores, as test names require, so two case
// names must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Cases, Part1gRowCheck, ::testing::ValuesIn(row_checks), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Every method, an identifier of two characters and one of 26, numbers
// another program wrote in print form (".5"): the golden file, byte for byte
// again after a load and a save, and the record the run's check reads.
TEST_F(Part1gWriter, EveryMethod_GoldenFileAndLoadThenSaveIsByteIdentical) {
    open(every_method());
    ASSERT_EQ(save(), 0);
    test::expect_golden("business_loans/ifrmbls_every_method.dat", scenario_bytes("ifrmbls.dat"));
    const Files first = files();
    ASSERT_TRUE(ind_screen->close());
    // The second save starts from the writer's own output instead of the rig's print form, so
    // equal bytes mean that loading loses nothing the writer puts down.
    open_existing();
    EXPECT_EQ(g().text(c::loan_id, 1), "A1" + std::string(22, ' '));
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(first.data, scenario_bytes("ifrmbls.dat"));
    EXPECT_EQ(files(), first);

    // A separate reader takes the same bytes, which ties the writer's field order to what
    // read_ifrmbls expects. The months of the terms are checked because a swap with the years
    // would show there.
    rt::TextReader in = rt::TextReader::from_bytes(scenario_bytes("ifrmbls.dat"), "ifrmbls.dat");
    const BusinessLoanFile<IfrmblsRecord> file = read_ifrmbls(in);
    ASSERT_EQ(file.records.size(), 6u);
    EXPECT_EQ(file.records[0].loan_id, "A1" + std::string(22, ' '));
    EXPECT_EQ(file.records[1].loan_id, "ACME TOOL AND DIE, INC. ");
    EXPECT_FLOAT_EQ(file.records[1].loan_rate, 6.125f);
    EXPECT_EQ(file.records[3].interest_only_term.months, 6);
    EXPECT_EQ(file.records[4].balloon_term.months, 11);
    EXPECT_EQ(file.records[5].originated.year, 5);
    EXPECT_FLOAT_EQ(file.records[5].per_100, 1.25f);
    // The row was given 9 years, but its method has no use for an original term, so the file has
    // 0.
    EXPECT_EQ(file.records[5].original_term.years, 0);
}

TEST_F(Part1gWriter, EmptyGrid_IsTheTwoLinesAndZeroesTheLinesSwitchedToIt) {
    open({});
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ("0\r\n 0 \r\n", scenario_bytes("ifrmbls.dat"));
    const std::string finance = scenario_bytes("finance.dat");
    for (int line : {22, 23}) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    for (int line : {24, 25}) EXPECT_EQ(line_of(finance, line), " " + std::to_string(10 * line) + " ") << line;
    // With no balance to weigh by, the yield and both factors are 0 instead of the result of a
    // division by zero.
    EXPECT_EQ(line_of(scenario_bytes("fmvinc.dat"), 22), " 0  1  2  3  100  0  0  0  0  1  6 ");
}

TEST_F(Part1gWriter, RiskWeight_IsZeroInTheCreditUnionEditionWhateverTheColumnHolds) {
    Loan l;
    l.risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        open({l});
        // The grid holds 20 in both editions, so the 0 in the file comes from the writer and not
        // from the load.
        ASSERT_EQ(g().number(c::risk_weight, 1), 20);
        ASSERT_EQ(save(), 0);
        const std::string record = line_of(scenario_bytes("ifrmbls.dat"), 3);
        // The risk weight is the last field of the record, so the last five characters are enough
        // to tell the editions apart.
        EXPECT_EQ(record.substr(record.size() - 5), bank ? " 20  " : "  0  ");
        ASSERT_TRUE(ind_screen->close());
    }
}

// Lines 22 and 23 switched to Part 1G, 24 to the portfolio screens.
TEST_F(Part1gWriter, TypedLoansOnLine22_FeedItsBalanceRateAndFactorAndTheRebuildAgrees) {
    open({});
    type_row("L-100", 1, "100", "6", "0.5");
    type_row("L-300", 1, "300", "8", "1");
    type_row("L-24", 3, "700", "9", "1");
    ASSERT_TRUE(user.boxes().empty());
    // Saving by the button, not save(), also covers the screen's side of it: the changed mark is
    // cleared.
    ind_screen->button(ButtonRole::Save).user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(ind_screen->changed());
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 22), " 400 ");
    EXPECT_EQ(line_of(finance, 23), " 0 ");
    EXPECT_EQ(line_of(finance, 24), " 240 ");  // switched off: kept
    EXPECT_FLOAT_EQ(part5c_yield[22], 7.5f);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[22], 0.875f);
    EXPECT_FLOAT_EQ(part5c_rsf_falling[22], 0.875f);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    EXPECT_EQ(line_of(fmvinc, 22), " 7.5  1  2  3  100  0  0  .875  .875  1  6 ");
    EXPECT_EQ(line_of(fmvinc, 24), line_of(test_rig::fmvinc_file(), 24));

    // From the saved file, the screen closed, the same statement and line data.
    const Files saved = files();
    // The rebuild is the one for closed screens, so the totals have to come from ifrmbls.dat and
    // not from a grid still open.
    ASSERT_TRUE(ind_screen->close());
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    rebuild_totals_closed_pt_1();
    // Other parts may be skipped in this scenario; Part 1G must not be, or the comparison below
    // would prove nothing about it.
    for (const std::string& skipped : skipped_rebuilds()) EXPECT_EQ(skipped.find("Part 1G"), std::string::npos);
    EXPECT_EQ(files(), saved);

    // A draft marker makes the rebuild change nothing.
    scenario_file("ifrmbls.dat", "1\r\n 3 \r\n");
    scenario_file("finance.dat", test_rig::finance_file());
    rebuild_totals_pt_1g();
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    // Only the statement was reset, so the line data is compared with the values from the rebuild
    // before.
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), saved.fmvinc);
}

}  // namespace
}  // namespace tessaly::alm
