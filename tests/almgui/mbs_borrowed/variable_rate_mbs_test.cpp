// The Part 1D screen: the cells a record of each class loads into, the index
// list under the names of today, the new row, each column's edit rule and
// what a change of type puts into the row.
#include "almgui/mbs_borrowed/variable_rate_mbs.h"

#include <gtest/gtest.h>

#include "almgui/mbs_borrowed/mbs_types.h"
#include "tests/almgui/mbs_borrowed/vr_mbs_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::VrMbs;
namespace p1d = part1d_col;

// Each test writes its records with open(), which loads them into the grid in order from row 1,
// and then reads cells back by column and row. The rig supplies the scripted user, so a test that
// expects a message box must give its answer before the step that raises it.
class Part1D : public test_rig::VrMbsRig {
protected:
    // A type of the list by its name.
    void pick_type(int row, const std::string& name) {
        // The pick is made by position, counted from 0, so the name is looked up first. A failed
        // ASSERT leaves only this helper: the calling test goes on with the type unchanged.
        const TextList& names = vr_mbs_type_names();
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        g().user_pick(p1d::type, row, static_cast<int>(at - names.begin()));
    }
    // The lower bound is what tells the margin of one class from another: "0" where it may not be
    // negative, "-100" for an SBA.
    std::string min_of(int col, int row) { return g().cell(col, row).min_text(); }
};

// The two records differ in almost every optional column, so one load shows both sides of each
// rule: a value where the class uses the column, and locked dark grey text where it does not.
TEST_F(Part1D, Load_InverseCmoPtGetsItsCellsAndAnSbaItsNegativeMargin) {
    open({test_rig::inverse_cmo_pt(), test_rig::sba()});
    // Row 1: Inverse CMO-PT.
    EXPECT_EQ(g().text(p1d::type, 1), "Inverse CMO-PT");
    // The record holds only the number 4; the grid shows the name for it. The SBA in row 2 holds
    // 3, which is Prime Rate.
    EXPECT_EQ(g().text(p1d::index, 1), "1mo LIBOR");
    EXPECT_EQ(g().cell_type(p1d::margin, 1), grid::CellType::Float);
    EXPECT_EQ(min_of(p1d::margin, 1), "0");
    EXPECT_EQ(g().cell(p1d::margin, 1).max_text(), "100");
    EXPECT_EQ(g().text(p1d::margin, 1), "7.50");
    EXPECT_EQ(g().text(p1d::cpr, 1), "15.0");
    // The four window numbers 1, 6, 12, 20 are begin month, begin year, end month and end year,
    // each shown with two digits.
    EXPECT_EQ(g().text(p1d::window, 1), "01-06 to 12-20");
    EXPECT_EQ(g().text(p1d::floor, 1), "0.50");
    EXPECT_EQ(g().text(p1d::lifetime_cap, 1), "25.00");
    EXPECT_EQ(g().text(p1d::rsf, 1), "-2.50");
    for (int col : {p1d::amort_term, p1d::average_life, p1d::reset, p1d::annual_cap}) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(not_applicable(col, 1));
    }
    // Row 2: SBA, whose margin may be negative and which has no lifetime cap.
    EXPECT_EQ(g().text(p1d::index, 2), "Prime Rate");
    // The SBA margin of -0.5 fits only because the minimum goes down to -100; with the 0 of row 1
    // it would be out of range.
    EXPECT_EQ(min_of(p1d::margin, 2), "-100");
    EXPECT_EQ(g().text(p1d::margin, 2), "-0.50");
    // Years come first and months second, so 25 and 0 read 25-00.
    EXPECT_EQ(g().text(p1d::amort_term, 2), "25-00");
    EXPECT_EQ(g().text(p1d::reset, 2), "06-06");
    EXPECT_TRUE(not_applicable(p1d::lifetime_cap, 2));
    EXPECT_TRUE(not_applicable(p1d::annual_cap, 2));
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(Part1D, Load_ListsLinesAndTypesAndTheUserIndexesUnderTodaysNames) {
    // Index numbers 9 and 10 stand for the two user indexes, whose names come from the first two
    // lines of index.dat.
    VrMbs first = test_rig::arm("IDX9"), second = test_rig::arm("IDX10");
    first.index = 9;
    second.index = 10;
    open({first, second});
    ASSERT_EQ(mbs_tables().vr_mbs_line_list.size(), 4u);
    EXPECT_EQ(mbs_tables().vr_mbs_line_list[0], "64  *" + test_rig::padded("Line title 64", 24));
    EXPECT_EQ(g().text(p1d::line, 1), mbs_tables().vr_mbs_line_list[1]);  // line 65
    EXPECT_EQ(mbs_tables().vr_mbs_type_list.size(), 16u);
    EXPECT_EQ(g().text(p1d::index, 1), "Cost of Funds");
    EXPECT_EQ(g().text(p1d::index, 2), "House Index");
    EXPECT_EQ(g().cell(p1d::index, 1).max_drop(), 14);

    // Only the names change here; vrmbs.dat stays as it was. The record keeps the number 9 and not
    // the name, so the same security must show the new name once the screen is opened again.
    scenario_file("index.dat", "Renamed Index\r\nHouse Index\r\n");
    open_existing();
    EXPECT_EQ(g().text(p1d::index, 1), "Renamed Index");
}

