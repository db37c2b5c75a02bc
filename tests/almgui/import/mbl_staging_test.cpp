// The term arithmetic every lender format shares, and the staging files the
// Part 1G and 1H screens read back.
#include "almgui/import/mbl_staging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using test_rig::ImportRig;

// The rate is a yearly percentage and a last part payment counts as a whole one. At 12 percent, 1
// percent a month on 100000 paid at 2000 takes about 69.7 payments, hence 70.
TEST(RemainingPayments, CountsSinglePrecisionPaymentsUpTo720) {
    // The limit of 720 is also the answer for a loan that never ends: 100000 at 6 percent bears
    // 500 of interest a month, so a payment of 400 never reduces it. A balance of zero or less
    // needs 0 payments.
    struct Case {
        const char* name;
        Single balance, payment, rate;
        Integer expected;
    } cases[] = {
        {"twelve percent", 100000, 2000, 12, 70},
        {"no interest, paid off exactly", 120000, 1000, 0, 120},
        {"six percent on a million", 1000000, 11000, 6, 122},
        {"nothing owed", 0, 1000, 6, 0},
        {"a negative balance", -500, 1000, 6, 0},
        {"no payment", 100000, 0, 6, 720},
        {"payment below the interest", 100000, 400, 6, 720},
        {"one payment clears it", 900, 1000, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, remaining_payments(c.balance, c.payment, c.rate));
    }
}

// The count without the walk must be the walk's to the payment: the walk is
// the oracle, over the edge cases and a sweep of loans of every kind.
TEST(RemainingPayments, FoundWithoutWalkingAsTheWalkCountsThem) {
    // The edges are payments equal to the monthly interest and just either side of it, balances a
    // hair from the payment, negative payments and rates, rates of 100 percent a month and more,
    // and payments too small to change a Single balance (1e-20 against 5).
    struct Case {
        Single balance, payment, rate;
    } cases[] = {
        {100000, 2000, 12},  {120000, 1000, 0},   {1000000, 11000, 6},     {0, 1000, 6},
        {-500, 1000, 6},     {100000, 0, 6},      {100000, 400, 6},        {100000, 500, 6},
        {100000, 500.0001f, 6}, {100000, 499.9999f, 6}, {900, 1000, 12},  {1000, 1000, 0},
        {1000, 999.99f, 0},  {1000, 1000.01f, 0}, {3, 1, 0},              {1e-30f, 1, 6},
        {1e29f, 1e27f, 6},   {1e35f, 1e33f, 1200}, {1000, -10, 6},        {1000, 10, -6},
        {1000, 10, 1300},    {1000, 10, 1200},    {5, 1e-20f, 0},         {1e7f, 1, 0},
        {299999.99f, 2684.11f, 5.25f}, {250000, 1798.65f, 7}, {50000, 50000, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " " + std::to_string(c.payment) + " " + std::to_string(c.rate));
        EXPECT_EQ(remaining_payments_walked(c.balance, c.payment, c.rate),
                  remaining_payments(c.balance, c.payment, c.rate));
    }
    // Loans that end within a cent of the last payment, and loans of every
    // size, rate and term; a fixed seed, so a miss is found again.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0, 1);
    // Stops after five misses, so a broken count does not flood the log with up to 200000
    // failures.
    int misses = 0;
    for (int i = 0; i < 200000 && misses < 5; ++i) {
        // The exponent is uniform, so balances from 10 to 10 million are spread evenly over the
        // orders of magnitude instead of crowding at the top.
        const double balance = std::pow(10.0, 1 + 6 * unit(random));
        const double rate = i % 7 == 0 ? 0 : i % 11 == 0 ? 40 * unit(random) : 12 * unit(random);
        // Terms run from 1 to 760 months, past the limit of 720, so capped counts are compared
        // too.
        const int term = 1 + static_cast<int>(unit(random) * 760);
        const double r = rate / 1200;
        // The level payment that clears the balance in term months. A zero rate needs its own
        // branch, since the formula would divide zero by zero.
        double payment = r == 0 ? balance / term : balance * r / (1 - std::pow(1 + r, -term));
        if (i % 3 == 0) payment = std::round(payment * 100) / 100;  // to the cent, as a lender pays
        // Replaces the payment worked out above. Within half a millionth of the interest the
        // balance hardly moves, so rounding in Single decides whether the loan ends; with a zero
        // rate this gives a payment of 0.
        if (i % 13 == 0) payment = balance * r * (1 + (unit(random) - 0.5) * 1e-6);  // near the interest
        // Narrowed once before both calls, so the two counts start from identical Single values.
        const auto b = static_cast<Single>(balance), p = static_cast<Single>(payment);
        const auto q = static_cast<Single>(rate);
        const Integer walked = remaining_payments_walked(b, p, q), found = remaining_payments(b, p, q);
        if (walked != found) {
            ++misses;
            ADD_FAILURE() << "balance " << b << " payment " << p << " rate " << q << ": walked " << walked
                          << ", found " << found;
        }
    }
}

