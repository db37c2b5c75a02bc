// The Part 1B writers: the file a valid grid becomes, the statement lines and
// line data it feeds, the row checks with their messages, the warning
// lists, the red-cell refusals, the print copy and the rebuild from file.
#include "almgui/mbs_borrowed/part1b_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <functional>

#include "platform/runtime/textfile.h"
#include "tests/almgui/mbs_borrowed/part1b_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::line_of;
using part1b_rig::Mbs;
namespace c = part1b_col;

// The plain save() writes the grid of the screen already open; the one taking rows first writes
// them to frmbs.dat and opens the screen on that file. Tests that compare files before and after a
// save must therefore open first, take files(), then call save().
class Part1bWriter : public part1b_rig::Part1bRig {
protected:
    Integer save() { return test_rig::status_of(save_pt_1b, "frmbs.dat"); }
    Integer save(const std::vector<Mbs>& rows) {
        open(rows);
        return save();
    }
    using Files = test_rig::SavedFiles;
    Files files() { return saved_files("frmbs.dat"); }
};

// Lines 48-54 hold 10 x their number in the stored statement.
constexpr Long kLines48To54 = 480 + 490 + 500 + 510 + 520 + 530 + 540;

TEST_F(Part1bWriter, EveryClass_GoldenFileStatementLinesAndLineData) {
    ASSERT_EQ(save(part1b_rig::every_class()), 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("mbs/frmbs_every_class.dat", scenario_bytes("frmbs.dat"));

    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 55), " 2000 ");  // Passthrough and Balloon
    EXPECT_EQ(line_of(finance, 56), " 1400 ");  // SBA and CMO-PT
    EXPECT_EQ(line_of(finance, 57), " 1250 ");  // DUS Bond and Sequential
    EXPECT_EQ(line_of(finance, 58), " " + std::to_string(kLines48To54 + 2000 + 1400 + 1250) + " ");
    EXPECT_EQ(line_of(finance, 54), " 540 ");
    EXPECT_EQ(finance_amount[56], 1400);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    EXPECT_EQ(line_of(fmvinc, 51), " 5  1  2  3  100  0  0  1  1  1  6 ");
    EXPECT_FLOAT_EQ(part5c_yield[52], (400 * 4.25f + 1000 * 5.0f) / 1400);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[52], (400 * 0.5f + 1000) / 1400);
    EXPECT_FLOAT_EQ(part5c_rsf_falling[52], part5c_rsf_rising[52]);
    EXPECT_FLOAT_EQ(part5c_yield[53], 5.35f);
    EXPECT_FLOAT_EQ(part5c_rsf_rising[53], 0.75f);
    const std::string stored = test_rig::fmvinc_file();
    // Records 50 and 54 lie on either side of the three the save may change, so a shifted record
    // number would show here.
    for (int r : {1, 50, 54, 88}) EXPECT_EQ(line_of(fmvinc, r), line_of(stored, r)) << "record " << r;
}

// The first save sets the baseline, since the rig's input file need not match the writer's layout
// byte for byte. From then on loading and saving must change nothing.
TEST_F(Part1bWriter, LoadThenSave_IsByteIdenticalAndTheRebuildAgrees) {
    ASSERT_EQ(save(part1b_rig::every_class()), 0);
    const Files first = files();
    ASSERT_TRUE(screen->close());
    open_existing();
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(first.data, scenario_bytes("frmbs.dat"));
    EXPECT_EQ(files(), first);

    // From the saved file, the screen closed, the same statement and line data.
    ASSERT_TRUE(screen->close());
    // Both files and the amounts in memory go back to their state before the save. Otherwise the
    // rebuild could do nothing and still match the earlier result.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    finance_amount = {};
    rebuild_totals_pt_1b();
    EXPECT_EQ(files(), first);
    EXPECT_EQ(finance_amount[57], 1250);
}

// With no par to divide by, the averages come out as 0. The lines are still written, so amounts
// from holdings since deleted do not stay in the statement.
TEST_F(Part1bWriter, EmptyGrid_ZeroesItsLinesAndTheirLineData) {
    ASSERT_EQ(save({}), 0);
    EXPECT_BYTES_EQ("0\r\n 0 \r\n", scenario_bytes("frmbs.dat"));
    const std::string finance = scenario_bytes("finance.dat");
    for (int line : {55, 56, 57}) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    for (int r : {51, 52, 53}) EXPECT_EQ(line_of(fmvinc, r), " 0  1  2  3  100  0  0  0  0  1  6 ") << r;
}

