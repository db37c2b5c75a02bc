// The seven business-loan formats read by the one parser: each format's
// fixture against its golden staging files, then the rules the formats differ
// by, row against staged values.
#include "almgui/import/mbl_formats.h"

#include <gtest/gtest.h>

#include "common/csv_text.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

// Every expected term, age and golden file below is counted to this month, so changing it changes
// them all. A loan opened in March 2005, for one, is 69 months old.
const StatementDate december_2010{12, 2010};

}  // namespace

// It stands outside the unnamed namespace because gtest looks it up through the namespace of
// YearsMonths, and that lookup does not see into an unnamed one.
void PrintTo(const YearsMonths& t, std::ostream* os) { *os << t.years << "y " << t.months << "m"; }

namespace {

std::vector<std::string> mbl_fixture_lines(const std::string& name) {
    return common::csv_lines(test::read_bytes(test::fixture("import/mbl/" + name + ".csv")));
}

// Every record ends in CR LF, the last one too. The same bytes serve the golden comparison and the
// read-back in stage.
std::string mbl_file_of(const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r + "\r\n";
    return bytes;
}

// What a parse stages, read back as the Part 1G and 1H screens will read it.
struct Staged {
    std::vector<StagedLoan> fixed;
    std::vector<StagedLoan> variable;
    // Lines count from 1 with the leading lines included, so 0 means that the parse did not fail.
    int failed_line = 0;
    std::string failure;
};

// Parses the lines and passes the result through the staging reader, so the tests below check
// values that have survived being written and read. The checks are EXPECTs because an ASSERT
// cannot return from a function that has a result.
Staged stage(const MblFormat& format, const std::vector<std::string>& lines) {
    const ParseOutcome outcome = parse_mbl_lines(format, lines, december_2010);
    Staged s;
    s.failed_line = outcome.failed_line;
    s.failure = outcome.failure;
    EXPECT_EQ(2u, outcome.records.size());
    // Without this return the two index accesses below could go past the end of the list.
    if (outcome.records.size() != 2) return s;
    auto fixed = parse_mbl_staging(mbl_file_of(outcome.records[0]), StagingPart::Part1G, "Part1GMBLS.dat");
    auto variable = parse_mbl_staging(mbl_file_of(outcome.records[1]), StagingPart::Part1H, "Part1HMBLS.dat");
    EXPECT_TRUE(fixed.ok()) << fixed.error().message;
    EXPECT_TRUE(variable.ok()) << variable.error().message;
    // A list the reader refused becomes an empty one; the EXPECT above has already recorded the
    // failure, and the caller can go on.
    s.fixed = fixed.value_or({});
    s.variable = variable.value_or({});
    return s;
}

struct MblFormatCase {
    Integer code;
    const char* name;
};

void PrintTo(const MblFormatCase& c, std::ostream* os) { *os << c.name; }

class MblFormatGolden : public ::testing::TestWithParam<MblFormatCase> {};

// Compares the writer's raw bytes and does not go through stage, so a change of spacing or number
// form is caught even where the reader would accept it.
TEST_P(MblFormatGolden, FixtureStagesItsGoldenFiles) {
    const auto& c = GetParam();
    const MblFormat* format = mbl_format(c.code);
    // An unknown code gives a null pointer, which has to stop the test before it is dereferenced.
    ASSERT_NE(nullptr, format);
    const ParseOutcome outcome = parse_mbl_lines(*format, mbl_fixture_lines(c.name), december_2010);
    ASSERT_FALSE(outcome.failed()) << "line " << outcome.failed_line << ": " << outcome.failure;
    ASSERT_EQ(2u, outcome.records.size());
    test_rig::expect_golden(std::string("mbl/") + c.name + ".Part1GMBLS.dat", mbl_file_of(outcome.records[0]));
    test_rig::expect_golden(std::string("mbl/") + c.name + ".Part1HMBLS.dat", mbl_file_of(outcome.records[1]));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, MblFormatGolden,
                         ::testing::Values(MblFormatCase{11, "bls"}, MblFormatCase{12, "cbs"}, MblFormatCase{13, "mbc"},
                                           MblFormatCase{14, "generic"}, MblFormatCase{15, "centennial"},
                                           MblFormatCase{16, "mbfs"}, MblFormatCase{17, "commercial_alliance"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's rows of one format, staged.
Staged staged(Integer code, const std::string& fixture) { return stage(*mbl_format(code), mbl_fixture_lines(fixture)); }

// Returns a reference into the list it was given, so that list has to outlive the result; the
// tests keep their Staged in a local for this reason. If an identifier occurs twice the first loan
// is returned.
const StagedLoan& loan(const std::vector<StagedLoan>& loans, const std::string& id) {
    for (const auto& l : loans) {
        if (l.id == id) return l;
    }
    // Static, so that the reference stays valid after the return. A missing loan then fails the
    // test by name, and the checks that follow compare against default values and do not crash.
    static const StagedLoan none;
    ADD_FAILURE() << id << " was not staged";
    return none;
}

// Keeps the staging order, so comparing the result also checks that the rows stay in the order of
// the file.
std::vector<std::string> ids(const std::vector<StagedLoan>& loans) {
    std::vector<std::string> out;
    for (const auto& l : loans) out.push_back(l.id);
    return out;
}

// The rule checked is that a format's column count is at least the highest column number it uses.
// Whoever moves a field to a column further right has to raise the count with it.
TEST(MblFormats, EveryFormatHasARowAndReadsAtLeastItsColumns) {
    for (Integer code = 11; code <= 17; ++code) {
        SCOPED_TRACE(code);
        const MblFormat* f = mbl_format(code);
        ASSERT_NE(nullptr, f);
        for (int column : {f->id_column, f->balance_column, f->rate_column, f->origination_column,
                           f->rate_type.column, f->repricing_date_column, f->interval.column, f->floor_column,
                           f->lifetime_column, f->stop_column, f->type_column, f->payment_column}) {
            EXPECT_LE(column, f->columns);
        }
    }
    // Codes next to and well below the range are refused; 1 is an investment format and has no row
    // in this table.
    EXPECT_EQ(nullptr, mbl_format(10));
    EXPECT_EQ(nullptr, mbl_format(1));
}

// The balance is staged in thousands and the origination as month and two-digit year. Terms are
// held as years and months: here 16 years of amortization with a balloon after 10.
TEST(GenericFormat, DerivedRowStagesTermsCountedToTheStatementDate) {
    const auto s = staged(14, "generic");
    const StagedLoan& l = loan(s.fixed, "GEN-001");
    EXPECT_EQ(120, l.balance);
    EXPECT_EQ(mbl_method::balloon, l.method);
    EXPECT_EQ(6, l.origination_month);
    EXPECT_EQ(5, l.origination_year);
    EXPECT_EQ((YearsMonths{16, 0}), l.original_term);
    EXPECT_EQ((YearsMonths{10, 0}), l.balloon_term);
    EXPECT_EQ((YearsMonths{0, 0}), l.interest_only_term);
    EXPECT_EQ(0, l.rate);
}

// The fixture covers the payment types, both rate types and the row with a blank type, which ends
// the reading without an error.
TEST(GenericFormat, PaymentTypesRateTypesAndTheStopRow) {
    const auto s = staged(14, "generic");
    EXPECT_EQ((std::vector<std::string>{"GEN-001", "GEN-003", "GEN-005-A-VERY-LONG-LOAN"}), ids(s.fixed));
    EXPECT_EQ((std::vector<std::string>{"GEN-002", "GEN-004"}), ids(s.variable)) << "the blank type ends the file";

    const StagedLoan& lower_balloon = loan(s.variable, "GEN-002");
    EXPECT_EQ(250, lower_balloon.balance);
    EXPECT_EQ(6.5f, lower_balloon.rate);
    EXPECT_EQ((YearsMonths{1, 0}), lower_balloon.repricing_interval);
    EXPECT_EQ(18, lower_balloon.lifetime_max) << "a lifetime of 0 means 18";
    EXPECT_EQ(9, lower_balloon.annual_cap);
    EXPECT_EQ(3, lower_balloon.floor);

    // An interest-only loan is staged as a line of credit in this format: its ten years go into
    // the original term and there is no balloon.
    const StagedLoan& interest_only = loan(s.fixed, "GEN-003");
    EXPECT_EQ(mbl_method::line_of_credit, interest_only.method);
    EXPECT_EQ((YearsMonths{10, 0}), interest_only.original_term);
    EXPECT_EQ((YearsMonths{0, 0}), interest_only.balloon_term);

    // An unknown payment type does not drop the row; the loan is staged with its terms and marked
    // as unrecognised.
    const StagedLoan& unknown = loan(s.variable, "GEN-004");
    EXPECT_EQ(mbl_method::unrecognised, unknown.method);
    EXPECT_EQ((YearsMonths{3, 0}), unknown.original_term);
    EXPECT_EQ((YearsMonths{3, 0}), unknown.repricing_interval);
    EXPECT_EQ(12.5f, unknown.lifetime_max);

    // Compared in print form, which begins with a blank in the place of the sign, because 1234.568
    // has no exact float value to compare with.
    EXPECT_EQ(" 1234.568", rt::str(loan(s.fixed, "GEN-005-A-VERY-LONG-LOAN").balance));
}

TEST(GenericFormat, BlankPaymentTypeOnRowThreeStagesRowsOneAndTwoOnly) {
    const std::vector<std::string> lines = {
        "LoanID,Amortizing/Balloon,PrincipalBal,LoanCloseDate,MaturityDate,InterestRate,PIPmt,Fix/Var",
        "L1,AMORTIZING,1000,01/01/2010,01/01/2015,5,100,F",
        "L2,BALLOON,1000,01/01/2010,01/01/2015,5,100,V",
        "L3,,1000,01/01/2010,01/01/2015,5,100,F",
        "L4,AMORTIZING,1000,01/01/2010,01/01/2015,5,100,F",
    };
    const auto s = stage(*mbl_format(14), lines);
    // The blank type is an ordinary end and no failure. L4 is a complete row and still is not
    // staged, since nothing after the blank type is read.
    EXPECT_EQ(0, s.failed_line);
    EXPECT_EQ((std::vector<std::string>{"L1"}), ids(s.fixed));
    EXPECT_EQ((std::vector<std::string>{"L2"}), ids(s.variable));
}

// The lines hold text that is neither a loan nor a number, so a format that skipped one line too
// few would be likely to fail or stage something here.
TEST(MblFormats, OnlyTheLeadingLinesStageNothing) {
    for (const auto& f : mbl_formats()) {
        SCOPED_TRACE(f.code);
        const std::vector<std::string> lines(static_cast<size_t>(f.leading_lines), "title or header");
        const auto s = stage(f, lines);
        EXPECT_EQ(0, s.failed_line);
        EXPECT_TRUE(s.fixed.empty());
        EXPECT_TRUE(s.variable.empty());
    }
}

TEST(MblFormats, AnUnreadableRowEndsTheParseNamingItsLineAndColumn) {
    // In each case the last line is the bad one, so the expected number is also the count of
    // lines, header included. The limits in play are 32767 for a 16-bit integer, which 40000 and
    // 99999 exceed, and about 3.4E+38 for single precision. The last case has valid dates, but
    // January 2010 to January 5000 is 35880 months; that is a derived value, so its message names
    // no column.
    struct Case {
        const char* name;
        Integer code;
        std::vector<std::string> lines;
        int line;
        const char* failure;
    } cases[] = {
        {"a year beyond 16 bits", 14,
         {"header", "L1,AMORTIZING,1000,01/01/2010,01/01/2015,5,100,F",
          "L2,AMORTIZING,1000,01/01/2010,12/31/40000,5,100,F"},
         3, "the date \"12/31/40000\" in column 5 is out of range"},
        {"a repricing interval beyond 16 bits", 14,
         {"header", "L1,AMORTIZING,1000,01/01/2010,01/01/2015,5,100,V,01/01/2011,99999"}, 2,
         "the whole number \"99999\" in column 10 is out of range"},
        {"a balance beyond single precision", 17,
         {"header", "N1,Name,01,1E+39,01-01-2010,01-01-2015,5,100,00"}, 2,
         "the number \"1E+39\" in column 4 is out of range"},
        {"a date written year first", 14,
         {"header", "L1,AMORTIZING,1000,01/01/2010,01/01/2015,5,100,F",
          "L2,AMORTIZING,1000,2031/06/15,01/01/2035,5,100,F"},
         3, "the date \"2031/06/15\" in column 4 is not a date in the form month/day/year, such as 06/15/2031"},
        {"a dash date written day first", 17,
         {"header", "N1,Name,01,1000,15-06-2008,01-01-2015,5,100,00"}, 2,
         "the date \"15-06-2008\" in column 5 is not a date in the form month-day-year, such as 06-15-2031"},
        {"a day beyond the month names' dates", 16,
         {"header", "01,M1,CRE,500,250,40-MAR-05,15-MAR-15,6,F,,,,,,,4000"}, 2,
         "the date \"40-MAR-05\" in column 6 is not a date in the form day-month-year, such as 15-JUN-31"},
        {"a month name the format does not know, which would read as January", 16,
         {"header", "01,M1,CRE,500,250,15-Sept-09,15-MAR-15,6,F,,,,,,,4000"}, 2,
         "the date \"15-Sept-09\" in column 6 is not a date in the form day-month-year, such as 15-JUN-31"},
        {"a rate with a dollar sign where the format reads plain numbers", 11,
         {"header", "L,BLS-1,,,,,,,,,,,1200,,,A,01/01/2010,,,,$5,FR,,,100000"}, 2,
         "the number \"$5\" in column 21 is not a number"},
        {"a balance with a word after it", 14,
         {"header", "L1,AMORTIZING,1000 USD,01/01/2010,01/01/2015,5,100,F"}, 2,
         "the number \"1000 USD\" in column 3 is not a number"},
        {"a balance in brackets", 14,
         {"header", "L1,AMORTIZING,(1000),01/01/2010,01/01/2015,5,100,F"}, 2,
         "the number \"(1000)\" in column 3 is not a number"},
        {"months to the next repricing written as a word", 14,
         {"header", "L1,BALLOON,1000,01/01/2010,01/01/2015,5,100,V,01/01/2011,twelve"}, 2,
         "the whole number \"twelve\" in column 10 is not a number"},
        {"a maturity too far away to count in months", 14,
         {"header", "L1,AMORTIZING,1000,01/01/2010,01/01/5000,5,100,F"}, 2,
         "a term or amount worked out from its values is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = stage(*mbl_format(c.code), c.lines);
        EXPECT_EQ(c.line, s.failed_line);
        EXPECT_EQ(c.failure, s.failure);
        // Rows before the bad line, such as L1, are given up too: a failed parse leaves both lists
        // empty, so a file is never imported in part.
        EXPECT_TRUE(s.fixed.empty());
        EXPECT_TRUE(s.variable.empty());
    }
}

// The method of an interest-only loan depends on its dates and rate type: with an end to the
// interest-only period it is a balloon loan, fixed or variable, and without one a line of credit.
TEST(CooperativeBusinessServices, InterestOnlyLoansAndTheRepricingWords) {
    const auto s = staged(12, "cbs");
    EXPECT_EQ((std::vector<std::string>{"CBS-001", "CBS-003", "CBS-005", "CBS-008"}), ids(s.fixed));
    EXPECT_EQ((std::vector<std::string>{"CBS-002", "CBS-004", "CBS-006", "CBS-007", "CBS-009"}), ids(s.variable));

    // All three terms are set at once: 18 months of interest only, 20 years of amortization and a
    // balloon at 10 years.
    const StagedLoan& io_fixed = loan(s.fixed, "CBS-003");
    EXPECT_EQ(mbl_method::interest_only_balloon_fixed, io_fixed.method);
    EXPECT_EQ((YearsMonths{1, 6}), io_fixed.interest_only_term);
    EXPECT_EQ((YearsMonths{20, 0}), io_fixed.original_term);
    EXPECT_EQ((YearsMonths{10, 0}), io_fixed.balloon_term);
    const StagedLoan& io_variable = loan(s.variable, "CBS-004");
    EXPECT_EQ(mbl_method::interest_only_balloon_variable, io_variable.method);
    EXPECT_EQ((YearsMonths{1, 6}), io_variable.interest_only_term);
    EXPECT_EQ((YearsMonths{0, 3}), io_variable.repricing_interval);
    const StagedLoan& io_long = loan(s.variable, "CBS-009");
    EXPECT_EQ(mbl_method::interest_only, io_long.method) << "maturity beyond the amortization term";
    // With the maturity beyond the amortization term there is no balloon left to pay, so the term
    // is 0.
    EXPECT_EQ((YearsMonths{0, 0}), io_long.balloon_term);

    EXPECT_EQ(mbl_method::line_of_credit, loan(s.fixed, "CBS-005").method) << "no end of the interest-only period";
    EXPECT_EQ(mbl_method::unrecognised, loan(s.fixed, "CBS-008").method);
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "CBS-002").repricing_interval);
    EXPECT_EQ((YearsMonths{5, 0}), loan(s.variable, "CBS-007").repricing_interval);
    // A word outside the table stages 0 (marked red at the merge), never the
    // interval of the row before it.
    EXPECT_EQ((YearsMonths{0, 0}), loan(s.variable, "CBS-006").repricing_interval);
}

TEST(CooperativeBusinessServices, PaymentIsScaledByTheParticipationPercent) {
    const auto s = staged(12, "cbs");
    // 150000 paying 1500 x 50 % at 5.5 %: 544 payments left after 41 months.
    const StagedLoan& half = loan(s.variable, "CBS-002");
    // 41 months gone and 544 to come are 585, or 48.75 years, which is staged as 49. Terms go to a
    // whole year here, so a small change in the payment may not show.
    EXPECT_EQ((YearsMonths{49, 0}), half.original_term);
    // An empty percentage makes the payment 0: 9 months old + 720 -> 61 years.
    EXPECT_EQ((YearsMonths{61, 0}), loan(s.variable, "CBS-007").original_term);
}

// The repricing code is read by its exact text and not as a number: "15" means 15 years, but "02"
// means one month, the same as "X". The word "no" gives an interval of 0.
TEST(MiBusinessConnection, ReplacementOriginationAndFrequencyCodes) {
    const auto s = staged(13, "mbc");
    const StagedLoan& amortized = loan(s.fixed, "MBC-001");
    EXPECT_EQ(3, amortized.origination_month);
    EXPECT_EQ(10, amortized.origination_year);
    // The interest-only loan becomes a line of credit here as well, with its term in the original
    // term and a lifetime maximum of 18.
    const StagedLoan& interest_only = loan(s.variable, "MBC-002");
    EXPECT_EQ(mbl_method::line_of_credit, interest_only.method);
    EXPECT_EQ(6, interest_only.origination_month);
    EXPECT_EQ((YearsMonths{3, 0}), interest_only.original_term);
    EXPECT_EQ((YearsMonths{0, 3}), interest_only.repricing_interval);
    EXPECT_EQ(18, interest_only.lifetime_max);
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "MBC-003").repricing_interval) << "X";
    EXPECT_EQ((YearsMonths{15, 0}), loan(s.variable, "MBC-004").repricing_interval) << "15";
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "MBC-005").repricing_interval) << "02";
    EXPECT_EQ((YearsMonths{0, 0}), loan(s.variable, "MBC-006").repricing_interval) << "no";
    EXPECT_EQ(mbl_method::unrecognised, loan(s.fixed, "MBC-007").method);
    EXPECT_EQ((std::vector<std::string>{"MBC-001", "MBC-007"}), ids(s.fixed)) << "the blank type ends the file";
}

