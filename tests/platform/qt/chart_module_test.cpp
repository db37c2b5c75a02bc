// The chart drawing as the programs get it: a module beside the executable,
// loaded the first time a chart box is shown or a chart is printed, copied or
// drawn as a picture. This suite's executable has the module built beside it,
// as the programs have.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QLabel>
#include <QPointer>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "platform/chart/chart.h"
#include "platform/chart/chart_box.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/chart_drawing.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/print_qt.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

void fill_two_lines(chart::Chart& c) {
    c.clear();
    c.set_kind(chart::Kind::Line);
    c.set_title("Income Statement Graphs");
    c.add_series("Net Interest Income (NII)", chart::series_colour(1));
    c.add_series("Net Income(NI)", chart::series_colour(2));
    for (int j = 0; j < 4; ++j) {
        c.series()[0].points.push_back({3780.0 + 50 * j, double(j), "Year " + std::to_string(j + 1)});
        c.series()[1].points.push_back({610.0 + 20 * j, double(j), "Year " + std::to_string(j + 1)});
    }
}

// The chart printed to a PDF file through the PDF printer.
chart::PrintResult print_to_pdf(const chart::Chart& model, const std::filesystem::path& path) {
    install_qt_printers();
    pdf::reset_driver();
    pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    pdf::SetDefaultFileName(handle, path.string());
    pdf::SetFileNameOptions(handle, 3);
    auto before = print::printers().remember();
    chart::PrintResult r;
    if (print::printers().set_current(pdf::kPrinterName)) {
        pdf::EnablePrinter(handle);
        r = chart::print_chart(model, print::current_printer(), chart::PageBox{});
    } else {
        r.message = "no PDF printer";
    }
    print::printers().restore(before);
    pdf::DriverEnd(handle);
    pdf::reset_driver();
    print::printers().clear();
    return r;
}

// True when the file is mapped into this process.
bool mapped(const std::filesystem::path& file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.ends_with(" " + file.string())) return true;
    return false;
}

class ChartModule : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        forms::app().reset();
        install();
    }
    void TearDown() override {
        child.unload();
        main.unload();
        uninstall();
        forms::app().reset();
        chart::set_renderer(nullptr);
        QCoreApplication::processEvents();
    }
    // A chart window as the programs have it: a chart box on a child window.
    QWidget* show_chart_window() {
        box.move(0, 0, 9000, 6000);
        fill_two_lines(box.chart());
        main.show();
        child.show();
        box.chart().draw();
        QCoreApplication::processEvents();
        return widget_of(box);
    }
    forms::Form main{"main", forms::FormKind::MdiMain};
    forms::Form child{"AlmGraph", forms::FormKind::MdiChild};
    chart::ChartBox& box = child.add<chart::ChartBox>("Graph1");
};

TEST_F(ChartModule, BesideTheExecutableItDrawsTheChartBoxAPictureAPrintAndTheClipboard) {
    const std::filesystem::path module = chart_module_path();
    ASSERT_EQ(module.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    ASSERT_TRUE(std::filesystem::exists(module)) << module;
    install_chart_module();
    EXPECT_FALSE(mapped(module)) << "loaded before any chart was drawn";

    auto* view = qobject_cast<QChartView*>(show_chart_window());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(mapped(module));
    ASSERT_NE(view->chart(), nullptr);
    EXPECT_EQ(view->chart()->series().size(), 2);
    EXPECT_EQ(view->chart()->title(), "Income Statement Graphs");
    // The model's next draw reaches the module's widget.
    box.chart().series().pop_back();
    box.chart().draw();
    EXPECT_EQ(view->chart()->series().size(), 1);

    fill_two_lines(box.chart());
    const std::vector<std::uint32_t> pixels = chart::renderer()->render(box.chart(), 400, 300);
    ASSERT_EQ(pixels.size(), 400u * 300u);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFF0000FFu), 20);  // the first line's blue

    ASSERT_TRUE(chart::copy_to_clipboard(box.chart(), 550, 425));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(550, 425));

    test::TempDir dir;
    const chart::PrintResult printed = print_to_pdf(box.chart(), dir / "chart.pdf");
    ASSERT_TRUE(printed) << printed.message;
    const std::string text = test::run_command("pdftotext -q '" + (dir / "chart.pdf").string() + "' -");
    EXPECT_NE(text.find("Net Income(NI)"), std::string::npos) << text;
}

// A closed chart window's widgets are deleted from the event loop, which may
// come round only after the form and its chart box are gone (a later test, a
// later screen). The chart widget's end then touches no chart. The drawing
// linked in makes the same widget as the module and leaves the module
// unloaded for the test that loads it.
TEST_F(ChartModule, AWidgetDeletedAfterItsFormAndChartBoxEndsQuietly) {
    install_chart_renderer();
    main.show();
    auto other = std::make_unique<forms::Form>("AlmGraph2", forms::FormKind::MdiChild);
    chart::ChartBox& other_box = other->add<chart::ChartBox>("Graph1");
    other_box.move(0, 0, 9000, 6000);
    fill_two_lines(other_box.chart());
    other->show();
    other_box.chart().draw();
    QCoreApplication::processEvents();
    QPointer<QWidget> widget = qobject_cast<QChartView*>(widget_of(other_box));
    ASSERT_FALSE(widget.isNull());

    other->unload();
    ASSERT_FALSE(widget.isNull()) << "the window no longer waits for the event loop: this test shows nothing";
    other.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

// A module that does not load: the chart window says so, naming the module
// and the loader's reason; a print fails with the same words and a copy
// puts nothing on the clipboard. Nothing crashes and the window stays.
TEST_F(ChartModule, OneThatDoesNotLoadIsReportedInTheWindowAndByPrintAndCopy) {
    test::TempDir dir;
    const std::filesystem::path not_a_library = dir / "libtessaly-charts.so";
    std::ofstream(not_a_library) << "not a shared object\n";
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {(dir / "nowhere" / "libtessaly-charts.so").string(), "No such file"},
        {not_a_library.string(), "libtessaly-charts.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        install_chart_module(c.path);
        auto* label = qobject_cast<QLabel*>(show_chart_window());
        ASSERT_NE(label, nullptr);
        const std::string shown = cp(label->text());
        EXPECT_EQ(shown.rfind("The chart cannot be drawn: the chart module " + c.path + " could not be loaded: ", 0), 0u)
            << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_NE(window_of(child), nullptr);

        EXPECT_FALSE(chart::copy_to_clipboard(box.chart()));
        EXPECT_TRUE(chart::renderer()->render(box.chart(), 40, 30).empty());
        const chart::PrintResult printed = print_to_pdf(box.chart(), dir / "chart.pdf");
        EXPECT_FALSE(printed);
        EXPECT_NE(printed.message.find("The chart cannot be printed: the chart module " + c.path), std::string::npos)
            << printed.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "chart.pdf"));
        child.unload();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace tessaly::qtui
