/*
 * Checks how the runtime prints, reads, rounds and formats numbers, and how its dates, clock and
 * errors behave. The text forms build on one another: str() is print_form() without its trailing
 * blank, cstr() also drops the sign blank and puts a zero before a bare point, and cstr_value()
 * must equal val() of cstr()'s text. Expected results come from tables of fixed cases and from
 * long sweeps held against the C library's snprintf and strtod. The sweeps use generators with
 * fixed seeds, so a failing value turns up again on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace rt = tessaly::rt;

namespace {

// Gives 0 when f raises nothing, so a missing error shows as a wrong number. Exceptions of other
// types are not caught here.
int numbers_error_of(auto&& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A number that is not negative has a blank where the minus would stand, and both kinds end in a
// blank.
TEST(PrintForm, IntegersCarrySignBlankAndTrailingBlank) {
    EXPECT_EQ(rt::print_form(rt::Integer{0}), " 0 ");
    EXPECT_EQ(rt::print_form(rt::Integer{5}), " 5 ");
    EXPECT_EQ(rt::print_form(rt::Integer{-5}), "-5 ");
    EXPECT_EQ(rt::print_form(rt::Integer{-32768}), "-32768 ");
    EXPECT_EQ(rt::print_form(rt::Long{2147483647}), " 2147483647 ");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(rt::print_form(rt::Long{-2147483647 - 1}), "-2147483648 ");
}

struct SingleCase {
    float value;
    const char* expected;
};

TEST(PrintForm, SingleShowsAtMostSevenDigitsAndTheOldExponentForm) {
    // Plain digits are kept up to 9999999 and down to .0001; beyond that comes the exponent form,
    // with at least two exponent digits. 12345678 has eight digits, so it rounds to 1.234568 and
    // shows as 1.234568E+07. Minus zero prints without its sign.
    const SingleCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {0.25f, " .25 "},
        {-0.5f, "-.5 "},
        {0.1f, " .1 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {100.5f, " 100.5 "},
        {1234.567f, " 1234.567 "},
        {-12.75f, "-12.75 "},
        {9999999.0f, " 9999999 "},
        {10000000.0f, " 1E+07 "},
        {12345678.0f, " 1.234568E+07 "},
        {-12345678.0f, "-1.234568E+07 "},
        {1234567.5f, " 1234568 "},  // rounded to seven digits
        {0.001f, " .001 "},
        {0.0001f, " .0001 "},
        {0.00012f, " .00012 "},
        {0.00001f, " 1E-05 "},
        {-0.000012f, "-1.2E-05 "},
        {3.4e38f, " 3.4E+38 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rt::print_form(c.value), c.expected);
    }
}

// The seven digits of a Single as printf gives them ("%.6e"), read back:
// the print form must spell the same decimal, whichever road it takes.
double printf_seven_digits(float value) {
    char buf[64];
    // One digit before the point and six after it make seven: 12345678 becomes 1.234568e+07.
    // Reading the text back lets the two spellings be compared as numbers although their layouts
    // differ.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    return std::strtod(buf, nullptr);
}

TEST(PrintForm, SingleDigitsAgreeWithPrintfAcrossTheRange) {
    // Picked near the places where the result changes shape: the borders between plain and
    // exponent form, ties at the seventh digit, and values just under a power of ten that may
    // round up to it.
    std::vector<float> values = {
        1e-6f, 1.0000001e-6f, 9.999999e-7f, 1e-5f, 9.99999e-5f, 0.0001f, 9999999.0f, 9999999.5f, 9999998.5f,
        1234566.5f, 1234567.5f, 999999.94f, 999999.97f, 0.099999994f, 16777215.0f, 0.3f, 120.0f, 6.5f, 2.5e-6f,
        8388607.5f, 4194303.75f, 1e7f, 1e-7f, 3.5f, 0.35f, 1.05f};
    // Every power of ten and its neighbours, where the number of digits before
    // the point changes.
    for (int e = -8; e <= 8; ++e) {
        const float p = static_cast<float>(std::pow(10.0, e));
        values.push_back(p);
        // The nearest Singles below and above the power; the one below may round up and gain a
        // digit.
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, 1e30f));
    }
    // Spread over the range by their bits, and every Single in a few stretches.
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        // For positive Singles the order of the bit patterns is the order of the values, so
        // picking bits between two bounds stays inside the range and gives small magnitudes as
        // many samples as large ones.
        const std::uint32_t bits = 0x33000000u + state % (0x4C000000u - 0x33000000u);  // about 3E-08 to 3E+07
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
    }
    // Singles here lie 0.125 apart, so the stretch holds 160 of them, among them each tie at one
    // half that the seventh digit has to settle.
    for (float f = 1234560.0f; f < 1234580.0f; f = std::nextafter(f, 1e30f)) values.push_back(f);
    for (float f = 0.5f; f < 0.50001f; f = std::nextafter(f, 1.0f)) values.push_back(f);
    for (const float v : values) {
        for (const float x : {v, -v}) {
            const std::string text = rt::print_form(x);
            ASSERT_EQ(text.back(), ' ') << x;
            // strtod() skips the leading blank and stops at the trailing one, so the print form
            // can be read as it is.
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), printf_seven_digits(x)) << text;
            ASSERT_EQ(rt::str(x) + " ", text);
        }
    }
    // A tie rounds to the even seventh digit, as printf does.
    EXPECT_EQ(rt::print_form(1234566.5f), " 1234566 ");
    EXPECT_EQ(rt::print_form(1234567.5f), " 1234568 ");
    // Singles from 8388608 upwards are whole numbers, so this literal is already 10000000 before
    // it is printed.
    EXPECT_EQ(rt::print_form(9999999.5f), " 1E+07 ");
    EXPECT_EQ(rt::print_form(2.5e-6f), " 2.5E-06 ");
    EXPECT_EQ(rt::cstr(-0.35f), "-0.35");
}

TEST(PrintForm, AppendedFormIsThePrintForm) {
    std::string line = "x";
    rt::append_print_form(line, rt::Integer{-7});
    rt::append_print_form(line, rt::Long{70000});
    rt::append_print_form(line, 6.5f);
    rt::append_print_form(line, 12345678.0f);
    rt::append_print_form(line, std::numeric_limits<float>::quiet_NaN());
    // Two blanks stand between most numbers: the one that ends the first and the sign blank of the
    // next. Before -7 there is none, as the minus takes that place.
    EXPECT_EQ(line, "x-7  70000  6.5  1.234568E+07  NaN ");
}

struct DoubleCase {
    double value;
    const char* expected;
};

TEST(PrintForm, DoubleShowsAtMostFifteenDigits) {
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 is slightly more than 0.3 but
    // prints as .3. 123456789012345 just fits as plain digits; one digit more rounds to
    // 1.23456789012346E+15. The exponent takes a third digit when it needs one.
    const DoubleCase cases[] = {
        {0.1, " .1 "},
        {1.0 / 3.0, " .333333333333333 "},
        {2.5, " 2.5 "},
        {-0.05, "-.05 "},
        {123456789012345.0, " 123456789012345 "},
        {1e15, " 1E+15 "},
        {1234567890123456.0, " 1.23456789012346E+15 "},
        {1e100, " 1E+100 "},
        {-1e-10, "-1E-10 "},
        {0.0001234, " .0001234 "},
        {0.00001234, " 1.234E-05 "},
        {0.1 + 0.2, " .3 "},
        {100.0, " 100 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rt::print_form(c.value), c.expected);
    }
}

TEST(PrintForm, StrDropsTheTrailingBlankAndCStrTheSignBlank) {
    // Only the trailing blank goes; the sign blank stays, so a caller that wants bare digits needs
    // cstr().
    EXPECT_EQ(rt::str(rt::Integer{5}), " 5");
    EXPECT_EQ(rt::str(rt::Long{-5}), "-5");
    EXPECT_EQ(rt::str(0.25f), " .25");
    EXPECT_EQ(rt::str(-0.5), "-.5");
    EXPECT_EQ(rt::cstr(0.25f), "0.25");
    EXPECT_EQ(rt::cstr(-0.5), "-0.5");
    EXPECT_EQ(rt::cstr(12.0f), "12");
    EXPECT_EQ(rt::cstr(10000000.0f), "1E+07");
}

// The number a loader hands a cell is the one the cell would have read from
// cstr's text: the same double, bit for bit, over the Single's range.
TEST(PrintForm, CStrValueIsTheNumberCStrsTextReadsAs) {
    std::vector<float> values = {0.0f,      -0.0f,        85.1f,    0.5f,    -0.5f,   3.14159274f, 123456789.0f,
                                 9999999.0f, 10000000.0f, 1e-5f,     1e-30f,  3.4e38f, -1234.5678f, 0.1f,
                                 2.675f,    100.0f,       99.995f,  6.0f,    7.125f,  0.875f,      16777217.0f};
    // And Singles of every magnitude, spread over their bit patterns.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Random bits also form infinities and NaN, which are left out of the comparison.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        const double expected = rt::val(rt::cstr(f));
        const double got = rt::cstr_value(f);
        // Compared by bytes because == takes 0.0 and -0.0 as equal and would let a wrong sign of
        // zero through.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << rt::cstr(f) << " read as " << got;
    }
}

struct ValCase {
    const char* text;
    double expected;
};

TEST(Val, TakesTheLongestNumericPrefixSkippingBlanks) {
    // Blanks, tabs and line ends are skipped even between digits, so " 1 2 3" reads as 123, while
    // a comma ends the number and "1,234.50" gives 1. An exponent without digits is dropped: "1e+"
    // is 1. D serves as an exponent letter like E. Four hex digits are read as a signed 16-bit
    // number, so &HFFFF is -1, but &H10000 is 65536.
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12  ", 12},
        {" 1 2 3", 123},
        {"1,234.50", 1},
        {"12.5%", 12.5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"- 5", -5},
        {"+7", 7},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E+2x", 100},
        {"2.5D-1", 0.25},
        {"1e", 1},
        {"1e+", 1},
        {"-", 0},
        {".", 0},
        {"\t4\n2", 42},
        {"&HFF", 255},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&O17", 15},
        {"$5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(rt::val(c.text), c.expected);
    }
}

TEST(Val, GivesTheNearestDoubleForLongTinyAndBlankFilledNumbers) {
    // Past the short fields a CSV holds, and beyond the range either way.
    const std::string long_text = "  1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 . 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 E - 1 5 x";
    // Makes sure the text stays longer than 64 characters if it is ever edited. Its blanks have to
    // be skipped and the closing x has to end the number.
    ASSERT_GT(long_text.size(), 64u);
    EXPECT_EQ(rt::val(long_text), std::strtod("12345678901234567890.123456789012345678e-15", nullptr));
    EXPECT_EQ(rt::val("0.1000000000000000055511151231257827"), 0.1);
    EXPECT_EQ(rt::val("9007199254740993"), 9007199254740992.0);  // the tie goes to the even neighbour
    // A number too small for a Double becomes zero without an error; one too large, as in the last
    // check, raises overflow.
    EXPECT_EQ(rt::val("1e-400"), 0.0);
    EXPECT_EQ(rt::val("4.9e-324"), std::strtod("4.9e-324", nullptr));
    // The minus survives on a zero, which only the sign bit can show.
    EXPECT_TRUE(std::signbit(rt::val("-0")));
    EXPECT_EQ(rt::val("1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_EQ(numbers_error_of([] { rt::val(std::string(400, '9')); }), rt::err::overflow);
}

TEST(Val, ShortNumbersReadAsStrtodReadsThem) {
    // The texts vary the count of digits around 15 to 17 and the zeros before the first real
    // digit, where a quick conversion through exact integers and powers of ten would stop being
    // exact.
    const char* const texts[] = {
        "0", "-0", "-0.0", "0.0", ".5", "-.5", "5.", "120000", "250000.00", "6.5", "1234567.8", "0.1", "0.3",
        "123456789012345", "-123456789012345", "1234567890123456", "999999999999999.9", "0.000000000000001",
        ".0000000000000000000001", ".00000000000000000000001", "000000000000000012.5", "9007199254740993",
        "3.14159265358979", "2.2250738585072014", "1.7976931348623157", "00.1", "4.35", "0.07",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const double expected = std::strtod(t, nullptr);
        const double got = rt::val(t);
        EXPECT_EQ(got, expected);
        // The comparison above holds for 0 against -0, so the sign is checked by itself.
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
    }
    // Random digits with the point anywhere, up to 17 digits.
    std::uint32_t state = 777;
    // Each call moves the state on and returns the new value, so the order of the calls below
    // decides which texts are made.
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 100000; ++i) {
        std::string t = next() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(next() % 17);
        // Runs from -1 to digits. With three digits that is -1 to 3, and the loop visits 0 to 2,
        // so both ends give a number without a point and 0 puts the point first.
        const int point = static_cast<int>(next() % static_cast<std::uint32_t>(digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + next() % 10);
        }
        ASSERT_EQ(rt::val(t), std::strtod(t.c_str(), nullptr)) << t;
    }
}

TEST(Val, TooLargeANumberIsAnOverflow) {
    EXPECT_EQ(numbers_error_of([] { rt::val("1e400"); }), rt::err::overflow);
}

// Blanks around the number are allowed, but nothing else may be left over: "12a" is refused here
// although val() reads 12 from it.
TEST(IsNumeric, WholeTextMustBeANumber) {
    EXPECT_TRUE(rt::is_numeric(" 12.5 "));
    EXPECT_TRUE(rt::is_numeric("-3e2"));
    EXPECT_FALSE(rt::is_numeric(""));
    EXPECT_FALSE(rt::is_numeric("12a"));
    EXPECT_FALSE(rt::is_numeric("1,5"));
    EXPECT_FALSE(rt::is_numeric("."));
}

// The expected value is not looked at when overflow is set; those rows hold 0 there.
struct RoundCase {
    double value;
    int expected;  // 0 with overflow
    bool overflow;
};

TEST(Conversions, CIntRoundsHalfToEvenAndOverflows) {
    // The range is checked after rounding. 32767.4 becomes 32767 and fits, while 32767.5 ties to
    // the even 32768 and does not. At the low end -32768.5 ties to the even -32768 and fits, but
    // -32768.6 becomes -32769.
    const RoundCase cases[] = {
        {2.5, 2, false},     {3.5, 4, false},     {-2.5, -2, false},   {-3.5, -4, false},
        {2.4999, 2, false},  {2.5001, 3, false},  {0.5, 0, false},     {1.5, 2, false},
        {32767.4, 32767, false}, {32767.5, 0, true}, {-32768.5, -32768, false},
        {-32768.6, 0, true}, {1e10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.overflow) {
            EXPECT_EQ(numbers_error_of([&] { rt::cint(c.value); }), rt::err::overflow);
        } else {
            EXPECT_EQ(rt::cint(c.value), c.expected);
        }
    }
    // NaN has no whole number to round to and is reported as an overflow as well.
    EXPECT_EQ(numbers_error_of([] { rt::cint(std::nan("")); }), rt::err::overflow);
}

TEST(Conversions, CLngRoundsHalfToEvenAndOverflows) {
    EXPECT_EQ(rt::clng(2.5), 2);
    EXPECT_EQ(rt::clng(-1.5), -2);
    EXPECT_EQ(rt::clng(2147483647.4), 2147483647);
    // Ties to the even 2147483648, one past the largest Long; the tie at the low end below goes to
    // -2147483648, which still fits.
    EXPECT_EQ(numbers_error_of([] { rt::clng(2147483647.5); }), rt::err::overflow);
    EXPECT_EQ(rt::clng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(numbers_error_of([] { rt::clng(-2147483649.0); }), rt::err::overflow);
}

TEST(Conversions, CSngOverflowsOutsideTheSingleRange) {
    EXPECT_EQ(rt::csng(0.1), 0.1f);
    EXPECT_EQ(numbers_error_of([] { rt::csng(1e39); }), rt::err::overflow);
    // Only a finite number that is too large raises an error; an infinity is carried over as an
    // infinity.
    EXPECT_TRUE(std::isinf(rt::csng(std::numeric_limits<double>::infinity())));
}

TEST(Conversions, IntFloorsAndFixTruncates) {
    // The two agree for positive numbers and part below zero: for -2.5 the floor is -3, while
    // cutting off the fraction leaves -2.
    EXPECT_EQ(rt::int_floor(2.7), 2);
    EXPECT_EQ(rt::int_floor(-2.5), -3);
    EXPECT_EQ(rt::fix(-2.5), -2);
    EXPECT_EQ(rt::fix(2.7), 2);
}

TEST(Conversions, SingleDivisionByZeroRaisesTheRuntimeErrors) {
    EXPECT_EQ(rt::sng_div(1.0f, 4.0f), 0.25f);
    EXPECT_EQ(numbers_error_of([] { rt::sng_div(1.0f, 0.0f); }), rt::err::division_by_zero);
    // Zero by zero has its own number, overflow, so a caller that handles only division by zero
    // would miss it.
    EXPECT_EQ(numbers_error_of([] { rt::sng_div(0.0f, 0.0f); }), rt::err::overflow);
}

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(Format, NumberPatternsOfTheScreensAndFiles) {
    // A 0 forces a digit and a # shows one only if it is there, but digits before the point are
    // not cut: 123 under "00" stays 123. Rounding works on the decimal digits, half away from
    // zero, so 2.675 gives 2.68 although the nearest Double lies just below it. Sections after
    // semicolons serve negative numbers and zero. Digits fill the places across literals, so 5
    // under "000-00" becomes 000-05.
    const FormatCase cases[] = {
        {5, "0", "5"},
        {0, "0", "0"},
        {2.5, "0", "3"},     // half away from zero, unlike CInt
        {-2.5, "0", "-3"},
        {5, "00", "05"},
        {123, "00", "123"},
        {-5, "00", "-05"},
        {5, "0#", "05"},
        {5, "#0", "5"},
        {0, "#", ""},
        {2.5, "00.0", "02.5"},
        {12.34, "00.0", "12.3"},
        {7, "####0", "7"},
        {1000, "####0", "1000"},
        {2005, "###0", "2005"},
        {5, "###0", "5"},
        {123456789, "########0", "123456789"},
        {1234.56, "######0.0", "1234.6"},
        {0.04, "######0.0", "0.0"},
        {1234567, "#,##0", "1,234,567"},
        {999, "#,##0", "999"},
        {0, "#,##0", "0"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {2.675, "0.00", "2.68"},
        {0.125, "0.00", "0.13"},
        {-0.001, "0.00", "-0.00"},
        {100, "##0.", "100."},
        {100, "##0", "100"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {1.5, "0.0#", "1.5"},
        {1.555, "0.0#", "1.56"},
        {0.5, ".00", ".50"},
        {1.5, ".00", "1.50"},
        {0.25, "0%", "25%"},
        {42, "#######0    ", "42    "},
        {3.14159, "####0.00    ", "3.14    "},
        {3, "Page 0", "Page 3"},
        {12, "\"Page \"##0", "Page 12"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {5, "000-00", "000-05"},
        {5, "", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " of " + std::to_string(c.value));
        EXPECT_EQ(rt::format(c.value, c.pattern), c.expected);
    }
}

TEST(Format, SingleRoundsOnItsSevenDigitForm) {
    // 2.675f is 2.67499995..., but the old runtime saw "2.675" and rounded up.
    EXPECT_EQ(rt::format(2.675f, "0.00"), "2.68");
    EXPECT_EQ(rt::format(2.675, "0.00"), "2.68");
    EXPECT_EQ(rt::format(rt::Long{42}, "00"), "42");
    EXPECT_EQ(rt::format(rt::Integer{7}, "00"), "07");
    // An empty pattern gives the number as cstr() spells it, not zero or nothing.
    EXPECT_EQ(rt::format(rt::Long{-7}, ""), "-7");
}

TEST(FormatDate, PatternsOfTheScreensAndReports) {
    // Month 3 and minute 5 differ so that a mix-up shows. The letters mm mean the month, but after
    // an hour they mean the minutes: "hh:mm:ss" gives 14:05:09.
    const rt::DateTime d{2005, 3, 31, 14, 5, 9};
    EXPECT_EQ(rt::format_date(d, "mm-dd-yy"), "03-31-05");
    EXPECT_EQ(rt::format_date(d, "mm/dd/yyyy"), "03/31/2005");
    EXPECT_EQ(rt::format_date(d, "MM/YY"), "03/05");
    EXPECT_EQ(rt::format_date(d, "yy-mm"), "05-03");
    EXPECT_EQ(rt::format_date(d, "mm-yy"), "03-05");
    EXPECT_EQ(rt::format_date(d, "m/d/yy"), "3/31/05");
    EXPECT_EQ(rt::format_date(d, "mmmm d, yyyy"), "March 31, 2005");
    EXPECT_EQ(rt::format_date(d, "mmm"), "Mar");
    EXPECT_EQ(rt::format_date(d, "dddd"), "Thursday");
    EXPECT_EQ(rt::format_date(d, "hh:mm:ss"), "14:05:09");
    // The AM/PM mark turns the hour to the twelve-hour clock, so 14 shows as 2.
    EXPECT_EQ(rt::format_date(d, "h:mm AM/PM"), "2:05 PM");
    EXPECT_EQ(rt::format_date(rt::DateTime{2000, 1, 2, 0, 0, 0}, "yy"), "00");
}

TEST(Clock, TestsCanPinToday) {
    const rt::DateTime fixed{2004, 12, 31, 23, 59, 0};
    // The pinned time holds for later calls of now() until the null pointer below gives the real
    // clock back; left in place it would reach into other tests.
    rt::set_clock_for_tests(&fixed);
    EXPECT_EQ(rt::format_date(rt::now(), "mm/dd/yyyy"), "12/31/2004");
    rt::set_clock_for_tests(nullptr);
    EXPECT_GT(rt::now().year, 2020);
}

TEST(Errors, CarryTheRuntimeNumberAndDescription) {
    rt::RuntimeError e(rt::err::file_not_found, "/x/finance.dat");
    // The literal numbers here and below tie the named constants to fixed values, so renumbering a
    // constant breaks the test.
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.description(), "File not found");
    // The detail given to the constructor appears in what() only; description() stays the bare
    // text for the number.
    EXPECT_STREQ(e.what(), "File not found: /x/finance.dat");
    EXPECT_EQ(rt::describe(62), "Input past end of file");
    EXPECT_EQ(rt::describe(76), "Path not found");

    // attempt() turns the raised error into a result that holds its number. The return type is
    // spelled out because a lambda that only throws would be taken to return void, and the result
    // would then hold no int.
    auto failed = rt::attempt([]() -> int { throw rt::RuntimeError(rt::err::path_not_found, "p"); });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error_number(), 76);
    // Asking a failed result for its value raises the original error again, so a caller that skips
    // ok() still meets it.
    EXPECT_EQ(numbers_error_of([&] { failed.value(); }), 76);
    auto done = rt::attempt([] { return 3; });
    EXPECT_EQ(done.value(), 3);
    // A callable that returns nothing works too; its result tells only whether it succeeded.
    auto nothing = rt::attempt([] {});
    EXPECT_TRUE(nothing.ok());
}

}  // namespace
