#include "almgui/bonds/part1c_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "almgui/bonds/vr_life_cap.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/bonds/vr_bond_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::flip_bond;
using test_rig::line_of;
using test_rig::plain;
using test_rig::VrBond;
namespace p1c = part1c_col;

// LIBOR 1 month 5, 3 months 4.5, 6 months 4, 1 year 3.5.
constexpr const char* kIndexFile =
    "Other One\r\nOther Two\r\n 5 \r\n 4.5 \r\n 4 \r\n 3.5 \r\n 4 \r\n 4.25 \r\n 4.5 \r\n 1 \r\n 2 \r\n";

// The statement date of the rig is 12-31-05.
class Part1cWriter : public test_rig::Part1CRig {
protected:
    void SetUp() override {
        Part1CRig::SetUp();
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        scenario_file("index.dat", kIndexFile);
    }

    // Runs the checked save under the real file name. The status comes back as 0 when the file is
    // written and -1 when a check refuses, so tests can assert on the return value directly.
    Integer save() {
        Integer status = 0;
        save_pt_1c("vrbonds.dat", status);
        return status;
    }
    // A byte snapshot of the three files a save may touch. Comparing two snapshots shows in one
    // step that a refusal left no partial write behind.
    struct Files {
        std::string vrbonds, finance, fmvinc;
        bool operator==(const Files&) const = default;
    };
    Files files() { return {scenario_bytes("vrbonds.dat"), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")}; }
    // Yield and the two factors of a line's record, as fmvinc.dat holds them.
    std::string record_of_line(int line) { return line_of(scenario_bytes("fmvinc.dat"), line - 5); }
};

VrBond range_bond_2(const std::string& id, int libor, double min, double max) {
    VrBond b = plain(id, vr_type::range_bond_2);
    // The stored yield is zero on purpose: whatever average yield a test sees must come from the
    // range rule, either the effective margin 1 plus LIBOR or the out-of-range yield 2.5.
    b.coupon = 0, b.yield = 0, b.repricing = 0;
    b.libor = libor;
    b.range_min = min, b.range_max = max;
    b.coupon_margin = 0.5, b.effective_margin = 1;
    b.oor_coupon = 2, b.oor_yield = 2.5;
    b.callable = 2;
    return b;
}

// Every kind of row: an overnight fund, a callable fixed-to-float bond with
// two caps, a Range Bond II in range with one cap, a Range Bond I, a
// float-to-fixed bond without caps and a long issuer name that is cut.
std::vector<VrBond> mixed() {
    VrBond a = plain("OVN1", vr_type::overnight);
    a.issuer = "An Issuer Name Longer Than Twenty-Five";
    a.mm = 1, a.dd = 2, a.yy = 6;
    a.coupon = 4.25, a.yield = 4.3;
    VrBond b = flip_bond("FTF2ABCDEFGH", vr_type::fixed_to_float, 3, 1, 9, 2);
    b.line = 60;
    b.par = 500, b.book = 480;
    b.mm = 6, b.dd = 30, b.yy = 15;
    b.callable = 1, b.call_type = 2, b.cm = 6, b.cd = 30, b.cy = 8;
    b.rsf = 0.5;
    VrBond r2 = range_bond_2("RB2", 1, 4, 6);  // LIBOR 5 within 4-6: yield 1 + 5
    r2.line = 61;
    r2.par = 200, r2.book = 200;
    r2.caps = {{1, 1, 8, 9, 9.5}};
    VrBond r1 = plain("RB1", vr_type::range_bond_1);
    r1.line = 61;
    r1.par = 300, r1.book = 300;
    r1.repricing = 0, r1.libor = 3;
    r1.yield = 4.5;
    r1.range_min = 3, r1.range_max = 7, r1.coupon_margin = 1, r1.effective_margin = 1.25;
    r1.oor_coupon = 2, r1.oor_yield = 2.25;
    r1.callable = 2;
    VrBond f = flip_bond("FTX5", vr_type::float_to_fixed, 12, 1, 6, 0);
    f.line = 62;
    f.par = 400, f.book = 400;
    f.yield = 3.75;
    return {a, b, r2, r1, f};
}

TEST_F(Part1cWriter, EveryKindOfRow_FileLinesAndLineDataAndTheRebuildAgrees) {
    open_vr(mixed());
    // A schedule held for a Range Bond I row is never written.
    caps_of_row(4).count = 1;
    ASSERT_EQ(save(), 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("bonds/vrbonds_mixed.dat", scenario_bytes("vrbonds.dat"));

    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 59), " 1000 ");
    EXPECT_EQ(line_of(finance, 60), " 500 ");
    EXPECT_EQ(line_of(finance, 61), " 500 ");
    EXPECT_EQ(line_of(finance, 62), " 400 ");
    EXPECT_EQ(line_of(finance, 63), " 0 ");
    EXPECT_EQ(line_of(finance, 57), " 570 ");  // not fed by Part 1C: as stored
    // Line 61: (200 x 6 + 300 x 4.5) / 500, factors (200 x 1 + 300 x 1) / 500.
    EXPECT_EQ(record_of_line(59), " 4.3  1  2  3  100  0  0  1  1  1  6 ");
    // Only the yield and the two factors change. The 1 2 3 100 0 0 before the factors and the 1 6
    // after them are still the seeded values.
    EXPECT_EQ(record_of_line(60), " 4  1  2  3  100  0  0  .5  .5  1  6 ");
    EXPECT_EQ(record_of_line(61), " 5.1  1  2  3  100  0  0  1  1  1  6 ");
    EXPECT_EQ(record_of_line(62), " 3.75  1  2  3  100  0  0  1  1  1  6 ");
    // A line without bonds gets zero for its yield and factors, so the seeded 5.8, .5 and .25 of
    // its record do not survive.
    EXPECT_EQ(record_of_line(63), " 0  1  2  3  100  0  0  0  0  1  6 ");
    const std::string stored = test_rig::fmvinc_file();
    for (int r : {1, 53, 59, 88}) EXPECT_EQ(line_of(scenario_bytes("fmvinc.dat"), r), line_of(stored, r)) << r;
    EXPECT_EQ(finance_amount[61], 500);
    EXPECT_FLOAT_EQ(part5c_yield[56], 5.1f);

    // The print copy of the same grid is the same file.
    Integer status = 0;
    save_pt_1c_for_print("vrbonds.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_BYTES_EQ(scenario_bytes("vrbonds.dat"), scenario_bytes("vrbonds.tmp"));

    // Closed, the rebuild from that file gives the same lines and line data,
    // and takes each row's caps back.
    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    ASSERT_TRUE(vr->close());
    // Both files go back to their seeded state and the tables are emptied, so the totals and caps
    // checked below can only come from reading vrbonds.dat.
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", stored);
    reset_bond_tables();
    rebuild_totals_pt_1c();
    EXPECT_EQ(scenario_bytes("finance.dat"), finance);
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), fmvinc);
    // Row 4 is the Range Bond I. The count of 1 set on it before the save was not written, so it
    // comes back as 0 while the rows with real caps keep theirs.
    EXPECT_EQ(caps_of_row(2).count, 2);
    EXPECT_EQ(caps_of_row(3).count, 1);
    EXPECT_EQ(caps_of_row(4).count, 0);
}

