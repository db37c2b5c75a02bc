// The pages the typesetter ends by itself: a report longer than its page
// keeps every line once and in order, clear of the page number, and a shaded
// block that a page end cuts is shaded on each of its pages.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/printed_pages.h"
#include "tests/common/typesetter_test_util.h"

namespace tessaly::test {
namespace {

std::vector<std::string> body_texts(int lines) {
    std::vector<std::string> out;
    for (int i = 1; i <= lines; ++i) out.push_back(long_report_line(i));
    return out;
}

struct LongReport {
    const char* name;
    const char* layout;
    int lines;
    bool numbers;
    double number_y;  // where the layout's page number stands
};
void PrintTo(const LongReport& c, std::ostream* os) { *os << c.name; }

class TypesetterLongReport : public ::testing::TestWithParam<LongReport> {};

TEST_P(TypesetterLongReport, EveryLineOnceInOrderClearOfThePageNumberAndOnThePaper) {
    const LongReport& c = GetParam();
    TypesetterRig rig;
    rig.settings(c.numbers, false);
    const std::vector<PrintedPage> pages = printed_pages(rig.print(long_report_markup(c.layout, c.lines)));
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(first_overlap(pages), "");

    std::vector<std::string> body;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::vector<std::string> numbers;
        for (const PrintedText& t : pages[p].texts) {
            EXPECT_LE(t.bottom, pages[p].height) << t.text;
            if (t.text.rfind("Line ", 0) != 0) {
                numbers.push_back(t.text);
                continue;
            }
            body.push_back(t.text);
            // The band of the number and the margin under it stay clear.
            if (c.numbers) {
                EXPECT_LE(t.bottom, c.number_y) << t.text;
            }
        }
        std::vector<std::string> expected;
        if (c.numbers && p > 0) expected.push_back(" " + std::to_string(p + 1));
        EXPECT_EQ(numbers, expected);
    }
    EXPECT_EQ(body, body_texts(c.lines));
}

const LongReport kLongReports[] = {
    {"PortraitNumbered", "\\W80 ", 250, true, 14688},
    {"PortraitUnnumbered", "\\W80 ", 250, false, 14688},
    {"LandscapeNumbered", "\\J132 ", 120, true, 10800},
    {"LandscapeUnnumbered", "\\J132 ", 120, false, 10800},
};

INSTANTIATE_TEST_SUITE_P(Layouts, TypesetterLongReport, ::testing::ValuesIn(kLongReports),
                         [](const auto& info) { return std::string(info.param.name); });

// A numbered portrait page ends before the line whose advance would reach
// the number: at 12 characters per inch, 47 lines below the layout's own.
TEST(TypesetterPageEnd, NumberedPortraitPageEndsAboveTheNumbersBand) {
    TypesetterRig rig;
    rig.settings(true, false);
    std::string markup = "\\W80 \r\n";
    for (int i = 1; i <= 60; ++i) markup += "line " + std::to_string(i) + "\r\n";
    const std::vector<PrintedPage> pages = printed_pages(rig.print(markup + "\\F\r\n"));
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_FALSE(pages[0].texts.empty());
    EXPECT_EQ(pages[0].texts.back().text, "line 47");
    EXPECT_EQ(pages[1].texts.front().text, "line 48");
    EXPECT_DOUBLE_EQ(pages[1].texts.front().y, 500);
    EXPECT_EQ(rig.typesetter.typeset_overflow_breaks, 1);
}

// ---- Shaded blocks across a page end ------------------------------------

const PrintedText* find_text(const PrintedPage& page, const std::string& text) {
    for (const PrintedText& t : page.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Filler lines that bring the next line to the last line of a numbered
// portrait page at 12 characters per inch (the 47th below the layout's).
std::string filler(int lines) {
    std::string out = "\\W80 \r\n";
    for (int i = 1; i <= lines; ++i) out += "filler " + std::to_string(i) + "\r\n";
    return out;
}

TEST(TypesetterPageEnd, BlockCutByThePageEnd_ShadedOnBothPagesOverItsOwnLinesAndFollowedOn) {
    TypesetterRig rig;
    rig.settings(true, true);
    std::string markup = filler(44) + "\\SShaded 1\r\n";
    for (int i = 2; i <= 6; ++i) markup += "Shaded " + std::to_string(i) + "\r\n";
    markup += std::string(20, ' ') + "\\s\r\nAfter the block\r\nLast line\r\n\\F\r\n";
    const std::vector<PrintedPage> pages = printed_pages(rig.print(markup));
    ASSERT_EQ(pages.size(), 2u);
    const float lh = rig.typesetter.typeset_line_height;
    for (std::size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::vector<PrintedBox>& blocks = pages[p].boxes;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_LT(blocks[0].top, blocks[0].bottom);
        // Every block line of the page lies under the page's box.
        int shaded = 0;
        for (const PrintedText& t : pages[p].texts) {
            if (t.text.rfind("Shaded", 0) != 0) continue;
            ++shaded;
            EXPECT_GE(t.y, blocks[0].top) << t.text;
            EXPECT_LE(t.bottom, blocks[0].bottom) << t.text;
            EXPECT_LE(blocks[0].left, t.x) << t.text;
            EXPECT_GE(blocks[0].right, t.right) << t.text;
        }
        EXPECT_EQ(shaded, 3);
    }
    // The lines after the block start from the block's first line on the
    // page where it ends, as after a block that fits: no gap opens.
    const PrintedText* shaded4 = find_text(pages[1], "Shaded 4");
    const PrintedText* after = find_text(pages[1], "After the block");
    const PrintedText* last = find_text(pages[1], "Last line");
    ASSERT_TRUE(shaded4 && after && last);
    EXPECT_DOUBLE_EQ(after->y, shaded4->y);
    EXPECT_NEAR(last->y, after->y + lh, 0.01);
}

// The usual block: its lines first as blanks, then its text printed over
// them. When the page ends inside it before anything shows, the block moves
// to the next page whole, with its text and its box.
TEST(TypesetterPageEnd, BlankReservedBlockAtThePageEnd_MovesWholeWithItsHeading) {
    TypesetterRig rig;
    rig.settings(true, true);
    const std::string markup =
        filler(46) + "\\S\\H\r\n" + std::string(80, ' ') + "\\s\r\n\\B\\CShaded heading\\c\\b\r\nAfter\r\n\\F\r\n";
    const std::vector<PrintedPage> pages = printed_pages(rig.print(markup));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].boxes.empty());
    const std::vector<PrintedBox>& blocks = pages[1].boxes;
    ASSERT_EQ(blocks.size(), 1u);
    const PrintedText* heading = find_text(pages[1], "Shaded heading");
    const PrintedText* after = find_text(pages[1], "After");
    ASSERT_TRUE(heading && after);
    EXPECT_DOUBLE_EQ(heading->y, 500);
    EXPECT_LT(blocks[0].top, heading->y);
    EXPECT_GT(blocks[0].bottom, heading->bottom);
    EXPECT_NEAR(after->y, heading->y + rig.typesetter.typeset_line_height, 0.01);
}

TEST(TypesetterPageEnd, PageBreakCodeInsideABlock_EachPageShadesItsOwnLines) {
    TypesetterRig rig;
    rig.settings(false, true);
    const std::string markup = "\\W80 \r\n\\SFirst page\r\n\\F\r\n\\W80 \r\nSecond page\r\n\\s\r\nAfter\r\n\\F\r\n";
    const std::vector<PrintedPage> pages = printed_pages(rig.print(markup));
    ASSERT_EQ(pages.size(), 2u);
    const char* own[] = {"First page", "Second page"};
    for (std::size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(own[p]);
        const std::vector<PrintedBox>& blocks = pages[p].boxes;
        ASSERT_EQ(blocks.size(), 1u);
        const PrintedText* line = find_text(pages[p], own[p]);
        ASSERT_TRUE(line);
        EXPECT_LE(blocks[0].top, line->y);
        EXPECT_GE(blocks[0].bottom, line->bottom);
    }
    const PrintedText* after = find_text(pages[1], "After");
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->y, find_text(pages[1], "Second page")->y);
}

}  // namespace
}  // namespace tessaly::test
