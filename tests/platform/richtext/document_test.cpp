#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print/recording_printer.h"
#include "platform/richtext/document.h"
#include "platform/richtext/layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "tests/support/test_support.h"

namespace tessaly::richtext {
namespace {

CharFormat fmt(int hp, bool bold = false, bool underline = false) { return CharFormat{0, hp, bold, underline, {}}; }

Paragraph para(std::vector<Run> runs, Align align = Align::Left) {
    Paragraph p;
    p.runs = std::move(runs);
    p.align = align;
    p.mark = p.runs.empty() ? fmt(24) : p.runs.back().format;
    return p;
}

Document doc_of(std::vector<Paragraph> paragraphs) {
    Document d;
    d.fonts = {Font{0, FontFamily::Modern, 0, 1, "Courier New"}};
    d.paragraphs = std::move(paragraphs);
    return d;
}

// ---- writer --------------------------------------------------------------------

TEST(RtfWriter, EveryPartOfTheModelSurvivesARoundTrip) {
    Document d;
    d.fonts = {Font{0, FontFamily::Roman, 0, 2, "Times New Roman"}, Font{3, FontFamily::Modern, 0, 1, "Courier New"}};
    d.default_font = 3;
    d.default_tab = 1134;
    d.page = PageGeometry{15840, 12240, 630, 631, 360, 361, true};
    Paragraph a = para({{CharFormat{3, 12, true, false, {}}, "Bold {x} \\ \xe9\xff"},
                        {CharFormat{3, 12, false, true, Color{192, 192, 192}}, " a\tb\vc"}},
                       Align::Center);
    a.tabs = {720, 5000};
    a.shade = Color{255, 0, 0};
    Paragraph empty;
    empty.mark = CharFormat{3, 20, false, false, {}};
    Paragraph broken = para({{CharFormat{0, 24, false, false, {}}, "next page"}}, Align::Right);
    broken.page_break_before = true;
    broken.mark = CharFormat{3, 30, true, true, Color{1, 2, 3}};
    Paragraph justified = para({{CharFormat{0, 24, false, false, {}}, " leading blank"}}, Align::Justify);
    d.paragraphs = {a, empty, broken, justified};

    std::string rtf = write_rtf(d);
    EXPECT_EQ(parse_rtf(rtf), d) << rtf;
    // Specials are escaped, high bytes written as hex escapes.
    EXPECT_NE(rtf.find("Bold \\{x\\} \\\\ \\'e9\\'ff"), std::string::npos) << rtf;
}

TEST(RtfWriter, ConvertedReportFixtureRoundTrips) {
    Document d = parse_rtf(test::read_bytes(test::fixture("richtext/report.rtf")));
    EXPECT_EQ(parse_rtf(write_rtf(d)), d);
}

// ---- editing -------------------------------------------------------------------

TEST(DocumentEditing, EraseAcrossParagraphsJoinsThem) {
    Document d = doc_of({para({{fmt(24, true), "Hello"}}), para({{fmt(24), "big"}}), para({{fmt(20), "World"}})});
    ASSERT_EQ(d.plain_text(), "Hello\nbig\nWorld");
    erase(d, 3, 9);  // "lo\nbig\nWo"
    EXPECT_EQ(d.plain_text(), "Helrld");
    ASSERT_EQ(d.paragraphs.size(), 1u);
    ASSERT_EQ(d.paragraphs[0].runs.size(), 2u);
    EXPECT_TRUE(d.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(d.paragraphs[0].runs[1].format.half_points, 20);
    // The joined paragraph ends with the mark of the last one.
    EXPECT_EQ(d.paragraphs[0].mark.half_points, 20);
}

TEST(DocumentEditing, InsertTextSplitsParagraphsAndTakesFormatBefore) {
    Document d = doc_of({para({{fmt(24, true), "AB"}, {fmt(24), "CD"}})});
    std::size_t end = insert_text(d, 2, "x\r\ny");
    EXPECT_EQ(d.plain_text(), "ABx\nyCD");
    EXPECT_EQ(end, 5u);
    ASSERT_EQ(d.paragraphs.size(), 2u);
    EXPECT_EQ(d.paragraphs[0].runs.back().text, "ABx");
    EXPECT_TRUE(d.paragraphs[0].runs.back().format.bold);
    EXPECT_TRUE(d.paragraphs[1].runs[0].format.bold);  // "y"
    EXPECT_FALSE(d.paragraphs[1].runs[1].format.bold);  // "CD"
}

TEST(DocumentEditing, SliceThenInsertFragmentKeepsFormats) {
    Document d = doc_of({para({{fmt(24), "one "}, {fmt(24, true), "two"}}), para({{fmt(30), "three"}})});
    Document part = slice(d, 4, 5);  // "two\nt"
    EXPECT_EQ(part.plain_text(), "two\nt");
    Document target = doc_of({para({{fmt(24), "[]"}})});
    std::size_t end = insert_fragment(target, 1, part);
    EXPECT_EQ(target.plain_text(), "[two\nt]");
    EXPECT_EQ(end, 6u);
    ASSERT_EQ(target.paragraphs.size(), 2u);
    EXPECT_TRUE(target.paragraphs[0].runs[1].format.bold);
    EXPECT_EQ(target.paragraphs[1].runs[0].format.half_points, 30);
}

TEST(DocumentEditing, PositionsPastTheEndAreClamped) {
    Document d = doc_of({para({{fmt(24), "abc"}})});
    erase(d, 2, 100);
    EXPECT_EQ(d.plain_text(), "ab");
    erase(d, 50, 1);
    EXPECT_EQ(d.plain_text(), "ab");
    insert_text(d, 999, "!");
    EXPECT_EQ(d.plain_text(), "ab!");
    EXPECT_EQ(slice(d, 10, 10).plain_text(), "");
    Document empty;
    insert_text(empty, 0, "x");
    EXPECT_EQ(empty.plain_text(), "x");
}

// ---- layout ----------------------------------------------------------------------
// The printing layer's monospaced metrics: at 12 pt a character is
// 144.0234375 twips wide and a line 271.875 twips high.

constexpr double kChar12 = 240.0 * 1229 / 2048;
constexpr double kLine12 = 240.0 * 2320 / 2048;

Layout lay(const Document& d) { return layout_document(d, print::MonospaceMetrics()); }

TEST(Layout, LinesPerPageComeFromLineHeightAndMargins) {
    std::vector<Paragraph> ps(100, para({{fmt(24), "x"}}));
    Document d = doc_of(ps);  // letter paper, margins 1440 top and bottom: 12960 twips of text
    Layout l = lay(d);
    int per_page = static_cast<int>(12960 / kLine12);  // 47
    ASSERT_EQ(per_page, 47);
    ASSERT_EQ(l.pages.size(), 3u);
    EXPECT_EQ(l.pages[0].lines.size(), 47u);
    EXPECT_EQ(l.pages[1].lines.size(), 47u);
    EXPECT_EQ(l.pages[2].lines.size(), 6u);
    EXPECT_DOUBLE_EQ(l.pages[1].lines[0].top, 1440);
    EXPECT_DOUBLE_EQ(l.pages[1].lines[1].top, 1440 + kLine12);
    // Smaller type fits more lines.
    std::vector<Paragraph> small(100, para({{fmt(12), "x"}}));
    EXPECT_EQ(lay(doc_of(small)).pages[0].lines.size(), 95u);
}

TEST(Layout, PageBreaks) {
    Paragraph brk = para({{fmt(24), "after"}});
    brk.page_break_before = true;
    // A break starts a new page...
    EXPECT_EQ(lay(doc_of({para({{fmt(24), "a"}}), brk})).pages.size(), 2u);
    // ...two in a row leave an empty page between...
    EXPECT_EQ(lay(doc_of({para({{fmt(24), "a"}}), brk, brk})).pages.size(), 3u);
    // ...and one that falls where a full page has just ended adds no empty page.
    std::vector<Paragraph> ps(47, para({{fmt(24), "x"}}));
    ps.push_back(brk);
    Layout l = lay(doc_of(ps));
    ASSERT_EQ(l.pages.size(), 2u);
    EXPECT_EQ(l.pages[1].lines.size(), 1u);
}

TEST(Layout, EmptyParagraphTakesTheHeightOfItsMark) {
    Paragraph empty;
    empty.mark = fmt(48);
    Layout l = lay(doc_of({empty, para({{fmt(24), "x"}})}));
    ASSERT_EQ(l.pages[0].lines.size(), 2u);
    EXPECT_DOUBLE_EQ(l.pages[0].lines[0].height, 2 * kLine12);
    EXPECT_DOUBLE_EQ(l.pages[0].lines[1].top, 1440 + 2 * kLine12);
}

TEST(Layout, WrapsAtBlanksAndBreaksOverlongWords) {
    Document d = doc_of({para({{fmt(24), "aaaa bbbb cccc"}}), para({{fmt(24), "abcdefghijklmnop"}})});
    d.page.margin_left = 1000;
    d.page.margin_right = 1000;
    d.page.paper_width = 2000 + static_cast<int>(10 * kChar12) + 1;  // ten characters
    Layout l = lay(d);
    const auto& lines = l.pages[0].lines;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].fragments[0].text, "aaaa bbbb ");
    EXPECT_EQ(lines[1].fragments[0].text, "cccc");
    EXPECT_EQ(lines[1].start, 10u);
    EXPECT_EQ(lines[2].fragments[0].text, "abcdefghij");
    EXPECT_EQ(lines[3].fragments[0].text, "klmnop");
    EXPECT_EQ(lines[3].start, 25u);
}

TEST(Layout, AlignmentAndTabsPlaceTheText) {
    Paragraph tabbed = para({{fmt(24), "a\tb"}});
    tabbed.tabs = {2000};
    Document d = doc_of({para({{fmt(24), "abcd"}}, Align::Center), para({{fmt(24), "abcd"}}, Align::Right),
                         tabbed, para({{fmt(24), "x\ty"}})});
    d.default_tab = 1134;
    Layout l = lay(d);
    const auto& lines = l.pages[0].lines;
    double area = 12240 - 1800 - 1800;
    EXPECT_DOUBLE_EQ(lines[0].fragments[0].x, 1800 + (area - 4 * kChar12) / 2);
    EXPECT_DOUBLE_EQ(lines[1].fragments[0].x, 1800 + area - 4 * kChar12);
    ASSERT_EQ(lines[2].fragments.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[2].fragments[1].x, 1800 + 2000);
    EXPECT_DOUBLE_EQ(lines[3].fragments[1].x, 1800 + 1134);
}

TEST(Layout, MarginsLargerThanThePaperStillPutOneLineOnEachPage) {
    Document d = doc_of({para({{fmt(24), "a"}}), para({{fmt(24), "b"}}), para({{fmt(24), "c"}})});
    d.page.margin_top = 10000;
    d.page.margin_bottom = 10000;
    d.page.margin_left = 20000;
    EXPECT_EQ(lay(d).pages.size(), 3u);
    EXPECT_EQ(lay(Document{}).pages.size(), 1u);
}

}  // namespace
}  // namespace tessaly::richtext
