/*
 * Checks a chart model, its colour numbering and its printing without drawing anything real.
 * Series go into a Chart, whose draw() calls the callbacks registered through watch() for as long
 * as their holds last. For printing, a fake renderer supplies a blank picture and a recording
 * printer keeps a text log that the tests search. The renderer is shared by the whole program, so
 * a test that sets one takes it out again before it ends.
 */
#include "platform/chart/chart.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

#include "platform/print/recording_printer.h"

using namespace tessaly::chart;
using tessaly::print::RecordingPrinter;

TEST(ChartPalette, SeriesColoursFollowTheSixteenColourPalette) {
    struct Case {
        int series, number;
        Rgb rgb;
    } cases[] = {
        {1, 9, {0, 0, 255}},    {2, 10, {0, 255, 0}},   {3, 11, {0, 255, 255}},  {4, 12, {255, 0, 0}},
        {5, 13, {255, 0, 255}}, {6, 14, {255, 255, 0}}, {7, 1, {0, 0, 128}},     {8, 2, {0, 128, 0}},
        {9, 3, {0, 128, 128}},  {10, 4, {128, 0, 0}},   {11, 5, {128, 0, 128}},  {12, 6, {128, 128, 0}},
        {13, 7, {192, 192, 192}},
    };
    // Series 1 to 6 take the bright numbers 9 to 14 and series 7 to 13 start again at 1 to 7, so
    // series 7 has number 1, dark blue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        EXPECT_EQ(series_colour(c.series), c.number);
        EXPECT_EQ(palette(c.number), c.rgb);
    }
    EXPECT_EQ(series_colour(14), 8);  // never reached: at most 13 series
    EXPECT_EQ(palette(kWhite), (Rgb{255, 255, 255}));
    // 16 and -1 lie just outside the sixteen colours, and both must come back as black.
    EXPECT_EQ(palette(16), (Rgb{0, 0, 0}));
    EXPECT_EQ(palette(-1), (Rgb{0, 0, 0}));
}

TEST(ChartModel, PieSharesAndDrawNotifiesViews) {
    Chart chart;
    chart.set_kind(Kind::Pie);
    chart.add_series("Total Assets", series_colour(1)).points.push_back({300, 0, ""});
    chart.add_series("Total Liab", series_colour(2)).points.push_back({100, 0, ""});
    // The shares are parts of 300 + 100 = 400, which gives 75 and 25; index 2 has no series and
    // yields 0.
    EXPECT_DOUBLE_EQ(chart.percent_of(0), 75.0);
    EXPECT_DOUBLE_EQ(chart.percent_of(1), 25.0);
    EXPECT_DOUBLE_EQ(chart.percent_of(2), 0.0);
    int seen = 0;
    Chart::Watch hold = chart.watch([&] { ++seen; });
    chart.draw();
    hold.end();
    chart.draw();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(chart.draw_count(), 2);
    chart.clear();
    EXPECT_TRUE(chart.series().empty());
    EXPECT_EQ(chart.kind(), Kind::None);
    Chart empty_pie;
    // The total here is zero, so a plain division would give 0/0, which is not a number; the share
    // must be 0.
    empty_pie.add_series("zero", 9).points.push_back({0, 0, ""});
    EXPECT_DOUBLE_EQ(empty_pie.percent_of(0), 0.0);
}

// A view's hold: it watches until it ends, is destroyed or is replaced; a
// moved hold goes on watching; a watcher may end its own hold mid-draw; and
// a hold that outlives its chart (a widget deleted after its form) ends
// without touching it.
TEST(ChartModel, AWatchLastsAsLongAsItsHoldAndMayOutliveTheChart) {
    auto chart = std::make_unique<Chart>();
    int a = 0, b = 0, c = 0;
    Chart::Watch first = chart->watch([&] { ++a; });
    std::optional<Chart::Watch> second{chart->watch([&] { ++b; })};
    // Declared empty first because the callback captures it by reference and needs it to exist
    // before watch() returns the real hold.
    Chart::Watch self;
    self = chart->watch([&] {
        ++c;
        self.end();
    });
    chart->draw();
    EXPECT_EQ((std::array{a, b, c}), (std::array{1, 1, 1}));

    Chart::Watch moved = std::move(first);
    first.end();  // a moved-from hold has nothing to end
    second.reset();
    chart->draw();
    EXPECT_EQ((std::array{a, b, c}), (std::array{2, 1, 1}));

    moved = chart->watch([&] { ++b; });  // the old watch ends with the replacement
    chart->draw();
    EXPECT_EQ((std::array{a, b, c}), (std::array{2, 2, 1}));

    chart.reset();
    moved.end();
}

namespace {

// Draws nothing but a fixed picture, and counts what was asked of it.
class FakeRenderer : public Renderer {
public:
    int renders = 0;
    bool monochrome_seen = false;
    void paint(const Chart&, void*, double, double, double, double) override {}
    bool copy_to_clipboard(const Chart&, int, int) override { return true; }
    std::vector<std::uint32_t> render(const Chart& chart, int w, int h) override {
        ++renders;
        monochrome_seen = chart.monochrome();
        // The sizes are widened before they are multiplied, so the product is not worked out in
        // int.
        return std::vector<std::uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    }
};

}  // namespace

TEST(ChartPrinting, OnePageInTheBoxGivenInInchesAsTheChartStands) {
    FakeRenderer fake;
    set_renderer(&fake);
    Chart chart;
    chart.set_kind(Kind::Line);
    chart.set_monochrome(true);
    RecordingPrinter printer("Office Laser");
    // The box is left, top, width and height at 1440 units an inch: 0.25 becomes 360, and 0.25 +
    // 10 becomes 14760. The picture has 150 pixels an inch, so 10 by 7.5 becomes 1500x1125.
    PrintResult r = print_chart(chart, printer, PageBox{0.25, 0.25, 10.0, 7.5});
    // Taken out before the ASSERT, which may leave the test early and would then leave a pointer
    // to a dead local.
    set_renderer(nullptr);
    ASSERT_TRUE(r) << r.message;
    EXPECT_TRUE(fake.monochrome_seen);
    const std::string log = printer.log_text();
    EXPECT_NE(log.find("Orientation 2"), std::string::npos) << log;
    EXPECT_NE(log.find("Page 1 Landscape"), std::string::npos) << log;
    EXPECT_NE(log.find("Picture 360,360-14760,11160 1500x1125"), std::string::npos) << log;
    EXPECT_EQ(printer.jobs_sent(), 1);
    EXPECT_EQ(printer.pages_sent(), 1);
}

TEST(ChartPrinting, FailuresAreResultsNotExceptions) {
    Chart chart;
    RecordingPrinter printer("Office Laser");
    PrintResult none = print_chart(chart, printer);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.message.empty());
    EXPECT_EQ(printer.jobs_sent(), 0);

    FakeRenderer fake;
    set_renderer(&fake);
    printer.set_refuse_jobs(true);
    PrintResult refused = print_chart(chart, printer);
    set_renderer(nullptr);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.message.empty());
    // A refused job must not leave a document open on the printer, or count as sent.
    EXPECT_FALSE(printer.document_open());
    EXPECT_EQ(printer.jobs_sent(), 0);
}