TEST_F(Part1bWriter, RiskWeight_IsWrittenOnlyInTheBankEdition) {
    std::vector<Mbs> rows(1);
    rows[0].risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        ASSERT_EQ(save(rows), 0);
        const std::string record = line_of(scenario_bytes("frmbs.dat"), 3);
        EXPECT_EQ(record.substr(record.size() - 5), bank ? " 20  " : "  0  ");
    }
}

// One holding and the outcome of saving it. The column is read only when a message is expected, so
// passing cases give 0.
struct RowCheck {
    const char* name;
    Mbs row;
    const char* message;  // nullptr: the row passes
    int red_col;
};

// GoogleTest finds this through the parameter's namespace and prints the case name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const RowCheck& k, std::ostream* os) { *os << k.name; }

// Starts from the valid default Passthrough, so the change made is the only thing a check can
// object to.
Mbs with(std::function<void(Mbs&)> change) {
    Mbs m;
    change(m);
    return m;
}
// The window is begin month, begin year, end month, end year. Average life counts from the
// statement month: 2.5 years is 30 months after 12-05, which is 06-08, so a window beginning 06-08
// passes and one beginning 07-08 is refused.
Mbs tranche(double life, std::array<int, 4> window) {
    Mbs m;
    m.type = 2;  // Sequential
    m.life = life;
    std::copy(window.begin(), window.end(), m.window);
    return m;
}
// The average life stays 0 and no check objects to it for this type, so the window rules can be
// tried alone.
Mbs cmo_pt(std::array<int, 4> window) {
    Mbs m;
    m.type = 7;
    std::copy(window.begin(), window.end(), m.window);
    return m;
}
// The valid dates are set before the change is applied, so that a case can overwrite one of them
// and leave the others sound.
Mbs dus(std::function<void(Mbs&)> change) {
    Mbs m;
    m.type = 8;
    m.origination[0] = 1, m.origination[1] = 5;
    m.io_end[0] = 1, m.io_end[1] = 10;
    m.protect_end[0] = 1, m.protect_end[1] = 10;
    change(m);
    return m;
}

// The statement date is 12-31-05; a default row matures 06-30-20 (174
// months) with a term of 30 years.
const RowCheck row_checks[] = {
    {"maturity 720 months out", with([](Mbs& m) { m.mm = 12, m.dd = 31, m.yy = 65, m.term_years = 60; }), nullptr, 0},
    {"maturity 721 months out", with([](Mbs& m) { m.mm = 1, m.dd = 1, m.yy = 66, m.term_years = 60; }),
     "Maturity Date cannot be more than 60 years from financial statement date.", c::maturity},
    {"maturity month 13", with([](Mbs& m) { m.mm = 13; }), "The Maturity Date is not a valid date", c::maturity},
    {"term above 60 years", with([](Mbs& m) { m.term_years = 61; }), "The Original Term must be <= 60 years.", c::term},
    {"term months 12", with([](Mbs& m) { m.term_months = 12; }), "The number of months must be < 12.", c::term},
    {"term shorter than the maturity", with([](Mbs& m) { m.term_years = 14, m.term_months = 5; }),
     "The number of months to maturity is greater than the original term.", c::term},
    {"term as long as the maturity", with([](Mbs& m) { m.term_years = 14, m.term_months = 6; }), nullptr, 0},
    {"average life 2.5 is 30 months", tranche(2.5, {6, 8, 12, 10}), nullptr, 0},
    {"average life 2.5 before the window", tranche(2.5, {7, 8, 12, 10}),
     "The Average Life must be between the Payment Window Start and End Dates. ", c::window},
    {"average life 2.75 is 34 months", tranche(2.75, {1, 6, 10, 8}), nullptr, 0},
    {"average life 2.75 after the window", tranche(2.75, {1, 6, 9, 8}),
     "The Average Life must be between the Payment Window Start and End Dates. ", c::window},
    {"window begin month 13", cmo_pt({13, 6, 1, 8}), "The  Begin Pay month must be between 1 and 12.", c::window},
    {"window end month 0", cmo_pt({1, 6, 0, 8}), "The  End Pay month must be between 1 and 12.", c::window},
    {"window ending before it begins", cmo_pt({1, 8, 1, 7}), "The end pay date must be on or after the begin pay date",
     c::window},
    {"window ending after the maturity", cmo_pt({1, 6, 7, 20}),
     "The Payment Window end date must be on or before the maturity date", c::window},
    {"window ending in the maturity month", cmo_pt({1, 6, 6, 20}), nullptr, 0},
    {"window ending in the statement month", cmo_pt({1, 5, 12, 5}),
     "The end pay date must be after the Financial Statement Date", c::window},
    {"origination in the statement month", dus([](Mbs& m) { m.origination[0] = 12; }), nullptr, 0},
    {"origination after the statement", dus([](Mbs& m) { m.origination[0] = 1, m.origination[1] = 6; }),
     "The Origination Date must be on or before the Financial Statement Date.", c::origination},
    {"origination month 0", dus([](Mbs& m) { m.origination[0] = 0; }),
     "The Origination Date month must be between 1 and 12.", c::origination},
    {"interest-only end in the maturity month", dus([](Mbs& m) { m.io_end[0] = 6, m.io_end[1] = 20; }), nullptr, 0},
    {"interest-only end after the maturity", dus([](Mbs& m) { m.io_end[0] = 7, m.io_end[1] = 20; }),
     "The Interest Only End Date must be on or before the Maturity Date.", c::io_end},
    {"interest-only end month 13", dus([](Mbs& m) { m.io_end[0] = 13; }),
     "The Interest Only End Date month must be between 1 and 12.", c::io_end},
    {"prepay-protect end after the maturity", dus([](Mbs& m) { m.protect_end[0] = 1, m.protect_end[1] = 21; }),
     "The Prepay Protect End Date must be on or before the Maturity Date.", c::protect_end},
    {"prepay-protect end month 13", dus([](Mbs& m) { m.protect_end[0] = 13; }),
     "The Prepay Protect End Date month must be between 1 and 12.", c::protect_end},
};

