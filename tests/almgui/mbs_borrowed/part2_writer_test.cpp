// The Part 2 writers as the program installs them: the borrow.dat records,
// the borrowed-funds lines and their line data, the row checks in their
// order, the red-cell refusals and the print copy.
#include "almgui/mbs_borrowed/part2_writer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/almgui/mbs_borrowed/borrowed_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Borrowing;
using test_rig::line_of;
namespace p2 = part2_col;

// The stored copies are what a refused save is measured against. The borrow.dat copy is taken in
// open_rows, so a test has to load its rows that way before it calls expect_untouched.
class Part2Writer : public test_rig::BorrowedRig {
protected:
    // Read after the base setup, which puts the statement files in place.
    void SetUp() override {
        BorrowedRig::SetUp();
        stored_finance = scenario_bytes("finance.dat");
        stored_fmvinc = scenario_bytes("fmvinc.dat");
    }
    // The writer the module installed, as Save, the run and the save-all call it.
    Integer save(const std::string& file = "borrow.dat") {
        Integer status = 0;
        screen_writer(Screen::Borrowed_Funds)(file, status);
        return status;
    }
    // The print writer is found by the screen's name as text, while the save writer is found by
    // its enum value. Both lookups depend on the module having installed its writers.
    Integer print(const std::string& file = "borrow.tmp") {
        Integer status = 0;
        print_writer("Borrowed_Funds")(file, status);
        return status;
    }
    // A field of the first record of a file the writer wrote.
    double field_of(const std::string& file, const char* name, int record = 1) {
        // Records count from 1 here. A record number outside the file makes at() throw, which
        // fails the test instead of reading past the end.
        rt::TextReader in((dir / "ALM01" / file).string());
        const HoldingsFile f = read_holdings_file(in, borrow_layout(), 1000);
        return f.records.at(size_t(record - 1)).items[holdings_field(borrow_layout(), name)].number;
    }
    // Compares bytes and not totals, so a rewrite that keeps the amounts but changes the format
    // counts as a change too.
    void expect_untouched() {
        EXPECT_EQ(scenario_bytes("borrow.dat"), stored_borrow);
        EXPECT_EQ(scenario_bytes("finance.dat"), stored_finance);
        EXPECT_EQ(scenario_bytes("fmvinc.dat"), stored_fmvinc);
    }
    // The copy is taken after loading, because opening the rows is what puts borrow.dat in place.
    BorrowedFunds& open_rows(const std::vector<Borrowing>& rows) {
        BorrowedFunds& s = open(rows);
        stored_borrow = scenario_bytes("borrow.dat");
        return s;
    }

    std::string stored_borrow, stored_finance, stored_fmvinc;
};

// One borrowing of each shape the record takes.
std::vector<Borrowing> six_borrowings() {
    Borrowing term;  // FR Term on line 105
    Borrowing libor;
    // 15 characters long, so the record keeps "LIBOR-LOAN-0".
    libor.id = "LIBOR-LOAN-0001";  // cut to 12
    libor.issuer = "Correspondent Bank";
    libor.line = 106;
    libor.balance = "2500";
    libor.mm = 3, libor.dd = 15, libor.yy = 12;
    libor.cost = "3.125";
    libor.interest_paid = 3;
    libor.rsf = "0.75";
    libor.type = 4;
    // The first conversion date, 09-01-08, falls before the maturity of 03-15-12, so the row
    // passes its check.
    libor.cm = 9, libor.cd = 1, libor.cy = 8;
    libor.strike = "2.5";
    Borrowing balloon;
    balloon.id = "BAL1";
    balloon.line = 104;  // on no line
    balloon.type = 8;
    // Amortizing over 10 years and 6 months is longer than the 5-year balloon, as the balloon
    // check demands.
    balloon.amort_years = 10, balloon.amort_months = 6, balloon.balloon_years = 5;
    Borrowing amort;
    amort.id = "AMORT1";
    amort.line = 110;
    amort.type = 3;
    amort.amort = 2;
    amort.interest_paid = 6;
    Borrowing vr;
    vr.id = "VR1";
    vr.line = 107;
    vr.type = 1;
    vr.repricing = 4;
    // A negative factor, so the golden file also covers the sign.
    vr.rsf = "-1.5";
    Borrowing spmma;
    spmma.id = "SPMMA1";
    spmma.line = 108;
    spmma.type = 9;
    spmma.prepay = 3.5;
    return {term, libor, balloon, amort, vr, spmma};
}