TEST_F(Part1D, Load_MaturityOnTheStatementDateIsRedWithOneMessageAndTheDayAfterIsNot) {
    // The statement date is 12-31-05. The first record falls on that day, the second almost a year
    // before it, and the third has the two-digit year 69, which must be read as 2069 to count as
    // later.
    VrMbs on = test_rig::arm("ON"), also = test_rig::arm("ALSO"), after = test_rig::arm("AFTER");
    on.mm = 12, on.dd = 31, on.yy = 5;
    also.mm = 1, also.dd = 1, also.yy = 5;
    after.mm = 1, after.dd = 1, after.yy = 69;
    // The box comes up while the file loads, so its answer has to be waiting before open().
    user.answer_when("Maturity dates must be later than the Financial Statement Date.\n"
                     "Maturity dates marked in red are before the Financial Statement Date.",
                     Answer::OK);
    open({on, also, after});
    // Two rows are refused but the user sees one box: the message belongs to the load, not to each
    // row.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(bg(p1d::maturity, 1), grid::kRed);
    EXPECT_EQ(bg(p1d::maturity, 2), grid::kRed);
    EXPECT_NE(bg(p1d::maturity, 3), grid::kRed);
    EXPECT_EQ(g().value(p1d::maturity, 3), "01012069");
}

TEST_F(Part1D, Load_MissingValuesAndALineOrIndexOutsideTheListsAreEmptyAndRed) {
    VrMbs no_margin = test_rig::arm("NOMARGIN"), no_life = test_rig::sequential("NOLIFE"),
          no_index = test_rig::arm("NOINDEX"), off_line = test_rig::arm("OFFLINE"), big_type = test_rig::sequential("BIG");
    // -99 is how a record says that a margin or an average life is missing. It must give an empty
    // cell, not the number.
    no_margin.margin = -99;
    no_life.average_life = -99;
    no_index.index = 0;
    // The line list holds four lines starting at 64, so 58 has no entry to show.
    off_line.line = 58;
    big_type.type = 40;
    open({no_margin, no_life, no_index, off_line, big_type});
    struct Case {
        int col, row;
    };
    // Each pair names the one column that is bad in that row, in the order in which the records
    // were opened.
    for (Case k : {Case{p1d::margin, 1}, Case{p1d::average_life, 2}, Case{p1d::index, 3}, Case{p1d::line, 4}}) {
        SCOPED_TRACE(::testing::Message() << "column " << k.col << " row " << k.row);
        EXPECT_EQ(g().text(k.col, k.row), "");
        EXPECT_EQ(bg(k.col, k.row), grid::kRed);
    }
    // Type 40 lies beyond the 16 names of the list, yet the row is not left without a type: it
    // loads as Mandatory Red. and keeps its average life of 4.5.
    EXPECT_EQ(g().text(p1d::type, 5), "Mandatory Red.");
    EXPECT_EQ(g().text(p1d::average_life, 5), "4.5");
}

