// The Part 1D writers: the record of each class, the statement lines 64-67
// and their line data, the row checks in their order, the reminders, the
// red-cell refusal, the print copy and the rebuild from the saved file.
#include "almgui/mbs_borrowed/part1d_writer.h"

#include <gtest/gtest.h>

#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::line_of;
using test_rig::VrMbs;
namespace p1d = part1d_col;

// The statement date of the rig is 12-31-05.
class Part1dWriter : public test_rig::VrMbsRig {
protected:
    // The statement files go in after the base setup. No vrmbs.dat is written here, which the
    // rebuild test relies on for its first case.
    void SetUp() override {
        VrMbsRig::SetUp();
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    }
    // Loads the rows into the screen first, because the writer saves what the open grid holds and
    // not the list passed in.
    Integer save(const std::vector<VrMbs>& rows) {
        open(rows);
        return save_open();
    }
    // Saves whatever the screen holds now, so a test can recolour a cell or change the setup
    // between loading and saving. The status starts at 0; the tests read 0 as saved and -1 as
    // refused.
    Integer save_open() {
        Integer status = 0;
        save_pt_1d("vrmbs.dat", status);
        return status;
    }
    // A snapshot of the three files a save touches. Taken before and after a call, two snapshots
    // show whether any byte of them changed.
    struct Files {
        std::string vrmbs, finance, fmvinc;
        // The defaulted comparison checks all three strings, so a refused save that had already
        // rewritten just one file would still be caught.
        bool operator==(const Files&) const = default;
    };
    Files files() { return {scenario_bytes("vrmbs.dat"), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")}; }
};

// One row of every class that matters, each passing every check: an ARM, an
// SBA, an Inverse CMO-PT, a Sequential and an NGN carrying a record flag.
std::vector<VrMbs> five_classes() {
    VrMbs a = test_rig::arm("ARM0001");
    a.line = 64;
    // Exactly 25 characters, as the text says of itself, spaces included.
    a.issuer = "Twenty-five character nam";
    // Book is 1% below par, well short of the 15% that brings up the par and book reminder. The
    // CPR of 12.5 likewise stays clear of the 4% reminder, and the floor of 3.5 lies under the
    // coupon.
    a.face = "1000", a.book = "990";
    a.coupon = "5.125", a.yield = "5", a.margin = 2.25, a.cpr = 12.5, a.floor = "3.5", a.annual_cap = 2,
    a.lifetime_cap = 10.5;
    VrMbs b = test_rig::sba("SBA0001");
    b.mm = 3, b.dd = 15, b.yy = 28;
    b.cpr = 8, b.floor = "4";
    VrMbs i = test_rig::inverse_cmo_pt("INV0001");
    i.line = 66;
    // 12-01-35 is 30 years after the statement, inside the 60-year limit.
    i.mm = 12, i.dd = 1, i.yy = 35;
    i.repricing[0] = 0, i.repricing[1] = 1;
    VrMbs s = test_rig::sequential("SEQ0001");
    s.line = 67;
    s.coupon = "4.5", s.yield = "4.75", s.rsf = "0.75", s.floor = "1";
    // The NGN starts from an Inverse CMO-PT row, and type 10 with the flag turns it into the other
    // class. Fields not set here keep the Inverse CMO-PT values.
    VrMbs n = test_rig::inverse_cmo_pt("NGN0001");
    n.flag = "X";
    n.type = 10;
    n.index = 0, n.margin = 0;
    n.rsf = "1", n.coupon = "3", n.floor = "2", n.cpr = 6, n.lifetime_cap = 8;
    // The window holds begin month, begin year, end month and end year in that order, so this one
    // runs from 06-06 to 06-09.
    n.window[0] = 6, n.window[1] = 6, n.window[2] = 6, n.window[3] = 9;
    return {a, b, i, s, n};
}

// Loading the stored file and saving it untouched must give back the same bytes, so neither the
// loader nor the writer may lose or reformat a field. The second half then proves that the
// statement totals can be worked out again from the saved records alone.
TEST_F(Part1dWriter, GoldenFile_RoundTripsByteForByteAndTheRebuildAgrees) {
    const std::string golden = test::read_bytes(test::golden("mbs/vrmbs_five_classes.dat"));
    scenario_file("vrmbs.dat", golden);
    open_existing();
    ASSERT_EQ(save_open(), 0);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_BYTES_EQ(golden, scenario_bytes("vrmbs.dat"));

    // The snapshot holds the totals the save wrote. Both statement files then go back to their
    // stored state, and the screen is dropped, so matching totals can come only from the rebuild
    // reading vrmbs.dat.
    const Files saved = files();
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    screen.reset();
    rebuild_totals_pt_1d();
    EXPECT_EQ(files(), saved);
}

// The round trip alone would pass with any file that loads and saves alike. This test ties the
// golden file to known rows, so the two need to be kept in step when a class or a field changes.
TEST_F(Part1dWriter, GoldenFile_IsWhatTheFiveClassesWrite) {
    ASSERT_EQ(save(five_classes()), 0);
    test::expect_golden("mbs/vrmbs_five_classes.dat", scenario_bytes("vrmbs.dat"));
}

TEST_F(Part1dWriter, StatementLines_ParWeightedYieldAndFactorOnLine65AndTheOtherLinesEmptied) {
    VrMbs a = test_rig::arm("A"), b = test_rig::arm("B");
    a.face = a.book = "100", a.yield = "4", a.rsf = "1";
    b.face = b.book = "300", b.yield = "6", b.rsf = "0.5";
    ASSERT_EQ(save({a, b}), 0);
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 65), " 400 ");
    // These lines held stored amounts before the save. They must be overwritten with 0 even though
    // no row names them, or an old total would stay in the statement.
    for (int line : {64, 66, 67}) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    // Line 68 sums lines 59-67: 590 + 600 + 610 + 620 + 630 stored, then 400.
    EXPECT_EQ(line_of(finance, 68), " 3450 ");
    // The amount in memory has to follow the file, since both are set by the same save.
    EXPECT_EQ(finance_amount[65], 400);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    EXPECT_EQ(line_of(fmvinc, 60).substr(0, 5), " 5.5 ");
    EXPECT_FLOAT_EQ(part5c_yield[60], 5.5f);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[60], 0.625f);
    EXPECT_FLOAT_EQ(part5c_rsf_falling[60], 0.625f);
    for (int record : {59, 61, 62}) {
        EXPECT_EQ(part5c_yield[record], 0) << record;
        EXPECT_EQ(part5c_rsf_rising[record], 0) << record;
    }
}