TEST_F(Part2Writer, Save_WritesEveryRowAsThePartsRecord) {
    BorrowedFunds& s = open_rows(six_borrowings());
    s.set_changed();
    s.save();
    EXPECT_FALSE(s.changed());
    EXPECT_TRUE(user.boxes().empty());
    const std::string written = scenario_bytes("borrow.dat");
    test::expect_golden("borrowed/borrow_six_types.dat", written);
    // An FR Term row: no flag column, 0 for every field its type does not
    // use and "0.0" for the strike.
    EXPECT_BYTES_EQ(
        "FHLB0001     Home Loan Bank             105  1000  6   30   10  4.25  2  1  2   0   0   0   0  0.0  0   0 "
        "  0   0   0   0  ",
        line_of(written, 3));
    // The print copy is the same file under its own name.
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(scenario_bytes("borrow.tmp"), written);
}

TEST_F(Part2Writer, Save_SetsAllSixLinesWithTheirAverageCostAndFactor) {
    Borrowing a;
    a.balance = "100", a.cost = "4", a.rsf = "1";
    Borrowing b;
    b.balance = "300", b.cost = "6", b.rsf = "0.5";
    Borrowing none;  // a row on no line adds to nothing
    none.line = 104;
    none.balance = "50";
    open_rows({a, b, none});
    ASSERT_EQ(save(), 0);
    const std::string finance = scenario_bytes("finance.dat");
    EXPECT_EQ(line_of(finance, 105), " 400 ");
    for (int line = 106; line <= 110; ++line) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    EXPECT_EQ(line_of(finance, 111), " 400 ");
    EXPECT_EQ(line_of(finance, 104), " 1040 ");  // not Part 2's
    EXPECT_EQ(finance_amount[105], 400);

    const std::string fmvinc = scenario_bytes("fmvinc.dat");
    // Builds a whole line as the file should hold it. The yield comes first and the factor appears
    // twice, the second time multiplied by the last argument; the numbers around them are the same
    // in each record checked here.
    auto record = [](Single yield, Single factor, Single other) {
        std::string out = rt::print_form(yield);
        for (Single v : {1.0f, 2.0f, 3.0f, 100.0f, 0.0f, 0.0f, factor, factor * other, 1.0f, 6.0f})
            out += rt::print_form(v);
        return out;
    };
    // Records run 22 behind the statement lines: 105 is record 83, and 106 to 110 are 84 to 88.
    // Record 82 lies just below that range and must keep its stored text.
    EXPECT_EQ(line_of(fmvinc, 83), record(5.5f, 0.625f, 1));
    for (int r = 84; r <= 88; ++r) EXPECT_EQ(line_of(fmvinc, r), record(0, 0, 1)) << r;
    EXPECT_EQ(line_of(fmvinc, 82), line_of(stored_fmvinc, 82));
}

TEST_F(Part2Writer, Save_AnEmptyGridWritesTheHeadAndZeroLines) {
    open_rows({});
    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ("0\r\n 0 \r\n", scenario_bytes("borrow.dat"));
    const std::string finance = scenario_bytes("finance.dat");
    for (int line = 105; line <= 111; ++line) EXPECT_EQ(line_of(finance, line), " 0 ") << line;
    EXPECT_EQ(part5c_yield[83], 0);
    EXPECT_EQ(part5c_rsf_rising[88], 0);
    EXPECT_EQ(part5c_rsf_falling[88], 0);
}