TEST_F(Part1D, Load_ColumnsShowForTheClassesTheGridHolds) {
    // With room for every column, a width of 0 can only mean that the column was hidden on
    // purpose.
    forms::screen().set_size(40000, 30000);
    open({test_rig::arm("A"), test_rig::arm("B")});
    for (int col : {p1d::index, p1d::margin, p1d::amort_term, p1d::cpr, p1d::reset, p1d::annual_cap, p1d::lifetime_cap})
        EXPECT_GT(g().col_width(col), 0) << col;
    // No ARM has an average life or a payment window, so with two ARMs in the grid both columns
    // are hidden.
    for (int col : {p1d::average_life, p1d::window}) EXPECT_EQ(g().col_width(col), 0) << col;
    // Only a type change can show the window again.
    pick_type(2, "Sequential");
    // One row is enough to bring a column back: row 1 is still an ARM and does not use it.
    EXPECT_GT(g().col_width(p1d::window), 0);
    EXPECT_GT(g().col_width(p1d::average_life), 0);
}

TEST_F(Part1D, NewRow_StartsWithItsDefaultsInBothEditions) {
    // Only the risk weight differs by edition: asked for in the bank edition, not applicable in
    // the credit union one.
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        // The edition is set before the screen opens and the row is added, since both must see the
        // same one.
        bank_edition = bank;
        VariableRateMbs& s = open({});
        s.add_row();
        EXPECT_EQ(g().cell(p1d::issuer, 1).max_length(), 24);
        // Red marks what the user still has to fill in. Term, floor and lifetime cap are among
        // these even before a type is picked, while the columns checked as not applicable below
        // wait for the type.
        for (int col : {p1d::id, p1d::issuer, p1d::line, p1d::book, p1d::maturity, p1d::coupon, p1d::yield, p1d::type, p1d::amort_term,
                        p1d::repricing, p1d::floor, p1d::lifetime_cap})
            EXPECT_EQ(bg(col, 1), grid::kRed) << col;
        EXPECT_EQ(g().value(p1d::face, 1), "0");
        EXPECT_EQ(g().text(p1d::rsf, 1), "1.00");
        // A default that is acceptable as it stands takes the yellow of the current row instead of
        // red.
        EXPECT_EQ(bg(p1d::rsf, 1), grid::kYellow);
        EXPECT_EQ(g().text(p1d::cpr, 1), "10.0");
        EXPECT_EQ(bg(p1d::cpr, 1), grid::kYellow);
        for (int col : {p1d::index, p1d::margin, p1d::average_life, p1d::window, p1d::reset, p1d::annual_cap})
            EXPECT_TRUE(not_applicable(col, 1)) << col;
        if (bank) {
            EXPECT_EQ(g().text(p1d::risk_weight, 1), "0.00");
            EXPECT_EQ(bg(p1d::risk_weight, 1), grid::kRed);
        } else {
            EXPECT_TRUE(not_applicable(p1d::risk_weight, 1));
        }
        EXPECT_EQ(g().text(p1d::record_flag, 1), " ");
        // The added row is unsaved, so closing asks about it. Answering No lets the screen close,
        // and the next turn of the loop starts from a newly opened one.
        user.answer(Answer::No);
        ASSERT_TRUE(s.close());
    }
}

// ---- Edit rules ---------------------------------------------------------------------

struct VrEditCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    VrMbs row;
    int col;
    const char* typed;
    // Red when the value is refused, yellow when it is accepted, because the edited cell is on the
    // current row.
    int color;                // after the rule
    const char* text;         // the cell's text after the rule
    const char* message;      // "" for no box
};