// With no rows the file is still written, as two head lines with nothing after them. The four
// statement lines go to 0, so deleting the last holding also clears its amount.
TEST_F(Part1dWriter, EmptyGrid_WritesNoRecordsAndEmptiesItsLines) {
    ASSERT_EQ(save({}), 0);
    EXPECT_EQ(scenario_bytes("vrmbs.dat"), "0\r\n 0 \r\n");
    for (int line = 64; line <= 67; ++line) EXPECT_EQ(line_of(scenario_bytes("finance.dat"), line), " 0 ");
}

// ---- Row checks ----------------------------------------------------------------------------

struct Part1dCheck {
    const char* name;
    // Each row starts from a rig row that passes and changes just what its check needs, so no
    // earlier check can answer in its place.
    VrMbs row;
    int col;          // the cell turned red; 0 when the row passes
    // Empty for a passing row, where the test does not read it.
    const char* message;
};

// Takes the row by value and returns the changed copy, so a table entry can be one expression. The
// change is a plain function pointer, which means the lambdas cannot capture anything.
VrMbs with(VrMbs m, void (*change)(VrMbs&)) {
    change(m);
    return m;
}

// The limits are tested from both sides. 12-01-65 is 60 x 12 = 720 months after the statement
// month and passes, while 01-01-66 is month 721 and fails. A term of 59 years and 12 months adds
// up to 60 years but is refused for its month part. An average life of 10.1 years is 121.2 months,
// past the window's last month of 120.
const Part1dCheck part1d_row_checks[] = {
    {"MaturitySixtyYearsOut", with(test_rig::sequential(), [](VrMbs& m) { m.mm = 12, m.dd = 1, m.yy = 65; }), 0, ""},
    {"MaturitySixtyYearsAndAMonthOut", with(test_rig::sequential(), [](VrMbs& m) { m.mm = 1, m.dd = 1, m.yy = 66; }),
     p1d::maturity, "Maturity Date cannot be more than 60 years from financial statement date."},
    {"TermOfSixtyYears", with(test_rig::arm(), [](VrMbs& m) { m.amort_years = 60; }), 0, ""},
    {"TermOfSixtyYearsAndAMonth", with(test_rig::sba(), [](VrMbs& m) { m.amort_years = 60, m.amort_months = 1; }),
     p1d::amort_term, "The Amortization Term must be <= 60 years."},
    {"TermOf59YearsAnd12Months", with(test_rig::arm(), [](VrMbs& m) { m.amort_years = 59, m.amort_months = 12; }),
     p1d::amort_term, "The number of months must be < 12."},
    {"TermShorterThanTheMaturity", with(test_rig::arm(), [](VrMbs& m) { m.amort_years = 10; }), p1d::amort_term,
     "The number of months to maturity is greater than the amortization term."},
    {"WindowBeginMonth0", with(test_rig::sequential(), [](VrMbs& m) { m.window[0] = 0; }), p1d::window,
     "The  Begin Pay month must be between 1 and 12."},
    {"WindowEndMonth13", with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.window[2] = 13; }), p1d::window,
     "The  End Pay month must be between 1 and 12."},
    {"WindowEndBeforeBegin", with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.window[2] = 12, m.window[3] = 5; }),
     p1d::window, "The end pay date must be on or after the begin pay date"},
    {"WindowEndAfterTheMaturity", with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.window[3] = 31; }), p1d::window,
     "The Payment Window end date must be on or before the maturity date."},
    {"WindowEndInTheMaturityMonth",
     with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.window[2] = 6, m.window[3] = 30; }), 0, ""},
    {"WindowEndInTheStatementMonth",
     with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.window[0] = 1, m.window[1] = 5, m.window[2] = 12, m.window[3] = 5; }),
     p1d::window, "The end pay date must be after the Financial Statement Date"},
    // The window 01-06 to 12-15 runs from month 1 to month 120 after the
    // statement; 2.5 years are 30 months, none round to month 0.
    {"AverageLifeInTheWindow", with(test_rig::sequential(), [](VrMbs& m) { m.average_life = 2.5; }), 0, ""},
    {"AverageLifeBeforeTheWindow", with(test_rig::sequential(), [](VrMbs& m) { m.average_life = 0; }), p1d::window,
     "The Average Life must be between the Payment Window Start and End Dates. "},
    {"AverageLifeAfterTheWindow", with(test_rig::sequential(), [](VrMbs& m) { m.average_life = 10.1; }), p1d::window,
     "The Average Life must be between the Payment Window Start and End Dates. "},
    {"NoAverageLifeCheckOnAnNgn",
     with(test_rig::inverse_cmo_pt(), [](VrMbs& m) { m.type = 10, m.rsf = "1", m.average_life = 50; }), 0, ""},
    {"FloorAboveTheCoupon", with(test_rig::arm(), [](VrMbs& m) { m.floor = "6", m.coupon = "5.5"; }), p1d::floor,
     "The Floor Must be less than or equal to the coupon. "},
    {"FloorEqualToTheCoupon", with(test_rig::arm(), [](VrMbs& m) { m.floor = "5.5", m.coupon = "5.5"; }), 0, ""},
};