// One LIBOR rate set against one range. The expected yield carries the spaces of the file's print
// form because it is joined straight to the rest of the record.
struct YieldCase {
    const char* name;
    int libor;  // LIBOR type 1-4
    double min, max;
    const char* yield;  // the line's average yield
};

TEST_F(Part1cWriter, RangeBondII_EffectiveMarginPlusLiborWithinTheRangeBoundsIncludedElseOutOfRangeYield) {
    // Each bond has margin 1 and out-of-range yield 2.5. One-month LIBOR 5 in 4-6 gives 1 + 5 = 6;
    // against 5.5-6 it is too low and gives 2.5. Three-month 4.5 misses 4.75-6. One-year 3.5 meets
    // a range whose bounds are both 3.5 and gives 4.5.
    const YieldCase cases[] = {
        {"WithinRange", 1, 4, 6, " 6 "},
        {"AboveTheRange", 1, 5.5, 6, " 2.5 "},
        {"OnTheLowerBound", 1, 5, 6, " 6 "},
        {"OnTheUpperBound", 1, 4, 5, " 6 "},
        {"ThreeMonthLiborBelowTheRange", 2, 4.75, 6, " 2.5 "},
        {"OneYearLiborWithin", 4, 3.5, 3.5, " 4.5 "},
    };
    for (const YieldCase& k : cases) {
        SCOPED_TRACE(k.name);
        open_vr({range_bond_2("RB2", k.libor, k.min, k.max)});
        ASSERT_EQ(save(), 0);
        EXPECT_EQ(record_of_line(59), std::string(k.yield) + " 1  2  3  100  0  0  1  1  1  6 ");
        // The rebuild judges the range the same way.
        ASSERT_TRUE(vr->close());
        // Without the reset, the record left by the save would satisfy the second check even if
        // the rebuild did nothing.
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        rebuild_totals_pt_1c();
        EXPECT_EQ(record_of_line(59), std::string(k.yield) + " 1  2  3  100  0  0  1  1  1  6 ");
    }
}