// Types other than 1, 2 and 9 borrow the Sequential record and change only its type number. So
// vr_of_type(8) starts with a factor of 1, although its rule wants a negative one. Types 1 and 2
// replace the whole record, type number included.
VrMbs vr_of_type(int type) {
    VrMbs m = type == 9 ? test_rig::inverse_cmo_pt() : test_rig::sequential();
    m.type = type;
    if (type == 1) m = test_rig::arm();
    if (type == 2) m = test_rig::sba();
    return m;
}

// Most cases come in pairs on either side of a limit: 60-00 passes and 60-01, one month more, does
// not. Two-digit years turn over between 69 and 70, so 12-99 to 01-00 runs from 1999 to 2000 and
// passes, while 12-69 to 01-70 runs from 2069 back to 1970 and is refused. A refused factor leaves
// its cell empty; the other refused values stay in view in red.
const VrEditCase vr_edit_cases[] = {
    {"RsfPositiveOnInverseSeqPac", vr_of_type(8), p1d::rsf, "0.5", grid::kRed, "",
     "The Rate Sensitivity Factor must be less than zero for inverse CMOs."},
    {"RsfZeroOnInverseCmoPt", vr_of_type(9), p1d::rsf, "0", grid::kRed, "",
     "The Rate Sensitivity Factor must be less than zero for inverse CMO-PTs."},
    {"RsfAboveFourOnAnyRow", vr_of_type(1), p1d::rsf, "5", grid::kRed, "", ""},
    {"RsfNegativeOnInverse", vr_of_type(8), p1d::rsf, "-2", grid::kYellow, "-2.00", ""},
    {"TermOfSixtyYears", vr_of_type(1), p1d::amort_term, "60-00", grid::kYellow, "60-00", ""},
    {"TermOneMonthOverSixtyYears", vr_of_type(1), p1d::amort_term, "60-01", grid::kRed, "60-01",
     "The Amortization Term must be <=  60 years."},
    {"TermOfSixtyOneYears", vr_of_type(2), p1d::amort_term, "61-00", grid::kRed, "61-00",
     "The Amortization Term must be <=  60 years."},
    {"TermOfNothing", vr_of_type(1), p1d::amort_term, "00-00", grid::kRed, "00-00", "The Amortization Term must be > 0."},
    {"TermOfTwelveMonths", vr_of_type(1), p1d::amort_term, "10-12", grid::kRed, "10-12",
     "The number of months must be < 12"},
    {"WindowOfOneMonth", vr_of_type(3), p1d::window, "05-24 to 05-24", grid::kYellow, "05-24 to 05-24", ""},
    {"WindowEndingBeforeItBegins", vr_of_type(3), p1d::window, "06-24 to 05-24", grid::kRed, "06-24 to 05-24",
     "Payment end date must be after the payment begin date."},
    {"WindowBeginMonth13", vr_of_type(3), p1d::window, "13-24 to 01-25", grid::kRed, "13-24 to 01-25",
     "The begin month must be between 1 and 12"},
    {"WindowEndMonth0", vr_of_type(3), p1d::window, "12-24 to 00-25", grid::kRed, "12-24 to 00-25",
     "The end month must be between 1 and 12"},
    {"WindowAcrossTheCentury", vr_of_type(3), p1d::window, "12-99 to 01-00", grid::kYellow, "12-99 to 01-00", ""},
    {"WindowFrom2069To1970", vr_of_type(3), p1d::window, "12-69 to 01-70", grid::kRed, "12-69 to 01-70",
     "Payment end date must be after the payment begin date."},
    {"ResetWithoutYear", vr_of_type(1), p1d::reset, "07-", grid::kRed, "07-",
     "The Initial or Next Reset Date is not correct."},
    {"ResetMonth0", vr_of_type(1), p1d::reset, "00-25", grid::kRed, "00-25",
     "The Initial or Next Reset Date is not correct."},
    {"ResetDecember99", vr_of_type(1), p1d::reset, "12-99", grid::kYellow, "12-99", ""},
    {"AverageLifeOfATenth", vr_of_type(3), p1d::average_life, "0.1", grid::kYellow, "0.1", ""},
    {"AverageLifeOfNothing", vr_of_type(3), p1d::average_life, "0", grid::kRed, "0.0", "The Average Life must be >= .1"},
    {"MaturityOnTheStatementDate", vr_of_type(1), p1d::maturity, "12-31-05", grid::kRed, "12-31-05",
     "The Maturity Date must be after the Financial Statement Date."},
    {"MaturityTheDayAfter", vr_of_type(1), p1d::maturity, "01-01-06", grid::kYellow, "01-01-06", ""},
    {"AnnualCapOfZero", vr_of_type(1), p1d::annual_cap, "0", grid::kRed, "0.00", "The Annual Cap must be > 0."},
    {"LifetimeCapOfZero", vr_of_type(3), p1d::lifetime_cap, "0", grid::kRed, "0.00",
     "The Maximum Lifetime Rate must be > 0."},
    {"LifetimeCapAboveZero", vr_of_type(3), p1d::lifetime_cap, "0.25", grid::kYellow, "0.25", ""},
    {"RepricingYearsOnly", vr_of_type(1), p1d::repricing, "3", grid::kYellow, "03-00", ""},
    {"RepricingEmptied", vr_of_type(1), p1d::repricing, "", grid::kYellow, "00-00", ""},
};