// Takes the files and save helpers from the writer fixture and adds the table row as the test
// parameter.
class Part1dRowCheck : public Part1dWriter, public ::testing::WithParamInterface<Part1dCheck> {};

// One box is expected either way. A failing row shows its own message and nothing else, and a
// passing row lets the good row's CPR reminder through. The single count therefore also shows that
// reminders wait until all rows have passed.
TEST_P(Part1dRowCheck, FirstFailureRefusesTheSaveWithItsCellAndMessage) {
    const Part1dCheck& k = GetParam();
    // A good row first: the failure names the second.
    VrMbs good = test_rig::arm("GOOD");
    good.cpr = 2;  // a reminder the failure drops unseen
    open({good, k.row});
    // Taken after the rows are loaded, since loading them puts a vrmbs.dat in place.
    const Files before = files();
    if (k.col) {
        user.answer_when(k.message, Answer::OK);
    } else {
        user.answer_when("The CPR for the following bonds is less than 4%", Answer::OK);
    }
    const Integer status = save_open();
    ASSERT_EQ(user.boxes().size(), 1u);
    if (k.col) {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(user.boxes()[0].box.text, k.message);
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        // Grid rows count from 1, so the failing row is 2. The cell turns red and also becomes the
        // active one, which takes the user straight to it.
        EXPECT_EQ(bg(k.col, 2), grid::kRed);
        EXPECT_EQ(g().active_col(), k.col);
        EXPECT_EQ(g().active_row(), 2);
        EXPECT_EQ(files(), before);
    } else {
        EXPECT_EQ(status, 0);
        EXPECT_NE(files(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1dRowCheck, ::testing::ValuesIn(part1d_row_checks),
                         [](const auto& info) { return std::string(info.param.name); });

// A maturity on the statement date loads red; once the cell is no longer
// red the row check still refuses it.
TEST_F(Part1dWriter, RowCheck_MaturityOnTheStatementDateIsRefusedEvenWhenNotRed) {
    VrMbs on = test_rig::arm();
    on.mm = 12, on.dd = 31, on.yy = 5;
    // This answers the loader's message, which speaks of "dates". The one scripted further down
    // speaks of a single "Date" and belongs to the save.
    user.answer_when("Maturity dates must be later than the Financial Statement Date.", Answer::OK);
    open({on});
    // While the cell is red, the red-cell refusal would stop the save and the row check would not
    // be reached.
    g().set_back_color(p1d::maturity, 1, grid::kWhite);
    const Files before = files();
    user.answer_when("Maturity Date must be later than Financial Statement Date.", Answer::OK);
    EXPECT_EQ(save_open(), -1);
    EXPECT_EQ(bg(p1d::maturity, 1), grid::kRed);
    EXPECT_EQ(files(), before);
    // No answer left over means that both messages, the loader's and the save's, did appear.
    EXPECT_EQ(user.pending_answers(), 0u);
}

// A print copy has to show the screen as it stands, errors included, so it runs no row checks,
// shows no message and leaves the saved file and the statement alone.
TEST_F(Part1dWriter, PrintCopy_WritesRowsTheSaveRefusesAndNothingElse) {
    VrMbs bad = test_rig::inverse_cmo_pt();
    bad.floor = "9";    // above the coupon
    bad.window[3] = 40;  // ends after the maturity
    open({bad});
    const Files before = files();
    Integer status = 0;
    save_pt_1d_for_print("vrmbs.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(files(), before);
    const std::string copy = scenario_bytes("vrmbs.tmp");
    // The expected file is written by the rig and not by the code under test. It goes outside the
    // ALM01 folder, apart from the scenario's own files.
    test_rig::write_vrmbs(dir / "expected.dat", {bad});
    EXPECT_BYTES_EQ(dir.read("expected.dat"), copy);
}

TEST_F(Part1dWriter, IndexNumber_IsTheChosenPositionWhateverTheUserIndexesAreCalled) {
    // An unnamed first index and a second named like a fixed one: their rows
    // keep 9 and 10.
    scenario_file("index.dat", "\r\nPrime Rate\r\n");
    VrMbs nine = test_rig::arm("NINE"), ten = test_rig::arm("TEN");
    nine.index = 9;
    ten.index = 10;
    ASSERT_EQ(save({nine, ten}), 0);
    // The cell text cannot identify the index here: one is empty and the other matches a fixed
    // name. The number has to come from the position in the list, or these rows would be saved
    // under a different index.
    EXPECT_EQ(g().text(p1d::index, 1), "");
    EXPECT_EQ(g().text(p1d::index, 2), "Prime Rate");
    HoldingsFile f;
    {
        rt::TextReader in((dir / "ALM01" / "vrmbs.dat").string());
        f = read_holdings_file(in, vrmbs_layout(), 1000);
    }
    // The field is looked up by name, so the test does not depend on where it stands in the
    // layout.
    const size_t index = holdings_field(vrmbs_layout(), "index");
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.records[0].items[index].number, 9);
    EXPECT_EQ(f.records[1].items[index].number, 10);
}

// Outside the bank edition the field is still written, but as 0 even when the row carries a
// weight. The record keeps its shape in both editions.
TEST_F(Part1dWriter, RiskWeight_IsWrittenOnlyInTheBankEdition) {
    VrMbs weighted = test_rig::arm();
    weighted.risk_weight = 50;
    const size_t field = holdings_field(vrmbs_layout(), "risk_weight");
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        // Set before the save helper opens the screen, so loading and writing both run under the
        // same edition.
        bank_edition = bank;
        ASSERT_EQ(save({weighted}), 0);
        rt::TextReader in((dir / "ALM01" / "vrmbs.dat").string());
        const HoldingsFile f = read_holdings_file(in, vrmbs_layout(), 1000);
        EXPECT_EQ(f.records.at(0).items[field].number, bank ? 50 : 0);
    }
}

// ---- Reminders ------------------------------------------------------------------------------

TEST_F(Part1dWriter, Reminders_CprThenParAndBookThenFloorAfterAPassingRowPass) {
    // Each row sets off at most one reminder, which lets every box be traced to its row. The save
    // still returns 0, because reminders inform the user and do not refuse.
    VrMbs low_cpr = test_rig::arm("LOWCPR"), seq = test_rig::sequential("SEQLOW"), apart = test_rig::arm("APART"),
          no_floor = test_rig::arm("NOFLOOR"), inverse = test_rig::inverse_cmo_pt("INVZERO");
    low_cpr.cpr = 3.5;
    seq.cpr = 3.5;  // a class without CPR: never listed
    apart.book = "80";
    no_floor.floor = "0";
    inverse.floor = "0";
    // One answer for each of the three boxes expected below.
    user.answer(Answer::OK).answer(Answer::OK).answer(Answer::OK);
    ASSERT_EQ(save({low_cpr, seq, apart, no_floor, inverse}), 0);
    ASSERT_EQ(user.boxes().size(), 3u);
    const std::string cpr = user.boxes()[0].box.text;
    // Finding the text at position 0 is a starts-with test. The ID is padded to 12 characters, so
    // LOWCPR is followed by six spaces and APART by seven.
    EXPECT_EQ(cpr.rfind("The CPR for the following bonds is less than 4%: \n\n The Maturity Date of 06-01-30 with "
                        "ID# or CUSIP# LOWCPR      \n\n A CPR of less than 4% is not recommended",
                        0),
              0u)
        << cpr;
    EXPECT_EQ(cpr.find("SEQLOW"), std::string::npos);
    EXPECT_NE(cpr.find(" CPRs. However in the long run CPRs will not be 0%."), std::string::npos);
    EXPECT_EQ(user.boxes()[1].box.text,
              "The Par Value and the Book Value for the following bonds differs by 15% or more:\n\n The Maturity "
              "Date of 06-01-30 with ID# or CUSIP# APART       \n\n Please confirm that the amounts have been "
              "entered correctly. ");
    EXPECT_EQ(user.boxes()[2].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[2].box.text.rfind("Reminder Message!\n\n Some of the investments on this screen show a "
                                             "Floor of 0.0%.\n",
                                             0),
              0u);
    for (const auto& b : user.boxes()) EXPECT_EQ(b.shown_title, "Reminder:");
}

// Twenty entries of about 60 characters come to some 1,200, so the list is sure to pass the limit.
TEST_F(Part1dWriter, Reminders_AListPast600CharactersEndsInOneAndOthers) {
    std::vector<VrMbs> rows;
    for (int i = 0; i < 20; ++i) {
        VrMbs m = test_rig::arm("LOW" + std::to_string(i));
        m.cpr = 1;
        rows.push_back(m);
    }
    user.answer(Answer::OK);
    ASSERT_EQ(save(rows), 0);
    ASSERT_EQ(user.boxes().size(), 1u);
    const std::string text = user.boxes()[0].box.text;
    const size_t others = text.find("\nAnd Others");
    ASSERT_NE(others, std::string::npos);
    // The search starts two characters on, past the line break and the first letter of the phrase
    // just found, so it can only hit a second one.
    EXPECT_EQ(text.find("And Others", others + 2), std::string::npos);
    // The list is cut after a whole entry and not in the middle of one. The closing phrase
    // therefore starts at 600 or later, but less than 60 characters beyond.
    EXPECT_GE(others, 600u);
    EXPECT_LT(others, 600u + 60u);
}

// ---- Rebuild from file -------------------------------------------------------------------------

TEST_F(Part1dWriter, Rebuild_SumsTheSavedRecordsAndADraftOrNoFileLeavesTheStatementAlone) {
    // Without a saved file there is nothing to sum. Writing zeros instead would wipe amounts
    // already in the statement.
    rebuild_totals_pt_1d();  // no vrmbs.dat yet
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());

    VrMbs a = test_rig::arm("A"), b = test_rig::arm("B");
    a.line = 66, a.face = "200", a.yield = "3";
    b.line = 66, b.face = "200", b.yield = "5";
    test_rig::write_vrmbs(dir / "ALM01" / "vrmbs.dat", {a, b});
    rebuild_totals_pt_1d();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 66), " 400 ");
    EXPECT_FLOAT_EQ(part5c_yield[61], 4.0f);

    scenario_file("finance.dat", test_rig::finance_file());
    // A file that starts with 1 is a draft, where the saves above start with 0. Its rows have not
    // passed the checks, so the rebuild must leave the totals as they are.
    scenario_file("vrmbs.dat", "1\r\n 2 \r\n");
    const Files before = files();
    rebuild_totals_pt_1d();
    EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace tessaly::alm
