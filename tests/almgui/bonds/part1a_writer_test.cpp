/*
 * Checks the writer that saves the fixed-rate bonds and the rebuild that works out the same totals
 * from the saved file. A save takes the grid, refuses on a red cell or a row that fails a check,
 * and otherwise writes the bond file and brings finance.dat and fmvinc.dat into line with it. The
 * rebuild starts from the bond file instead and must end with the same bytes. Both totals files
 * must exist beforehand. Tables such as finance_amount are held in memory beside the files, so
 * some tests look at both.
 */
#include "almgui/bonds/part1a_writer.h"

#include <gtest/gtest.h>

#include "almgui/bonds/stepup.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/bonds/statement_fixture.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Bond;
using test_rig::line_of;
namespace c = part1a_col;

// The statement date of the rig is 12-31-05.
class Part1aWriter : public test_rig::BondRig {
protected:
    // The base set-up runs first, then the two files that a save updates are stored; without
    // readable line data a save is refused.
    void SetUp() override {
        BondRig::SetUp();
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    }

    // Opens the screen on the bonds and saves it through its writer.
    Integer save(const std::vector<Bond>& bonds) {
        open(bonds);
        // A refusal sets -1, so a 0 returned from here means that the writer reported none.
        Integer status = 0;
        save_pt_1a("frbonds.dat", status);
        return status;
    }
    using Files = test_rig::SavedFiles;
    Files files() { return saved_files("frbonds.dat"); }
};

// A plain bond on line 48 and a callable step-up bond (type 7) on line 50
// whose first step lies before the statement date.
std::vector<Bond> two_lines() {
    Bond a;
    a.id = "PLAIN48";
    a.issuer = "Plain Bank";
    a.line = 48;
    a.par = 1000;
    a.book = 1000;
    a.coupon = 5;
    a.yield = 5;
    a.rsf = 1;
    Bond b;
    b.id = "STEP50";
    b.issuer = "Step Bank";
    b.line = 50;
    b.par = 500;
    b.book = 500;
    b.coupon = 4;
    b.yield = 4;
    // Differs from the plain bond's 1 so that the line records can be told apart: .5 turns up in
    // record 46 and 1 in record 44.
    b.rsf = 0.5;
    b.callable = 1;
    b.call_type = 7;
    b.cm = 6, b.cd = 30, b.cy = 8;
    // A step is month, day, year, coupon, yield. With the statement at 12-31-05 the step of
    // 06-30-05 is in force and that of 06-30-07 is still to come, so the bond counts with a yield
    // of 4.5 and not with its initial 4.
    b.steps = {{6, 30, 5, 4.5, 4.5}, {6, 30, 7, 5, 5.25}};
    return {a, b};
}

TEST_F(Part1aWriter, TwoLines_FileStatementAndLineDataAndTheRebuildAgrees) {
    ASSERT_EQ(save(two_lines()), 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("bonds/frbonds_two_lines.dat", scenario_bytes("frbonds.dat"));

    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 48), " 1000 ");
    EXPECT_EQ(line_of(finance, 49), " 0 ");
    EXPECT_EQ(line_of(finance, 50), " 500 ");
    EXPECT_EQ(line_of(finance, 55), " 550 ");  // not fed by Part 1A: as stored
    EXPECT_EQ(line_of(finance, 58), " " + std::to_string(1000 + 500 + 550 + 560 + 570) + " ");
    EXPECT_EQ(finance_amount[58], 1000 + 500 + 550 + 560 + 570);
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    // A line's record number is the line less 4. The yield stands first in a record and the rsf in
    // the eighth and ninth fields; the other fields are the same in the three records compared
    // below.
    const std::string stored = test_rig::fmvinc_file();
    // Record 44 = line 48, 46 = line 50 (the step yield of 06-30-05), 45 =
    // line 49 (no bonds: all zero); every other record as stored.
    EXPECT_EQ(line_of(fmvinc, 44), " 5  1  2  3  100  0  0  1  1  1  6 ");
    EXPECT_EQ(line_of(fmvinc, 45), " 0  1  2  3  100  0  0  0  0  1  6 ");
    EXPECT_EQ(line_of(fmvinc, 46), " 4.5  1  2  3  100  0  0  .5  .5  1  6 ");
    for (int r : {1, 43, 51, 88}) EXPECT_EQ(line_of(fmvinc, r), line_of(stored, r)) << "record " << r;
    EXPECT_FLOAT_EQ(part5c_yield[46], 4.5f);

    // The rebuild from the saved file, the screen closed, gives the same
    // statement and line data - the step yield included.
    ASSERT_TRUE(screen->close());
    // Both files go back to their starting contents and the bond tables are cleared, so the
    // rebuild has to produce the values again from the bond file.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", stored);
    reset_bond_tables();
    rebuild_totals_pt_1a();
    EXPECT_EQ(scenario_bytes("finance.dat"), finance);
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), fmvinc);
    EXPECT_EQ(bond_tables().part1a_row_count, 2);
    EXPECT_EQ(schedule_of_row(2).count, 2);
}

