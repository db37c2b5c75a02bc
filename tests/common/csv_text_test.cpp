/*
 * Checks how the text of a comma-separated file is cut into lines, then into fields, and how a
 * field becomes a number, a date or a padded security id. Most tests run a table of inputs with
 * the expected result beside each, and SCOPED_TRACE names the entry that failed. Badly formed
 * dates are expected to give an empty CsvDate, whereas numbers too large for their type are
 * expected to raise a runtime overflow error. The splitting routines are also held against each
 * other, so a change to one has to be matched in the other.
 */
#include "common/csv_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::common {

// GoogleTest finds this through the namespace of its argument, so it has to stand outside the
// unnamed namespace below. It prints both year members, since a failed comparison may differ in
// just one of them.
void PrintTo(const CsvDate& d, std::ostream* os) {
    *os << d.month << "/" << d.day << " y2=" << d.year2 << " y4=" << d.year4;
}

namespace {

TEST(CsvField, TakesFieldsOffTheFront) {
    struct Case {
        const char* line;
        const char* field;
        const char* rest;
    };
    // Blanks are trimmed from the field but kept in the rest: "  ABC  , 1,234" gives "ABC" and "
    // 1,234". A comma inside quotes does not end the field and is dropped along with the quotes,
    // so "1,234.50" in quotes becomes 1234.50. A quote that is never closed runs to the end of the
    // line.
    const Case cases[] = {
        {"  ABC  , 1,234", "ABC", " 1,234"},
        {"\"1,234.50\",X", "1234.50", "X"},
        {"A,", "A", ""},
        {"", "", ""},
        {"no comma at all", "no comma at all", ""},
        {"\"He said \"\"hi\"\"\",next", "He said hi", "next"},
        {"\"SMITH, JOHN\",  ", "SMITH JOHN", "  "},
        {",B", "", "B"},
        {"\"open quote, never closed", "open quote never closed", ""},
        {"  inner  blanks  stay ,z", "inner  blanks  stay", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string field, rest;
        next_csv_field(c.line, field, rest);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(rest, c.rest);
    }
}

// The same string is both input and output here, as in a loop that eats a line field by field. The
// routine must not overwrite the rest while it still needs the line.
TEST(CsvField, RestMayBeTheLineItself) {
    std::string line = "a,b,c";
    std::string field;
    next_csv_field(line, field, line);
    EXPECT_EQ(field, "a");
    EXPECT_EQ(line, "b,c");
}

TEST(CsvField, SplitGivesEmptyFieldsPastTheEnd) {
    const auto fields = split_csv_fields("1,\"2,000\",3", 5);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "2000");
    EXPECT_EQ(fields[2], "3");
    EXPECT_EQ(fields[3], "");
    EXPECT_EQ(fields[4], "");
    // Columns after the count are left alone.
    EXPECT_EQ(split_csv_fields("a,b,c", 2), (std::vector<std::string>{"a", "b"}));
}

// split_csv_fields must agree with repeated calls of next_csv_field, also on stray quotes, blank
// fields and short lines.
TEST(CsvField, SplitTakesTheFieldsAsTakingThemOneByOneDoes) {
    const char* const lines[] = {
        "  ABC  , 1,234",
        "\"1,234.50\",X",
        "A,",
        "",
        ",,,",
        "\"He said \"\"hi\"\"\",next, last ",
        "\"SMITH, JOHN\",  ,\"\",x",
        "\"open quote, never closed,a,b",
        "  inner  blanks  stay ,z,\"  quoted blanks  \"",
        "   ,   ,a\"b\"c,d",
        " 1 , \"250,000.00\" ,\"\",\",\",  ",
        "x,\"a,\"b,c\"\" d\" ,e",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::vector<std::string> one_by_one;
        std::string rest = line, field;
        // An exhausted line keeps yielding empty fields, so five calls give five entries for any
        // line, just as the split pads to its count. "A," gives "A" and four empty ones.
        for (int k = 0; k < 5; ++k) {
            next_csv_field(rest, field, rest);
            one_by_one.push_back(field);
        }
        EXPECT_EQ(split_csv_fields(line, 5), one_by_one);
    }
}

TEST(LeadingNumber, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot belong to a number: "1,234" gives 1,
    // "1.2.3" gives 1.2 and "$1000" gives 0. Blanks are passed over, so " 1 2 3" is 123. D marks
    // an exponent as E does, and &H and &O start hexadecimal and octal numbers.
    const Case cases[] = {
        {"$1000", 0},       {"5.25%", 5.25},   {"12/31/2030", 12}, {" 1 2 3", 123},  {"1,234", 1},
        {"-7.5abc", -7.5},  {"1E3", 1000},     {"2D2", 200},       {"&H10", 16},     {"&O17", 15},
        {"", 0},            {"abc", 0},        {".5", 0.5},        {"+4", 4},        {"1.2.3", 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leading_number(c.text), c.value);
    }
}

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The limits are those of
// signed 16-bit and 32-bit numbers: the last value inside each is accepted and the next one raises
// an error.
TEST(LeadingNumber, WholeNumbersRoundHalfToEvenAndOverflow) {
    EXPECT_EQ(leading_integer("2.5"), 2);
    EXPECT_EQ(leading_integer("3.5"), 4);
    EXPECT_EQ(leading_integer("-2.5"), -2);
    EXPECT_EQ(leading_integer("32767"), 32767);
    EXPECT_EQ(leading_integer("-32768"), -32768);
    EXPECT_EQ(leading_long("2147483647"), 2147483647);
    for (const char* text : {"32768", "-32769", "1e10"}) {
        SCOPED_TRACE(text);
        // Caught by hand and not with EXPECT_THROW, because the error number matters as well as
        // the type.
        try {
            leading_integer(text);
            ADD_FAILURE() << "no overflow";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::overflow);
        }
    }
    EXPECT_THROW(leading_long("2147483648"), rt::RuntimeError);
}