// 125 months are 10 years 5 months and go down to 120; 126 reach the sixth month and go up to 132.
// Terms under six months, zero and negative ones included, come back unchanged.
TEST(RoundOriginalTerm, WholeYearsWithTheSixthMonthRoundingUpAndShortTermsKept) {
    const std::pair<Integer, Integer> cases[] = {
        {125, 120}, {126, 132}, {17, 12}, {11, 12}, {5, 5}, {6, 12}, {0, 0}, {12, 12}, {131, 132}, {-7, -7},
    };
    for (const auto& [months, expected] : cases) {
        SCOPED_TRACE(months);
        EXPECT_EQ(expected, round_original_term(months));
    }
}

TEST(DeriveAmortizedTerms, AgePlusRemainingPaymentsAgainstTheMonthsToMaturity) {
    const StatementDate december_2010{12, 2010};
    // Balance, payment and rate, then origination month and year, then maturity month and year.
    // The zero rate makes the remaining count plain: 120000 / 1000 = 120.
    AmortizedLoan loan{120000, 1000, 0, 6, 2005, 6, 2015};
    // Age 66 + 120 payments = 186 -> 192; June 2005 to June 2015 is 120 months.
    auto d = derive_amortized_terms(loan, december_2010);
    // 186 months are 15 years 6 months, so the sixth month takes the term up to 16 years.
    EXPECT_EQ(192, d.original_months);
    EXPECT_EQ(120, d.balloon_months);
    EXPECT_EQ(mbl_method::balloon, d.method);

    // A balloon term equal to the original term is no balloon; one month less is.
    loan.maturity_year = 2021;  // June 2005 + 192 months
    d = derive_amortized_terms(loan, december_2010);
    EXPECT_EQ(192, d.balloon_months);
    EXPECT_EQ(mbl_method::amortizing, d.method);
    // May 2021 is 191 months after June 2005, one short of the original term of 192.
    loan.maturity_month = 5;
    EXPECT_EQ(mbl_method::balloon, derive_amortized_terms(loan, december_2010).method);

    // The balloon term given in months instead of a maturity date.
    d = derive_amortized_terms(loan, 192, december_2010);
    EXPECT_EQ(192, d.balloon_months);
    EXPECT_EQ(mbl_method::amortizing, d.method);
    EXPECT_EQ(mbl_method::balloon, derive_amortized_terms(loan, 191, december_2010).method);

    // Nothing owed: the original term is the rounded age (66 months).
    loan.balance = 0;
    // With no payments left only the age counts: 66 months are 5 years 6 months, which round up to
    // 72.
    EXPECT_EQ(72, derive_amortized_terms(loan, december_2010).original_months);
}

// January 2005 to January 9999 is 7994 years, or 95928 months, while a 16-bit count ends at 32767.
// The error must come out as an overflow, not as a wrapped term.
TEST(DeriveAmortizedTerms, AMonthCountBeyond16BitsIsAnOverflow) {
    const AmortizedLoan maturing_in_9999{1000, 10, 5, 1, 2005, 1, 9999};
    // Caught by hand because the error number has to be checked as well as the type.
    try {
        derive_amortized_terms(maturing_in_9999, StatementDate{12, 2010});
        FAIL() << "no overflow";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(rt::err::overflow, e.number());
    }
}

// Both parts keep the sign of the total: -14 is -1 year and -2 months, where rounding down would
// give -2 years and 10 months.
TEST(YearsMonths, SplitsTowardZero) {
    EXPECT_EQ((YearsMonths{16, 0}), YearsMonths::of_months(192));
    EXPECT_EQ((YearsMonths{1, 6}), YearsMonths::of_months(18));
    EXPECT_EQ((YearsMonths{0, 5}), YearsMonths::of_months(5));
    EXPECT_EQ((YearsMonths{-1, -2}), YearsMonths::of_months(-14));
}