// Two amounts are in use: the balance staged is the retained 250 thousand, while the terms are
// worked out from the full principal. Using the retained amount for the terms would shorten them.
TEST(MemberBusinessFinancialServices, LoanTypeCodesBalancesAndFrequencies) {
    const auto s = staged(16, "mbfs");
    const StagedLoan& retained = loan(s.fixed, "MBFS-001");
    EXPECT_EQ(250, retained.balance);
    EXPECT_EQ(3, retained.origination_month);
    EXPECT_EQ(5, retained.origination_year);
    // The terms come from the 500000 principal: 4000 a month at 6 % leaves 197
    // payments after 69 months, 266 -> 264.
    EXPECT_EQ((YearsMonths{22, 0}), retained.original_term);
    // The amortization comes from the payment, and the method is a balloon because the loan falls
    // due before those 22 years are over.
    EXPECT_EQ(mbl_method::balloon, retained.method);

    // The two codes differ in their last letter only, so the comparison has to take in the whole
    // code; "lonr" also shows that lower case is accepted.
    EXPECT_EQ(mbl_method::line_of_credit, loan(s.variable, "MBFS-002").method) << "lonr";
    EXPECT_EQ((YearsMonths{2, 0}), loan(s.variable, "MBFS-002").original_term);
    EXPECT_NE(mbl_method::line_of_credit, loan(s.variable, "MBFS-003").method) << "LON";
    // With code O the interval is a number of months from another column, 36 giving three years.
    // If that column is empty, or the code is unknown like Z, it falls back to one month.
    EXPECT_EQ((YearsMonths{3, 0}), loan(s.variable, "MBFS-003").repricing_interval) << "O with 36";
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "MBFS-004").repricing_interval) << "O with nothing";
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "MBFS-005").repricing_interval) << "Z";
    // Month names are matched whatever their case, "Jan" as well as "SEP". Both are checked
    // because a name outside the list is refused and not taken for January.
    EXPECT_EQ(1, loan(s.variable, "MBFS-005").origination_month) << "Jan";
    EXPECT_EQ(9, loan(s.fixed, "MBFS-006").origination_month) << "SEP";
}

