// The quarter dates: month lengths without the century rule, the quarter-end
// rule (months 10 and 11 included), the spin steps and their refusal outside
// the years a two-digit file year holds, and the date line byte for byte.
#include "keygui/core/key_dates.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Lets the tables use plain numbers. The casts are needed because braces refuse a narrowing
// conversion from an int variable.
KeyDate d(int year, int month, int day) {
    return {static_cast<Integer>(year), static_cast<Integer>(month), static_cast<Integer>(day)};
}

// Only for failure messages; months and days are not padded, so 1 March 2005 reads 2005-3-1.
std::string shown(const KeyDate& k) {
    return std::to_string(k.year) + "-" + std::to_string(k.month) + "-" + std::to_string(k.day);
}

TEST(KeyDateMonthLength, LeapByFourAloneAndThirtyDayMonths) {
    struct Case {
        int year, month, days;
    };
    // 1900 and 2100 are the telling rows: the Gregorian calendar gives them 28 days in February,
    // while division by four alone gives 29. 2000 is a leap year either way.
    const Case cases[] = {
        {2005, 1, 31},  {2005, 2, 28}, {2004, 2, 29}, {2000, 2, 29}, {2100, 2, 29}, {1900, 2, 29},
        {2005, 4, 30},  {2005, 6, 30}, {2005, 9, 30}, {2005, 11, 30}, {2005, 12, 31}, {2005, 7, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        EXPECT_EQ(month_length(static_cast<Integer>(c.year), static_cast<Integer>(c.month)), c.days);
    }
}

TEST(KeyDateQuarterEnd, EveryMonthGoesToTheLastDayOfItsQuarter) {
    // Entry 0 is a filler so that the month itself is the index.
    const int quarter_month[13] = {0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const KeyDate end = to_quarter_end(d(2005, month, 14));
        EXPECT_EQ(end.year, 2005);
        EXPECT_EQ(end.month, quarter_month[month]);
        EXPECT_EQ(end.day, (end.month == 3 || end.month == 12) ? 31 : 30);
    }
}

enum class Step { Quarter, Month, Day };
struct StepCase {
    const char* name;
    Step step;
    bool up;
    KeyDate from;
    bool taken;
    // Read only when taken is true; refused rows leave it as {} and are compared with from
    // instead.
    KeyDate to;
};

class KeyDateStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeyDateStep, MovesOrRefusesLeavingTheDate) {
    const StepCase& c = GetParam();
    KeyDate date = c.from;
    bool taken = false;
    switch (c.step) {
        case Step::Quarter:
            taken = step_quarter(date, c.up);
            break;
        case Step::Month:
            taken = step_month(date, c.up);
            break;
        case Step::Day:
            taken = step_day(date, c.up);
            break;
    }
    EXPECT_EQ(taken, c.taken);
    // A refused step must also leave the caller's date as it was, since the step functions change
    // it in place.
    EXPECT_EQ(date, c.taken ? c.to : c.from) << shown(date);
}

// A quarter step counts from the end of the quarter the date lies in: 15 January 2005 belongs to
// March, so up gives 30 June, and 30 November belongs to December, so down gives 30 September. A
// month step keeps the day unless the new month is shorter, as 31 January to 28 February. The
// refused rows sit on the edges of 1950 to 2049.
const StepCase step_cases[] = {
    {"QuarterUpAcrossTheYear", Step::Quarter, true, d(2004, 12, 31), true, d(2005, 3, 31)},
    {"QuarterDownAcrossTheYear", Step::Quarter, false, d(2005, 3, 31), true, d(2004, 12, 31)},
    {"QuarterUpSetsTheDay", Step::Quarter, true, d(2005, 3, 31), true, d(2005, 6, 30)},
    {"QuarterDownSetsTheDay", Step::Quarter, false, d(2005, 9, 30), true, d(2005, 6, 30)},
    {"QuarterUpFromOctober", Step::Quarter, true, d(2005, 10, 31), true, d(2006, 3, 31)},
    {"QuarterUpFromNovember", Step::Quarter, true, d(2005, 11, 30), true, d(2006, 3, 31)},
    {"QuarterDownFromNovember", Step::Quarter, false, d(2005, 11, 30), true, d(2005, 9, 30)},
    {"QuarterUpFromJanuary", Step::Quarter, true, d(2005, 1, 15), true, d(2005, 6, 30)},
    {"QuarterUpPast2049Refused", Step::Quarter, true, d(2049, 12, 31), false, {}},
    {"QuarterDownBefore1950Refused", Step::Quarter, false, d(1950, 3, 31), false, {}},
    {"QuarterUpTo2049Taken", Step::Quarter, true, d(2049, 9, 30), true, d(2049, 12, 31)},
    {"MonthUpClampsToFebruary", Step::Month, true, d(2005, 1, 31), true, d(2005, 2, 28)},
    {"MonthUpClampsToJune", Step::Month, true, d(2005, 5, 31), true, d(2005, 6, 30)},
    {"MonthDownClampsToLeapFebruary", Step::Month, false, d(2008, 3, 30), true, d(2008, 2, 29)},
    {"MonthUpAcrossTheYear", Step::Month, true, d(2005, 12, 15), true, d(2006, 1, 15)},
    {"MonthDownAcrossTheYear", Step::Month, false, d(2005, 1, 15), true, d(2004, 12, 15)},
    {"MonthUpPast2049Refused", Step::Month, true, d(2049, 12, 1), false, {}},
    {"MonthDownBefore1950Refused", Step::Month, false, d(1950, 1, 31), false, {}},
    {"DayDownIntoLeapFebruary", Step::Day, false, d(2004, 3, 1), true, d(2004, 2, 29)},
    {"DayDownIntoFebruary", Step::Day, false, d(2005, 3, 1), true, d(2005, 2, 28)},
    {"DayDownAcrossTheYear", Step::Day, false, d(2005, 1, 1), true, d(2004, 12, 31)},
    {"DayUpAcrossTheYear", Step::Day, true, d(2005, 12, 31), true, d(2006, 1, 1)},
    {"DayUpOutOfFebruary", Step::Day, true, d(2005, 2, 28), true, d(2005, 3, 1)},
    {"DayUpIntoLeapDay", Step::Day, true, d(2004, 2, 28), true, d(2004, 2, 29)},
    {"DayUpPast2049Refused", Step::Day, true, d(2049, 12, 31), false, {}},
    {"DayDownBefore1950Refused", Step::Day, false, d(1950, 1, 1), false, {}},
    {"DayUpWithinTheLastYear", Step::Day, true, d(2049, 12, 30), true, d(2049, 12, 31)},
};

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, KeyDateStep, ::testing::ValuesIn(step_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDateCompare, ByYearThenMonthThenDay) {
    // The year decides although month and day are both larger on the left; in the February row the
    // month decides over a larger day in the same way.
    EXPECT_LT(d(2004, 12, 31), d(2005, 1, 1));
    EXPECT_LT(d(2005, 3, 30), d(2005, 3, 31));
    EXPECT_LT(d(2005, 2, 28), d(2005, 3, 1));
    EXPECT_EQ(d(2005, 3, 31), d(2005, 3, 31));
    EXPECT_GT(d(2005, 11, 15), d(2005, 9, 30));
}

