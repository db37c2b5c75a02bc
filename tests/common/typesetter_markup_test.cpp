// Reading the report markup: how a line splits at its codes, what a layout
// argument counts as, and the pitch table.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/typesetter.h"

namespace tessaly::common {
namespace {

// Table-driven checks of three functions of the typesetter: split_layout_token, is_layout_letter
// and chars_per_inch. Each row of a table becomes a test of its own, with the row's first field as
// its name, and the test body passes the row's inputs to the function and compares the result
// exactly. The letter test has no table: it tries single bytes one after another and gathers those
// accepted. The tests share no state, so they run in any order.
struct SplitCase {
    const char* name;
    std::string line;
    std::string text, code, rest;
    std::optional<int> columns;
};

// GoogleTest finds this overload through the namespace of the argument and calls it when it
// reports a parameter. It must stay in the same namespace as the struct, otherwise a failure is
// described by raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitLayoutToken : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLayoutToken, SplitsAtTheFirstBackslash) {
    const SplitCase& c = GetParam();
    LayoutToken t = split_layout_token(c.line);
    EXPECT_EQ(std::string(t.text), c.text);
    EXPECT_EQ(std::string(t.code), c.code);
    EXPECT_EQ(std::string(t.rest), c.rest);
    EXPECT_EQ(t.columns, c.columns);
}

// The fields are name, line, text, code, rest and columns. A layout letter uses up to three
// characters as its argument, whatever they are: "\W1 2x" takes "1 2", drops the blank and counts
// 12, while "\W8x9rest" takes "8x9", counts 8 and leaves "rest". An empty or unreadable argument
// counts 0; nullopt stands for a code without an argument, or for a refused number such as "9e9".
const SplitCase kSplitCases[] = {
    {"NoBackslash", "plain text", "plain text", "", "", std::nullopt},
    {"LayoutTakesThreeCharacters", "\\W80 Title", "", "W", "Title", 80},
    {"TextBeforeTheCode", "ab\\Bcd", "ab", "B", "cd", std::nullopt},
    {"OnlyTheFirstCode", "\\B\\Cx\\c", "", "B", "\\Cx\\c", std::nullopt},
    {"BackslashEndsTheLine", "total\\", "total", "", "", std::nullopt},
    {"LayoutLetterTakesItsDigitsAsTheCount", "\\A125Title", "", "A", "Title", 125},
    {"DigitsAfterBoldStayText", "\\B125Title", "", "B", "125Title", std::nullopt},
    {"CaseMatters", "\\a100 x", "", "a", " x", 100},
    {"ShortArgumentAtLineEnd", "\\Q8", "", "Q", "", 8},
    {"BareLayoutLetterAtLineEnd", "\\Z", "", "Z", "", 0},
    {"BlanksInsideTheArgumentAreSkipped", "\\W1 2x", "", "W", "x", 12},
    {"ArgumentStopsAtALetter", "\\W8x9rest", "", "W", "rest", 8},
    {"LettersForAnArgumentCountZero", "\\Wabcdef", "", "W", "def", 0},
    {"NegativeArgument", "\\J-12", "", "J", "", -12},
    {"FractionRoundsHalfToEven", "\\G2.5", "", "G", "", 2},
    {"ExponentBeyond999IsRefused", "\\V9e9", "", "V", "", std::nullopt},
    {"ExponentWithin999Counts", "\\V1e2", "", "V", "", 100},
    {"HexadecimalCounts", "\\V&HF", "", "V", "", 15},
    {"PitchDigitIsTwoCharacters", "\\3text", "", "3", "text", std::nullopt},
};

// GoogleTest accepts only unique names of letters, digits and underscores here, so new rows must
// keep to that.
INSTANTIATE_TEST_SUITE_P(Lines, SplitLayoutToken, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutLetters, FourteenLettersCaseSensitive) {
    std::string all;
    // Byte values are tried in ascending order, so the expected string lists capitals before small
    // letters.
    for (int c = 1; c < 256; ++c) {
        std::string letter(1, static_cast<char>(c));
        if (is_layout_letter(letter)) all += letter;
    }
    EXPECT_EQ(all, "AGJKQVWXYZagwy");
    EXPECT_FALSE(is_layout_letter(""));
    EXPECT_FALSE(is_layout_letter("AA"));
}

struct PitchCase {
    const char* name;
    const char* layout;
    int pitch;
    const char* font;
    bool pdf;
    std::optional<float> cpi;
};

// The same hook for the second table, so that a failing row is reported by its name.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class PitchTable : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTable, CharactersPerInch) {
    const PitchCase& c = GetParam();
    // Both sides are optional floats compared without tolerance, hence the f suffix in the table:
    // 19.2f equals only the very same float.
    EXPECT_EQ(chars_per_inch(c.layout, c.pitch, c.font, c.pdf), c.cpi);
}

// Font and PDF flag change single entries, not whole layouts: Consolas lifts Y1 from 18.5 to 20
// but leaves Y2 at 16, and PDF output lifts K1 from 19 to 19.2 but leaves K2 at 16. Rows with
// nullopt are combinations that have no pitch.
const PitchCase kPitchCases[] = {
    {"A1", "A", 1, "SansMono", false, 18.0f},
    {"A3", "A", 3, "SansMono", false, 12.0f},
    {"A4NotListed", "A", 4, "SansMono", false, std::nullopt},
    {"LowerA1", "a", 1, "SansMono", false, 21.0f},
    {"W3", "W", 3, "SansMono", false, 6.0f},
    {"LowerW1", "w", 1, "SansMono", false, 19.5f},
    {"X1", "X", 1, "SansMono", false, 17.5f},
    {"Y1", "Y", 1, "SansMono", false, 18.5f},
    {"Y1Consolas", "Y", 1, "Consolas", false, 20.0f},
    {"Y2ConsolasUnchanged", "Y", 2, "Consolas", false, 16.0f},
    {"Y4", "Y", 4, "SansMono", false, 19.2f},
    {"LowerY1", "y", 1, "SansMono", false, 21.0f},
    {"G1", "G", 1, "SansMono", false, 17.0f},
    {"LowerG1", "g", 1, "SansMono", false, 15.0f},
    {"J1", "J", 1, "SansMono", false, 17.0f},
    {"K1", "K", 1, "SansMono", false, 19.0f},
    {"K1Pdf", "K", 1, "SansMono", true, 19.2f},
    {"K2PdfUnchanged", "K", 2, "SansMono", true, 16.0f},
    {"Q1", "Q", 1, "SansMono", false, 16.0f},
    {"V1", "V", 1, "SansMono", false, 21.7f},
    {"Z1", "Z", 1, "SansMono", false, 22.0f},
    {"Z1Consolas", "Z", 1, "Consolas", false, 23.0f},
    {"Z1ConsolasNeedsExactName", "Z", 1, "consolas", false, 22.0f},
    {"NoLayoutYet", "", 1, "SansMono", false, std::nullopt},
    {"PitchZero", "A", 0, "SansMono", false, std::nullopt},
    {"NotALayout", "B", 1, "SansMono", false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, PitchTable, ::testing::ValuesIn(kPitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::common