// The class is compared as text, so "3" and "03" are two different classes and only "03" is a line
// of credit. Turning the column into a number would merge them.
TEST(CommercialAlliance, ClassCodesRateCodesAndRepricing) {
    const auto s = staged(17, "commercial_alliance");
    EXPECT_EQ((std::vector<std::string>{"CA-001", "CA-002"}), ids(s.fixed)) << "the blank class ends the file";
    EXPECT_NE(mbl_method::line_of_credit, loan(s.fixed, "CA-001").method) << "3";
    EXPECT_EQ(mbl_method::line_of_credit, loan(s.fixed, "CA-002").method) << "03";
    // A loan without a repricing date of its own still gets one, June 2007 here, together with an
    // interval of one month.
    const StagedLoan& no_date = loan(s.variable, "CA-003");
    EXPECT_EQ(6, no_date.repricing_month);
    EXPECT_EQ(7, no_date.repricing_year);
    EXPECT_EQ((YearsMonths{0, 1}), no_date.repricing_interval);
    const StagedLoan& single_zero = loan(s.variable, "CA-004");
    EXPECT_EQ((YearsMonths{5, 0}), single_zero.repricing_interval);
    EXPECT_EQ(6, single_zero.repricing_month);
    EXPECT_EQ(12, single_zero.repricing_year);
    EXPECT_EQ((YearsMonths{0, 1}), loan(s.variable, "CA-005").repricing_interval);
}

