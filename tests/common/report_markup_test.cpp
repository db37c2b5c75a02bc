// What the viewer's converter and the typesetter must read alike in report
// markup: the layout count, the line ends, and the counts the centring and
// right-alignment codes take from a line, on lines of any length. A report
// that the two read differently shows one thing and prints another.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/report_markup.h"
#include "common/report_rtf.h"
#include "platform/richtext/rtf_reader.h"
#include "tests/common/typesetter_test_util.h"
#include "tests/common/viewer_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

std::vector<std::string> log_lines(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// "Text x,y "..."" -> x and y.
double x_of(const std::string& text_line) { return std::stod(text_line.substr(5, text_line.find(',') - 5)); }
double y_of(const std::string& text_line) {
    const size_t comma = text_line.find(',');
    return std::stod(text_line.substr(comma + 1, text_line.find(' ', comma) - comma - 1));
}

struct Converter : ViewerRig {
    richtext::TextControl page;
    common::ReportRtfConverter converter{page};
    Converter() {
        converter.read_printer_font = [] { return std::string("SansMono"); };
    }
    std::string convert(const std::string& bytes) {
        report("test.rpt", bytes);
        converter.report_file_name = "test.rpt";
        converter.rtf_convert_report();
        return temp_rtf();
    }
};

// ---- The layout count --------------------------------------------------------

struct CountCase {
    const char* name;
    const char* chars;
    std::optional<int> count;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class LayoutCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(LayoutCount, ReadsTheThreeCharactersAsANumber) {
    EXPECT_EQ(common::read_layout_count(GetParam().chars), GetParam().count);
}

const CountCase kCountCases[] = {
    {"ThreeDigits", "080", 80},
    {"DigitsThenBlank", "80 ", 80},
    {"StopsAtALetter", "8x ", 8},
    {"BlanksOnly", "   ", 0},
    {"Nothing", "", 0},
    {"Letters", "abc", 0},
    {"Negative", "-5 ", -5},
    {"BlanksInside", "1 2", 12},
    {"TabsAndLineFeedsSkipped", "\t7\n", 7},
    {"HalfRoundsToEven", "2.5", 2},
    {"OtherHalfRoundsUp", "3.5", 4},
    {"ExponentWithinRange", "1E2", 100},
    {"Hexadecimal", "&HF", 15},
    {"Largest", "999", 999},
    {"ExponentBeyond999IsRefused", "9E9", std::nullopt},
    {"NegativeExponentBeyond999IsRefused", "-9E", -9},
};

INSTANTIATE_TEST_SUITE_P(Counts, LayoutCount, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The view and the print of one report take the same count from a layout
// code, and so draw the same dash rule: the converter's dash line and the
// typesetter's rule have as many dashes as the count.
struct AgreeCase {
    const char* name;
    const char* layout_line;
    int columns;
};
void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.name; }

class ViewAndPrint : public ::testing::TestWithParam<AgreeCase> {};

TEST_P(ViewAndPrint, TakeTheSameCountFromALayoutCode) {
    const AgreeCase& c = GetParam();
    // A layout code with 40 first, so a count that keeps the previous one shows.
    const std::string markup = std::string("\\A040\r\n") + c.layout_line + "\r\n\\d\r\nend\r\n";

    Converter view;
    const std::string rtf = view.convert(markup);
    EXPECT_FLOAT_EQ(view.converter.column_count, static_cast<float>(c.columns));

    TypesetterRig print;
    const std::string log = print.print(markup);
    EXPECT_EQ(print.typesetter.typeset_columns, c.columns);

    const auto dashes = static_cast<int>(std::count(rtf.begin(), rtf.end(), '-'));
    EXPECT_EQ(dashes, std::max(0, c.columns)) << rtf;
    EXPECT_EQ(static_cast<int>(log_lines(log, "Text ").size()) - 1, std::max(0, c.columns)) << log;
}

const AgreeCase kAgreeCases[] = {
    {"PlainCount", "\\A080", 80},
    {"DigitThenLetter", "\\A8x ", 8},
    {"Blanks", "\\A   ", 0},
    {"Negative", "\\A-5 ", -5},
    {"Hexadecimal", "\\A&HF", 15},
    {"BeyondRangeKeepsTheCountBefore", "\\A9E9", 40},
    {"AtTheEndOfTheLine", "\\A7", 7},
};

INSTANTIATE_TEST_SUITE_P(Counts, ViewAndPrint, ::testing::ValuesIn(kAgreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Line ends ---------------------------------------------------------------

struct LineEndCase {
    const char* name;
    const char* end;
};
void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, EveryLineIsViewedAndPrintedOnItsOwn) {
    const std::string e = GetParam().end;
    const std::string markup = "\\W80 " + e + "one" + e + "two" + e + "three" + e + "four" + e;

    Converter view;
    const std::string text = richtext::parse_rtf(view.convert(markup)).plain_text();
    EXPECT_NE(text.find("one\ntwo\nthree\nfour"), std::string::npos) << text;

    TypesetterRig print;
    const auto texts = log_lines(print.print(markup), "Text ");
    ASSERT_EQ(texts.size(), 4u);
    for (size_t i = 1; i < texts.size(); ++i) EXPECT_GT(y_of(texts[i]), y_of(texts[i - 1])) << texts[i];
}

INSTANTIATE_TEST_SUITE_P(Ends, LineEnds,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"LfOnly", "\n"},
                                           LineEndCase{"CrOnly", "\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEnds, MixedEndsAndEmptyLinesCountOneLineEach) {
    test::TempDir dir;
    dir.write("report.rpt", "a\r\n\nb\r\rc\n\r\nd");
    rt::LineReader report((dir / "report.rpt").string());
    std::vector<std::string> lines;
    while (!report.eof()) lines.emplace_back(report.line_input());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b", "", "c", "", "d"}));
}

// ---- Text before the first layout code ------------------------------------------

TEST(TextBeforeTheFirstLayoutCode, StartsOnTheDefaultPageAndAdvancesLineByLine) {
    const std::string markup = "first\r\nsecond\\Cmid\\c\r\n\\W80 \r\nthird\r\n";
    for (bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh state" : "after a landscape report");
        TypesetterRig rig;
        if (!fresh) rig.print("\\Z150 \r\n\\3wide report\r\n");
        const std::string log = rig.print(markup);
        const auto texts = log_lines(log, "Text ");
        ASSERT_EQ(texts.size(), 4u) << log;
        // The default page is that of "\W80": 80 columns of 120 twips from 960.
        EXPECT_EQ(texts[0], "Text 960,500 \"first\"") << log;
        EXPECT_EQ(x_of(texts[1]), 960);
        EXPECT_GT(y_of(texts[1]), 500);
        // Centred on the default line: "mid" has its middle on 960 + 4800.
        EXPECT_NEAR(x_of(texts[2]) + 1.5 * 120, 960 + 4800, 60);
        EXPECT_EQ(y_of(texts[2]), y_of(texts[1]));
        // The layout line moves to the first line of its page and advances.
        EXPECT_EQ(x_of(texts[3]), 960);
        EXPECT_EQ(y_of(texts[3]), y_of(texts[1]));
        EXPECT_NE(log.find("Page 1 Portrait"), std::string::npos) << log;
    }
}

// ---- Long lines --------------------------------------------------------------

std::string repeated(const std::string& piece, size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// A line of 100,000 centring codes: each measures the rest of the line, and
// the line is still read once. In the view the first code centres on 80
// columns a span of 2 ("end" less its last character, as no "\c" follows):
// 39 blanks; the others find the fill already made.
TEST(LongLines, ALineOfCentringCodesIsConvertedAndPrintedWhole) {
    const std::string line = repeated("\\C", 100000) + "end";

    Converter view;
    const std::string rtf = view.convert("\\A080\r\n" + line + "\r\n");
    EXPECT_NE(rtf.find("\\plain\\f1\\fs12 " + std::string(39, ' ') + "end\r\n"), std::string::npos);

    TypesetterRig print;
    print.settings(false, false);
    const std::string log = print.print("\\W80 \r\n" + line + "\r\n");
    const auto texts = log_lines(log, "Text ");
    ASSERT_EQ(texts.size(), 1u) << log.substr(0, 2000);
    // 80 columns, "end" counted with the codes: a span of 3 characters.
    EXPECT_NEAR(x_of(texts[0]), 960 + (9600 - 3 * 120) / 2.0, 60);
}

TEST(LongLines, ALineLongerThanAnyPageIsKeptWhole) {
    const std::string line = repeated("0123456789", 50000) + "\\Rend";
    Converter view;
    const std::string text = richtext::parse_rtf(view.convert("\\A080\r\n" + line + "\r\n")).plain_text();
    EXPECT_NE(text.find(line.substr(0, line.size() - 5) + "end"), std::string::npos);

    TypesetterRig print;
    const auto texts = log_lines(print.print("\\W80 \r\n" + line + "\r\n"), "Text ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(texts[0].find('"')), '"' + line.substr(0, 500000) + '"');
}

// The one-pass counts agree with a plain scan of each rest, on random markup
// and on positions asked in any order.
struct NaiveSpan {
    size_t stop;
    bool ended;
    long backslashes, back_ones;
};

NaiveSpan naive_span(std::string_view rest) {
    NaiveSpan s{rest.size(), false, 0, 0};
    const size_t end = rest.find("\\c");
    if (end != std::string_view::npos) s = {end, true, 0, 0};
    for (size_t i = 0; i < s.stop; ++i) {
        if (rest[i] != '\\') continue;
        ++s.backslashes;
        if (i + 1 < rest.size() && rest[i + 1] == 'l') ++s.back_ones;
    }
    return s;
}

TEST(MarkupLineScan, AgreesWithAPlainScanOfEachRest) {
    std::mt19937 random(19);
    const std::string alphabet = "\\\\\\cCl Rx";
    for (int round = 0; round < 400; ++round) {
        // Short and long rests: a short one is counted by itself, a long one
        // from the counts kept along the line.
        std::string line(random() % (round % 2 ? 60 : 240), ' ');
        for (char& ch : line) ch = alphabet[random() % alphabet.size()];
        common::MarkupLineScan scan(line);
        std::vector<size_t> starts(line.size() + 1);
        for (size_t i = 0; i <= line.size(); ++i) starts[i] = i;
        if (round % 2) std::shuffle(starts.begin(), starts.end(), random);
        for (size_t from : starts) {
            const std::string_view rest = std::string_view(line).substr(from);
            SCOPED_TRACE(line + " from " + std::to_string(from));
            const NaiveSpan want = naive_span(rest);
            const auto got = scan.centred_span(rest);
            ASSERT_EQ(got.stop, want.stop);
            ASSERT_EQ(got.ended, want.ended);
            ASSERT_EQ(got.backslashes, want.backslashes);
            ASSERT_EQ(got.back_ones, want.back_ones);
            ASSERT_EQ(scan.backslashes_in(rest), static_cast<long>(std::count(rest.begin(), rest.end(), '\\')));
        }
    }
}

}  // namespace
}  // namespace tessaly::test
