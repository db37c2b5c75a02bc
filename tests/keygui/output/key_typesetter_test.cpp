// Ostrina's typesetter on the recording printer: the page of every layout
// and pitch of its tables, its reading of the codes, page numbers never
// printed, shading, bold, and the job with its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "keygui/output/key_typesetter.h"
#include "platform/forms/application.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "platform/runtime/errors.h"
#include "tests/common/printed_pages.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

using print::RecordingPrinter;

struct KeyTypesetting : KeyOutputRig {
    key::KeyTypesetter& typesetter = key::key_typesetter();

    KeyTypesetting() { settings(false, false); }
    void settings(bool page_numbers, bool shading) const {
        folder.write("pageno.ctl", page_numbers ? " 1 \r\n" : " 0 \r\n");
        folder.write("shading.ctl", shading ? " 1 \r\n" : " 0 \r\n");
    }
    // Prints the markup as one job on the current printer; its log.
    std::string print(const std::string& markup, bool to_pdf = false) {
        folder.write("report.rpt", markup);
        laser->clear_log();
        key::print_with_typesetter_kr("report.rpt", to_pdf);
        return laser->log_text();
    }
    static bool has(const std::string& log, const std::string& line) {
        return log.find(line + "\n") != std::string::npos;
    }
};

std::string n(double v) { return RecordingPrinter::format_number(v); }

TEST(KeyTypesetter, EveryLayoutAndPitch_PutsTheTextAtItsLeftMarginAtItsPitch) {
    struct Case {
        char code;
        bool portrait;
        int columns;
        long left;  // (8.1 or 11.0 - columns / pitch-1 cpi) x 720, half to even
        float cpi[3];
    };
    const Case cases[] = {
        {'A', true, 125, 1095, {19, 17, 14}},    {'E', false, 204, 1244, {22, 18, 15}},
        {'G', true, 113, 1046, {17, 15, 12}},    {'J', false, 160, 1144, {17, 14, 12}},
        {'O', true, 125, 689, {17.5f, 15, 12}},  {'P', true, 125, 689, {17.5f, 15, 12}},
        {'X', true, 125, 689, {17.5f, 15, 12}},  {'Q', false, 150, 1170, {16, 14, 12}},
        {'V', false, 198, 792, {20, 17, 15}},    {'W', true, 80, 1032, {12, 9, 6}},
        {'Y', true, 123, 771, {17.5f, 15, 12}},  {'Z', false, 221, 1002, {23, 18, 15}},
    };
    for (const Case& c : cases) {
        for (int pitch = 1; pitch <= 3; ++pitch) {
            SCOPED_TRACE(std::string(1, c.code) + " pitch " + std::to_string(pitch));
            KeyTypesetting t;
            const std::string log =
                t.print(std::string("\\") + c.code + "\\" + std::to_string(pitch) + "First\r\nSecond\r\n");
            const int top = c.portrait ? 500 : 360;
            EXPECT_TRUE(KeyTypesetting::has(log, "Text " + n(c.left) + "," + n(top) + " \"First\"")) << log;
            EXPECT_TRUE(KeyTypesetting::has(log, std::string("Orientation ") + (c.portrait ? "1" : "2"))) << log;
            EXPECT_EQ(t.typesetter.typeset_layout, c.code == 'X' ? "P" : std::string(1, c.code));
            EXPECT_EQ(t.typesetter.typeset_columns, c.columns);
            EXPECT_EQ(t.typesetter.typeset_left_margin, c.left);
            EXPECT_NEAR(t.typesetter.typeset_char_width, 1440.0 / c.cpi[pitch - 1], 0.01);
            // The next line one line height lower, at the same margin.
            const float second_y = static_cast<float>(top) + t.typesetter.typeset_line_height;
            EXPECT_TRUE(KeyTypesetting::has(log, "Text " + n(c.left) + "," + n(second_y) + " \"Second\"")) << log;
        }
    }
}