// One edit to an otherwise good bond and the outcome it must have. A column of 0 means the case
// makes no claim about that cell, not that the cell stays uncoloured.
struct Part1cRowCase {
    const char* name;
    std::function<void(VrBond&)> change;
    const char* message;  // nullptr: accepted
    int red_col = 0;      // the cell the refusal turns red
    int active_col = 0;   // the cell it makes active
    bool button_red = false;
    // Runs once the grid is open and before the files are snapshotted, for states that loading a
    // bond would not produce.
    std::function<void()> after_open = {};
};

std::vector<Part1cRowCase> part1c_row_cases() {
    // The whole bond is replaced, so a case must call this before it sets dates or caps of its
    // own. The flip date starts as 01-01-08.
    auto flips = [](VrBond& b, int type) {
        b = flip_bond(b.id, type, 1, 1, 8, 0);
    };
    return {
        {"MaturityNoDate", [](VrBond& b) { b.mm = 0; }, "The Maturity Date is not a valid date", p1c::maturity},
        // A maturity on the statement date loads red; the writer's own check
        // is seen with a statement date that moved onto it since.
        {"MaturityOnTheStatementDate", [](VrBond& b) { b.yy = 9; },
         "Maturity Date must be later than Financial Statement Date.", p1c::maturity, p1c::maturity, false,
         [] { statement_date_key = 20090630; }},
        {"Maturity721Months", [](VrBond& b) { b.mm = 1, b.dd = 1, b.yy = 66; },
         "Maturity Date cannot be more than 60 years from financial statement date.", p1c::maturity, p1c::maturity},
        {"Maturity720MonthsLastDay", [](VrBond& b) { b.mm = 12, b.dd = 31, b.yy = 65; }, nullptr},
        {"FlipLaterInTheMaturitysMonth",
         [&](VrBond& b) {
             // The flip on the 30th falls after the maturity on the 15th, yet passes: within one
             // month the days are not compared.
             flips(b, vr_type::fixed_to_float);
             b.mm = 6, b.dd = 15, b.fm = 6, b.fd = 30, b.fy = 10;
         },
         nullptr},
        {"FlipAMonthAfterMaturity",
         [&](VrBond& b) {
             // One day later than the accepted flip above, but in the next month, which is enough
             // to be refused.
             flips(b, vr_type::fixed_to_float);
             b.mm = 6, b.dd = 15, b.fm = 7, b.fd = 1, b.fy = 10;
         },
         "Flip Date cannot be later than Maturity Date.", p1c::flip, p1c::flip},
        {"FloatToFixedFlipAfterMaturity",
         [&](VrBond& b) {
             flips(b, vr_type::float_to_fixed);
             b.fm = 1, b.fd = 1, b.fy = 11;
         },
         "Flip Date cannot be later than Maturity Date.", p1c::flip, p1c::flip},
        {"CallableFirstCallAfterMaturity",
         [&](VrBond& b) {
             // The call on 07-01-10 is one day past the maturity of 06-30-10, which these bonds
             // have unless a case changes it.
             flips(b, vr_type::float_to_fixed);
             b.callable = 1, b.call_type = 5, b.cm = 7, b.cd = 1, b.cy = 10;
         },
         "First Call Date cannot be later than Maturity Date.", p1c::first_call, p1c::first_call},
        {"CallableRangeBondIFirstCallOnMaturity",
         [](VrBond& b) {
             // A first call on the maturity date itself is allowed. The range bond helper supplies
             // the range and margins, then the type is switched to Range Bond I.
             b = range_bond_2(b.id, 1, 4, 6);
             b.type = vr_type::range_bond_1;
             b.callable = 1, b.call_type = 1, b.cm = 6, b.cd = 30, b.cy = 10;
         },
         nullptr},
        {"CapsWithEqualDates",
         [&](VrBond& b) {
             // The order must be strictly ascending, so two caps on 03-15-08 fail although neither
             // is earlier than the other.
             flips(b, vr_type::fixed_to_float);
             b.caps = {{3, 15, 8, 8, 8}, {3, 15, 8, 9, 9}};
         },
         "Cap  dates must be in ascending order.", 0, 0, true},
        {"CapsAcrossThePivotAscend",
         [&](VrBond& b) {
             // Compared as bare two-digit years, 99 would come after 5. The order holds only if
             // they are read as 1999 and 2005. Maturity moves to 2020 with both caps well before
             // it.
             flips(b, vr_type::fixed_to_float);
             b.mm = 6, b.dd = 30, b.yy = 20;
             b.caps = {{12, 31, 99, 8, 8}, {1, 1, 5, 9, 9}};
         },
         nullptr},
        {"SecondCapAfterMaturity",
         [](VrBond& b) {
             // The first cap is fine and only the last one passes maturity, by a day, so checking
             // the first entry alone would miss it.
             b = range_bond_2(b.id, 1, 4, 6);
             b.caps = {{1, 1, 8, 8, 8}, {7, 1, 10, 9, 9}};
         },
         "All Cap dates must be on or before Maturity Date.", 0, p1c::cap_table, true},
        {"SingleCapAfterMaturity",
         [&](VrBond& b) {
             flips(b, vr_type::float_to_fixed);
             b.caps = {{7, 1, 10, 8, 8}};
         },
         "All Cap dates must be on or before Maturity Date.", 0, p1c::cap_table, true},
        {"SingleCapOnMaturity",
         [&](VrBond& b) {
             flips(b, vr_type::float_to_fixed);
             b.caps = {{6, 30, 10, 8, 8}};
         },
         nullptr},
        {"RangeBondIHasNoCapsToCheck", [](VrBond& b) { b.type = vr_type::range_bond_1; }, nullptr, 0, 0, false,
         [] {
             // Two equal dates in 2020, past the 2010 maturity, would break both cap rules if this
             // schedule were looked at. Row 2 holds the bond under test.
             CapSchedule& s = caps_of_row(2);
             s.count = 2;
             s.month[1] = s.month[2] = 1, s.day[1] = s.day[2] = 1, s.year[1] = s.year[2] = 20;
         }},
    };
}

