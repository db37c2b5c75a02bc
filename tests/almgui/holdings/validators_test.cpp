/*
 * Checks the small text helpers behind the holdings entry fields: splitting dates, terms and
 * windows into numbers, finding a text in a list, comparing par with book and turning dates into
 * sortable keys. The splitters return their results through reference arguments, so the tests
 * preload these with values that no case expects or reuse them from call to call. Unusable text
 * yields zeros, not an error.
 */
#include "almgui/holdings/validators.h"

#include <gtest/gtest.h>

namespace tessaly::alm {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    Long a, b, c;
};

class SplitMmDdYy : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMmDdYy, ReadsTheThreeFieldsRounded) {
    const auto& p = GetParam();
    // No case expects -9, so an output left unwritten is noticed.
    Long m = -9, d = -9, y = -9;
    split_mm_dd_yy(p.text, m, d, y);
    EXPECT_EQ(m, p.a);
    EXPECT_EQ(d, p.b);
    EXPECT_EQ(y, p.c);
}

// Fields are read by position, not by hyphen: "1-2" gives month 1 and day 0, because the 2 stands
// where the separator belongs. Halves round to the even number, so .5 becomes 0 while .6 becomes
// 1.
INSTANTIATE_TEST_SUITE_P(Texts, SplitMmDdYy,
                         ::testing::Values(SplitCase{"FullDate", "12-31-99", 12, 31, 99},
                                           SplitCase{"Empty", "", 0, 0, 0},
                                           SplitCase{"ShortTextReadsWhatItHas", "1-2", 1, 0, 0},
                                           SplitCase{"BlankBeforeDigit", " 7- 8- 5", 7, 8, 5},
                                           SplitCase{"NegativeField", "-3-01-05", -3, 1, 5},
                                           SplitCase{"RoundsHalfToEven", ".6-.5-05", 1, 0, 5},
                                           SplitCase{"LettersReadZero", "ab-cd-ef", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitHelpers, TermsWindowsAndCapHeadersReadTheirPositions) {
    Long a = -1, b = -1, c = -1, d = -1;
    split_yy_mm("20-00", a, b);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 0);
    split_pay_window("01-05 to 12-09", a, b, c, d);
    EXPECT_EQ((std::array<Long, 4>{a, b, c, d}), (std::array<Long, 4>{1, 5, 12, 9}));
    split_fields_2_3("12-31-99", a, b);
    EXPECT_EQ(a, 31);
    EXPECT_EQ(b, 99);
    Single rate = 0;
    split_cap_header("2  11.5", a, rate);
    EXPECT_EQ(a, 2);
    EXPECT_FLOAT_EQ(rate, 11.5f);  // the rate keeps its decimals
    // The 2 and 11.5 of the call before are still in the variables, so the zeros below prove that
    // an empty header overwrites them.
    split_cap_header("", a, rate);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(rate, 0.0f);
}

TEST(ListIndex, ExactMatchFromOneAndZeroForBlankOrNoMatch) {
    // Positions count from 1, which leaves 0 free to mean not found.
    const TextList yn = {"Y", "N"};
    EXPECT_EQ(list_index("Y", yn), 1);
    EXPECT_EQ(list_index("N", yn), 2);
    EXPECT_EQ(list_index(" ", yn), 0);
    EXPECT_EQ(list_index("", yn), 0);
    EXPECT_EQ(list_index("y", yn), 0);   // letter case counts
    EXPECT_EQ(list_index("Y ", yn), 0);  // blanks count
    // No match must give a position no table is indexed with.
    EXPECT_EQ(list_index("Maybe", yn), 0);
    EXPECT_EQ(list_index("X", TextList{}), 0);
}

TEST(ListIndex, ByPrefixComparesTheFirstFourCharacters) {
    const TextList lines = {"48   Treasuries", "49   Agencies", "5    Short"};
    // "49  " equals the first four characters of the second line, and the titles after them are
    // ignored.
    EXPECT_EQ(list_index_by_prefix("49  whatever title", lines), 2);
    EXPECT_EQ(list_index_by_prefix("48   Treasuries", lines), 1);
    EXPECT_EQ(list_index_by_prefix("5", lines), 0);  // "5" against "5   " does not match
    EXPECT_EQ(list_index_by_prefix(" ", lines), 0);
    EXPECT_EQ(list_index_by_prefix("60  Other", lines), 0);
}

TEST(IsValidMmDdYy, MonthMustBeOneToTwelveAndEveryFieldPresent) {
    // The day is not held against the calendar, so 02-31 and even day 99 pass. Blanks count as a
    // present field, but a text that ends before the year does not.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"02-31-05", true}, {"12-99-99", true}, {"13-01-05", false}, {"00-15-05", false},
                 {"", false},        {"01-01", false},   {"01-01-", false},   {"01-  -  ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_valid_mm_dd_yy(c.text), c.valid);
    }
}

TEST(ParBookClose, FifteenPercentOfParIsNotClose) {
    // The limit itself is outside: 850 against 1000 differs by exactly 15 percent and fails, while
    // 85.1 against 100 differs by 14.9 and passes. A par of 0 matches only a book of 0 here.
    const struct {
        Single par, book;
        bool close;
    } cases[] = {{1000, 850, false}, {100, 85, false}, {100, 85.1f, true}, {100, 115, false},
                 {100, 114.9f, true}, {0, 0, true},    {0, 5, false},      {-5, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.par << " / " << c.book);
        EXPECT_EQ(par_book_close(c.par, c.book), c.close);
    }
}

TEST(DateKeys, TwoDigitYearsWidenAroundSeventy) {
    // The key is year, month, day in one number, with 69 read as 2069 and 70 as 1970. Empty text
    // gives year 00, hence 2000, with month and day zero.
    EXPECT_EQ(date_key("12-31-69"), 20691231);
    EXPECT_EQ(date_key("01-01-70"), 19700101);
    EXPECT_EQ(date_key(""), 20000000);
    // A month key has the same form with the day left at 00, so dates within one month compare
    // equal.
    EXPECT_EQ(month_key("06-15-05"), 20050600);
    EXPECT_LT(date_key("12-31-99"), date_key("01-01-00"));
}

}  // namespace
}  // namespace tessaly::alm