TEST_F(Part1aWriter, PrintCopy_IsTheDataFileLayoutAndLeavesTheStatementAlone) {
    std::vector<Bond> bonds = two_lines();
    // December 2005 to January 2066 is 61 * 12 - 11 = 721 months, one past the limit of 720.
    bonds[0].mm = 1, bonds[0].dd = 15, bonds[0].yy = 66;  // 721 months: the writer would refuse it
    open(bonds);
    Integer status = 0;
    save_pt_1a_for_print("frbonds.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    std::string expected = test::read_bytes(test::golden("bonds/frbonds_two_lines.dat"));
    const std::string plain_maturity = "  6   30   10  ", late_maturity = "  1   15   66  ";
    // The golden file has the default maturity of 06-30-10, and its first occurrence belongs to
    // the first bond. Both texts have the same width, so the columns after them stay in place. If
    // the golden file lost that text, find() would return npos and replace() would throw, so the
    // test could not pass on an unedited copy.
    expected.replace(expected.find(plain_maturity), plain_maturity.size(), late_maturity);
    EXPECT_BYTES_EQ(expected, scenario_bytes("frbonds.tmp"));
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
}

// The refusal itself is the writers' contract suite's; here what Yes to the
// draft offer after it keeps: the grid and the step schedules beside it.
TEST_F(Part1aWriter, RedCell_RefusedThenTheDraftKeepsTheGridAndItsSteps) {
    FixedRateBonds& s = open(two_lines());
    const Files before = files();
    // The colour alone is set and the value left as it is: red is enough for a refusal.
    g().set_back_color(c::record_flag, 2, grid::kRed);  // a hidden column
    g().user_enter(c::issuer, 1, "Changed");
    user.answer_when("all red cells must be defined before an analysis can be run.", Answer::OK).answer(Answer::Yes);
    s.save();
    ASSERT_EQ(user.boxes().size(), 2u);
    // The offer names the cell the refusal stopped on: a hidden one has no heading.
    EXPECT_EQ(user.boxes()[1].box.text, "Part 1A input has errors or is incomplete.\nRow 2, column " +
                                            std::to_string(c::record_flag) +
                                            " is red.\nDo you wish to save the data anyway?");
    // A draft's data file is a head without records: 1 for a draft, then the row count of 2. The
    // grid and the step schedules go to the two .ss2 files checked below.
    EXPECT_EQ(scenario_bytes("frbonds.dat"), "1\r\n 2 \r\n");
    // A draft's amounts do not count: the statement and the line data keep what they held before
    // the edit.
    EXPECT_EQ(scenario_bytes("finance.dat"), before.finance);
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), before.fmvinc);
    EXPECT_TRUE(scenario_has("frbonds.ss2"));
    EXPECT_TRUE(scenario_has("stepup.ss2"));
}