class Part1DEdit : public Part1D, public ::testing::WithParamInterface<VrEditCase> {};

TEST_P(Part1DEdit, TheColumnsRuleJudgesTheTypedValue) {
    const VrEditCase& k = GetParam();
    VariableRateMbs& s = open({k.row});
    // Only a case with a message scripts an answer; the others must pass without any box.
    if (*k.message) user.answer_when(k.message, Answer::OK);
    // The count runs for the whole application, so it is taken after the load and just before
    // typing.
    const int beeps = forms::app().beeps();
    type_into(k.col, 1, k.typed);
    EXPECT_EQ(bg(k.col, 1), k.color);
    EXPECT_EQ(g().text(k.col, 1), k.text);
    if (*k.message) {
        // ASSERT, because the next lines read the first box.
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, k.message);
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    } else {
        EXPECT_TRUE(user.boxes().empty());
    }
    // A refusal beeps exactly once even when it shows no box, as with a factor of 5.
    EXPECT_EQ(forms::app().beeps() - beeps, k.color == grid::kRed ? 1 : 0);
    // Any change, refused or not, is an edit to save.
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1DEdit, ::testing::ValuesIn(vr_edit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Part1D, Edit_ANewFaceValueAsksForTheBookValueAgain) {
    open({test_rig::arm()});
    g().user_enter(p1d::face, 1, "250");
    EXPECT_EQ(bg(p1d::face, 1), grid::kYellow);
    // The old book value of 100 stays in the cell but turns red, so the user has to confirm or
    // replace it.
    EXPECT_EQ(bg(p1d::book, 1), grid::kRed);
    EXPECT_EQ(g().text(p1d::book, 1), "100");
}

// ---- Type changes ------------------------------------------------------------------------

