/*
 * Drives TextControl through its public calls and checks page counts, printed output, selection,
 * editing, undo and search. Documents come from the report fixture or from short RTF bodies
 * wrapped by rtf(). Printing is judged by the text log of a RecordingPrinter, so positions are
 * compared as exact twips. The fixture supplies an in-memory clipboard and a scripted user in
 * place of the real ones. Offsets and lengths count characters of text(), where a paragraph break
 * is one newline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/print/recording_printer.h"
#include "platform/richtext/clipboard.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/text_control.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::richtext {
namespace {

const std::string kReport = "richtext/report.rtf";

// The body's default font is a fixed-pitch one, so expected widths are simply the character count
// times one advance.
std::string rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}" + body + "}";
}

class TextControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_clipboard(&clip);
        user.install();
    }
    // The clipboard is registered by address, so it is unregistered here, before the clip member
    // is destroyed.
    void TearDown() override { set_clipboard(nullptr); }

    MemoryClipboard clip;
    dialogs::ScriptedUser user;
    TextControl tc;
};

// ---- load, pages and printing ---------------------------------------------------------

TEST_F(TextControlTest, ReportFixture_CountsPagesAndPrintsPageTwo) {
    tc.load_file(test::fixture(kReport).string());
    ASSERT_EQ(tc.page_count(), 2);
    EXPECT_EQ(tc.page().margin_left, 200);
    EXPECT_EQ(tc.page().margin_top, 500);

    print::RecordingPrinter printer("Recorder");
    // Page numbers start at 1 in the document, but the printer counts its own sheets, so document
    // page 2 is logged as "Page 1".
    ASSERT_TRUE(tc.print_page(2, printer));
    printer.end_doc();
    // 12 pt Courier: 144.02 twips a character, 271.88 a line. "Page two" is
    // bold, underlined and centred between the 200-twip margins.
    const std::vector<std::string> expected = {
        "StartDoc \"Tessaly\"",
        "Page 1 Portrait 12240x15840",
        "Font \"Courier New\" 12 B U",
        "Text 5543.91,500 \"Page two\"",
        "Font \"Courier New\" 12",
        "Text 200,771.88 \"Total 1,234\"",
        "EndPage 1",
        "EndDoc 1",
    };
    // The first x follows from centring: 8 characters take 1152.17 twips of the 11840 between the
    // margins, half the remainder is 5343.91, and the 200 margin makes 5543.91. The second line
    // starts one line height lower, at 500 + 271.88.
    EXPECT_EQ(printer.log(), expected);
}

TEST_F(TextControlTest, PrintingPageOne_PlacesFormatsTabsAndStopsAtTheBreak) {
    tc.load_file(test::fixture(kReport).string());
    print::RecordingPrinter printer("Recorder");
    ASSERT_TRUE(tc.print_page(1, printer));
    // The joined log lets a search span two entries, which proves that the font was selected
    // directly before its text was drawn.
    std::string log = printer.log_text();
    // The empty first paragraph (10 pt mark, 226.56 twips) pushes the title down.
    EXPECT_NE(log.find("Font \"Courier New\" 12 B\nText 5183.85,726.56 \"Balance Sheet\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("Font \"Courier New\" 12 U\nText 200,998.44 \"Assets\""), std::string::npos) << log;
    // The text after the tab stands at the first default stop (1134 twips).
    EXPECT_NE(log.find("Text 200,1270.31 \"Loans\"\nText 1334,1270.31 \"Cash\""), std::string::npos) << log;
    // Text from after the page break must not leak onto the first page.
    EXPECT_EQ(log.find("Page two"), std::string::npos);
}

TEST_F(TextControlTest, PageOutsideTheDocument_PrintsNothing) {
    tc.load_file(test::fixture(kReport).string());
    print::RecordingPrinter printer("Recorder");
    EXPECT_FALSE(tc.print_page(0, printer));
    EXPECT_FALSE(tc.print_page(3, printer));
    // The report has two pages, so 0 and 3 are just outside the range. An empty log shows that a
    // refused page does not even start a print job.
    EXPECT_TRUE(printer.log().empty());
}

TEST_F(TextControlTest, ShadedText_IsDrawnWithAMaskedBoxBeforeItsText) {
    // \fs24 counts half points, giving 12 pt, and \highlight1 picks the first colour after the
    // empty default entry of the colour table.
    tc.load_rtf(rtf("{\\colortbl;\\red192\\green192\\blue192;}\\fs24 {\\highlight1 Hi} there\\par "));
    print::RecordingPrinter printer("Recorder");
    ASSERT_TRUE(tc.print_page(1, printer));
    std::vector<std::string> log = printer.log();
    // The box covers just the shaded run: two characters add 288.05 to x 1800, and one line height
    // adds 271.88 to y 1440.
    ASSERT_GE(log.size(), 4u);
    // 192,192,192 is 12632256 in the runtime's colour numbers; m9 is the mask pen.
    EXPECT_EQ(log[2], "Box 1800,1440-2088.05,1711.88 pen 12632256 w1 s0 m9 fill 12632256");
    EXPECT_EQ(log[4], "Text 1800,1440 \"Hi\"");
    // Drawing the box uses the mask pen, so the mode has to be back at copy_pen afterwards or
    // later drawing would be masked too.
    EXPECT_EQ(printer.draw_mode(), print::draw_mode::copy_pen);
}

TEST_F(TextControlTest, PageSettingsChangeThePageCount) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "\\fs24 line\\par ";
    tc.load_rtf(rtf(body));
    EXPECT_EQ(tc.page_count(), 2);  // 47 lines a page on letter paper
    tc.set_page_width(15840);
    tc.set_page_height(12240);
    tc.set_page_margin_top(360);
    tc.set_page_margin_bottom(360);
    EXPECT_EQ(tc.page_count(), 2);  // 42 lines a page in landscape
    tc.set_page_height(31680);
    // The taller page leaves 31680 - 720 = 30960 twips, room for 113 lines, so all 60 fit. Each
    // setter must therefore cause a new page layout.
    EXPECT_EQ(tc.page_count(), 1);
}

TEST_F(TextControlTest, UnreadableFiles_GiveClearErrorsAndKeepTheDocument) {
    tc.load_file(test::fixture(kReport).string());
    // The text is captured once and compared after all three failures, so none of them may clear
    // or partly replace the loaded document.
    std::string before = tc.text();
    try {
        tc.load_file(test::fixture("richtext/not_rtf.rtf").string());
        FAIL() << "plain text loaded as rich text";
    } catch (const RtfError& e) {
        EXPECT_STREQ(e.what(),
                     "The file is not a rich-text (RTF) document: it does not begin with {\\rtf.");
    }
    test::TempDir dir;
    // Only the first 300 bytes are kept, so the header is valid and the failure has to come from
    // the reader reaching the end too early.
    dir.write("cut.rtf", test::read_bytes(test::fixture(kReport)).substr(0, 300));
    EXPECT_THROW(tc.load_file((dir / "cut.rtf").string()), RtfError);
    try {
        tc.load_file((dir / "missing.rtf").string());
        FAIL() << "missing file loaded";
    } catch (const rt::RuntimeError& e) {
        // A missing file is reported as runtime error 53, not as an RtfError, so callers can tell
        // it from bad content.
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(tc.text(), before);
}

TEST_F(TextControlTest, SaveFile_WritesRichTextThatLoadsBack) {
    tc.load_file(test::fixture(kReport).string());
    test::TempDir dir;
    std::string path = (dir / "saved.rtf").string();
    tc.save_file(path);
    TextControl again;
    again.load_file(path);
    // Comparing whole documents covers formatting and page settings held in them, which a
    // comparison of text() would miss.
    EXPECT_EQ(again.document(), tc.document());
    EXPECT_EQ(again.page_count(), 2);
}

// ---- zoom and selection ----------------------------------------------------------------

TEST_F(TextControlTest, ZoomIsKeptWithinItsRange) {
    // Each pair is the zoom given and the zoom kept. Values beyond the limits of 10 and 400 are
    // clamped, not refused.
    const std::pair<int, int> cases[] = {{125, 125}, {25, 25}, {400, 400}, {401, 400}, {0, 10}, {-50, 10}};
    for (auto [given, kept] : cases) {
        tc.set_zoom(given);
        EXPECT_EQ(tc.zoom(), kept) << given;
    }
}

TEST_F(TextControlTest, SelectAllWithAMillionCharacters_SelectsTheWholeDocument) {
    tc.load_rtf(rtf("one\\par two"));
    tc.set_selection(0, 1000000);
    EXPECT_EQ(tc.selection_length(), 7u);
    EXPECT_EQ(tc.selected_text(), "one\ntwo");
    // A start past the end is clamped to 7, the text length, which leaves nothing for the length
    // of 3 to cover.
    tc.set_selection(50, 3);
    EXPECT_EQ(tc.selection_start(), 7u);
    EXPECT_EQ(tc.selection_length(), 0u);
}

// ---- editing, clipboard and undo ------------------------------------------------------------

TEST_F(TextControlTest, TypingReplacesTheSelectionAndUndoRestoresIt) {
    // The first space after \b0 only ends the control word; the second belongs to the text, giving
    // "Total 12".
    tc.load_rtf(rtf("\\b Total\\b0  12\\par "));
    std::vector<TextControl::Change> seen;
    tc.set_listener([&](TextControl::Change c) { seen.push_back(c); });
    tc.set_selection(0, 5);
    ASSERT_TRUE(tc.type_text("Sum"));
    EXPECT_EQ(tc.text(), "Sum 12");
    // The new text takes the format of what it replaced.
    EXPECT_TRUE(tc.document().paragraph(0).runs[0].format.bold);
    EXPECT_EQ(tc.selection_start(), 3u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), TextControl::Change::Document), seen.end());
    ASSERT_TRUE(tc.delete_backward());
    ASSERT_TRUE(tc.delete_forward());
    // Backspace takes the "m" before the caret and delete takes the space after it.
    EXPECT_EQ(tc.text(), "Su12");
    ASSERT_TRUE(tc.undo());
    ASSERT_TRUE(tc.undo());
    ASSERT_TRUE(tc.undo());
    EXPECT_EQ(tc.text(), "Total 12");
    // Typing and the two deletions are three separate undo steps. The last undo brings back the
    // selection as well as the text, and a fourth finds nothing left.
    EXPECT_EQ(tc.selection_length(), 5u);
    EXPECT_FALSE(tc.undo());
}

TEST_F(TextControlTest, ReadOnly_RefusesEveryEditButCopies) {
    tc.load_rtf(rtf("keep me"));
    tc.set_read_only(true);
    tc.set_selection(0, 4);
    // The clipboard is filled first, so the refusal of paste comes from the read-only state and
    // not from having nothing to paste.
    clip.set({"pasted", ""});
    EXPECT_FALSE(tc.type_text("x"));
    EXPECT_FALSE(tc.cut());
    EXPECT_FALSE(tc.paste());
    EXPECT_FALSE(tc.delete_backward());
    EXPECT_EQ(tc.replace_all("keep", "lose"), 0);
    tc.copy();
    EXPECT_EQ(clip.get().text, "keep");
    EXPECT_EQ(tc.text(), "keep me");
}

TEST_F(TextControlTest, CutAndPaste_CarryTheFormattingAndParagraphs) {
    tc.load_rtf(rtf("plain \\b bold\\b0\\par second\\par "));
    tc.set_selection(6, 8);  // "bold\nsec"
    ASSERT_TRUE(tc.cut());
    // Plain text leaves with CR LF line ends, while the document counts the break as one
    // character, hence the selected length of 8.
    EXPECT_EQ(clip.get().text, "bold\r\nsec");
    // Cutting across the break joins what is left of both paragraphs.
    EXPECT_EQ(tc.text(), "plain ond");
    tc.set_selection(0, 0);
    ASSERT_TRUE(tc.paste());
    EXPECT_EQ(tc.text(), "bold\nsecplain ond");
    // Bold survives because paste uses the rich text that cut stored; the plain text alone could
    // not carry it.
    EXPECT_TRUE(tc.document().paragraph(0).runs[0].format.bold);
    EXPECT_EQ(tc.selection_start(), 8u);
}

TEST_F(TextControlTest, PasteOfTextFromOutside_SplitsLinesIntoParagraphs) {
    tc.load_rtf(rtf("ab"));
    clip.set({"one\r\ntwo", "{\\rtf1 broken"});  // rich text that does not read: the text goes in
    tc.set_selection(1, 0);
    ASSERT_TRUE(tc.paste());
    // The first pasted line joins the text before the caret and the last joins the text after it.
    EXPECT_EQ(tc.text(), "aone\ntwob");
    clip.set({"", ""});
    EXPECT_FALSE(tc.paste());
}

// ---- find and replace --------------------------------------------------------------------

TEST_F(TextControlTest, FindHonoursCaseAndWholeWordAndGoesForward) {
    tc.load_rtf(rtf("Loans and loans\\par Subloans LOANS\\par "));
    struct Case {
        FindOptions options;
        std::vector<std::size_t> hits;
    };
    // The offset 19 lies inside "Subloans", so whole-word search drops it; matching case drops 0
    // and 25.
    const Case cases[] = {
        {{false, false}, {0, 10, 19, 25}},
        {{true, false}, {10, 19}},
        {{false, true}, {0, 10, 25}},
        {{true, true}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options.match_case << c.options.whole_word);
        tc.set_selection(0, 0);
        std::vector<std::size_t> hits;
        // Each search continues after the current selection and returns false at the end without
        // wrapping, which is what ends this loop.
        while (tc.find("loans", c.options)) {
            EXPECT_EQ(tc.selection_length(), 5u);
            hits.push_back(tc.selection_start());
        }
        EXPECT_EQ(hits, c.hits);
    }
}

TEST_F(TextControlTest, FindNextNotFound_TellsTheUserAndKeepsTheSelection) {
    tc.load_rtf(rtf("Net income"));
    tc.set_selection(4, 6);
    // The answer is queued before the search because the not-found message asks for one.
    user.answer(dialogs::Answer::OK);
    EXPECT_FALSE(find_next(tc, "income"));
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_EQ(user.texts()[0], "The text \"income\" was not found.");
    EXPECT_EQ(tc.selection_start(), 4u);
    EXPECT_EQ(tc.selection_length(), 6u);
    tc.set_selection(0, 0);
    EXPECT_TRUE(find_next(tc, "INCOME"));
}

TEST_F(TextControlTest, ReplaceOnlyReplacesAMatchingSelection) {
    tc.load_rtf(rtf("rate rate rate"));
    tc.set_selection(0, 0);
    EXPECT_FALSE(tc.replace("rate", "yield"));  // nothing selected yet: finds the first
    EXPECT_EQ(tc.selection_start(), 0u);
    EXPECT_TRUE(tc.replace("rate", "yield"));
    EXPECT_EQ(tc.text(), "yield rate rate");
    // "yield" is one character longer than "rate", so the next match moves from 5 to 6.
    EXPECT_EQ(tc.selection_start(), 6u);  // the next match is selected
    EXPECT_EQ(tc.selection_length(), 4u);
}

TEST_F(TextControlTest, ReplaceAll_CountsKeepsFormatAndUndoesInOneStep) {
    tc.load_rtf(rtf("\\b Rate\\b0  and rate\\par rates"));
    // Whole-word matching leaves "rates" alone, and ignoring case lets "Rate" count.
    EXPECT_EQ(tc.replace_all("rate", "Yield", {false, true}), 2);
    EXPECT_EQ(tc.text(), "Yield and Yield\nrates");
    EXPECT_TRUE(tc.document().paragraph(0).runs[0].format.bold);
    EXPECT_EQ(tc.document().paragraph(0).runs[0].text, "Yield");
    EXPECT_EQ(tc.replace_all("zzz", "y"), 0);
    // The search for "zzz" changed nothing and left no undo step, so a single undo reverts both
    // replacements.
    ASSERT_TRUE(tc.undo());
    EXPECT_EQ(tc.text(), "Rate and rate\nrates");
}

}  // namespace
}  // namespace tessaly::richtext