// A new par turns the book value red though it holds a figure: both the
// refusal and the offer of the draft after it say which cell that is.
TEST_F(Part1aWriter, ParChanged_BothBoxesNameTheBookValueCell) {
    FixedRateBonds& s = open(two_lines());
    g().user_enter(c::par, 1, "2500");
    ASSERT_EQ(g().back_color(c::book, 1), grid::kRed);
    // The cell still has its figure, so it is the colour and not an empty cell that stops the
    // save.
    ASSERT_FALSE(g().text(c::book, 1).empty());
    user.answer(Answer::OK).answer(Answer::No);
    s.save();
    ASSERT_EQ(user.boxes().size(), 2u);
    const std::string cell = "Row 1, column " + std::to_string(c::book) + ": Book Value ($000s)";
    EXPECT_EQ(user.boxes()[0].box.text, "In PART 1A -  PARAMETERS FOR FIXED-RATE BONDS & CDs\n"
                                        "all red cells must be defined before an analysis can be run.\n\n" +
                                            cell);
    EXPECT_EQ(user.boxes()[1].box.text, "Part 1A input has errors or is incomplete.\n" + cell +
                                            " is red.\nDo you wish to save the data anyway?");
    // No to the draft stores nothing, so the edit must still count as unsaved.
    EXPECT_TRUE(s.changed());
}

// One change to a bond that passes without it, and the outcome expected of the save. A red_col of
// 0 means that no grid cell is checked for red.
struct RowCase {
    const char* name;
    std::function<void(Bond&)> change;
    const char* message;  // nullptr: accepted
    int red_col = 0;      // a grid cell the refusal turns red
    bool button_red = false;
};

std::vector<RowCase> row_cases() {
    auto step_bond = [](Bond& b, int type, std::vector<std::array<double, 5>> steps) {
        b.callable = 1;
        b.call_type = type;
        // Types up to 10 get a first call of 06-30-08, ahead of the default maturity of 06-30-10;
        // types above 10 get zeros in its place.
        b.cm = type <= 10 ? 6 : 0, b.cd = type <= 10 ? 30 : 0, b.cy = type <= 10 ? 8 : 0;
        b.steps = std::move(steps);
    };
    // Limits are tried from both sides. 01-01-66 is 721 months after the statement date and
    // refused, 12-31-65 is 720 and accepted. A first call on the maturity date passes, one a day
    // later does not. The bond's coupon is 5, so a first step of 4.9 is too low for a step-up bond
    // and one of 5.1 too high for a step-down bond. Two-digit years are compared as full ones:
    // 12-01-99 is in 1999 and comes before 06-01-05.
    return {
        {"MaturityNoDate", [](Bond& b) { b.mm = 0; }, "The Maturity Date is not a valid date", c::maturity},
        {"Maturity721Months", [](Bond& b) { b.mm = 1, b.dd = 1, b.yy = 66; },
         "Maturity Date cannot be more than 60 years from financial statement date.", c::maturity},
        {"Maturity720MonthsLastDay", [](Bond& b) { b.mm = 12, b.dd = 31, b.yy = 65; }, nullptr},
        {"FirstCallAfterMaturity", [](Bond& b) { b.callable = 1, b.call_type = 2, b.cm = 7, b.cd = 1, b.cy = 10; },
         "First Call Date must be on or before Maturity Date.", c::first_call},
        {"FirstCallOnMaturity", [](Bond& b) { b.callable = 1, b.call_type = 2, b.cm = 6, b.cd = 30, b.cy = 10; },
         nullptr},
        {"NotCallableSkipsTheCallData",
         [](Bond& b) { b.callable = 0, b.call_type = 7; }, nullptr},
        {"StepBondWithoutSteps", [&](Bond& b) { step_bond(b, 7, {}); },
         "No stepup values have been defined for this stepup bond.", 0, true},
        {"StepUpCouponAboveFirstStep", [&](Bond& b) { step_bond(b, 7, {{1, 1, 7, 4.9, 5}}); },
         "The initial bond coupon must be less than or equal to the first step-up coupon.", c::coupon, true},
        {"StepDownCouponBelowFirstStep", [&](Bond& b) { step_bond(b, 12, {{1, 1, 7, 5.1, 5}}); },
         "The initial bond coupon must be greater than or equal to the first step-up coupon.", c::coupon, true},
        {"StepDatesEqual", [&](Bond& b) { step_bond(b, 7, {{1, 1, 7, 5, 5}, {1, 1, 7, 6, 6}}); },
         "Stepup dates must be in ascending order.", 0, true},
        {"StepDatesAcrossThePivotAscend", [&](Bond& b) { step_bond(b, 11, {{12, 1, 99, 5, 5}, {6, 1, 5, 6, 6}}); },
         nullptr},
        {"StepUpCouponsFalling", [&](Bond& b) { step_bond(b, 8, {{1, 1, 7, 6, 6}, {1, 1, 8, 5.5, 6}}); },
         "Stepup Coupons must be in non-descending order.", 0, true},
        {"StepDownCouponsRising", [&](Bond& b) { step_bond(b, 12, {{1, 1, 7, 5, 5}, {1, 1, 8, 5.5, 5}}); },
         "Stepup Coupons must be in descending order.", 0, true},
        {"EqualStepCouponsBothKinds", [&](Bond& b) { step_bond(b, 12, {{1, 1, 7, 5, 5}, {1, 1, 8, 5, 5}}); },
         nullptr},
        {"StepAfterMaturity", [&](Bond& b) { step_bond(b, 7, {{1, 1, 7, 5, 5}, {7, 1, 10, 6, 6}}); },
         "All step-up dates must be on or before Maturity Date.", 0, true},
        {"OneStepAfterMaturity", [&](Bond& b) { step_bond(b, 9, {{7, 1, 10, 6, 6}}); },
         "All step-up dates must be on or before Maturity Date.", 0, true},
        {"StepOnMaturityAndFirstCallAfterIt",
         [&](Bond& b) {
             // The step falls on the maturity date itself, the last day allowed.
             step_bond(b, 10, {{6, 30, 10, 6, 6}});
             // Replaces the call date that step_bond set. 01-01-12 lies past maturity and is
             // accepted for type 10, whereas the type 2 bond above is refused for a single day.
             b.cm = 1, b.cd = 1, b.cy = 12;
         },
         nullptr},
    };
}