class Part1bRowCheck : public Part1bWriter, public ::testing::WithParamInterface<RowCheck> {};

TEST_P(Part1bRowCheck, StopsAtTheFirstFailureWritingNothing) {
    const RowCheck& k = GetParam();
    // A valid row first: a failure in the second row still writes nothing.
    open({Mbs{}, k.row});
    // Taken after open, which itself writes frmbs.dat; a snapshot from before would differ even
    // when the save wrote nothing.
    const Files before = files();
    if (k.message) user.answer_when(k.message, Answer::OK);
    // The beep count belongs to the application and may already be above zero, so only the
    // difference is checked.
    const int beeps = forms::app().beeps();
    const Integer status = save();
    if (!k.message) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(user.boxes().empty());
        // A status of 0 without a box is not enough; the files must also have changed, which shows
        // that the save reached its writing step.
        EXPECT_NE(files(), before);
        return;
    }
    // A maturity that is no date leaves the active cell where it was.
    test_rig::expect_row_check_refusal(user, g(), status, k.message, k.red_col, 2, false);
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(files(), before);

    // The cell stays red: a second save stops at the red-cell pass.
    user.answer_when("all red cells must be defined", Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1bRowCheck, ::testing::ValuesIn(row_checks),
                         [](const ::testing::TestParamInfo<RowCheck>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must stay unique after the replacement. "average life 2.5 is
                             // 30 months" becomes "average_life_2_5_is_30_months".
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The fault is in the second row, so the active cell can be on row 2 only if the check moved it
// there.
TEST_F(Part1bWriter, FailedCheck_BringsTheScreenForwardOnTheRedCell) {
    std::vector<Mbs> rows(2);
    rows[1].term_years = 61;
    open(rows);
    user.answer_when("The Original Term must be <= 60 years.", Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(g().active_col(), c::term);
    EXPECT_EQ(g().active_row(), 2);
}

// Warnings do not stop a save: the status is 0 although two boxes appear, each needing its own
// answer. The forty pools are PT100 to PT139, more than the list has room for.
TEST_F(Part1bWriter, LowCprs_OneListWithAndOthersThenTheAdviceBeforeTheParBookList) {
    std::vector<Mbs> rows(40);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = "PT" + std::to_string(100 + i);
        rows[i].cpr = 3.5;
    }
    rows[3].book = 500;  // 50% off its par
    Mbs pac;  // a tranche of class 4 is never on the CPR list
    pac.type = 3;
    pac.cpr = 3.5;
    // The tranche must pass the row checks to reach the warnings: 3 years after 12-05 is 12-08,
    // inside the window of 01-06 to 01-09.
    pac.life = 3;
    pac.window[0] = 1, pac.window[1] = 6, pac.window[2] = 1, pac.window[3] = 9;
    rows.push_back(pac);
    user.answer(Answer::OK).answer(Answer::OK);
    ASSERT_EQ(save(rows), 0);
    ASSERT_EQ(user.boxes().size(), 2u);
    const std::string cpr = user.boxes()[0].box.text;
    EXPECT_EQ(cpr.rfind("The CPR for the following bonds is less than 4%: \n\n The Maturity Date of 06-30-20 with ID# or "
                        "CUSIP# PT100       \n",
                        0),
              0u);
    // Equal first and last positions rule out a second mention, but they would also be equal if
    // the words were absent, so the next assertion is needed too.
    EXPECT_EQ(cpr.find("And Others"), cpr.rfind("And Others"));
    ASSERT_NE(cpr.find("\nAnd Others\n\n A CPR of less than 4% is not recommended"), std::string::npos);
    EXPECT_EQ(cpr.find("PT139"), std::string::npos);
    const std::string advice =
        "\n\n A CPR of less than 4% is not recommended for Amortizing Investments \n even if actual recent CPRs are <4% "
        "because this can severely distort \n Market Values. Many amortizing investments like ARMs and SBAs have  \n "
        "small loan counts which will produce many individual months of 0.0%  \n CPRs. However in the long run CPRs "
        "will not be 0%.";
    EXPECT_EQ(cpr.substr(cpr.size() - advice.size()), advice);
    // The list stops growing once it has reached 600 characters.
    const size_t entries_end = cpr.find("\nAnd Others");
    // Together the two bounds fix the cut: the text before the marker has reached 600 characters,
    // while the line break before that still lies below 600. The entry that crosses the limit is
    // thus kept whole and is the last one.
    EXPECT_GE(entries_end, 600u);
    EXPECT_LT(cpr.rfind('\n', entries_end - 1), 600u);
    EXPECT_EQ(user.boxes()[1].box.text,
              "The Par Value and the Book Value for the following bonds differs by 15% or more:\n\n The Maturity Date "
              "of 06-30-20 with ID# or CUSIP# PT103       \n\n Please confirm that the amounts have been entered "
              "correctly. ");
    for (const auto& b : user.boxes()) EXPECT_EQ(b.shown_title, "Reminder:");
}

// The print copy skips the row checks and goes to its own file, leaving the statement and line
// data as stored.
TEST_F(Part1bWriter, PrintCopy_WritesWhatTheSaveWouldRefuse) {
    std::vector<Mbs> rows = part1b_rig::every_class();
    rows[0].term_years = 61;  // the save would refuse it
    open(rows);
    Integer status = 0;
    save_pt_1b_for_print("frmbs.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    std::string expected = test::read_bytes(test::golden("mbs/frmbs_every_class.dat"));
    // Term years, term months and CPR in their file form. All three are matched together, and find
    // stops at the first match, which is the Passthrough in the first row, the one given 61 years.
    const std::string term = "  30   0   6  ", long_term = "  61   0   6  ";
    ASSERT_NE(expected.find(term), std::string::npos);
    expected.replace(expected.find(term), term.size(), long_term);
    EXPECT_BYTES_EQ(expected, scenario_bytes("frmbs.tmp"));
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
}

TEST_F(Part1bWriter, Rebuild_LeavesTheStatementAloneForADraftMarkerOrNoFile) {
    rebuild_totals_pt_1b();
    // The marker 1 on the first line must stop the rebuild: the head promises six rows and none
    // follow. The comparisons below cover this call and the earlier one without a file.
    scenario_file("frmbs.dat", "1\r\n 6 \r\n");
    rebuild_totals_pt_1b();
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
    // The program's own files: a head of bare numbers, no rows.
    scenario_file("frmbs.dat", "0\r\n0\r\n");
    rebuild_totals_pt_1b();
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 55), " 0 ");
}

// The status is set to 0 before each call, so the -1 can only come from the writer just called.
TEST_F(Part1bWriter, WithoutTheScreenOpen_TheWritersRefuse) {
    Integer status = 0;
    save_pt_1b("frmbs.dat", status);
    EXPECT_EQ(status, -1);
    status = 0;
    save_pt_1b_for_print("frmbs.tmp", status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(scenario_has("frmbs.dat"));
}

}  // namespace
}  // namespace tessaly::alm
