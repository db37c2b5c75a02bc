// Ostrina's conversion of report markup into temp.rtf: its layout and pitch
// tables, its reading of the centring, alignment, rule, break and shading
// codes, and the report's last line. TESSALY_REGENERATE_GOLDEN=1 rewrites the
// golden files (review the diff).
#include <gtest/gtest.h>

#include "keygui/output/key_report_rtf.h"
#include "platform/richtext/rtf_reader.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

using key::KeyReportRtfConverter;

constexpr const char* kPortrait200 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl200\\margt500\\margr200\\margb500\\pard\\plain\\f1\\fs20 ";
constexpr const char* kPortrait720 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl720\\margt200\\margr720\\margb200\\pard\\plain\\f1\\fs20 ";
constexpr const char* kPortrait1440 =
    "\\deftab1134\\paperw12240\\paperh15840\\margl1440\\margt500\\margr1440\\margb500\\pard\\plain\\f1\\fs20 ";
constexpr const char* kLandscape =
    "\\deftab1134\\paperw15840\\paperh12240\\margl630\\margt360\\margr630\\margb360\\pard\\plain\\f1\\fs20 ";

struct KeyConversion : KeyOutputRig {
    richtext::TextControl page;
    KeyReportRtfConverter converter{page};
    std::string font_name;  // Courier New: bold and locked

    KeyConversion() {
        converter.read_printer_font = [this] { return font_name; };
    }
    std::string convert(const std::string& bytes) {
        key_file("krpage1.rpt", bytes);
        converter.report_file_name = "krpage1.rpt";
        converter.rtf_convert_report();
        return temp_rtf();
    }
    // temp.rtf after its four prologue records, up to its closing brace.
    std::string body(const std::string& bytes) {
        const std::string rtf = convert(bytes);
        const std::size_t start = rtf.find("Default Paragraph Font;}}") + 25;
        return rtf.substr(start, rtf.size() - start - 3);
    }
};

// One portrait line, a page break and a last line: the portrait 1440/500
// page, bold Courier New at size 19, the break, and the last line shown.
TEST(KeyReportRtf, PortraitLinePageBreakAndLastLine_MatchesGolden) {
    KeyConversion t;
    const std::string rtf = t.convert("\\WKey Ratio Analysis\r\n\\F\r\nEnd of report\r\n");
    expect_golden("key_rtf/page_break_last_line.rtf", rtf);
    EXPECT_NE(rtf.find(std::string(kPortrait1440) + "\r\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\fprq1 Courier New;}}"), std::string::npos);
    EXPECT_NE(rtf.find("\\plain\\b\\f1\\fs19 Key Ratio Analysis\r\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\page \r\n"), std::string::npos);
    EXPECT_NE(rtf.find("End of report\r\n\\par \r\n}\r\n"), std::string::npos);
    EXPECT_NO_THROW(richtext::parse_rtf(rtf));
}