TEST_F(Part1cWriter, RowChecks_FirstFailureRefusesWithItsMessageMarksTheRowAndWritesNothing) {
    for (const Part1cRowCase& k : part1c_row_cases()) {
        SCOPED_TRACE(k.name);
        VrBond bond = plain("CHECKED", vr_type::vr_bonds);
        k.change(bond);
        user.clear_log();
        // The first row passes: the second row's failure decides.
        open_vr({plain("GOOD", vr_type::vr_cds), bond});
        // The statement date is global, so it is put back right after the save, before any check
        // can leave the test early.
        const Long statement_key = statement_date_key;
        if (k.after_open) k.after_open();
        // Taken after the grid is open and the case's extra step has run, so a difference can only
        // come from the save.
        const Files before = files();
        if (k.message) user.answer_when(k.message, Answer::OK);
        const Integer status = save();
        statement_date_key = statement_key;
        if (!k.message) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(user.boxes().empty());
            // An accepted case has to show that something was written; otherwise a save that
            // silently did nothing would pass too.
            EXPECT_NE(files(), before);
            continue;
        }
        EXPECT_EQ(status, -1);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
        EXPECT_EQ(files(), before);
        if (k.red_col) { EXPECT_EQ(vbg(k.red_col, 2), grid::kRed); }
        if (k.active_col) {
            EXPECT_EQ(vg().active_col(), k.active_col);
            EXPECT_EQ(vg().active_row(), 2);
        }
        // Compared in both directions: cases that do not expect a red button fail if one appears.
        // The cell type is asked first, since a row's cap cell need not be a button.
        EXPECT_EQ(vg().cell(p1c::cap_table, 2).type() == grid::CellType::Button &&
                      vg().cell(p1c::cap_table, 2).button_color() == grid::kRed,
                  k.button_red);
    }
}