// One text with the result expected from each of the two slash-date routines. The dates list
// month, day, two-digit year and full year; the short routine leaves the full year at 0, and {}
// stands for a text that is not a date.
struct DateCase {
    const char* name;
    const char* text;
    CsvDate slash;  // parse_slash_date
    CsvDate full;   // parse_slash_date_full
    bool full_overflows = false;
};

class SlashDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(SlashDates, ShortAndFullRoutines) {
    const DateCase& c = GetParam();
    EXPECT_EQ(parse_slash_date(c.text), c.slash);
    if (c.full_overflows) {
        EXPECT_THROW(parse_slash_date_full(c.text), rt::RuntimeError);
    } else {
        EXPECT_EQ(parse_slash_date_full(c.text), c.full);
    }
}

// The full routine puts two-digit years below 60 in the 2000s and the others in the 1900s: 59
// gives 2059, 60 gives 1960. The same step explains -1999, which becomes 1 when 2000 is added,
// while its two-digit year keeps the sign as -99. Letters read as 0, hence the year 2000.
const DateCase kSlashDates[] = {
    {"TwoDigit99", "1/5/99", {1, 5, 99, 0}, {1, 5, 99, 1999}},
    {"TwoDigit59", "1/5/59", {1, 5, 59, 0}, {1, 5, 59, 2059}},
    {"TwoDigit60", "1/5/60", {1, 5, 60, 0}, {1, 5, 60, 1960}},
    {"FourDigit", "1/5/2008", {1, 5, 8, 0}, {1, 5, 8, 2008}},
    {"Padded", " 06 / 15 / 2031 ", {6, 15, 31, 0}, {6, 15, 31, 2031}},
    {"NoSecondSlash", "3/15", {}, {}},
    {"NoSlash", "0315", {}, {}},
    {"IsoDate", "2031-06-15", {}, {}},
    {"Empty", "", {}, {}},
    // A time of day after the date is no part of its year.
    {"MidnightTime", "12/31/2025 0:00", {12, 31, 25, 0}, {12, 31, 25, 2025}},
    {"TimeOfDay", "12/31/2025 12:00:00 AM", {12, 31, 25, 0}, {12, 31, 25, 2025}},
    {"TabbedTime", "6/1/31\t9:30", {6, 1, 31, 0}, {6, 1, 31, 2031}},
    {"NegativeYear", "1/1/-1999", {1, 1, -99, 0}, {1, 1, -99, 1}},
    {"LettersGiveZeros", "ab/cd/ef", {0, 0, 0, 0}, {0, 0, 0, 2000}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, SlashDates, ::testing::ValuesIn(kSlashDates),
                         [](const auto& info) { return std::string(info.param.name); });

// 40000 does not fit a 16-bit month or day, and 99999999999 is too large even for a 32-bit year.
TEST(CsvDates, OverflowOfMonthDayOrYearIsAnError) {
    for (const char* text : {"40000/1/2030", "1/40000/2030", "1/1/99999999999"}) {
        SCOPED_TRACE(text);
        try {
            parse_slash_date(text);
            ADD_FAILURE() << "no overflow";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::overflow);
        }
    }
    // The short routine takes a year beyond 16 bits; the full one does not.
    EXPECT_EQ(parse_slash_date("1/1/40000"), (CsvDate{1, 1, 0, 0}));
    EXPECT_THROW(parse_slash_date_full("1/1/40000"), rt::RuntimeError);
}