// Only the exact rate-type codes are taken, so "fr" and "VRX" lose their rows while the reading
// goes on. An empty line is skipped as well, unlike in the Centennial format, where it ends the
// file.
TEST(BusinessLendingSolutions, PaymentFrequenciesCapsLifetimesAndSkippedRows) {
    const auto s = staged(11, "bls");
    EXPECT_EQ((std::vector<std::string>{"BLS-001", "BLS-006"}), ids(s.fixed));
    EXPECT_EQ((std::vector<std::string>{"BLS-002", "BLS-004", "BLS-007"}), ids(s.variable))
        << "fr and VRX are dropped, the empty line skipped";

    // 122 payments on 300000 + 700000, staged as 300; opened this month.
    const StagedLoan& million = loan(s.fixed, "BLS-001");
    // Only the 300000 part is staged as the balance, but the payments are counted on the whole
    // million, as the payment covers both parts.
    EXPECT_EQ(300, million.balance);
    EXPECT_EQ((YearsMonths{10, 0}), million.original_term);  // 122 rounds down
    EXPECT_EQ(mbl_method::amortizing, million.method);

    const StagedLoan& biweekly = loan(s.variable, "BLS-002");
    // A cap counts only when it is above zero: 0 and -1 both give 9, while the 2 of BLS-004 is
    // kept.
    EXPECT_EQ(9, biweekly.annual_cap) << "a cap of 0";
    EXPECT_EQ(11.5f, biweekly.lifetime_max);
    EXPECT_EQ((YearsMonths{1, 0}), biweekly.repricing_interval);
    const StagedLoan& capped = loan(s.variable, "BLS-004");
    EXPECT_EQ(2, capped.annual_cap);
    EXPECT_EQ(18, capped.lifetime_max) << "no lifetime increase";
    EXPECT_EQ(9, loan(s.variable, "BLS-007").annual_cap) << "a cap of -1";
    EXPECT_EQ(9.5f, loan(s.variable, "BLS-007").lifetime_max);
    EXPECT_EQ(0, loan(s.fixed, "BLS-006").rate);
}