TEST_F(Part1cWriter, CapsOutOfOrderWithTheCapTableOpen_TurnItsLaterDateCellRed) {
    VrBond b = flip_bond("FTF", vr_type::fixed_to_float, 1, 1, 8, 0);
    // Caps 2 and 3 share 03-15-08. The later of the pair is the one to be marked, so row 3 of the
    // table turns red and row 2 does not.
    b.caps = {{1, 1, 7, 8, 8}, {3, 15, 8, 8, 8}, {3, 15, 8, 9, 9}};
    open_vr({b});
    vg().user_click(p1c::cap_table, 1);
    VRLifeCap* table = cap_table_window();
    ASSERT_NE(table, nullptr);
    const Files before = files();
    user.answer_when("Cap  dates must be in ascending order.", Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(table->grid().back_color(1, 3), grid::kRed);
    EXPECT_NE(table->grid().back_color(1, 2), grid::kRed);
    EXPECT_EQ(vg().cell(p1c::cap_table, 1).button_color(), grid::kRed);
    EXPECT_EQ(files(), before);
}

TEST_F(Part1cWriter, PrintCopy_WritesAGridTheChecksRefuseAndLeavesTheStatementAlone) {
    // Both rows would fail a real save: this flip in 2012 is past the 2010 maturity, and the caps
    // of the next bond run from 2009 back to 2008. The print copy must take them without a
    // question.
    VrBond late_flip = flip_bond("LATEFLIP", vr_type::fixed_to_float, 1, 1, 12, 0);
    VrBond caps = range_bond_2("CAPSBACK", 2, 4, 6);
    caps.caps = {{1, 1, 9, 8, 8}, {1, 1, 8, 9, 9}};
    open_vr({late_flip, caps});
    Integer status = 0;
    save_pt_1c_for_print("vrbonds.tmp", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("bonds/vrbonds_unchecked.tmp", scenario_bytes("vrbonds.tmp"));
    // Printing is not saving: the line totals and line data keep their seeded bytes.
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
}

TEST_F(Part1cWriter, ParAndBookApart_WarnOnceAfterTheChecksAndNeverRefuse) {
    VrBond apart = plain("APART", vr_type::vr_bonds);
    apart.book = 850;  // exactly 15% below par
    VrBond close = plain("CLOSE", vr_type::vr_bonds);
    // A gap of 149 on a par of 1000 is 14.9%, just under the limit, so this bond must not be
    // listed.
    close.book = 851;
    VrBond negative = plain("NEG", vr_type::vr_bonds);
    // Far apart as the two amounts are, a negative par keeps the bond off the list.
    negative.par = -5, negative.book = 900;
    open_vr({apart, close, negative});
    user.answer(Answer::OK);
    ASSERT_EQ(save(), 0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "The Par Value and the Book Value for the following bonds differs by 15% or more:\n\n"
              " The Maturity Date of 06-30-10 with ID# or CUSIP# APART       \n\n"
              " Please confirm that the amounts have been entered correctly. ");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");

    // A refusal in a later row shows no warning at all.
    VrBond bad = plain("BAD", vr_type::vr_bonds);
    // The first row alone would bring up the warning. Since the warning waits until every row has
    // passed, the bad date in row 2 leaves just the refusal box.
    bad.mm = 0;
    open_vr({apart, bad});
    user.clear_log();
    user.answer_when("The Maturity Date is not a valid date", Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(Part1cWriter, EmptyGrid_WritesTheHeadOnlyAndZeroesTheLines) {
    open_vr({});
    ASSERT_EQ(save(), 0);
    // The head is two lines, and the second is the number of bonds. The five lines of the part
    // must then drop from their seeded 590 to 630 down to zero.
    EXPECT_EQ(scenario_bytes("vrbonds.dat"), "0\r\n 0 \r\n");
    for (int line = 59; line <= 63; ++line) {
        EXPECT_EQ(line_of(scenario_bytes("finance.dat"), line), " 0 ") << line;
        EXPECT_EQ(record_of_line(line), " 0  1  2  3  100  0  0  0  0  1  6 ") << line;
    }
}

TEST_F(Part1cWriter, RiskWeight_WrittenOnlyInTheBankEdition) {
    VrBond b = plain("RW", vr_type::vr_bonds);
    b.risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        open_vr({b});
        ASSERT_EQ(save(), 0);
        const std::string record = line_of(scenario_bytes("vrbonds.dat"), 3);
        EXPECT_EQ(record.substr(record.size() - 5), bank ? " 20  " : "  0  ");
        // Drops the open screen so that the next pass builds a new one under the other edition
        // setting.
        vr.reset();
    }
    bank_edition = false;
}

TEST_F(Part1cWriter, UnreadableIndexOrLineData_RefusesBeforeWritingAnything) {
    const struct {
        const char* file;
        const char* bytes;
    } cases[] = {{"index.dat", "Other One\r\nOther Two\r\n 5 \r\n"}, {"fmvinc.dat", " 1  2 \r\n"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        open_vr(mixed());
        // Replaced after the grid has loaded, so the save is the first to meet the damage. The cut
        // index.dat still holds the 1-month rate that RB2 uses, and the save is refused all the
        // same.
        scenario_file(k.file, k.bytes);
        const Files before = files();
        user.answer_when("Part 1C was not saved; vrbonds.dat, finance.dat and fmvinc.dat are as they were.",
                         Answer::OK);
        EXPECT_EQ(save(), -1);
        EXPECT_EQ(files(), before);
        // Both files are restored whichever was damaged, so the next pass fails for its own file
        // alone.
        scenario_file("index.dat", kIndexFile);
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    }
}

// ---- The rebuild ---------------------------------------------------------------------

TEST_F(Part1cWriter, Rebuild_DraftFileChangesNothingNotEvenTheCaps) {
    // The first line is 1 here, where a checked save writes 0. That alone must stop the rebuild
    // before it touches totals or caps.
    scenario_file("vrbonds.dat", "1\r\n 2 \r\n");
    scenario_file("index.dat", "");  // not even read
    // Marker values in memory: a rebuild that cleared its tables before noticing the draft would
    // wipe the 77 and the count of 3.
    finance_amount[59] = 77;
    caps_of_row(1).count = 3;
    rebuild_totals_pt_1c();
    EXPECT_EQ(finance_amount[59], 77);
    EXPECT_EQ(caps_of_row(1).count, 3);
    EXPECT_EQ(scenario_bytes("finance.dat"), test_rig::finance_file());
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), test_rig::fmvinc_file());
}

TEST_F(Part1cWriter, Rebuild_RecordsOnLine58OrOutsideThePartAddToNoLine) {
    std::vector<VrBond> bonds = mixed();
    bonds[0].line = 58;  // a blank Line No.
    bonds[1].line = 48;  // a file this program did not write
    scenario_file("vrbonds.dat", test_rig::vrbonds(bonds));
    rebuild_totals_pt_1c();
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 59), " 0 ");
    EXPECT_EQ(line_of(finance, 60), " 0 ");
    EXPECT_EQ(line_of(finance, 48), " 480 ");
    EXPECT_EQ(line_of(finance, 61), " 500 ");
}

TEST_F(Part1cWriter, ComesWithTheModule_SaveAndTheRebuildWhileTheScreenIsClosed) {
    // A head without bonds, so this file has no rows to add while the closed rebuild runs.
    scenario_file("frbonds.dat", "0\r\n 0 \r\n");
    scenario_file("vrbonds.dat", test_rig::vrbonds(mixed()));
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 61), " 500 ");
    for (const std::string& skipped : skipped_rebuilds()) EXPECT_EQ(skipped.find("Part 1C"), std::string::npos);

    VariableRateBonds& s = open_vr(mixed());
    vg().user_enter(p1c::par, 1, "2000");
    vg().user_enter(p1c::book, 1, "2000");
    rebuild_totals_closed_pt_1();  // the screen owns its lines while it is open
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 59), " 1000 ");
    // Goes through the screen and not the fixture's helper, because the screen's save also has to
    // clear its changed state.
    s.save();
    EXPECT_EQ(line_of(scenario_bytes("finance.dat"), 59), " 2000 ");
    EXPECT_FALSE(s.changed());
}

}  // namespace
}  // namespace tessaly::alm
