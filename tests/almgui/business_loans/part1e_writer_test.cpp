// The Part 1E writers: the file a valid grid becomes, the statement lines
// and line data it feeds, the row checks with their messages, the red-cell
// refusal with the draft offer after it, and the rebuild from file.
#include "almgui/business_loans/part1e_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/statement/line_data.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1e_rig::Loan;
using test_rig::line_of;
namespace c = part1e_col;

// Works on the one-row-per-loan grid that the rig loads, and reaches the writer in two ways: the
// save() helpers call it directly and return its status, while tests that press the Save button
// also go through the message boxes. Rows and columns count from 1 here, but the indexes given to
// user_pick count from 0.
class Part1eWriter : public part1e_rig::Part1eRig {
protected:
    // A status of 0 means the file was written; the row-check tests expect another path, with a
    // message and a red cell.
    Integer save() { return test_rig::status_of(save_pt_1e, "frmbls.dat"); }
    // Leaves the screen open afterwards, so a test can go on to inspect or close it.
    Integer save(const std::vector<Loan>& rows) {
        open(rows);
        return save();
    }
    using Files = test_rig::SavedFiles;
    // A snapshot to compare as a whole: equal before and after a refused save means nothing was
    // written, and equal after a rebuild means the same results were reached by another route.
    Files files() { return saved_files("frmbls.dat"); }
    // A row typed as the user types it, on line 22 ("Amortizing Term").
    void type_row(const char* type, const char* balance, const char* yield, const char* rsf) {
        // The new row is appended at the end, so the row count read right after the click is its
        // number.
        screen->button(ButtonRole::AddRow).user_click();
        const int r = screen->row_count();
        g().user_enter(c::loan_type, r, type);
        g().user_pick(c::line, r, 0);
        g().user_enter(c::balance, r, balance);
        // The method constants start at 1 and the pick list at 0, hence the subtraction:
        // amortizing, 1 in the file, is entry 0 in the list.
        g().user_pick(c::method, r, part1e_method::amortizing - 1);
        g().user_enter(c::yield, r, yield);
        g().user_enter(c::rsf, r, rsf);
        // Typed as month then year, March 2023, which lies before the 06-15-24 statement date and
        // so passes the origination check.
        g().user_enter(c::first_offered, r, "0323");
    }
};

// Line n holds 10 n in the stored statement; line 26 is the sum of 2-25.
constexpr Long kLines2To25 = 10 * (2 + 25) * 24 / 2;

TEST_F(Part1eWriter, NewRow_SaveRefusesItsRedCellsAndOffersTheDraft) {
    FixedRateMbls& s = open({});
    const Files before = files();
    s.button(ButtonRole::AddRow).user_click();
    // Both boxes name the cell the save stopped on.
    const std::string draft =
        "Part 1E input has errors or is incomplete.\nRow 1, column 1: Loan Type* is red.\nDo you wish to save the data anyway?";
    // The answers are set up before the click because the boxes open during it: OK dismisses the
    // refusal, then No declines the draft.
    user.answer(Answer::OK).answer_when(draft, Answer::No);
    s.button(ButtonRole::Save).user_click();
    ASSERT_EQ(user.boxes().size(), 2u);
    const auto& refused = user.boxes()[0];
    EXPECT_EQ(refused.box.text,
              "In PART 1E -  PARAMETERS FOR FIXED-RATE MEMBER BUSINESS LOANS\n"
              "all red cells must be defined before an analysis can be run.\n\nRow 1, column 1: Loan Type*");
    EXPECT_EQ(refused.box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(refused.shown_title, "CU/Tessaly");
    EXPECT_EQ(user.boxes()[1].box.text, draft);
    // Declining the draft leaves the stored files as they were, and the edits stay pending, so the
    // screen is still marked changed and Save can be pressed again.
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());

    // Yes keeps the grid whole as the draft; it reopens red where it was.
    user.answer(Answer::OK).answer_when(draft, Answer::Yes);
    s.button(ButtonRole::Save).user_click();
    EXPECT_FALSE(s.changed());
    // The leading 1 marks a draft, where a valid file starts with 0; the second line is the row
    // count. No records follow, as the cells themselves go to frmbls.ss2.
    EXPECT_EQ(scenario_bytes("frmbls.dat"), "1\r\n 1 \r\n");
    EXPECT_TRUE(scenario_has("frmbls.ss2"));
    // A draft must not feed the statement, since its rows may be incomplete.
    EXPECT_EQ(scenario_bytes("finance.dat"), before.finance);
    ASSERT_TRUE(s.close());
    open_existing();
    ASSERT_EQ(screen->row_count(), 1);
    // These are the cells a new row must have filled in. The factor and prepayment columns are
    // left out of the list because an empty one does not block a save.
    for (int col : {c::loan_type, c::line, c::balance, c::method, c::yield, c::first_offered})
        EXPECT_EQ(bg(col, 1), grid::kRed) << col;
}