TEST_F(Part1aWriter, RowChecks_FirstFailureRefusesWithItsMessageAndWritesNothing) {
    for (const RowCase& k : row_cases()) {
        SCOPED_TRACE(k.name);
        Bond good;  // first row passes: the second row's failure decides
        Bond bond;
        bond.id = "CHECKED";
        bond.coupon = 5;
        k.change(bond);
        // One scripted user serves the whole loop, so the boxes of the case before must go or the
        // counts below would include them.
        user.clear_log();
        open({good, bond});
        // Taken after open(), so that a difference found later is the work of the save and not of
        // the opening.
        const Files before = files();
        if (k.message) user.answer_when(k.message, Answer::OK);
        Integer status = 0;
        save_pt_1a("frbonds.dat", status);
        if (!k.message) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(user.boxes().empty());
            // Without this a save that quietly did nothing would pass as accepted.
            EXPECT_NE(files(), before);
            continue;
        }
        EXPECT_EQ(status, -1);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        // The good first row has not been written either: the rows are checked before writing
        // starts.
        EXPECT_EQ(files(), before);
        if (k.red_col) {
            EXPECT_EQ(g().back_color(k.red_col, 2), grid::kRed);
        }
        // A fault in the step schedule shows on the row's step table button. When the coupon
        // clashes with the first step, the coupon cell and the button both turn red.
        if (k.button_red) {
            EXPECT_EQ(g().cell(c::step_table, 2).button_color(), grid::kRed);
        }
    }
}