TEST(KeyTypesetter, Job_SetsLowQualityBoldCourierAndNeverNumbersPages) {
    KeyTypesetting t;
    t.settings(true, false);
    const std::string log = t.print("\\WPage one\r\n\\F\r\nPage two\r\n\\F\r\nPage three\r\n");
    EXPECT_EQ(log.substr(0, log.find("Orientation")), "PrintQuality -4\nPrintQuality -1\n");
    EXPECT_FALSE(t.typesetter.typeset_page_numbering);
    EXPECT_EQ(t.typesetter.typeset_page_number, 3);
    // Nothing on a page but its own line: no "2" or "3" at the foot.
    EXPECT_EQ(log.find("\"2\""), std::string::npos) << log;
    EXPECT_EQ(log.find("\"3\""), std::string::npos) << log;
    EXPECT_TRUE(KeyTypesetting::has(log, "EndDoc 3")) << log;
    EXPECT_NE(log.find("Font \"Courier New\" 10 B"), std::string::npos) << log;
    // No run-log checkpoints.
    EXPECT_FALSE(std::filesystem::exists(t.folder / "pdffile.log"));
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

TEST(KeyTypesetter, LineAfterAPageBreak_StartsOneLineBelowTheTopMargin) {
    KeyTypesetting t;
    const std::string log = t.print("\\WFirst\r\n\\F\r\nAfter the break\r\n\\F\r\n\\WWith a layout\r\n");
    const float lh = t.typesetter.typeset_line_height;
    EXPECT_TRUE(KeyTypesetting::has(log, "Text 1032," + n(500 + lh) + " \"After the break\"")) << log;
    // A layout code in the line sets the top margin again.
    EXPECT_TRUE(KeyTypesetting::has(log, "Text 1032,500 \"With a layout\"")) << log;
}

TEST(KeyTypesetter, Codes_PrintAsTheKeyRatioMarkupReadsThem) {
    struct Case {
        const char* name;
        const char* markup;
        std::string line;  // a line of the log, at W's 1032 margin and 120-twip characters
    };
    const Case cases[] = {
        // Q's 150 columns of 90 twips: (150 - 5) / 2 = 72.5 blanks give 72,
        // (150 - 3) / 2 = 73.5 give 74 (halves to even).
        {"CentreHalfDownToEven", "\\Q\\CTitle\\c", "Text 7650,360 \"Title\""},
        {"CentreHalfUpToEven", "\\Q\\CABC\\c", "Text 7830,360 \"ABC\""},
        // Without a code after it, all of the rest but its last character:
        // (150 - 4) / 2 = 73.
        {"CentreWithoutEnd", "\\Q\\CTitle", "Text 7740,360 \"Title\""},
        // The digits end at the right edge: 1032 + 9600 - 5 x 120.
        {"RightAligned", "\\WABC\\R12345", "Text 10032,500 \"12345\""},
        {"RightCountsCodesAsTwo", "\\W\\R12\\B345", "Text 10032,500 \"12\""},
        // A layout letter takes no count: the digits are text.
        {"DigitsAfterALayoutAreText", "\\A125Title", "Text 1095,500 \"125Title\""},
        // 4, K and the workbench's codes change nothing.
        {"FourAndKChangeNothing", "\\W\\4\\KA\\hB\\lC\\rD\\kE\\DF", "Text 1632,500 \"F\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyTypesetting t;
        const std::string log = t.print(std::string(c.markup) + "\r\n");
        EXPECT_TRUE(KeyTypesetting::has(log, c.line)) << log;
    }
}

TEST(KeyTypesetter, DashRule_OnlyWithShadingOff) {
    for (bool shading : {false, true}) {
        SCOPED_TRACE(shading ? "shading on" : "shading off");
        KeyTypesetting t;
        t.settings(false, shading);
        const std::string log = t.print("\\WTotals\\d\r\n");
        const float lh = t.typesetter.typeset_line_height;
        const bool rule = KeyTypesetting::has(log, "Text 1032," + n(500 + lh) + " \"-\"");
        EXPECT_EQ(rule, !shading) << log;
        if (!shading) {
            // A rule of the layout's 80 columns.
            EXPECT_TRUE(KeyTypesetting::has(log, "Text " + n(1032 + 79 * 120) + "," + n(500 + lh) + " \"-\"")) << log;
        }
    }
}

TEST(KeyTypesetter, ShadedBlock_BoxFromItsRecordedTopUnderTheText) {
    KeyTypesetting t;
    t.settings(false, true);
    const std::string log = t.print("\\W\\SShaded\r\nSecond\\s\r\nAfter\r\n");
    const float lh = t.typesetter.typeset_line_height;
    // Widened by 2 x (0.4 x 120 + 0.5) = 97 at the sides, 1 twip at the foot,
    // the top the block's own, drawn with the mask pen that puts it under the
    // text already printed. The block end goes back to the block's start, and
    // its line still advances.
    EXPECT_TRUE(KeyTypesetting::has(log, "Box " + n(1032 - 97) + ",500-" + n(1032 + 6 * 120 + 97) + "," +
                                             n(500 + lh + 1) + " pen 0 w2 s0 m9 fill 14737632"))
        << log;
    EXPECT_TRUE(KeyTypesetting::has(log, "Text 1032," + n(500 + lh) + " \"After\"")) << log;
}

TEST(KeyTypesetter, Bold_OnAlsoForPdfAndOffOnlyOutsideCourierNew) {
    struct Case {
        const char* font;
        bool to_pdf;
        const char* second_font;  // the font of "plain" after \b
    };
    const Case cases[] = {
        {"", false, "Font \"Courier New\" 10 B"},
        {"SansMono", false, "Font \"SansMono\" 10"},
        {"SansMono", true, "Font \"SansMono\" 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + (c.to_pdf ? " to PDF" : ""));
        KeyTypesetting t;
        t.font(c.font);
        const std::string log = t.print("\\W\\BBold\\bplain\r\n", c.to_pdf);
        const std::size_t bold = log.find("\"Bold\"");
        const std::size_t plain = log.find("\"plain\"");
        ASSERT_NE(plain, std::string::npos) << log;
        // The font in force for each text is the last Font line before it.
        const std::string before_bold = log.substr(0, bold);
        EXPECT_NE(before_bold.substr(before_bold.rfind("Font ")).find(" B\n"), std::string::npos) << log;
        const std::string before_plain = log.substr(0, plain);
        const std::string font_line = before_plain.substr(before_plain.rfind("Font "));
        EXPECT_EQ(font_line.substr(0, font_line.find('\n')), c.second_font) << log;
    }
}

TEST(KeyTypesetter, MissingReport_ReachesTheCallerWithTheJobDiscarded) {
    KeyTypesetting t;
    try {
        key::print_with_typesetter_kr("absent.rpt");
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(t.laser->jobs_sent(), 0);
    EXPECT_EQ(t.typesetter.printer(), nullptr);
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Hourglass);
}

// Ostrina's typesetter breaks a page the same way: the line that would pass
// the bottom goes on at the line after the top margin, where the line after
// a page break goes.
TEST(KeyTypesetter, LineThatWouldFallBelowThePageStartsTheNextPage) {
    KeyTypesetting t;
    std::string markup = "\\W\r\n";
    for (int i = 1; i <= 60; ++i) markup += "line " + std::to_string(i) + "\r\n";
    markup += "\\F\r\n";
    const std::string log = t.print(markup);
    EXPECT_EQ(t.laser->pages_sent(), 2);
    const std::size_t page2 = log.find("Page 2 Portrait");
    ASSERT_NE(page2, std::string::npos) << log;
    // The layout line puts "line 1" one line below the top margin.
    EXPECT_NE(log.find("Text 1032,789.95 \"line 1\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\"line 52\"\n"), std::string::npos);
    EXPECT_NE(log.find("Text 1032,789.95 \"line 53\"\n", page2), std::string::npos) << log.substr(page2, 400);
}

// Long reports without page-break codes, pageno.ctl asking for numbers:
// every line once, in order, on the paper, and none over another.
TEST(KeyTypesetter, LongReportWithoutPageBreaks_EveryLineOnceInOrderOnThePaper) {
    struct Case {
        const char* layout;
        int lines;
    };
    for (const Case& c : {Case{"\\W", 250}, Case{"\\V", 120}}) {
        SCOPED_TRACE(c.layout);
        KeyTypesetting t;
        t.settings(true, false);
        std::vector<std::string> expected;
        for (int i = 1; i <= c.lines; ++i) expected.push_back(long_report_line(i));
        const std::vector<PrintedPage> pages = printed_pages(t.print(long_report_markup(c.layout, c.lines)));
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(first_overlap(pages), "");
        EXPECT_EQ(texts_in_order(pages), expected);
        for (const PrintedPage& page : pages)
            for (const PrintedText& text : page.texts) EXPECT_LE(text.bottom, page.height) << text.text;
    }
}

// A shaded block that the page's end cuts: a box on each page over the
// block's own lines there, and the line after the block follows on.
TEST(KeyTypesetter, ShadedBlockCutByThePageEnd_ShadedOnEachOfItsPages) {
    KeyTypesetting t;
    t.settings(false, true);
    std::string markup = "\\W\r\n";
    for (int i = 1; i <= 49; ++i) markup += "filler " + std::to_string(i) + "\r\n";
    markup += "\\SShaded 1\r\n";
    for (int i = 2; i <= 6; ++i) markup += "Shaded " + std::to_string(i) + "\r\n";
    markup += std::string(20, ' ') + "\\s\r\nAfter the block\r\n\\F\r\n";
    const std::vector<PrintedPage> pages = printed_pages(t.print(markup));
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ASSERT_EQ(pages[p].boxes.size(), 1u);
        const PrintedBox& box = pages[p].boxes[0];
        EXPECT_LT(box.top, box.bottom);
        EXPECT_LE(box.bottom, pages[p].height);
        int shaded = 0;
        for (const PrintedText& text : pages[p].texts) {
            if (text.text.rfind("Shaded", 0) != 0) continue;
            ++shaded;
            EXPECT_GE(text.y, box.top) << text.text;
            EXPECT_LE(text.bottom, box.bottom) << text.text;
        }
        EXPECT_EQ(shaded, 3);
    }
    double after_y = -1, last_shaded_y = -1;
    for (const PrintedText& text : pages[1].texts) {
        if (text.text == "After the block") after_y = text.y;
        if (text.text == "Shaded 6") last_shaded_y = text.y;
    }
    ASSERT_GT(after_y, 0);
    EXPECT_LE(after_y, last_shaded_y + t.typesetter.typeset_line_height);
}

}  // namespace
}  // namespace tessaly::test
