// Whole typesetter jobs on the recording printer: the golden logs pin one
// small markup file per family of codes; the other tests check the rules that
// a log would only show indirectly.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/errors.h"
#include "tests/common/typesetter_test_util.h"

namespace tessaly::test {
namespace {

std::vector<std::string> lines_of(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The log lines that start with the prefix.
std::vector<std::string> grep(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : lines_of(log)) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// ---- Golden logs, one per family of codes ---------------------------------

struct JobGoldenCase {
    const char* name;
    const char* fixture;
    bool page_numbers;
    bool shading;
    const char* font;
    bool pdf;
};

class TypesetterGolden : public ::testing::TestWithParam<JobGoldenCase> {};

TEST_P(TypesetterGolden, LogMatches) {
    const JobGoldenCase& c = GetParam();
    TypesetterRig rig;
    rig.settings(c.page_numbers, c.shading);
    rig.typesetter.report_font_name = c.font;
    rig.typesetter.printing_to_pdf = c.pdf;
    expect_typesetter_golden(std::string(c.name) + ".log", rig.print_fixture(c.fixture));
}

const JobGoldenCase kGoldenCases[] = {
    {"layout_pitch", "layout_pitch.rpt", false, false, "SansMono", false},
    {"shading_on", "shading.rpt", false, true, "SansMono", false},
    {"shading_off", "shading.rpt", false, false, "SansMono", false},
    {"dashes_shading_off", "dashes.rpt", false, false, "SansMono", false},
    {"dashes_shading_on", "dashes.rpt", false, true, "SansMono", false},
    {"page_numbers_on", "page_numbers.rpt", true, false, "SansMono", false},
    {"page_numbers_off", "page_numbers.rpt", false, false, "SansMono", false},
    {"styles", "styles.rpt", false, false, "Liberation Mono", false},
    {"styles_pdf", "styles.rpt", false, false, "Liberation Mono", true},
};

INSTANTIATE_TEST_SUITE_P(Families, TypesetterGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Layout and pitch -------------------------------------------------------

TEST(Typesetter, LayoutW80ThenPitch3_LineOfEightyTwelfthsAndSixPerInchFromTheMargin) {
    TypesetterRig rig;
    std::string log = rig.print("\\W80 \r\n\\3\r\nABC\r\n");
    const auto& t = rig.typesetter;
    EXPECT_EQ(t.typeset_layout, "W");
    EXPECT_EQ(t.typeset_columns, 80);
    EXPECT_NEAR(t.typeset_line_inches, 80.0 / 12.0, 0.001);
    EXPECT_EQ(t.typeset_left_margin, 960);
    EXPECT_NEAR(t.typeset_char_width, 240.0, 0.01);  // 6 characters per inch
    ASSERT_EQ(grep(log, "Text ").size(), 1u);
    EXPECT_EQ(grep(log, "Text ")[0].rfind("Text 960,", 0), 0u) << log;
}

TEST(Typesetter, CharWidthIsWhatThePrinterLaysOut_AtItsResolution) {
    // A driver that puts glyphs on its pixel grid cannot print 17.5 characters
    // per inch exactly; the typesetter must step by what the printer really
    // advances, or text drifts from the columns it computed.
    print::MonospaceMetrics::Options m;
    m.snap_to_pixels = true;
    auto metrics = std::make_shared<print::MonospaceMetrics>(m);
    for (int dpi : {300, 600, 96}) {
        SCOPED_TRACE(dpi);
        auto options = TypesetterRig::blank_free();
        options.dpi = dpi;
        TypesetterRig rig(options, metrics);
        rig.print("\\X100 \r\n");
        const double advance = rig.printer->text_width(std::string(100, ' ')) / 100.0;
        EXPECT_NEAR(rig.typesetter.typeset_char_width, advance, 1e-3);
        EXPECT_NEAR(rig.typesetter.typeset_char_width, 1440.0 / 17.5, 1440.0 / dpi);
        EXPECT_NEAR(rig.typesetter.typeset_line_height, rig.printer->font_size() * 29, 1e-3);
    }
}

TEST(Typesetter, PitchDigitNotInTheTable_KeepsFontButRemembersThePitch) {
    TypesetterRig rig;
    rig.typesetter.report_font_name = "Liberation Mono";
    rig.print("\\A100 \r\n\\4\\Uxx\\u\r\n");
    // "\4" has no entry for layout A: pitch 1 (18 per inch) stays, and the
    // refit after "\u" looks pitch 4 up again and finds nothing either.
    EXPECT_EQ(rig.typesetter.typeset_pitch, 4);
    EXPECT_NEAR(rig.typesetter.typeset_char_width, 80.0, 0.01);
}

TEST(Typesetter, ConsolasSettingPicksItsOwnPitchEvenWhenThePrinterLacksTheFont) {
    TypesetterRig rig;
    rig.typesetter.report_font_name = "Consolas";
    rig.print("\\Y100 \r\n");
    EXPECT_EQ(rig.typesetter.typeset_font_name, "Courier New");
    EXPECT_NEAR(rig.typesetter.typeset_char_width, 1440.0 / 20, 0.01);
    rig.print("\\Z100 \r\n");
    EXPECT_NEAR(rig.typesetter.typeset_char_width, 1440.0 / 23, 0.01);
}

TEST(Typesetter, LandscapeKPrintsNineteenPointTwoToThePdfPrinter) {
    TypesetterRig rig;
    rig.print("\\K100 \r\n");
    EXPECT_NEAR(rig.typesetter.typeset_char_width, 1440.0 / 19, 0.01);
    EXPECT_EQ(rig.typesetter.typeset_top_margin, 360);
    rig.typesetter.printing_to_pdf = true;
    rig.print("\\K100 \r\n");
    EXPECT_NEAR(rig.typesetter.typeset_char_width, 1440.0 / 19.2, 0.01);
}

// ---- Fonts and bold -----------------------------------------------------------

TEST(Typesetter, FontNotOnThePrinter_CourierNewBoldThroughoutAndLowercaseBChangesNothing) {
    TypesetterRig rig;
    rig.typesetter.report_font_name = "SansMono";
    std::string log = rig.print("\\W80 \r\nbold\\b still\r\n");
    for (const auto& font : grep(log, "Font ")) EXPECT_EQ(font.rfind("Font \"Courier New\"", 0), 0u) << font;
    for (const auto& font : grep(log, "Font ")) EXPECT_NE(font.find(" B"), std::string::npos) << font;
}

TEST(Typesetter, BoldCodeIsIgnoredWhilePrintingToPdf) {
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf);
        TypesetterRig rig;
        rig.typesetter.report_font_name = "Liberation Mono";
        rig.typesetter.printing_to_pdf = pdf;
        std::string log = rig.print("\\W80 \r\n\\Bheading\r\n");
        auto fonts = grep(log, "Font ");
        ASSERT_EQ(fonts.size(), 1u) << log;
        EXPECT_EQ(fonts[0].find(" B") != std::string::npos, !pdf) << fonts[0];
    }
}

// ---- Centring, right alignment, back one ----------------------------------------

double job_x_of(const std::string& text_line) {
    // "Text x,y "..."
    return std::stod(text_line.substr(5, text_line.find(',') - 5));
}

TEST(Typesetter, CentredSpanPutsTheTextsMiddleOnTheLinesMiddle) {
    TypesetterRig rig;
    std::string log = rig.print("\\W80 \r\n\\CHello world\\c\r\n\\CHello\\lworld\\c\r\n");
    auto texts = grep(log, "Text ");
    ASSERT_EQ(texts.size(), 3u) << log;
    // 960 + 9600/2 is the line's middle; 11 characters of 120 twips.
    EXPECT_NEAR(job_x_of(texts[0]) + 11 * 120 / 2.0, 960 + 4800, 60);
    // "\l" makes the span one character narrower: the start moves right by half
    // a character, which the whole-blank rounding turns into 0 or 1 blank.
    double shift = job_x_of(texts[1]) - job_x_of(texts[0]);
    EXPECT_TRUE(shift == 0 || std::abs(shift - 120) < 0.01) << shift;
}

TEST(Typesetter, CentringLeftOfTheCurrentPositionPrintsNoBlanks) {
    TypesetterRig rig;
    std::string text(70, 'x');
    std::string log = rig.print("\\W80 \r\n" + text + "\\C" + text + "\\c\r\n");
    auto texts = grep(log, "Text ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(job_x_of(texts[1]), 960 + 70 * 120, 0.01);
}

TEST(Typesetter, RightAlignEndsTheRestOfTheLineAtTheRightEdge) {
    TypesetterRig rig;
    std::string log = rig.print("\\W80 \r\n\\RPage \\B12\\b\r\n");
    auto texts = grep(log, "Text ");
    ASSERT_EQ(texts.size(), 2u);
    // "Page \B12\b" is 11 characters, 4 of them codes: 7 visible.
    EXPECT_NEAR(job_x_of(texts[0]), 960 + 9600 - 7 * 120, 0.01);
}

// ---- Shaded blocks, lines that do not advance ------------------------------------

TEST(Typesetter, LineEndingWithBlockEndDoesNotAdvance_NorDoesTheEmptyLineAfterIt) {
    TypesetterRig rig;
    std::string log = rig.print("\\W80 \r\n\\SA\r\nB\\s\r\n\r\nC\r\n");
    auto texts = lines_of(log);
    std::vector<std::string> t = grep(log, "Text ");
    ASSERT_EQ(t.size(), 3u) << log;
    auto y_of = [](const std::string& line) {
        size_t comma = line.find(',');
        return std::stod(line.substr(comma + 1, line.find(' ', comma) - comma - 1));
    };
    EXPECT_EQ(y_of(t[2]), y_of(t[0])) << log;  // C goes back over A
}

TEST(Typesetter, ShadedBlockIsDrawnInMaskModeSoTheTextStaysVisible) {
    TypesetterRig rig;
    rig.settings(false, true);
    std::string log = rig.print("\\W80 \r\n\\S          \r\n          \\s\r\nText\r\n");
    auto boxes = grep(log, "Box ");
    ASSERT_EQ(boxes.size(), 1u) << log;
    EXPECT_NE(boxes[0].find("pen 0 w2 s0 m9 fill 14737632"), std::string::npos) << boxes[0];
    // The text comes after the box on the page and is not hidden by it.
    auto all = lines_of(log);
    auto box_at = std::find(all.begin(), all.end(), boxes[0]);
    EXPECT_TRUE(std::any_of(box_at, all.end(), [](const std::string& l) { return l.find("\"Text\"") != std::string::npos; }));
}

// ---- Page numbers -------------------------------------------------------------

TEST(Typesetter, PageNumberOnPageTwoOfAPortraitReportNoneOnPageOne) {
    TypesetterRig rig;
    rig.settings(true, false);
    std::string log = rig.print("\\W80 \r\none\r\n\\F\r\n\\W80 \r\ntwo\r\n\\F\r\n");
    auto all = lines_of(log);
    auto number = std::find(all.begin(), all.end(), "Text 5760,14688 \" 2\"");
    ASSERT_NE(number, all.end()) << log;
    auto page2 = std::find(all.begin(), all.end(), "Page 2 Portrait 12240x15840");
    auto end2 = std::find(all.begin(), all.end(), "EndPage 2");
    EXPECT_TRUE(page2 < number && number < end2) << log;
    EXPECT_EQ(grep(log, "Text 5760,14688").size(), 1u) << log;
    EXPECT_EQ(rig.printer->pages_sent(), 2);
}

// A report longer than its page, pages unnumbered: the line that would pass
// the bottom of the printable area starts the next page at the top margin,
// as a page break would; nothing is drawn below the paper, and the next page
// break still starts one page only. (Numbered pages end above the number:
// typesetter_breaks_test.cpp.)
TEST(Typesetter, LineThatWouldFallBelowThePageStartsTheNextPage) {
    TypesetterRig rig;
    rig.settings(false, false);
    std::string markup = "\\W80 \r\n";
    for (int i = 1; i <= 60; ++i) markup += "line " + std::to_string(i) + "\r\n";
    markup += "\\F\r\n";
    const std::string log = rig.print(markup);
    // 12 characters per inch: 10-point lines 290 twips apart, the first
    // below the layout line's; line 53 would end below 15840.
    EXPECT_NE(log.find("Page 2 Portrait 12240x15840\nText 960,500 \"line 53\"\n"), std::string::npos) << log;
    EXPECT_EQ(rig.printer->pages_sent(), 2);
    for (const std::string& text : grep(log, "Text ")) {
        const double y = std::stod(text.substr(text.find(',') + 1));
        EXPECT_LE(y + 10 * 20 * (1705.0 + 615.0) / 2048.0, 15840) << text;
    }
    // A report that fits its page prints as it always has.
    const std::string fits = rig.print("\\W80 \r\none\r\ntwo\r\n\\F\r\n");
    EXPECT_EQ(grep(fits, "Text "), (std::vector<std::string>{"Text 960,789.95 \"one\"", "Text 960,1079.91 \"two\""}));
}

// ---- Inputs the typesetter cannot trust -----------------------------------------

TEST(Typesetter, MissingReportFileIsFileNotFound) {
    TypesetterRig rig;
    rig.typesetter.typeset_file_name = "absent.rpt";
    try {
        rig.typesetter.init_velbris(*rig.printer);
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

TEST(Typesetter, MissingControlFilesLeaveNumberingAndShadingOff) {
    TypesetterRig rig;
    std::filesystem::remove(rig.folder / "pageno.ctl");
    std::filesystem::remove(rig.folder / "shading.ctl");
    std::string log = rig.print("\\W80 \r\n\\S \r\n \\s\r\none\r\n\\F\r\ntwo\r\n\\F\r\n");
    EXPECT_FALSE(rig.typesetter.typeset_page_numbering);
    EXPECT_TRUE(grep(log, "Box ").empty()) << log;
    EXPECT_TRUE(grep(log, "Text 5760,14688").empty()) << log;
}

TEST(Typesetter, AbandonedJobIsDiscardedNotSentWithTheNext) {
    TypesetterRig rig;
    rig.typesetter.typeset_file_name = "r.rpt";
    rig.folder.write("r.rpt", "\\W80 \r\nhalf a job\r\n");
    rig.typesetter.init_velbris(*rig.printer);
    rig.typesetter.perf_velbris();
    rig.typesetter.abandon_job();
    EXPECT_FALSE(rig.printer->document_open());
    EXPECT_EQ(rig.printer->jobs_sent(), 0);
    rig.print("\\W80 \r\nnext\r\n");
    EXPECT_EQ(rig.printer->jobs_sent(), 1);
    EXPECT_TRUE(grep(rig.printer->log_text(), "Text ").size() == 1);
}

struct HostileCase {
    const char* name;
    std::string markup;
};

class TypesetterHostileMarkup : public ::testing::TestWithParam<HostileCase> {};

// Markup written by outside programs: whatever it holds, the job ends, is sent,
// and its output stays in proportion to its size.
TEST_P(TypesetterHostileMarkup, JobEndsAndOutputStaysBounded) {
    for (bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh state" : "after a report");
        TypesetterRig rig;
        rig.settings(true, true);
        if (!fresh) rig.print("\\W80 \r\nearlier report\r\n");
        std::string log;
        ASSERT_NO_THROW(log = rig.print(GetParam().markup));
        EXPECT_FALSE(rig.printer->document_open());
        EXPECT_LT(lines_of(log).size(), 4000u);
        for (const auto& l : lines_of(log)) {
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
            EXPECT_EQ(l.find("inf"), std::string::npos) << l;
        }
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

const HostileCase kHostileCases[] = {
    {"LayoutAtEndOfLine", "\\W\r\ntext\r\n"},
    {"ShortArgument", "\\W8\r\ntext\r\n"},
    {"LettersForArgument", "\\Wabc text\r\n"},
    {"NegativeColumns", "\\W-50\\D\\Ctext\\c\r\n"},
    {"HugeColumns", "\\W999 \\D\\Ctext\\c\\Rright\r\n"},
    {"ExponentArgument", "\\W9e9 \\D\r\n"},
    {"HexArgument", "\\W&HF\\D\r\n"},
    {"CentreBeforeAnyLayout", "\\Ctext\\c\r\n"},
    {"RightBeforeAnyLayout", "\\Rtext\r\n\\D\r\n"},
    {"BlockEndWithoutStart", "\\s\\s\\s\r\n\r\n"},
    {"LoneBackslashes", "\\\r\n\\\\\\\r\n\\"},
    {"UnknownCodes", "\\q\\!\\?\\\x01\\\xFF text\r\n"},
    {"NulBytes", std::string("\\W80 a\0b\\\0c\r\n", 14)},
    {"ManyFormFeeds", repeated("\\F", 200) + "\r\n"},
    {"LongLineOfCentring", "\\W80 \r\n" + repeated("\\C", 5000) + "\r\n"},
    {"TinyPitchThenCentre", "\\a1 \\C\\c\\R\r\n"},
    {"DeepBackOne", "\\W80 " + repeated("\\l", 3000) + "x\r\n"},
    {"LoneCarriageReturns", "\\W80 \ra\rb\r\\C\r"},
    {"PageTooLong", "\\W80 \r\n" + repeated("line\r\n", 300)},
};

INSTANTIATE_TEST_SUITE_P(Markup, TypesetterHostileMarkup, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Typesetter, UnknownCodeIsDroppedAndDigitsAfterANonLayoutLetterAreText) {
    TypesetterRig rig;
    std::string log = rig.print("\\W80 \r\na\\qb\\B125 Title\r\n");
    auto t = grep(log, "Text ");
    ASSERT_EQ(t.size(), 3u) << log;
    EXPECT_NEAR(job_x_of(t[1]) - job_x_of(t[0]), 120, 0.01);  // "b" right after "a"
    EXPECT_NE(t[2].find("\"125 Title\""), std::string::npos) << t[2];
}

}  // namespace
}  // namespace tessaly::test