TEST_F(Part1D, TypeChange_ArmToSbaSetsItsIndexAndTermAndKeepsCprResetAndFloor) {
    open({test_rig::arm()});
    // An ARM already loads with a factor of 1, so 2 is entered first; otherwise the reset to 1.00
    // could not be seen.
    g().user_enter(p1d::rsf, 1, "2");
    pick_type(1, "SBA");
    EXPECT_EQ(g().text(p1d::rsf, 1), "1.00");
    EXPECT_EQ(g().text(p1d::index, 1), "Prime Rate");
    EXPECT_EQ(g().text(p1d::amort_term, 1), "25-00");
    EXPECT_EQ(min_of(p1d::margin, 1), "-100");
    // The ARM's margin of 2 would fit the new range of -100 to 100, but it is dropped and asked
    // for again.
    EXPECT_EQ(g().text(p1d::margin, 1), "");
    EXPECT_EQ(bg(p1d::margin, 1), grid::kRed);
    EXPECT_TRUE(not_applicable(p1d::annual_cap, 1));
    EXPECT_TRUE(not_applicable(p1d::lifetime_cap, 1));
    // These three values come from the ARM record and not from SBA defaults, unlike the index and
    // the 25-year term above.
    EXPECT_EQ(g().text(p1d::cpr, 1), "10.0");
    EXPECT_EQ(g().text(p1d::reset, 1), "06-06");
    EXPECT_EQ(g().text(p1d::floor, 1), "3.00");
    for (int col : {p1d::cpr, p1d::reset, p1d::floor}) EXPECT_NE(bg(col, 1), grid::kRed) << col;
}

TEST_F(Part1D, TypeChange_SbaToInverseSupportAsksForTheInverseCells) {
    open({test_rig::sba()});
    pick_type(1, "Inverse Support");
    for (int col : {p1d::amort_term, p1d::cpr, p1d::reset, p1d::annual_cap}) EXPECT_TRUE(not_applicable(col, 1)) << col;
    EXPECT_EQ(g().text(p1d::index, 1), "1mo LIBOR");
    EXPECT_EQ(min_of(p1d::margin, 1), "0");
    // The factor is emptied here instead of reset to 1.00, since an inverse type accepts only a
    // negative one. The SBA's margin of -0.5 would also fall below the new minimum of 0.
    for (int col : {p1d::rsf, p1d::margin, p1d::window, p1d::average_life, p1d::lifetime_cap}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(g().text(col, 1), "");
        EXPECT_EQ(bg(col, 1), grid::kRed);
    }
    EXPECT_EQ(g().text(p1d::floor, 1), "3.00");
}

TEST_F(Part1D, TypeChange_WithinAClassResetsTheFactorAndKeepsWhatStillApplies) {
    VrMbs ngn = test_rig::inverse_cmo_pt("NGN");
    ngn.type = 10;
    // A factor other than 1, so that the reset on the change to CMO-PT shows.
    ngn.rsf = "0.5";
    open({test_rig::sequential(), ngn});
    // Sequential -> HECM (both regular CMOs): the floor is asked for again.
    pick_type(1, "HECM");
    EXPECT_EQ(g().text(p1d::rsf, 1), "1.00");
    EXPECT_EQ(g().text(p1d::floor, 1), "");
    EXPECT_EQ(bg(p1d::floor, 1), grid::kRed);
    // Average life and window apply to both types and come through unchanged, unlike the floor.
    EXPECT_EQ(g().text(p1d::average_life, 1), "4.5");
    EXPECT_EQ(g().text(p1d::window, 1), "01-06 to 12-15");
    // NGN -> CMO-PT: a window that passed its rule stays, a refused one is
    // asked for again.
    type_into(p1d::window, 2, "02-06 to 03-10");
    pick_type(2, "CMO-PT");
    EXPECT_EQ(g().text(p1d::rsf, 2), "1.00");
    EXPECT_EQ(g().text(p1d::window, 2), "02-06 to 03-10");
    EXPECT_EQ(g().text(p1d::cpr, 2), "15.0");
    EXPECT_EQ(g().text(p1d::floor, 2), "0.50");
    EXPECT_EQ(g().text(p1d::lifetime_cap, 2), "25.00");
    user.answer_when("The begin month must be between 1 and 12", Answer::OK);
    type_into(p1d::window, 2, "13-06 to 03-10");
    pick_type(2, "NGN");
    // Until the type changes, a refused window stays in its cell as typed; the change is what
    // clears it.
    EXPECT_EQ(g().text(p1d::window, 2), "");
    EXPECT_EQ(bg(p1d::window, 2), grid::kRed);
}

}  // namespace
}  // namespace tessaly::alm