TEST(BusinessLendingSolutions, MonthlyPaymentByFrequencyCode) {
    // The payment of 1200 is turned into a monthly one first. M: 100000 / 1200 = 83.3, so 84. B:
    // 26 payments a year are 2600 a month, so 39. Q: 400 a month, so 250. A: 100 a month would
    // need 1000 payments, which is held to 720. W is not a code of its own here and counts as
    // monthly.
    const std::pair<const char*, Integer> cases[] = {
        // 100000 at 0 %: the months left are the balance over the monthly payment.
        {"M", 84}, {"B", 39}, {"Q", 250}, {"A", 720}, {"W", 84},
    };
    for (const auto& [code, payments] : cases) {
        SCOPED_TRACE(code);
        // Indexes count from 0 and the messages from 1, so fields[20] is the rate in column 21.
        std::vector<std::string> fields(85);
        fields[1] = "L";
        fields[12] = "1200";
        fields[15] = code;
        // The loan opens in the statement month, so no months have passed and the original term is
        // made of the remaining payments alone.
        fields[16] = "12/01/2010";
        fields[20] = "0";
        fields[21] = "FR";
        fields[24] = "100000";
        fields[47] = "12/01/2010";
        std::string row;
        // Every field is followed by a comma, so the row ends in one more empty column.
        for (const auto& f : fields) row += f + ",";
        const auto s = stage(*mbl_format(11), {"header", row});
        ASSERT_EQ(1u, s.fixed.size());
        // The expected value goes through round_original_term because the staged term is rounded
        // in the same way; the test is about the payment count and not about the rounding.
        EXPECT_EQ(round_original_term(payments), s.fixed[0].original_term.total_months());
    }
}

