/*
 * Checks RecordingPrinter, which keeps a running position in twips and writes what it is told as
 * lines of a log. The first print opens a document, new_page moves it on, and end_doc sends it or
 * kill_doc drops it. The tests read the outcome from the position, the job and page counters and
 * the log. Expected widths are worked out from the font's proportions, so printing and measuring
 * have to agree with them and with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/print/recording_printer.h"
#include "tests/platform/print/sample_job.h"
#include "tests/support/test_support.h"

namespace tessaly::print {
namespace {

// Courier New / Liberation Mono: 1229/2048 em wide, 2320/2048 em high.
constexpr double kAdvance12 = 1229.0 / 2048.0 * 12 * 20;
// A point is 20 twips, so at 12 points a character advances 144.0234375 twips and a line is
// 271.875 high. Both hold until a test changes the font that courier_printer() sets.
constexpr double kHeight12 = 2320.0 / 2048.0 * 12 * 20;

std::shared_ptr<RecordingPrinter> courier_printer(RecordingPrinter::Options options = {}) {
    auto p = std::make_shared<RecordingPrinter>("Recorder", options);
    p->set_font(Font{"Courier New", 12, false, false});
    return p;
}

TEST(RecordingPrinter, SampleJob_MatchesGoldenLog) {
    RecordingPrinter p("Recorder");
    test::print_sample_job(p, "Liberation Mono");
    // print_sample_job ends its own document, so the counters can be read straight away.
    EXPECT_EQ(p.jobs_sent(), 1);
    EXPECT_EQ(p.pages_sent(), 2);
    EXPECT_BYTES_EQ(test::read_bytes(test::golden("print/sample_job.log")), p.log_text());
}

TEST(RecordingPrinter, PrintWithoutLineEnd_AdvancesXByMeasuredWidth) {
    auto p = courier_printer();
    p->set_current_x(100);
    p->set_current_y(200);
    p->print("abc");
    EXPECT_DOUBLE_EQ(p->current_x(), 100 + 3 * kAdvance12);
    EXPECT_DOUBLE_EQ(p->current_y(), 200);
    p->print("de");
    EXPECT_DOUBLE_EQ(p->current_x(), 100 + 5 * kAdvance12);
    EXPECT_DOUBLE_EQ(p->text_width("abcde"), 5 * kAdvance12);
}

TEST(RecordingPrinter, PrintWithLineEnd_GoesToColumnZeroOfNextLine) {
    auto p = courier_printer();
    p->set_current_x(720);
    p->set_current_y(500);
    p->print_line("Title");
    EXPECT_DOUBLE_EQ(p->current_x(), 0);
    EXPECT_DOUBLE_EQ(p->current_y(), 500 + kHeight12);
    p->print_line();  // an empty line is one line high too
    EXPECT_DOUBLE_EQ(p->current_y(), 500 + 2 * kHeight12);
    // A line end between two texts starts a second line, but one at the end of the text adds no
    // height.
    EXPECT_DOUBLE_EQ(p->text_height("a\r\nb"), 2 * kHeight12);
    EXPECT_DOUBLE_EQ(p->text_height("a\r\n"), kHeight12);
}

TEST(RecordingPrinter, MeasuringByPrintedBlanks_AgreesWithTextWidth) {
    // The typesetters measure a character by printing blanks and reading x.
    RecordingPrinter::Options options;
    // The blanks must still move x with this option on; it keeps them out of the log and nothing
    // more.
    options.skip_blank_text = true;
    auto p = courier_printer(options);
    p->set_font_size(1440 / (17.5 * 12.12));
    double before = p->current_x();
    p->print(std::string(100, ' '));
    EXPECT_DOUBLE_EQ((p->current_x() - before) / 100, p->text_width(" "));
    // The blanks opened the page but left no text in the log.
    for (const auto& line : p->log()) EXPECT_NE(line.rfind("Text", 0), 0u) << line;
}

TEST(RecordingPrinter, PixelSnapping_RoundsEachAdvanceToDevicePixels) {
    MonospaceMetrics::Options m;
    m.snap_to_pixels = true;
    auto metrics = std::make_shared<MonospaceMetrics>(m);
    RecordingPrinter p("Snapped", RecordingPrinter::Options{}, metrics);
    p.set_font(Font{"Courier New", 9.9, false, false});
    // 0.6001 em x 9.9 pt = 118.8 twips = 24.75 px at 300 dpi -> 25 px = 120 twips.
    EXPECT_DOUBLE_EQ(p.text_width("x"), 120);
    // Rounding comes before adding: three advances of 25 px make 75 px, or 360 twips. Rounding the
    // whole width of about 74.26 px would give 74 px, or 355.2.
    EXPECT_DOUBLE_EQ(p.text_width("xyz"), 360);
}

TEST(RecordingPrinter, NothingPrinted_EndDocSendsNoJob) {
    auto p = courier_printer();
    // Moving the position opens no document, so end_doc has nothing to send, yet it still puts x
    // back to 0.
    p->set_current_x(5);
    p->end_doc();
    EXPECT_EQ(p->jobs_sent(), 0);
    EXPECT_FALSE(p->document_open());
    EXPECT_DOUBLE_EQ(p->current_x(), 0);
}

TEST(RecordingPrinter, NewPageThenEndDoc_SendsNoBlankLastPage) {
    auto p = courier_printer();
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(p->page(), page);
        p->print_line();
        p->print_line("page");
        p->new_page();
        EXPECT_DOUBLE_EQ(p->current_x(), 0);
        EXPECT_DOUBLE_EQ(p->current_y(), 0);
    }
    // The third new_page left page 4 without output. end_doc drops that page, and the page number
    // starts again at 1.
    p->end_doc();
    EXPECT_EQ(p->pages_sent(), 3);
    EXPECT_EQ(p->page(), 1);
}

TEST(RecordingPrinter, NewPageTwice_LeavesABlankPageBetween) {
    auto p = courier_printer();
    p->print("one");
    p->new_page();
    // Page 2 is blank but has a printed page after it, so it counts: one, blank, three.
    p->new_page();
    p->print("three");
    p->end_doc();
    EXPECT_EQ(p->pages_sent(), 3);
}

TEST(RecordingPrinter, OrientationChangedOnAPage_TakesEffectOnTheNextPage) {
    RecordingPrinter p("Recorder");
    p.print("portrait");
    p.set_orientation(Orientation::Landscape);
    // The scale follows the new orientation at once, while the page already open stays portrait in
    // the log.
    EXPECT_DOUBLE_EQ(p.scale_width(), 15840);
    p.print("still portrait");
    p.new_page();
    p.print("landscape");
    p.end_doc();
    std::vector<std::string> pages;
    for (const auto& line : p.log())
        if (line.rfind("Page ", 0) == 0) pages.push_back(line);
    EXPECT_EQ(pages, (std::vector<std::string>{"Page 1 Portrait 12240x15840", "Page 2 Landscape 15840x12240"}));
}

TEST(RecordingPrinter, LineForms_UseInkFillAndPenAsTheRuntimeDid) {
    struct Case {
        const char* name;
        LineKind kind;
        int fill_style;
        const char* expected;
    };
    // A plain box takes its inside from the fill style and fill colour. A filled box takes it from
    // the ink, even when the fill style is transparent, so the last case ends in 255 and not in
    // 14737632.
    const Case cases[] = {
        {"line", LineKind::Line, fill_style::solid, "Line 10,20-30,40 pen 255 w3 s0 m9"},
        {"box transparent", LineKind::Box, fill_style::transparent, "Box 10,20-30,40 pen 255 w3 s0 m9 fill none"},
        {"box solid", LineKind::Box, fill_style::solid, "Box 10,20-30,40 pen 255 w3 s0 m9 fill 14737632"},
        {"filled box", LineKind::FilledBox, fill_style::transparent, "Box 10,20-30,40 pen 255 w3 s0 m9 fill 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter p("Recorder");
        p.set_fore_color(kRed);
        p.set_fill_color(14737632);
        p.set_fill_style(c.fill_style);
        p.set_draw_width(3);
        p.set_draw_mode(draw_mode::mask_pen);
        p.line(10, 20, 30, 40, c.kind);
        EXPECT_EQ(p.log().back(), c.expected);
        // Drawing leaves the position at the end point, 30,40.
        EXPECT_DOUBLE_EQ(p.current_x(), 30);
        EXPECT_DOUBLE_EQ(p.current_y(), 40);
    }
}

TEST(RecordingPrinter, DrawWidthBelowOne_IsOnePixel) {
    RecordingPrinter p("Recorder");
    p.set_draw_width(0);
    EXPECT_EQ(p.draw_width(), 1);
}

TEST(RecordingPrinter, RefusedJob_ThrowsPrinterErrorAndLeavesNoJobOpen) {
    auto p = courier_printer();
    p->set_refuse_jobs(true);
    try {
        // The refusal comes here, at the print that opens the job, and not at end_doc.
        p->print("x");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::printer_error);
    }
    EXPECT_FALSE(p->document_open());
    p->set_refuse_jobs(false);
    p->print("x");
    p->end_doc();
    EXPECT_EQ(p->jobs_sent(), 1);
}

TEST(RecordingPrinter, KillDoc_DiscardsTheJob) {
    auto p = courier_printer();
    p->print("draft");
    p->kill_doc();
    EXPECT_EQ(p->jobs_sent(), 0);
    EXPECT_EQ(p->log().back(), "KillDoc");
    EXPECT_FALSE(p->document_open());
}

TEST(RecordingPrinter, FontSettings_AreKeptAndBadSizesIgnored) {
    auto p = courier_printer();
    p->set_font_size(0);
    p->set_font_size(-3);
    // NaN compares false with every number, so a check such as size <= 0 would let it through.
    p->set_font_size(std::nan(""));
    EXPECT_DOUBLE_EQ(p->font_size(), 12);
    p->set_font_name("No Such Face");
    EXPECT_EQ(p->font_name(), "No Such Face");
    EXPECT_FALSE(p->has_font("No Such Face"));
    EXPECT_TRUE(p->has_font("Courier New"));
    EXPECT_FALSE(p->has_font("courier new"));  // the font list compares exactly
    // One past the last index gives an empty name, not an exception.
    EXPECT_EQ(p->font_at(p->font_count()), "");
    EXPECT_EQ(p->font_at(0), "Courier New");
}

TEST(RecordingPrinter, PrintQualityIsKeptAndLogged) {
    RecordingPrinter p("Recorder");
    p.set_print_quality(-4);
    p.set_print_quality(-1);
    p.set_print_quality(-2);
    EXPECT_EQ(p.print_quality(), -2);
    EXPECT_EQ(p.log().back(), "PrintQuality -2");
}

TEST(RecordingPrinter, LogNumbers_HaveAtMostTwoDecimals) {
    EXPECT_EQ(RecordingPrinter::format_number(960), "960");
    EXPECT_EQ(RecordingPrinter::format_number(12.5), "12.5");
    EXPECT_EQ(RecordingPrinter::format_number(118.80000001), "118.8");
    // This rounds to zero at two decimals, and the sign has to go too, or the log would show -0.
    EXPECT_EQ(RecordingPrinter::format_number(-0.001), "0");
    EXPECT_EQ(RecordingPrinter::format_number(-0.25), "-0.25");
}

}  // namespace
}  // namespace tessaly::print