TEST(KeyDateLine, MonthAndDayFillTheirZonesAndTheYearHasTwoDigits) {
    // One blank, 3, twelve blanks; one blank, 31, eleven blanks; 05.
    EXPECT_EQ(key_date_line(d(2005, 3, 31)), " 3" + std::string(12, ' ') + " 31" + std::string(11, ' ') + "05");
    // The year starts at offset 28: 2 characters for the month, 12 blanks, 3 for the day and 11
    // blanks.
    EXPECT_EQ(key_date_line(d(1999, 12, 1)).substr(28), "99");
    EXPECT_EQ(key_date_line(d(2049, 6, 30)).substr(28), "49");
    EXPECT_EQ(key_date_line(d(1950, 6, 30)).substr(28), "50");
    EXPECT_EQ(key_date_line(d(2000, 6, 30)).substr(28), "00");
    // A two-digit month uses up one of the blanks behind it, so the line keeps its 30 characters.
    EXPECT_EQ(key_date_line(d(2005, 11, 15)).size(), 30u);
}

class KeyDateFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "keydata");
        common::program_folder = dir.path().string();
        common::data_location = "key";
    }
    test::TempDir dir;
};

TEST_F(KeyDateFile, TwoDatesWriteTheGoldenFileAndReadBack) {
    // 15 November is no quarter end, so this also shows that writing and reading keep a date as
    // given and do not round it.
    const std::vector<KeyDate> dates{d(2005, 9, 30), d(2005, 11, 15)};
    write_key_date_file("krdates.dat", dates);
    const std::string bytes = test::read_bytes(dir.path() / "keydata" / "krdates.dat");
    test::expect_golden("keygui/krdates_2005.dat", bytes);
    EXPECT_EQ(read_key_date_file("krdates.dat", 2), dates);
}

TEST_F(KeyDateFile, TwoDigitYearsReadByTheKeyRatioWindow) {
    struct Case {
        int file_year, year;
    };
    // The turn lies between 49 and 50: 0 to 49 belong to the 2000s and 50 to 99 to the 1900s. The
    // years go into the file without a leading zero, so a single 5 must read as 2005.
    const Case cases[] = {{49, 2049}, {50, 1950}, {0, 2000}, {99, 1999}, {5, 2005}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_year);
        dir.write("keydata/one.dat", " 3             31            " + std::to_string(c.file_year) + " \r\n");
        EXPECT_EQ(read_key_date_file("one.dat", 1).front(), d(c.year, 3, 31));
    }
    // Written by the same window: 2050 cannot come back.
    const std::vector<KeyDate> late{d(2050, 3, 31)};
    // Writing does not refuse the year; it stores 50, which reads as 1950. The limit at 2049 in
    // the step functions keeps the spins from reaching such a date.
    write_key_date_file("one.dat", late);
    EXPECT_EQ(read_key_date_file("one.dat", 1).front(), d(1950, 3, 31));
}

TEST_F(KeyDateFile, MissingOrShortFileRaisesTheRuntimeError) {
    try {
        read_key_date_file("krdates.dat", 2);
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
    // The first date is complete, but the second line ends after its month, so the reader runs out
    // of data in the middle of a date.
    dir.write("keydata/krdates.dat", " 9  30  05 \r\n 11 \r\n");
    try {
        read_key_date_file("krdates.dat", 2);
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::input_past_end);
    }
}

// The grids' headers and the charts' lists count back from here; a month past
// the year (a damaged date file) still starts at December and steps back a
// quarter a label, never repeating one.
TEST(KeyQuartersBack, AMonthOutsideTheYearStartsAtTheNearestQuarter) {
    // 16 is held at December and -5 at March. The second label also shows the year stepping back,
    // from March 2000 to December 1999, with 00 and 99 as its two digits.
    EXPECT_EQ(key_quarters_back(16, 2024, 2), (std::vector<std::string>{" Dec-24", " Sep-24"}));
    EXPECT_EQ(key_quarters_back(-5, 2000, 2), (std::vector<std::string>{" Mar-00", " Dec-99"}));
    EXPECT_TRUE(key_quarters_back(3, 2024, 0).empty());
}

}  // namespace
}  // namespace tessaly::key