// The one loan-term column is used in two ways: for a line of credit it is the original term and
// there is no balloon, for other loans it is the balloon term and the amortization is worked out
// separately.
TEST(CentennialLending, LineOfCreditFlagLoanTermAndRateType) {
    const auto s = staged(15, "centennial");
    EXPECT_EQ((std::vector<std::string>{"CEN-001", "CEN-002"}), ids(s.fixed));
    EXPECT_EQ((std::vector<std::string>{"CEN-003", "CEN-004"}), ids(s.variable)) << "the empty line ends the file";
    const StagedLoan& credit_line = loan(s.fixed, "CEN-002");
    EXPECT_EQ(mbl_method::line_of_credit, credit_line.method);
    EXPECT_EQ((YearsMonths{5, 0}), credit_line.original_term);
    EXPECT_EQ((YearsMonths{0, 0}), credit_line.balloon_term);
    const StagedLoan& balloon = loan(s.fixed, "CEN-001");
    EXPECT_EQ((YearsMonths{5, 0}), balloon.balloon_term) << "the loan term is the balloon term";
    EXPECT_EQ((YearsMonths{1, 0}), loan(s.variable, "CEN-003").repricing_interval);
    EXPECT_EQ(18, loan(s.variable, "CEN-003").lifetime_max);
}