TEST_F(Part1eWriter, TwoTypedRowsOnLine22_GoldenFileLineAndLineDataAndTheRebuildAgrees) {
    open({});
    type_row("CRE FIXED", "1000", "6", "0.5");
    type_row("EQUIPMENT, VEHICLES", "3000", "8", "1");
    ASSERT_TRUE(user.boxes().empty());
    screen->button(ButtonRole::Save).user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(screen->changed());
    test::expect_golden("business_loans/frmbls_line22.dat", scenario_bytes("frmbls.dat"));

    const std::string finance = scenario_bytes("finance.dat");
    // The balances of the two rows are added up: 1000 + 3000.
    EXPECT_EQ(line_of(finance, 22), " 4000 ");
    EXPECT_EQ(line_of(finance, 26), " " + std::to_string(kLines2To25 - 220 + 4000) + " ");
    for (int line : {23, 24, 25}) EXPECT_EQ(line_of(finance, line), " " + std::to_string(10 * line) + " ") << line;
    // Averages are weighted by balance: (1000 x 6 + 3000 x 8) / 4000 = 7.5, where a plain mean
    // would give 7. The factor works the same way: (1000 x 0.5 + 3000 x 1) / 4000 = 0.875, used
    // for both rising and falling rates.
    EXPECT_FLOAT_EQ(part5c_yield[22], 7.5f);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[22], 0.875f);
    EXPECT_FLOAT_EQ(part5c_rsf_falling[22], 0.875f);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    // The yield is the first field and the two factors are the eighth and ninth. These numbers are
    // in print form, so the factor has no leading zero, unlike the value texts in frmbls.dat.
    EXPECT_EQ(line_of(fmvinc, 22), " 7.5  1  2  3  100  0  0  .875  .875  1  6 ");
    const std::string stored = test_rig::fmvinc_file();
    for (int r : {21, 23, 24, 25}) EXPECT_EQ(line_of(fmvinc, r), line_of(stored, r)) << "record " << r;

    // From the saved file, the screen closed, the same statement and line data.
    const Files saved = files();
    ASSERT_TRUE(screen->close());
    // Putting the original statement and line data back makes the rebuild do the work; without
    // this the comparison below would pass even if it did nothing.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    rebuild_totals_pt_1e();
    EXPECT_EQ(files(), saved);
}

// Every method, a loan type with commas, and numbers another program wrote
// in print form (".5"): the save writes the value texts ("0.5"), and a load
// of that file saves it byte for byte.
TEST_F(Part1eWriter, EveryMethod_GoldenFileAndLoadThenSaveIsByteIdentical) {
    std::vector<Loan> rows(6);
    for (int i = 0; i < 6; ++i) rows[size_t(i)].method = i + 1;
    // A balloon loan first (the writer contract refuses an entry in it).
    rows[0].method = part1e_method::balloon, rows[1].method = part1e_method::amortizing;
    // Terms are years then months. The default original term is 20 years, so a 5-year balloon is
    // short enough to pass.
    rows[0].balloon[0] = 5;
    rows[3].io[0] = 3, rows[3].io[1] = 6;
    // Method 5 needs all three terms in order: interest only 2 years, below the balloon at 7 years
    // 11 months, below the original at 10 years.
    rows[4].original[0] = 10, rows[4].io[0] = 2, rows[4].balloon[0] = 7, rows[4].balloon[1] = 11;
    rows[5].per_100 = 1.25, rows[5].original[0] = 9;  // not written for "$ per 100"
    rows[2].type = "LINES, OF CREDIT, SECURED";     // 25 characters: the first 24 are kept
    rows[2].line = 25;
    rows[2].balance = 250, rows[2].yield = 9.125, rows[2].rsf = 0.25, rows[2].prepayment = 12.5;
    rows[5].line = 24;
    ASSERT_EQ(save(rows), 0);
    test::expect_golden("business_loans/frmbls_every_method.dat", scenario_bytes("frmbls.dat"));
    const Files first = files();
    ASSERT_TRUE(screen->close());
    open_existing();
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(first.data, scenario_bytes("frmbls.dat"));
    // Comparing the whole snapshot also shows that the second save leaves the statement and line
    // data unchanged, not just the loan file.
    EXPECT_EQ(files(), first);

    // The run's check reads the same record.
    rt::TextReader in = rt::TextReader::from_bytes(scenario_bytes("frmbls.dat"), "frmbls.dat");
    const BusinessLoanFile<FrmblsRecord> file = read_frmbls(in);
    ASSERT_EQ(file.records.size(), 6u);
    EXPECT_EQ(file.records[2].loan_type, "LINES, OF CREDIT, SECURE");
    EXPECT_EQ(file.records[2].line, 25);
    EXPECT_FLOAT_EQ(file.records[2].rsf, 0.25f);
    EXPECT_EQ(file.records[4].balloon_term.months, 11);
    EXPECT_FLOAT_EQ(file.records[5].per_100, 1.25f);
    // The row was loaded with 9 years, but this method does not use the term, so the save writes 0
    // in its place.
    EXPECT_EQ(file.records[5].original_term.years, 0);
}