// Each case is one row loaded white (a maturity the loader would colour red
// is made white again, as a draft could hold it) and saved.
struct RowCase {
    const char* name;
    Borrowing row;
    const char* message;  // nullptr: the row passes
    // Left at 0 for a passing row, where the test returns before reading it.
    int red_col;
};

// GoogleTest finds this function by the type's namespace and prints the case name when a test
// fails. Without it the parameter would be shown as raw bytes.
void PrintTo(const RowCase& k, std::ostream* os) { *os << k.name; }

Borrowing maturing(int mm, int dd, int yy) {
    Borrowing b;
    b.mm = mm, b.dd = dd, b.yy = yy;
    return b;
}
// The maturity is fixed at 06-30-10, so the conversion date passed in decides the result: 06-30-10
// passes and 07-01-10 fails. The strike is filled in to keep the rest of the row complete.
Borrowing converting(int type, int cm, int cd, int cy) {
    Borrowing b = maturing(6, 30, 10);
    b.type = type;
    b.cm = cm, b.cd = cd, b.cy = cy;
    b.strike = "2";
    return b;
}
// The first argument is the amortization term and the second the balloon term, both in years.
// Equal terms pass; 5 against 7 fails.
Borrowing balloon(int amort_years, int years) {
    Borrowing b;
    b.type = 8;
    b.amort_years = amort_years, b.balloon_years = years;
    return b;
}

class Part2RowChecks : public Part2Writer, public ::testing::WithParamInterface<RowCase> {
protected:
    // Year, month and day in one number, so comparing two keys as integers compares the dates.
    static constexpr Long statement_key = 20051231;  // the rig's 12-31-05
};

TEST_P(Part2RowChecks, Save_RefusesTheRowWithItsMessageAndWritesNothing) {
    const RowCase& k = GetParam();
    // The loader shows its own message for a maturity on or before the statement date. The answer
    // is scripted only for those rows, because the others load without a box.
    if (date_key(k.row.mm, k.row.dd, k.row.yy) <= statement_key)
        user.answer_when("Maturity dates must be later", Answer::OK);
    open_rows({k.row});
    // The loader may have coloured this cell red, and a red cell is refused before the row check
    // under test gets its turn.
    g().set_back_color(p2::maturity, 1, grid::kWhite);
    // Drops the loader's message, so the box count below covers the save alone. The beep counter
    // is not reset but read here, and the difference is checked later.
    user.clear_log();
    const int beeps = forms::app().beeps();
    if (k.message) user.answer(Answer::OK);
    const Integer status = save();
    if (!k.message) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(user.boxes().empty());
        return;
    }
    EXPECT_EQ(status, -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, k.message);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(bg(k.red_col, 1), grid::kRed);
    expect_untouched();
}

constexpr const char* kLater = "Maturity Date must be later than Financial Statement Date.";
constexpr const char* kHorizon = "Maturity Date cannot be more than 60 years from financial statement date.";
constexpr const char* kInvalid = "The First Conversion Date is not a valid date";
constexpr const char* kConversion = "The First Conversion Date must be on or before the Maturity Date.";
constexpr const char* kBalloon = "The Balloon Amortization Term must be greater than or equal to the Balloon Term.";

