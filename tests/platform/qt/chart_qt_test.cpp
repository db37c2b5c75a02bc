/*
 * Checks how a chart model becomes a Qt chart, offscreen pixels, a clipboard picture and a printed
 * PDF. Free helpers fill a chart with known figures, and the fixture holds a fresh model for each
 * test and keeps the Qt renderer installed while it runs. The tests then read the result back from
 * the built QChart, from a live ChartWidget, from an image or from the PDF. The PDF checks run
 * pdfinfo and pdftotext as commands, so both tools must be there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>

#include <cstdio>
#include <string>

#include "platform/chart/chart.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/print_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

void ensure_app() { test::ensure_qt_app(); }

std::string run(const std::string& command) { return test::run_command(command); }

// The 3-year income chart of two lines, as the chart window builds it.
void fill_income_chart(chart::Chart& c) {
    c.clear();
    c.set_kind(chart::Kind::Line);
    c.set_title("Income Statement Graphs");
    c.set_left_title("Income ($000s)");
    c.set_bottom_title("Rate shock of +200 basis points\n* = Shocked Income");
    const char* labels[] = {"Year 1", "Year 1*", "Year 2*", "Year 3*"};
    const double nii[] = {3780, 3760, 3851, 3946};
    const double ni[] = {610, 575, 618, 663};
    c.add_series("Net Interest Income (NII)", chart::series_colour(1));
    c.add_series("Net Income(NI)", chart::series_colour(2));
    // The indices 0 and 1 hold only because clear() emptied the model first. Both references are
    // taken after the last add_series, so no insertion comes between taking and using them.
    chart::Series& a = c.series()[0];
    chart::Series& b = c.series()[1];
    for (int j = 0; j < 4; ++j) {
        // A point is the value first, then the position along the axis, then the label: the first
        // one is {3780, 0, "Year 1"}.
        a.points.push_back({nii[j], double(j), labels[j]});
        b.points.push_back({ni[j], double(j), labels[j]});
    }
}

// The monochrome switch as the chart window does it.
void to_monochrome(chart::Chart& c) {
    c.set_monochrome(true);
    for (size_t i = 0; i < c.series().size(); ++i) {
        // Markers count from 1 and wrap to 0 at the thirteenth series: i = 0 gives 1, i = 12 gives
        // 0.
        c.series()[i].marker = static_cast<int>((i + 1) % 13);
        c.series()[i].pattern = 1;
    }
}

QImage to_image(const std::vector<std::uint32_t>& argb, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    // The pixels lie row by row from the top, so (x, y) is at y * w + x and the buffer must hold
    // at least w * h of them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, argb[static_cast<size_t>(y) * w + x]);
    return img;
}

int count_near(const QImage& img, QColor colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor p = img.pixelColor(x, y);
            // Each channel may be off by up to 39, which lets slightly blended edge pixels count:
            // (30, 30, 220) passes as blue, (128, 128, 255) does not.
            if (std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40 &&
                std::abs(p.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

class QtChart : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_app();
        install_chart_renderer();
    }
    // The renderer is shared by the whole program, so it is taken out again for the tests that
    // follow.
    void TearDown() override { chart::set_renderer(nullptr); }
    // The model printed on the PDF printer into `path`, as a chart window's
    // Print to PDF does.
    void print_to_pdf(const std::filesystem::path& path) {
        install_qt_printers();
        // The driver and the printer list outlive a single test, so both are reset around the
        // print. The file name is set before the printer is enabled and the job starts.
        pdf::reset_driver();
        pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
        pdf::SetDefaultFileName(handle, path.string());
        pdf::SetFileNameOptions(handle, 3);
        // The current printer is remembered before it is switched, and restored before the list is
        // cleared.
        auto before = print::printers().remember();
        EXPECT_TRUE(print::printers().set_current(pdf::kPrinterName));
        pdf::EnablePrinter(handle);
        chart::PrintResult r = chart::print_chart(model, print::current_printer(), chart::PageBox{});
        print::printers().restore(before);
        pdf::DriverEnd(handle);
        pdf::reset_driver();
        print::printers().clear();
        EXPECT_TRUE(r) << r.message;
    }
    chart::Chart model;
};

TEST_F(QtChart, TwoLinesGetPaletteColoursLegendsAndXLabels) {
    fill_income_chart(model);
    // The caller owns the chart that build_qchart returns.
    std::unique_ptr<QChart> c(build_qchart(model));
    ASSERT_EQ(c->series().size(), 2);
    auto* first = qobject_cast<QLineSeries*>(c->series()[0]);
    auto* second = qobject_cast<QLineSeries*>(c->series()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(second->pen().color(), QColor(0, 255, 0));
    EXPECT_EQ(first->name(), "Net Interest Income (NII)");
    EXPECT_EQ(first->count(), 4);
    EXPECT_TRUE(c->legend()->isVisible());
    auto x_axes = c->axes(Qt::Horizontal);
    ASSERT_EQ(x_axes.size(), 1);
    auto* x = qobject_cast<QCategoryAxis*>(x_axes[0]);
    ASSERT_NE(x, nullptr);
    // Both series carry the same four labels, and the axis shows them once, not eight times.
    EXPECT_EQ(x->categoriesLabels(), QStringList({"Year 1", "Year 1*", "Year 2*", "Year 3*"}));
    EXPECT_TRUE(x->titleText().contains("<br>"));  // the two-line footnote

    to_monochrome(model);
    std::unique_ptr<QChart> mono(build_qchart(model));
    auto* m = qobject_cast<QLineSeries*>(mono->series()[0]);
    EXPECT_EQ(m->pen().color(), QColor(Qt::black));
    // Pattern 1, set by to_monochrome, comes out as a dashed pen, and the marker number as a
    // marker image on the points.
    EXPECT_EQ(m->pen().style(), Qt::DashLine);
    EXPECT_FALSE(m->lightMarker().isNull());
}

TEST_F(QtChart, RendersOffscreenInColourAndInMonochrome) {
    fill_income_chart(model);
    const int w = 800, h = 600;
    QImage colour = to_image(chart::renderer()->render(model, w, h), w, h);
    EXPECT_GT(count_near(colour, QColor(0, 0, 255)), 100);
    EXPECT_GT(count_near(colour, QColor(0, 255, 0)), 100);
    to_monochrome(model);
    QImage mono = to_image(chart::renderer()->render(model, w, h), w, h);
    // The count covers the whole picture, so a legend marker left in colour would fail this as
    // surely as a line would.
    EXPECT_EQ(count_near(mono, QColor(0, 0, 255)), 0);
    EXPECT_EQ(count_near(mono, QColor(0, 255, 0)), 0);
    EXPECT_GT(count_near(mono, QColor(0, 0, 0)), 100);
}

TEST_F(QtChart, TwoLineChartPrintsToAOnePageLandscapePdf) {
    fill_income_chart(model);
    test::TempDir dir;
    auto path = dir / "chart.pdf";
    print_to_pdf(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::string info = run("pdfinfo '" + path.string() + "'");
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Six characters skip "Pages:", and stoi passes over the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    // Page size in points, 72 to the inch: 792 x 612 is 11 x 8.5 inches, a letter page on its
    // side.
    EXPECT_NE(info.find("792 x 612"), std::string::npos) << info;
    // Drawn as vector text, not a picture: the titles and labels read back.
    std::string text = run("pdftotext -q '" + path.string() + "' -");
    for (const char* piece : {"Income Statement Graphs", "Net Income(NI)", "Year 3*", "Income ($000s)"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

// Sixteen quarters, oldest first, as the key-ratio charts label them.
void fill_quarter_chart(chart::Chart& c) {
    c.clear();
    c.set_kind(chart::Kind::Line);
    c.set_title("Key Ratio Inputs");
    c.add_series("TOTAL ASSETS", chart::series_colour(1));
    c.add_series("Loans", chart::series_colour(2));
    const char* months[] = {"Mar", "Jun", "Sep", "Dec"};
    for (int q = 0; q < 16; ++q) {
        // q = 0 gives "Mar 2021" and q = 15 gives months[3] and 21 + 3, so "Dec 2024", the newest
        // label the tests look for.
        const std::string label = std::string(months[q % 4]) + " 20" + std::to_string(21 + q / 4);
        c.series()[0].points.push_back({57750.0 + 100 * q, double(q + 1), label});
        c.series()[1].points.push_back({41000.0 + 80 * q, double(q + 1), label});
    }
}

// The texts of every item the chart's scene draws.
QStringList drawn_texts(QChart* c) {
    QStringList out;
    // The chart must already be in a scene, as scene() is null otherwise. Graphics items are not
    // all QObjects, hence the dynamic_cast.
    for (QGraphicsItem* item : c->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            out << text->toPlainText();
    return out;
}

// However narrow the window, the quarter labels are drawn whole: flat while
// they fit, upright, or only every n-th, the newest always among them.
TEST_F(QtChart, QuarterLabelsTurnOrThinOutButAreNeverCut) {
    fill_quarter_chart(model);
    ChartWidget widget(model);
    // One widget is narrowed step by step, so each width also tests the change from the layout
    // before it.
    for (int width : {1600, 900, 500, 380}) {
        SCOPED_TRACE(width);
        widget.resize(width, 420);
        widget.show();
        QApplication::processEvents();
        // The axis is fetched anew in each round, and value(0) gives null instead of failing when
        // there is none.
        auto* axis = qobject_cast<QCategoryAxis*>(widget.chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        const QStringList shown = axis->categoriesLabels();
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown.last(), "Dec 2024");
        const QStringList drawn = drawn_texts(widget.chart());
        for (const QString& text : drawn) {
            // A label cut short would end in an ellipsis, either the single character U+2026 or
            // three dots, so both are looked for.
            EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
            EXPECT_FALSE(text.contains("...")) << text.toStdString();
        }
        for (const QString& label : shown) EXPECT_TRUE(drawn.contains(label)) << label.toStdString();
        if (width == 1600) {
            EXPECT_EQ(shown.size(), 16);
            EXPECT_EQ(axis->labelsAngle(), 0);
        }
    }
    widget.hide();

    // Printed on a page, as the chart window's Print to PDF does.
    test::TempDir dir;
    auto path = dir / "quarters.pdf";
    print_to_pdf(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string text = run("pdftotext -q '" + path.string() + "' -");
    // The same ellipsis character, here as its UTF-8 bytes because pdftotext's output is a byte
    // string.
    EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << text;
    EXPECT_EQ(text.find("..."), std::string::npos) << text;
    EXPECT_NE(text.find("Dec 2024"), std::string::npos) << text;
}

TEST_F(QtChart, PieSlicesShowPercentagesAndTheLegendTheirTexts) {
    model.set_kind(chart::Kind::Pie);
    model.set_percent_labels(true);
    // Each series gives one slice of a single pie: 300 of 300 + 100 is 75.0%. The slice shows the
    // share, while the series name goes to the legend.
    model.add_series("TOTAL ASSETS", chart::series_colour(1)).points.push_back({300, 0, ""});
    model.add_series("TOT LIAB & CAP", chart::series_colour(2)).points.push_back({100, 0, ""});
    std::unique_ptr<QChart> c(build_qchart(model));
    auto* pie = qobject_cast<QPieSeries*>(c->series()[0]);
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->label(), "75.0%");
    EXPECT_EQ(pie->slices()[1]->brush().color(), QColor(0, 255, 0));
    auto markers = c->legend()->markers(pie);
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[1]->label(), "TOT LIAB & CAP");
}

TEST_F(QtChart, WidgetFollowsEachDrawOfItsModel) {
    fill_income_chart(model);
    ChartWidget widget(model);
    widget.resize(640, 480);
    EXPECT_EQ(widget.rebuilds(), 1);
    EXPECT_EQ(widget.chart()->series().size(), 2);
    model.clear();
    model.set_kind(chart::Kind::Line);
    model.set_title("Change in Net Income");
    model.add_series("", chart::series_colour(1)).points.push_back({-2.5, -300, ""});
    model.draw();
    // Clearing and refilling the model rebuilds nothing by itself. Only draw() does, so the count
    // goes from 1 to 2 however many edits came before.
    EXPECT_EQ(widget.rebuilds(), 2);
    EXPECT_EQ(widget.chart()->title(), "Change in Net Income");
    EXPECT_EQ(widget.chart()->series().size(), 1);
    // The one series left has an empty name, which leaves the legend nothing to tell.
    EXPECT_FALSE(widget.chart()->legend()->isVisible());
    EXPECT_FALSE(widget.grab().isNull());
}

TEST_F(QtChart, CopyPutsThePictureOnTheClipboard) {
    fill_income_chart(model);
    ASSERT_TRUE(chart::copy_to_clipboard(model, 550, 425));
    QImage img = QGuiApplication::clipboard()->image();
    EXPECT_EQ(img.size(), QSize(550, 425));
}

}  // namespace
}  // namespace tessaly::qtui