TEST_F(Part1aWriter, ParAndBookApart_OneBoxOfNineBondsAndOthersThenTheFileIsWritten) {
    std::vector<Bond> bonds(12);
    for (size_t i = 0; i < bonds.size(); ++i) {
        bonds[i].id = "B" + std::to_string(100 + i);
        // The IDs run from B100 to B111. (1000 - 850) / 1000 is 0.15, and the limit itself counts
        // as a difference to report.
        bonds[i].book = 850;  // exactly 15% below par
    }
    bonds.push_back(Bond{});  // par = book: not listed
    bonds.back().par = 0, bonds.back().book = 0;  // par 0 and book 0: not listed either
    // The box is a reminder and not a refusal: after OK the save goes on and returns 0.
    user.answer(Answer::OK);
    ASSERT_EQ(save(bonds), 0);
    ASSERT_EQ(user.boxes().size(), 1u);
    const std::string& text = user.boxes()[0].box.text;
    // rfind() from position 0 can match at the very start alone, so this asks how the text begins.
    // The ID is padded to 12 characters.
    EXPECT_EQ(text.rfind("The Par Value and the Book Value for the following bonds differs by 15% or more:\n\n"
                         " The Maturity Date of 06-30-10 with ID# or CUSIP# B100        \n",
                         0),
              0u)
        << text;
    size_t entries = 0;
    for (size_t at = text.find(" The Maturity Date of "); at != std::string::npos;
         at = text.find(" The Maturity Date of ", at + 1))
        ++entries;
    // Twelve bonds qualify. B100 to B108 are listed, and the remaining three are covered by "And
    // Others".
    EXPECT_EQ(entries, 9u);
    EXPECT_NE(text.find("B108        \nAnd Others\n\n Please confirm that the amounts have been entered correctly. "),
              std::string::npos)
        << text;
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(line_of(scenario_bytes("frbonds.dat"), 2), " 13 ");
}

TEST_F(Part1aWriter, EmptyGrid_WritesTheHeadOnlyAndZeroesTheLines) {
    ASSERT_EQ(save({}), 0);
    EXPECT_EQ(scenario_bytes("frbonds.dat"), "0\r\n 0 \r\n");
    const std::string finance = scenario_bytes("finance.dat");
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    for (int line = 48; line <= 54; ++line) {
        EXPECT_EQ(line_of(finance, line), " 0 ") << line;
        EXPECT_EQ(line_of(fmvinc, line - 4), " 0  1  2  3  100  0  0  0  0  1  6 ") << line;
    }
}

TEST_F(Part1aWriter, RiskWeight_WrittenOnlyInTheBankEdition) {
    Bond b;
    b.risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        ASSERT_EQ(save({b}), 0);
        const std::string record = line_of(scenario_bytes("frbonds.dat"), 3);
        EXPECT_EQ(record.substr(record.size() - 5), bank ? " 20  " : "  0  ");
        // The next round needs a screen opened under the changed edition flag.
        screen.reset();
    }
    // The flag is global and would carry over into the tests that follow.
    bank_edition = false;
}