TEST(KeyReportRtf, LayoutCodes_SetThePageByTheKeyRatioTable) {
    struct Case {
        const char* letter;
        bool portrait;
        int side, top;
        const char* record;
        int chars_per_line;  // at pitch 1
        const char* size;
    };
    const Case cases[] = {
        {"A", true, 1123, 500, kPortrait200, 125, "13"},   {"E", false, 864, 360, kLandscape, 205, "11"},
        {"G", true, 1332, 200, kPortrait720, 113, "13"},   {"J", false, 806, 360, kLandscape, 159, "13"},
        {"O", true, 2729, 500, kPortrait200, 80, "13"},    {"P", true, 821, 500, kPortrait200, 125, "13"},
        {"Q", false, 806, 360, kLandscape, 150, "14"},     {"V", false, 425, 360, kLandscape, 198, "12"},
        {"W", true, 1318, 500, kPortrait1440, 80, "19"},   {"Y", true, 907, 500, kPortrait200, 123, "13"},
        {"Z", false, 641, 360, kLandscape, 221, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        KeyConversion t;
        print::current_printer().set_orientation(c.portrait ? print::Orientation::Landscape
                                                            : print::Orientation::Portrait);
        const std::string body = t.body(std::string("\\") + c.letter + "Text\r\n");
        EXPECT_EQ(body, std::string(c.record) + "\r\n\\plain\\b\\f1\\fs" + c.size + " Text\r\n\\par \r\n");
        const richtext::PageGeometry& p = t.page.page();
        EXPECT_EQ(p.paper_width, c.portrait ? 12240 : 15840);
        EXPECT_EQ(p.paper_height, c.portrait ? 15840 : 12240);
        EXPECT_EQ(p.margin_left, c.side);
        EXPECT_EQ(p.margin_right, c.side);
        EXPECT_EQ(p.margin_top, c.top);
        EXPECT_EQ(p.margin_bottom, c.top);
        EXPECT_EQ(print::current_printer().orientation(),
                  c.portrait ? print::Orientation::Portrait : print::Orientation::Landscape);
        EXPECT_EQ(t.converter.chars_per_line, c.chars_per_line);
    }
}

TEST(KeyReportRtf, PitchCodesAndSizes_FollowTheViewerTable) {
    struct Case {
        const char* markup;
        int chars_per_line;
        const char* size;
    };
    const Case cases[] = {
        {"\\A", 125, "13"},  // 18 cpi, where the typesetter prints 19
        {"\\A\\2", 104, "15"}, {"\\A\\3", 83, "19"}, {"\\W\\2", 60, "25"}, {"\\W\\3", 40, "38"},
        {"\\Z\\2", 173, "13"}, {"\\V\\3", 149, "15"}, {"\\E\\2", 167, "13"},
        // 4 is no pitch: the pitch stays.
        {"\\W\\4", 80, "19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        KeyConversion t;
        const std::string body = t.body(std::string(c.markup) + "x\r\n");
        EXPECT_EQ(t.converter.chars_per_line, c.chars_per_line);
        EXPECT_NE(body.find(std::string("\\fs") + c.size + " x"), std::string::npos) << body;
    }
}

TEST(KeyReportRtf, Codes_ConvertAsTheKeyRatioViewerReadsThem) {
    struct Case {
        const char* name;
        const char* markup;
        const char* font;
        std::string body;  // after the page text of W
    };
    const std::string run = "\\plain\\b\\f1\\fs19 ";
    const std::string page = std::string(kPortrait1440) + "\r\n";
    const Case cases[] = {
        // (80 - 3) / 2 = 38.5 blanks: half to even gives 38; (80 - 5) / 2 = 37.5 gives 38.
        {"CentreHalfToEven", "\\W\\CABC\\c", "", page + run + std::string(38, ' ') + "ABC\r\n\\par \r\n"},
        {"CentreHalfUp", "\\W\\CTitle\\c", "", page + run + std::string(38, ' ') + "Title\r\n\\par \r\n"},
        // Without a closing code all of the rest but its last character counts.
        {"CentreWithoutEnd", "\\W\\CTitle", "", page + run + std::string(38, ' ') + "Title\r\n\\par \r\n"},
        {"CentreUnderlinedPadsWithUnderscores", "\\W\\U\\CABC\\c\\u", "",
         page + "\\plain\\b\\ul\\f1\\fs19 " + std::string(38, '_') + "ABC\r\n\\par \r\n"},
        // The rest's codes count two characters each.
        {"RightAlignsToTheLineEnd", "\\WAB\\R12\\B34", "",
         page + run + "AB" + std::string(74, ' ') + "12" + run + "34\r\n\\par \r\n"},
        {"DashRuleOfCharsPerLine", "\\Wx\\d", "", page + run + "x\r\n\\par \r\n" + std::string(80, '-') + "\r\n\\par \r\n"},
        // Shading is not left out of the view.
        {"ShadedBlockIsShown", "\\W\\SShaded\\s\\H", "", page + run + "Shaded\r\n\\par \r\n"},
        // X and K set nothing; a layout letter takes no count.
        {"XAndKSetNothing", "\\W\\X\\Kplain", "", page + run + "plain\r\n\\par \r\n"},
        {"DigitsAfterALayoutAreText", "\\W125 Title", "", page + run + "125 Title\r\n\\par \r\n"},
        // Bold is locked with Courier New, not with a report font the printer has.
        {"BoldLockedWithCourierNew", "\\WA\\bB", "", page + run + "AB\r\n\\par \r\n"},
        {"BoldOffWithSansMono", "\\WA\\bB", "SansMono", page + "\\plain\\f1\\fs19 A\\plain\\f1\\fs19 B\r\n\\par \r\n"},
        // The break is written at once, ahead of the line's text.
        {"BreakAheadOfPendingText", "\\Wbefore\\Fafter\r\nnext", "",
         page + "\\page \r\n" + run + "before" + run + "after\r\n\\par \r\nnext\r\n\\par \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyConversion t;
        t.font_name = c.font;
        EXPECT_EQ(t.body(std::string(c.markup) + "\r\n"), c.body);
    }
}

// The engine ends each report with a page break: it opens no empty page at
// the end, and the line before it is shown.
TEST(KeyReportRtf, ClosingPageBreak_OpensNoEmptyPage) {
    KeyConversion t;
    const std::string rtf = t.convert("\\WNet income 320\r\n\\F\r\nPage two\r\n\\F\r\n");
    EXPECT_EQ(t.body("\\WNet income 320\r\n\\F\r\nPage two\r\n\\F\r\n"),
              std::string(kPortrait1440) + "\r\n\\plain\\b\\f1\\fs19 Net income 320\r\n\\par \r\n\\page \r\n\\par \r\n" +
                  "\\plain\\b\\f1\\fs19 Page two\r\n\\par \r\n\\par \r\n");
    t.page.set_document(richtext::parse_rtf(rtf));
    EXPECT_EQ(t.page.page_count(), 2);
}

// A layout in mid-line: its page text goes before the text of that line.
TEST(KeyReportRtf, LayoutInMidLine_WritesItsPageTextFirst) {
    KeyConversion t;
    EXPECT_EQ(t.body("Heading \\Zwide\r\n"),
              std::string(kLandscape) + "\r\n\\plain\\b\\f1\\fs16 Heading \\plain\\b\\f1\\fs10 wide\r\n\\par \r\n");
}

}  // namespace
}  // namespace tessaly::test