// Each group of fields has values that can be told apart in the staged line, and the unrecognised
// method stages as -1. The Part 1G line leaves out everything from the repricing month on.
StagedLoan variable_loan() {
    StagedLoan l;
    l.id = "VR-7";
    l.balance = 1234.568f;
    l.method = mbl_method::unrecognised;
    l.origination_month = 3;
    l.origination_year = 7;
    l.original_term = {20, 0};
    l.balloon_term = {10, 0};
    l.interest_only_term = {1, 6};
    l.rate = 6.25f;
    l.repricing_month = 4;
    l.repricing_year = 8;
    l.repricing_interval = {0, 1};
    l.annual_cap = 9;
    l.lifetime_max = 18;
    l.floor = 0.5f;
    return l;
}

// Two blanks part the values and each has a place for its sign, blank unless negative: hence three
// blanks before 3 but two before -1. A fraction below one loses its leading zero, so 0.5 is
// written .5.
TEST(StagedLoanLine, IdentifierOf24ThenPrintFormValuesAndTwoTrailingBlanks) {
    StagedLoan l = variable_loan();
    EXPECT_EQ("VR-7                    "
              "  1234.568  -1   3   7   20   0   10   0   1   6   6.25  ",
              staged_loan_line(l, StagingPart::Part1G));
    // The Part 1H line is the eleven values of Part 1G followed by seven more for repricing, caps
    // and floor.
    EXPECT_EQ("VR-7                    "
              "  1234.568  -1   3   7   20   0   10   0   1   6   6.25   4   8   0   1   9   18   .5  ",
              staged_loan_line(l, StagingPart::Part1H));
    // An identifier of 30 characters is cut to 24, so the balance still starts in the same place.
    l.id = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX  1234.568", staged_loan_line(l, StagingPart::Part1G).substr(0, 34));
}

TEST_F(ImportRig, StagingReadBackAsTheScreensSeeIt) {
    // Differs from the first loan in its identifier, in a fractional maximum and in a tiny
    // negative balance, so a reader that mixes up records or loses a sign or a small value is
    // caught.
    StagedLoan second = variable_loan();
    second.id = "SECOND";
    second.lifetime_max = 11.5f;
    second.balance = -2.5e-5f;
    // The screens spell the name Part1HMBLs.dat; the import writes Part1HMBLS.dat.
    scenario_file("Part1HMBLS.dat", staged_loan_line(variable_loan(), StagingPart::Part1H) + "\r\n" +
                                        staged_loan_line(second, StagingPart::Part1H) + "\r\n");
    auto variable = read_mbl_staging(StagingPart::Part1H);
    ASSERT_TRUE(variable.ok()) << variable.error().message;
    // Whole records are compared, so each value must survive being written as text and read back
    // exactly.
    EXPECT_EQ((std::vector<StagedLoan>{variable_loan(), second}), variable.value());
}

// A scenario without an import is an ordinary state, so the missing file gives an empty list and
// not an error.
TEST_F(ImportRig, StagingFileMissingReadsAsNoRecords) {
    auto loans = read_mbl_staging(StagingPart::Part1H);
    ASSERT_TRUE(loans.ok());
    EXPECT_TRUE(loans.value().empty());
}

TEST_F(ImportRig, StagingFileThatIsNotRecordsIsRefusedWithItsLine) {
    const std::string good = staged_loan_line(variable_loan(), StagingPart::Part1G) + "\r\n";
    // A Part 1H record is refused by its count of 18 values against 11, not cut short. The letter
    // and 99999 both stand in the month's place; 99999 is a number, but too large for a 16-bit
    // value.
    struct Case {
        const char* name;
        std::string second_line;
        const char* message;
    } cases[] = {
        {"short line", "LOAN\r\n", "Part1GMBLS.dat, line 2: the record is too short."},
        {"empty line", "\r\n", "Part1GMBLS.dat, line 2: the record is too short."},
        {"a variable-rate record", staged_loan_line(variable_loan(), StagingPart::Part1H) + "\r\n",
         "Part1GMBLS.dat, line 2: the record holds 18 values instead of 11."},
        {"a letter", "LOAN-2                    1  1  x  5  0  0  0  0  0  0  5 \r\n",
         "Part1GMBLS.dat, line 2: \"x\" is not a number."},
        {"a month out of range", "LOAN-2                    1  1  99999  5  0  0  0  0  0  0  5 \r\n",
         "Part1GMBLS.dat, line 2: a value is out of range."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written under the screens' spelling of the name, while the message gives the import's
        // spelling, Part1GMBLS.dat.
        scenario_file("Part1GMBLs.dat", good + c.second_line);
        auto loans = read_mbl_staging(StagingPart::Part1G);
        ASSERT_FALSE(loans.ok());
        EXPECT_EQ(c.message, loans.error().message);
    }
}

}  // namespace
}  // namespace tessaly::alm::import