// Months to maturity ignore the day: 12-31-65 is month 720 and passes, while 01-01-66, one day
// later, is month 721 and fails. The conversion check applies to types 4, 5 and 7 here; type 2
// passes with a date that type 4 is refused for.
INSTANTIATE_TEST_SUITE_P(
    Cases, Part2RowChecks,
    ::testing::Values(RowCase{"MaturityOnTheStatementDate", maturing(12, 31, 5), kLater, p2::maturity},
                      RowCase{"MaturityTheDayAfter", maturing(1, 1, 6), nullptr, 0},
                      RowCase{"Maturity720MonthsOnWhateverItsDay", maturing(12, 31, 65), nullptr, 0},
                      RowCase{"Maturity721MonthsOn", maturing(1, 1, 66), kHorizon, p2::maturity},
                      RowCase{"ConversionOnTheMaturity", converting(4, 6, 30, 10), nullptr, 0},
                      RowCase{"ConversionADayAfterTheMaturity", converting(4, 7, 1, 10), kConversion, p2::conversion},
                      RowCase{"CallableConversionAfterTheMaturity", converting(7, 1, 1, 11), kConversion,
                              p2::conversion},
                      RowCase{"ConversionEmpty", converting(5, 0, 0, 0), kInvalid, p2::conversion},
                      RowCase{"ConversionIgnoredOnFixedTerm", converting(2, 7, 1, 10), nullptr, 0},
                      RowCase{"BalloonTermsEqual", balloon(7, 7), nullptr, 0},
                      RowCase{"BalloonAmortizingShorter", balloon(5, 7), kBalloon, p2::balloon_term}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Each save stops at the first failing row. Entering 05-00 makes the first row's terms equal at 5
// years, so it passes and the second save reaches the conversion date of the next row.
TEST_F(Part2Writer, Save_TheSecondFailingRowWaitsForTheFirstToBeCorrected) {
    Borrowing later = converting(4, 7, 1, 10);
    open_rows({balloon(5, 7), later});
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.boxes().back().box.text, kBalloon);
    g().user_enter(p2::balloon_term, 1, "05-00");
    user.answer(Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(user.boxes().back().box.text, kConversion);
    EXPECT_EQ(user.boxes().size(), 2u);
}

// 06-30-05 lies six months before the statement, which the save would refuse. Printing skips that
// check and still leaves finance.dat as it was.
TEST_F(Part2Writer, Print_AMaturityBeforeTheStatementDateStillGetsACopy) {
    user.answer_when("Maturity dates must be later", Answer::OK);
    open_rows({maturing(6, 30, 5)});
    g().set_back_color(p2::maturity, 1, grid::kWhite);
    EXPECT_EQ(print(), 0);
    EXPECT_EQ(field_of("borrow.tmp", "maturity_year"), 5);
    EXPECT_EQ(scenario_bytes("finance.dat"), stored_finance);
}

// The column can show its list in two wordings, and a right-click switches between them. The saved
// number must be 2 for both "Qtrly" and "Quarterly", so the text has to be looked up in the list
// now showing.
TEST_F(Part2Writer, AmortizationFrequency_IsReadFromTheListTheColumnShows) {
    Borrowing amort;
    amort.type = 3;
    amort.amort = 2;
    open_rows({amort});
    ASSERT_EQ(g().text(p2::amort_frequency, 1), "Qtrly");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(field_of("borrow.dat", "amort_frequency"), 2);
    g().user_right_click(p2::amort_frequency, 1);
    ASSERT_EQ(g().text(p2::amort_frequency, 1), "Quarterly");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(field_of("borrow.dat", "amort_frequency"), 2);
}

TEST_F(Part2Writer, Closing_YesWithAFailingRowOffersTheDraftAndStaysOpen) {
    BorrowedFunds& s = open_rows({balloon(5, 7)});
    s.set_changed();
    // Yes asks for the save, OK closes the message of the failing row, and No turns down the offer
    // of a draft. With the draft refused too, nothing is written, and the screen stays open with
    // the user's input.
    user.answer(Answer::Yes).answer(Answer::OK).answer_when("Part 2 input has errors or is incomplete.", Answer::No);
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.is_open());
    EXPECT_FALSE(close_cancelled);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\nPART 2 - BORROWED FUNDS\nbefore closing the screen?");
    expect_untouched();
}

}  // namespace
}  // namespace tessaly::alm