// Two-digit years follow the same window as with slashes, so 31 gives 2031. A text with the other
// separator, or with only one dash, gives an empty date.
TEST(CsvDates, DashDateIsTheFullRoutineWithDashes) {
    EXPECT_EQ(parse_dash_date("06-15-31"), (CsvDate{6, 15, 31, 2031}));
    EXPECT_EQ(parse_dash_date("6-1-1985"), (CsvDate{6, 1, 85, 1985}));
    EXPECT_EQ(parse_dash_date("6/1/1985"), CsvDate{});
    EXPECT_EQ(parse_dash_date("6-1"), CsvDate{});
}

TEST(CsvDates, DayMonthNameYear) {
    struct Case {
        const char* text;
        CsvDate date;
    };
    // Month names match in capitals or small letters and with blanks around them. A name that is
    // not recognised, such as Sept, gives month 1 and not an empty date; a missing dash or year
    // does give an empty one.
    const Case cases[] = {
        {"15-Mar-07", {3, 15, 7, 2007}},  {"15-MAR-07", {3, 15, 7, 2007}}, {"1-dec-1999", {12, 1, 99, 1999}},
        {"15-Sept-07", {1, 15, 7, 2007}}, {"15- Jun -60", {6, 15, 60, 1960}}, {"15-Mar", {}},
        {"15Mar07", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_dd_mon_yy(c.text), c.date);
    }
}

TEST(SecurityId, PadsToNineCharacters) {
    struct Case {
        const char* id;
        const char* padded;
    };
    // The id is trimmed, then filled with zeros on the left up to nine characters: "12345" gets
    // four. Blanks inside count as characters, and an id longer than nine is returned whole, not
    // cut.
    const Case cases[] = {
        {"12345", "000012345"},           {"  912828ABC  ", "912828ABC"}, {"1234567890", "1234567890"},
        {"", "000000000"},                {"   ", "000000000"},          {"AB CD", "0000AB CD"},
        {"=========", "========="},       {"========", "0========"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(pad_security_id(c.id), c.padded);
    }
}

TEST(CsvLines, SplitsPhysicalLinesAndDropsAByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end, and a lone CR or LF as one each. The literals are split after
    // \xBF and \x1A because a hex escape takes in every hex digit that follows, and the C of CUSIP
    // and the plain c are such digits.
    const Case cases[] = {
        {"CrLf", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"LfAndLoneCr", "a\nb\rc", {"a", "b", "c"}},
        {"BlankLinesStay", "h\r\n\r\nx\r\n", {"h", "", "x"}},
        {"ByteOrderMark", "\xEF\xBB\xBF" "CUSIP,Par\r\n1,2\r\n", {"CUSIP,Par", "1,2"}},
        {"MarkOnlyAtTheStart", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        {"CtrlZEndsTheFile", std::string("a\r\nb\x1A" "c\r\n"), {"a", "b"}},
        {"Empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(csv_lines(c.bytes), c.lines);
    }
}

// The last line has no line end and still counts. A missing file raises an error, so it cannot be
// mistaken for an empty one.
TEST(CsvLines, ReadsAFile) {
    test::TempDir dir;
    dir.write("x.csv", "\xEF\xBB\xBFone\r\ntwo");
    EXPECT_EQ(read_csv_lines((dir / "x.csv").string()), (std::vector<std::string>{"one", "two"}));
    try {
        read_csv_lines((dir / "missing.csv").string());
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

}  // namespace
}  // namespace tessaly::common