TEST_F(Part1eWriter, EmptiedFactorAndPrepaymentAreWrittenAndSummedAsZero) {
    open({Loan{}});
    g().user_enter(c::rsf, 1, "");
    g().user_enter(c::prepayment, 1, "");
    // Yellow rather than red: an emptied factor is allowed, so the save below goes ahead.
    ASSERT_EQ(bg(c::rsf, 1), grid::kYellow);
    ASSERT_EQ(save(), 0);
    const std::string record = line_of(scenario_bytes("frmbls.dat"), 3);
    EXPECT_EQ(record.substr(24), "  22  1000  1   0   20   0   0   0   0   0  6 0  3   5  0  0  ");
    EXPECT_FLOAT_EQ(part5c_rsf_rising[22], 0);
}

TEST_F(Part1eWriter, RiskWeight_IsWrittenOnlyInTheBankEdition) {
    std::vector<Loan> rows(1);
    rows[0].risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        ASSERT_EQ(save(rows), 0);
        const std::string record = line_of(scenario_bytes("frmbls.dat"), 3);
        // The risk weight is the last field, so the final five characters are enough to tell 20
        // from 0. The same 20 is loaded in both passes; outside the bank edition it is saved as 0.
        EXPECT_EQ(record.substr(record.size() - 5), bank ? " 20  " : "  0  ");
    }
}

TEST_F(Part1eWriter, OnlyLinesSwitchedToPart1E_AreSetAndAnEmptyGridZeroesThem) {
    std::vector<Loan> rows(3);
    rows[1].line = 24;  // switched to Part 4: saved, but the line keeps its amount
    rows[1].balance = 700;
    rows[2].line = 0;  // loaded without a line: saved on none
    ASSERT_EQ(save(rows), 0);
    EXPECT_EQ(line_of(scenario_bytes("frmbls.dat"), 5).substr(24, 6), "  21  ");
    std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 22), " 1000 ");
    EXPECT_EQ(line_of(finance, 24), " 240 ");
    EXPECT_EQ(line_of(test_rig::fmvinc_file(), 24), line_of(scenario_bytes("fmvinc.dat"), 24));
    EXPECT_NE(line_of(scenario_bytes("frmbls.dat"), 4).find(" 24  700 "), std::string::npos);

    ASSERT_TRUE(screen->close());
    ASSERT_EQ(save({}), 0);
    EXPECT_BYTES_EQ("0\r\n 0 \r\n", scenario_bytes("frmbls.dat"));
    finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 22), " 0 ");
    EXPECT_EQ(line_of(scenario_bytes("fmvinc.dat"), 22), " 0  1  2  3  100  0  0  0  0  1  6 ");
    EXPECT_EQ(line_of(finance, 23), " 230 ");
}

// One change to a valid loan and its expected outcome. For a row that passes, red_col is 0 and is
// not looked at.
struct RowCheck {
    const char* name;
    Loan row;
    const char* message;  // nullptr: the row passes
    int red_col;
};

// Lets googletest show the case name in a failure instead of a dump of the struct's bytes.
void PrintTo(const RowCheck& k, std::ostream* os) { *os << k.name; }

// Starts from the valid default loan, so a failure can be traced to the change the case makes.
Loan with(std::function<void(Loan&)> change) {
    Loan l;
    change(l);
    return l;
}
Loan io_balloon(int original, int balloon, int io) {
    return with([=](Loan& l) {
        l.method = part1e_method::io_balloon;
        l.original[0] = original, l.balloon[0] = balloon, l.io[0] = io;
    });
}