// Whatever a row holds, every format either stages it or names the line that
// stopped it; nothing else (the sanitizers watch the arithmetic).
TEST(MblFormats, HostileRowsStageOrFailCleanly) {
    // The rows mix open quotes, thousands of empty columns, one huge field, signs without digits,
    // hexadecimal and octal forms, negative date parts and values at the edge of their type. 1e38
    // still fits single precision, but sums and products of such values need not, so the
    // arithmetic behind the terms is tried as well as the reading.
    const std::string rows[] = {
        "\"\"\",,,\"",
        std::string(5000, ','),
        std::string(3000, 'x'),
        "1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38",
        "-1/-1/-1,-5/-5/-99999,13/45/-32768,&HFFFF,&O777,1D5,-0,.,-,+,$,%,$%,F,FIXED,00,VR,FR",
        "ID,AMORTIZING,3e38,12/31/9999,1/1/1,100,-3e38,F,1/1/1,-32768,1e-45,-1e-45",
        "ID,INTEREST ONLY,1,-1/1/2000,1/-1/2000,1,1,V,-1/1/1,0,0,0,0,0,0,0,0,0,0,0,0,0,-1/1/2000",
        "A,AMORTIZED,1,01-JAN-59,31-DEC-60,1,1,F,01-XXX-99,O,99999,1,1,1,1,1",
    };
    for (const auto& f : mbl_formats()) {
        for (const auto& row : rows) {
            // Cut to 60 characters so that the rows with thousands of characters do not flood the
            // report.
            SCOPED_TRACE(std::to_string(f.code) + ": " + row.substr(0, 60));
            std::vector<std::string> lines(static_cast<size_t>(f.leading_lines), "header");
            // The row in every position a format looks at.
            for (int shift = 0; shift < 3; ++shift) lines.push_back(std::string(static_cast<size_t>(shift), ',') + row);
            // The three shifted rows are parsed as one file, so once a row fails, the rows after
            // it are not looked at in that pass.
            const auto s = stage(f, lines);
            if (s.failed_line) {
                // The leading lines are not parsed, so a failure can only name a line behind them.
                EXPECT_GT(s.failed_line, f.leading_lines);
                EXPECT_FALSE(s.failure.empty());
                // The outcome is all or nothing: a failed parse must not leave the rows that were
                // staged before the bad one.
                EXPECT_TRUE(s.fixed.empty() && s.variable.empty());
            }
            // A loan that was accepted has to be writable again, as the staging files are
            // rewritten from these values.
            for (const auto& l : s.fixed) EXPECT_FALSE(staged_loan_line(l, StagingPart::Part1G).empty());
            for (const auto& l : s.variable) EXPECT_FALSE(staged_loan_line(l, StagingPart::Part1H).empty());
        }
    }
}

}  // namespace
}  // namespace tessaly::alm::import