TEST_F(Part1aWriter, UnreadableLineData_RefusesBeforeWritingAnything) {
    open(two_lines());
    // The file is cut short after the screen has opened, so that the save is what meets it. Line
    // data must be read before the bond file is written, or new bonds would stand beside old
    // totals.
    scenario_file("fmvinc.dat", " 1  2 \r\n");  // short
    const Files before = files();
    user.answer_when("Part 1A was not saved", Answer::OK);
    Integer status = 0;
    save_pt_1a("frbonds.dat", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(files(), before);
}

// ---- The rebuild ---------------------------------------------------------------------

TEST_F(Part1aWriter, Rebuild_DraftFileChangesNothing) {
    scenario_file("frbonds.dat", "1\r\n 2 \r\n");
    // A marker in memory: the file checks below would not show a rebuild that changed
    // finance_amount alone.
    finance_amount[48] = 77;
    rebuild_totals_pt_1a();
    EXPECT_EQ(finance_amount[48], 77);
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
}

// Start-up, every opening and every run rebuild the lines of closed screens;
// mostly they find them as they left them. A file that would get the values
// it holds is not written again (no wait on the disk), and one that changes
// still is, with the others it is saved with.
TEST_F(Part1aWriter, Rebuild_FileThatAlreadyHoldsItsValuesIsNotWrittenAgain) {
    scenario_file("frbonds.dat", test_rig::frbonds(two_lines()));
    rebuild_totals_pt_1a();
    const Files rebuilt = files();
    ASSERT_NE(rebuilt.finance, test_rig::finance_file());
    // The first rebuild had changes to write; the second finds its own results. Equal bytes would
    // not prove that nothing was written, so the count of syncs is compared as well.
    long syncs = rt::syncs_so_far();
    rebuild_totals_pt_1a();
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_EQ(files(), rebuilt);

    // A yield alone moves: the line data is written, the statement is not.
    std::vector<Bond> bonds = two_lines();
    bonds[0].yield = 6;
    scenario_file("frbonds.dat", test_rig::frbonds(bonds));
    syncs = rt::syncs_so_far();
    rebuild_totals_pt_1a();
    EXPECT_EQ(rt::syncs_so_far(), syncs + 2) << "fmvinc.dat and its folder";
    EXPECT_EQ(scenario_bytes("finance.dat"), rebuilt.finance);
    EXPECT_EQ(line_of(scenario_bytes("fmvinc.dat"), 44), " 6  1  2  3  100  0  0  1  1  1  6 ");

    // A par moves: the statement follows.
    bonds[0].par = 2000;
    bonds[0].book = 2000;
    scenario_file("frbonds.dat", test_rig::frbonds(bonds));
    rebuild_totals_pt_1a();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 48), " 2000 ");
    EXPECT_EQ(finance_amount[48], 2000);
}

TEST_F(Part1aWriter, SaveThatLeavesTheLinesAsStored_WritesItsDataFileAlone) {
    ASSERT_EQ(save(two_lines()), 0);
    const Files saved = files();
    screen.reset();
    std::vector<Bond> bonds = two_lines();
    // The issuer is part of the bond file but of no amount, yield or rsf, so the two totals files
    // would get the values they already hold.
    bonds[0].issuer = "Renamed Bank";
    const long syncs = rt::syncs_so_far();
    ASSERT_EQ(save(bonds), 0);
    EXPECT_EQ(rt::syncs_so_far(), syncs + 2) << "frbonds.dat and its folder";
    EXPECT_NE(scenario_bytes("frbonds.dat").find("Renamed Bank"), std::string::npos);
    EXPECT_EQ(scenario_bytes("finance.dat"), saved.finance);
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), saved.fmvinc);
}

TEST_F(Part1aWriter, Rebuild_RecordOnALineOutsideThePartAddsToNoLine) {
    std::vector<Bond> bonds = two_lines();
    bonds[0].line = 60;  // a file this program did not write
    scenario_file("frbonds.dat", test_rig::frbonds(bonds));
    rebuild_totals_pt_1a();
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 48), " 0 ");
    EXPECT_EQ(line_of(finance, 50), " 500 ");
    EXPECT_EQ(line_of(finance, 60), " 600 ");
}

TEST_F(Part1aWriter, Rebuild_ComesWithTheModuleAndRunsOnlyWhileTheScreenIsClosed) {
    scenario_file("frbonds.dat", test_rig::frbonds(two_lines()));
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 48), " 1000 ");
    EXPECT_TRUE(skipped_rebuilds().size() == 7u) << "only 1A's rebuild is in the program";

    open(two_lines());
    g().user_enter(c::par, 1, "2000");
    // A new par turns the book value red, so it is entered again; otherwise the save below would
    // be refused.
    g().user_enter(c::book, 1, "2000");
    ASSERT_TRUE(screen->is_open());
    // The 2000 is in the grid and not yet saved, so the statement has to read 1000 until save()
    // runs.
    rebuild_totals_closed_pt_1();  // the screen owns its lines while it is open
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 48), " 1000 ");
    screen->save();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 48), " 2000 ");
}

}  // namespace
}  // namespace tessaly::alm
