// The strict reading rule every data-file reader of a known layout uses: a
// field that is not what the layout says is an error naming the file and the
// line, never a zero.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

using namespace tessaly;
using Span = rt::TextReader::Span;

namespace {

// One row of the table. `read` makes the calls on a fresh reader over `bytes`; the row passes when
// they return and `error` is 0, or when they throw an rt::RuntimeError with that number whose text
// contains `in_detail`.
struct StrictCase {
    const char* name;
    const char* bytes;
    std::function<void(rt::TextReader&)> read;
    int error;              // 0: reads
    const char* in_detail;  // part of the error's text
};

const StrictCase strict_cases[] = {
    {"WholeNumbers", " 12 \r\n-7 \r\n", [](rt::TextReader& in) {
         EXPECT_EQ(in.integer_strict(), 12);
         EXPECT_EQ(in.long_strict(), -7);
     }, 0, ""},
    {"LettersInANumber", " 12 \r\n 3x \r\n", [](rt::TextReader& in) {
         in.integer_strict();
         in.integer_strict();
     }, rt::err::type_mismatch, "data.dat, line 2: \"3x\" is not a number"},
    {"QuotedText", "\"12\"\r\n", [](rt::TextReader& in) { in.double_strict(); }, rt::err::type_mismatch,
     "is not a number"},
    {"NulInside", "1\0002\r\n", [](rt::TextReader& in) { in.single_strict(); }, rt::err::type_mismatch,
     "line 1"},
    {"FractionInAWholeField", " 2.5 \r\n", [](rt::TextReader& in) { in.integer_strict(); }, rt::err::type_mismatch,
     "\"2.5\" is not a whole number"},
    {"IntegerOutOfRange", " 40000 \r\n", [](rt::TextReader& in) { in.integer_strict(); }, rt::err::overflow,
     "\"40000\" is out of range"},
    {"SingleOutOfRange", " 1E+39 \r\n", [](rt::TextReader& in) { in.single_strict(); }, rt::err::overflow,
     "\"1E+39\" is out of range"},
    {"DoubleTakesWhatASingleCannot", " 1E+39 \r\n",
     [](rt::TextReader& in) { EXPECT_EQ(in.double_strict(), 1e39); }, 0, ""},
    {"FileEndsBeforeTheField", " 1 \r\n", [](rt::TextReader& in) {
         in.integer_strict();
         in.integer_strict();
     }, rt::err::input_past_end, "line 2: the file ends"},
    {"RecordCutShortOnItsLine", " 1 \r\n 2 \r\n", [](rt::TextReader& in) {
         in.integer_strict(Span::Line);
         in.integer_strict(Span::Line);
     }, rt::err::type_mismatch, "line 1: the record ends before all its fields"},
    {"RecordLongerThanItsLayout", " 1  2 \r\n", [](rt::TextReader& in) {
         in.integer_strict(Span::Line);
         in.end_of_line_strict();
     }, rt::err::type_mismatch, "\"2 \" follows the last field"},
    {"RecordOfOneLineEachLineEndKind", " 1 2\n3\r4 5 \r\n", [](rt::TextReader& in) {
         // The three lines end in \n, \r and \r\n; each must count as one line end, or the fields
         // after it would fail.
         EXPECT_EQ(in.integer_strict(Span::Line), 1);
         EXPECT_EQ(in.integer_strict(Span::Line), 2);
         in.end_of_line_strict();
         EXPECT_EQ(in.integer_strict(Span::Line), 3);
         in.end_of_line_strict();
         EXPECT_EQ(in.integer_strict(Span::Line), 4);
         EXPECT_EQ(in.integer_strict(Span::Line), 5);
         in.end_of_line_strict();
         in.end_of_file_strict();
     }, 0, ""},
    {"CharsAcrossALineEnd", "ab\r\ncd", [](rt::TextReader& in) { in.chars_strict(4); }, rt::err::type_mismatch,
     "the record ends"},
    {"TrailingDataAfterTheEnd", " 1 \r\n\r\nxyz\r\n", [](rt::TextReader& in) {
         in.integer_strict();
         in.end_of_file_strict();
     }, rt::err::type_mismatch, "line 3: \"xyz\" follows the end"},
};

class StrictInput : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictInput, RefusesWhatTheLayoutDoesNotSayNamingFileAndLine) {
    const StrictCase& c = GetParam();
    // Sized by hand: the NUL case holds a NUL.
    std::string bytes(c.bytes, std::char_traits<char>::length(c.bytes));
    // The length above stops at the first NUL and would leave just "1", a valid number. The five
    // bytes are 1, NUL, 2, CR and LF: an octal escape takes at most three digits, so the 2 is a
    // character of its own. The row is found by its name, so renaming it there means renaming it
    // here.
    if (std::string(c.name) == "NulInside") bytes = std::string("1\0002\r\n", 5);
    auto in = rt::TextReader::from_bytes(bytes, "data.dat");
    try {
        c.read(in);
        // Reached only when nothing was thrown, so a row that expects an error fails here.
        EXPECT_EQ(c.error, 0) << "read without an error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), c.error) << e.what();
        // A substring is enough, so a row can pin just the wording it is about; the file name is
        // checked separately for every error.
        EXPECT_NE(std::string(e.what()).find(c.in_detail), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("data.dat"), std::string::npos) << e.what();
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StrictInput, ::testing::ValuesIn(strict_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file's endless line must not fill a message box.
TEST(StrictInputMessage, QuotesAtMostFortyCharactersOfAHugeField) {
    // Ten million nines are far beyond even a double's range of about 1.8E308, so all four reads
    // must report overflow.
    const std::string digits(10'000'000, '9');
    // The unary plus turns each lambda into a plain function pointer; without it the four have
    // different types and cannot share one list.
    for (auto read : {+[](rt::TextReader& in) { in.integer_strict(); }, +[](rt::TextReader& in) { in.single_strict(); },
                      +[](rt::TextReader& in) { in.double_strict(); }, +[](rt::TextReader& in) { in.input_double(); }}) {
        auto in = rt::TextReader::from_bytes(digits, "big.dat");
        try {
            read(in);
            ADD_FAILURE() << "read a 10 MB number";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::overflow);
            // The limit covers the whole message, the quoted digits and the words around them. The
            // output on a failure is cut to 200 characters so that it cannot itself print millions
            // of digits.
            EXPECT_LT(std::string(e.what()).size(), 120u) << std::string(e.what()).substr(0, 200);
        }
    }
}

}  // namespace