// The statement date is 06-15-24.
const RowCheck row_checks[] = {
    {"original term 60 years", with([](Loan& l) { l.original[0] = 60; }), nullptr, 0},
    {"original term 59 years 13 months", with([](Loan& l) { l.original[0] = 59, l.original[1] = 13; }),
     "The Original Term must be <= 60 years.", c::original_term},
    {"original term months 12", with([](Loan& l) { l.original[0] = 5, l.original[1] = 12; }),
     "The number of months must be < 12.", c::original_term},
    {"balloon as long as the original", with([](Loan& l) { l.method = 2, l.balloon[0] = 20; }),
     "The Balloon Term must be < the Original Term.", c::balloon_term},
    {"balloon above 60 years", with([](Loan& l) { l.method = 2, l.balloon[0] = 61; }),
     "The Balloon Term must be <= 60 years.", c::balloon_term},
    {"balloon a month shorter", with([](Loan& l) { l.method = 2, l.balloon[0] = 19, l.balloon[1] = 11; }), nullptr,
     0},
    {"interest only as long as the original", with([](Loan& l) { l.method = 4, l.io[0] = 20; }),
     "The Interest Only Term must be < the Original Term.", c::io_term},
    {"interest only months 12", with([](Loan& l) { l.method = 4, l.io[0] = 1, l.io[1] = 12; }),
     "The number of months must be < 12.", c::io_term},
    {"interest only as long as the balloon", io_balloon(10, 5, 5), "The Interest Only Term must be < the Balloon Term.",
     c::io_term},
    {"interest only shorter than the balloon", io_balloon(10, 5, 4), nullptr, 0},
    {"per 100 takes no term checks", with([](Loan& l) { l.method = 6, l.original[0] = 99; }), nullptr, 0},
    {"offered in the statement month", with([](Loan& l) { l.offered[0] = 6, l.offered[1] = 24; }), nullptr, 0},
    {"offered the month after", with([](Loan& l) { l.offered[0] = 7, l.offered[1] = 24; }),
     "The Origination Date must be on or before the Financial Statement Date.", c::first_offered},
    {"offered in month 13 of 2023", with([](Loan& l) { l.offered[0] = 13, l.offered[1] = 23; }),
     "The Origination Date month must be between 1 and 12.", c::first_offered},
};

class Part1eRowCheck : public Part1eWriter, public ::testing::WithParamInterface<RowCheck> {};

// The expected messages also fix the order of the checks. 59 years 13 months breaks both the
// months rule and the 60-year limit, and the limit is reported; a 61-year balloon on a 20-year
// loan likewise reports the limit before the comparison with the original term.
TEST_P(Part1eRowCheck, StopsAtTheFirstFailureWritingNothing) {
    const RowCheck& k = GetParam();
    // A valid row first: a failure in the second row still writes nothing.
    open({Loan{}, k.row});
    const Files before = files();
    if (k.message) user.answer_when(k.message, Answer::OK);
    const int beeps_before = beeps();
    const Integer status = save();
    if (!k.message) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(user.boxes().empty());
        EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 22), " 2000 ");
        return;
    }
    // The trailing 2 is the row expected to be red: the valid first row must not be blamed.
    test_rig::expect_row_check_refusal(user, g(), status, k.message, k.red_col, 2);
    EXPECT_EQ(beeps() - beeps_before, 1);
    EXPECT_EQ(files(), before);
}

// Test names may hold only letters, digits and underscores, so other characters become
// underscores. Case names must stay distinct after that. The cast keeps isalnum defined where char
// is signed.
INSTANTIATE_TEST_SUITE_P(Cases, Part1eRowCheck, ::testing::ValuesIn(row_checks), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(Part1eWriter, Rebuild_ADraftKeepsTheLinesAndTheClosedScreenIsRebuiltWithItsPart) {
    scenario_file("frmbls.dat", "1\r\n 2 \r\n");
    rebuild_totals_pt_1e();
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());

    scenario_file("frmbls.dat", part1e_rig::frmbls({Loan{}}));
    rebuild_totals_closed_pt_1();
    for (const std::string& skipped : skipped_rebuilds()) EXPECT_EQ(skipped.find("Part 1E"), std::string::npos);
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 22), " 1000 ");

    // While the screen is open it owns the lines.
    open({Loan{}});
    // The typed 2500 is not saved yet, so the rebuild must neither pick it up nor rewrite the
    // line; it reaches the statement with the Save click below.
    g().user_enter(c::balance, 1, "2500");
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 22), " 1000 ");
    screen->button(ButtonRole::Save).user_click();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 22), " 2500 ");
}

}  // namespace
}  // namespace tessaly::alm
