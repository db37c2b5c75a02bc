// The walk of a new user through Ostrina's charts, drawn by Qt (offscreen):
// the shipped key data run through the stand-in key-ratio engine, then
// Present Results > Display Graphs > Plot Input ($), three ticks clicked in
// the grid, Line Graph, two quarters clicked in the lists and Show Graph. The
// screenshot of the line chart is kept beside the test run for a person to
// look at, and must show the chart's lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "common/chart_window.h"
#include "common/graph_to_pdf.h"
#include "common/pdf_output.h"
#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/output/key_chart_selections.h"
#include "keygui/output/key_chart_window.h"
#include "keygui/output/key_graph_dates.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_report_viewer.h"
#include "common/report_viewer.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_window.h"
#include "platform/chart/chart.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/print_qt.h"
#include "platform/qt/sheet_view.h"
#include "platform/qt/text_control_box_qt.h"
#include "tests/engines/key_ratio_rig.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

int count_near(const QImage& img, QColor colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40 &&
                std::abs(p.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

class KeyChartsQt : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        forms::app().reset();
        common::reset_data_context();
        reset_program_state();
        clear_key_screen_modules();
        pdf::reset_driver();
        common::program_folder = folder.path().string();
        fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", folder / "keydata", fs::copy_options::recursive);
        fs::copy_file(fs::path(SHIPPED_DEFAULTS) / "ident.dat", folder / "ident.dat");
        // Analyze as the run does it, over the stand-in engine.
        test::keyratio::KeyRatioRun(folder.path()).analyze();
        ASSERT_TRUE(fs::exists(folder / "keydata" / "krinput.grf"));

        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        qtui::install();
        qtui::install_sheet_view();
        qtui::install_chart_renderer();
        qtui::install_qt_printers();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        install_key_screens();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(*main);
        main->show();
        settle();
    }
    void TearDown() override {
        key_graph_to_pdf().close();
        destroy_kr_graph_dialogs();
        destroy_kr_plots();
        destroy_key_chart_window();
        main.reset();
        settle();
        chart::set_renderer(nullptr);
        qtui::uninstall();
        pdf::reset_driver();
        clear_key_screen_modules();
        reset_program_state();
        common::reset_data_context();
        forms::app().reset();
    }

    static void click(forms::CommandButton& b) {
        auto* button = qobject_cast<QPushButton*>(qtui::widget_of(b));
        ASSERT_NE(button, nullptr) << b.name();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    static void pick(forms::ListBox& list, int item) {
        auto* shown = qobject_cast<QListWidget*>(qtui::widget_of(list));
        ASSERT_NE(shown, nullptr) << list.name();
        ASSERT_LT(item, shown->count());
        shown->scrollToItem(shown->item(item));
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(shown->item(item)).center());
        settle();
    }

    // Print to PDF of the chart window, as the user gives it: the button, a
    // file name typed over the offered one, OK. The PDF's text read back.
    std::string chart_to_pdf(const std::string& name) {
        common::AlmGraph& window = key_chart_window();
        click(window.Command5);
        common::PdfFileDialog& dialog = key_graph_to_pdf().dialog();
        EXPECT_TRUE(dialog.visible());
        EXPECT_EQ(dialog.caption(), "Select PDF File Name for Graph");
        dialog.Text1.user_replace(name);
        click(dialog.Command1);
        EXPECT_FALSE(dialog.loaded()) << "the dialog closes once the file is written";
        const fs::path pdf = folder / name;
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_EQ(test::run_command("pdfinfo '" + pdf.string() + "' | grep '^Pages:' | tr -s ' '"), "Pages: 1\n");
        return test::run_command("pdftotext -q '" + pdf.string() + "' -");
    }

    // Plot Input ($), three ticks clicked in the grid (Loans, Investments
    // and TOTAL ASSETS: grid rows 3, 6 and 9), Line Graph, the first and
    // the last quarter clicked, Show Graph.
    void open_input_line_chart() {
        ASSERT_TRUE(main->menu().item("DisplayInput").user_click());
        settle();
        KRInputPlots& plots = kr_input_plots();
        ASSERT_TRUE(plots.form().visible());
        auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(plots.vaSpread1()));
        ASSERT_NE(table, nullptr);
        for (int row : {3, 6, 9}) {
            table->scrollTo(table->model()->index(row - 1, 0));
            settle();
            const QRect cell = table->cell_rect(1, row);
            ASSERT_FALSE(cell.isEmpty()) << row;
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->viewport()->mapFrom(table, cell.center()));
            settle();
            EXPECT_TRUE(plots.ticked(row)) << row;
        }

        click(plots.Command2());  // Line Graph
        KRGetLineIndex& dates = kr_get_line_index();
        ASSERT_TRUE(dates.visible());
        pick(dates.List1, 0);
        pick(dates.List2, 15);
        click(dates.Command2);  // Show Graph
    }

    test::TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(KeyChartsQt, PlotInputThreeTicksLineGraphShowGraphDrawsTheLineChart) {
    open_input_line_chart();
    KRGetLineIndex& dates = kr_get_line_index();
    EXPECT_EQ(dates.Text2.text(), dates.List2.list(15));
    common::AlmGraph& window = key_chart_window();
    ASSERT_TRUE(window.visible());
    EXPECT_EQ(window.caption(), "Key Ratios Graphs");
    ASSERT_EQ(window.chart().series().size(), 3u);
    EXPECT_EQ(window.chart().series()[0].legend, "Loans");
    EXPECT_EQ(window.chart().series()[2].legend, "TOTAL ASSETS");
    EXPECT_EQ(window.chart().series()[0].points.size(), 16u);

    QWidget* shown = qtui::window_of(window);
    ASSERT_NE(shown, nullptr);
    QWidget* graph = qtui::widget_of(window.Graph1);
    ASSERT_NE(graph, nullptr);
    EXPECT_GT(graph->width(), 300);
    settle();
    const QImage shot = shown->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Kept beside the test run (the build folder) for a person to look at.
    EXPECT_TRUE(shot.save("key_ratio_input_line_chart.png"));
    for (int k = 1; k <= 3; ++k) {
        const chart::Rgb rgb = chart::palette(chart::series_colour(k));
        EXPECT_GT(count_near(shot, QColor(rgb.red, rgb.green, rgb.blue)), 50) << "no line of series " << k;
    }

    // Print to PDF writes the chart shown into the file named, on Ostrina's
    // own driver connection: its title and the legends of its lines.
    const std::string input_pdf = chart_to_pdf("input.pdf");
    EXPECT_NE(input_pdf.find(window.chart().title()), std::string::npos) << input_pdf;
    EXPECT_NE(input_pdf.find("TOTAL ASSETS"), std::string::npos) << input_pdf;
    EXPECT_TRUE(user.boxes().empty());

    // Plot Data of the ratios with the chart up: the chart is drawn again on
    // the ratios (the dialog's quarters, the end brought within the ten),
    // in front of the dialog, on the screen as in the program's model.
    ASSERT_TRUE(main->menu().item("DisplayKeyRatios").user_click());
    settle();
    KRRatioPlots& ratios = kr_ratio_plots();
    ratios.vaSpread1().user_click(1, 10);
    click(ratios.Command2());
    ASSERT_TRUE(window.visible());
    ASSERT_EQ(window.chart().series().size(), 1u);
    EXPECT_EQ(window.chart().series()[0].points.size(), 10u);
    EXPECT_EQ(dates.List2.list_count(), 10);
    EXPECT_EQ(main->active_child(), &window);
    auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(window));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea()->activeSubWindow(), sub);

    // The ratio chart to PDF the same way.
    const std::string ratio_pdf = chart_to_pdf("ratios.pdf");
    EXPECT_NE(ratio_pdf.find(window.chart().series()[0].legend), std::string::npos) << ratio_pdf;
    EXPECT_TRUE(user.boxes().empty());
}

// On a 1024x600 screen the chart of a short screen is narrow, yet the
// window keeps its row of buttons whole, "Print to PDF" the last; maximised,
// it fills the area and stays so when it is drawn again; and Print to PDF's
// file dialog then opens as a window of its own with its title bar, not
// maximised over the chart.
TEST_F(KeyChartsQt, OnA1024By600ScreenTheButtonsReadWholeAndThePdfDialogIsAWindowOfItsOwn) {
    forms::screen().set_size(1024 * 15, 600 * 15);
    open_input_line_chart();
    common::AlmGraph& window = key_chart_window();
    ASSERT_TRUE(window.visible());
    auto* sub = qobject_cast<QMdiSubWindow*>(qtui::window_of(window));
    ASSERT_NE(sub, nullptr);
    for (forms::CommandButton* b : {&window.Command1, &window.Command2, &window.Command3, &window.Command4,
                                    &window.Command5}) {
        auto* button = qobject_cast<QPushButton*>(qtui::widget_of(*b));
        ASSERT_NE(button, nullptr);
        const QString text = button->text().remove('&');
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(sub->rect().contains(QRect(button->mapTo(sub, QPoint(0, 0)), button->size())))
            << "the button runs past the window's edge";
        EXPECT_LE(button->fontMetrics().horizontalAdvance(text), button->width()) << "its caption is cut";
    }

    // Maximised, the window fills the area from its left edge: no strip of
    // the area is left beside it, and the buttons are where they are drawn.
    sub->showMaximized();
    settle();
    EXPECT_EQ(sub->geometry(), sub->mdiArea()->viewport()->rect());
    click(window.Command3);  // Show in Monochrome: the window is drawn again
    EXPECT_EQ(sub->geometry(), sub->mdiArea()->viewport()->rect());
    EXPECT_TRUE(window.chart().monochrome()) << "the click did not land on the button";
    click(window.Command5);
    common::PdfFileDialog& dialog = key_graph_to_pdf().dialog();
    ASSERT_TRUE(dialog.visible());
    QWidget* shown = qtui::window_of(dialog);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isWindow()) << "a child of the MDI area opens maximised beside a maximised one";
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(shown), nullptr);
    EXPECT_FALSE(shown->isMaximized());
    EXPECT_EQ(shown->windowTitle().toStdString(), "Select PDF File Name for Graph");
    EXPECT_FALSE(shown->windowFlags() & Qt::FramelessWindowHint);
    dialog.unload();
    window.unload();
    settle();
}

// The Report Editor on the key-ratio report, at the zoom it opens with: the
// report's widest lines, its two 198-dash rules among them, stay on one line
// of the page as they do in the Print Reports PDF.
TEST_F(KeyChartsQt, TheReportEditorKeepsTheWidestRuleOnOneLine) {
    // The report font of a new program folder.
    fs::copy_file(fs::path(SHIPPED_DEFAULTS) / "fontname.ctl", folder / "fontname.ctl");
    qtui::install_text_control_view();
    ASSERT_TRUE(main->menu().item("view_key_ratios").user_click());
    settle();
    common::TextControl* viewer = key_report_viewer();
    ASSERT_NE(viewer, nullptr);
    auto* view = qobject_cast<QTextEdit*>(qtui::widget_of(viewer->TXTextControl1));
    ASSERT_NE(view, nullptr);
    settle();
    int rules = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (text.count('-') < 150) continue;
        ++rules;
        ASSERT_NE(b.layout(), nullptr);
        EXPECT_EQ(b.layout()->lineCount(), 1) << text.size() << " characters wrapped after "
                                              << b.layout()->lineAt(0).textLength();
    }
    EXPECT_GT(rules, 0);

    // Print to PDF lays each line as the viewer does: the rule of 198
    // dashes stays one line of the page.
    ASSERT_TRUE(viewer->menu().item("mnuViewToPDF").user_click());
    settle();
    common::PdfFileDialog& dialog = key_view_to_pdf_dialog();
    ASSERT_TRUE(dialog.visible());
    dialog.Text1.user_replace("viewer.pdf");
    click(dialog.Command1);
    EXPECT_FALSE(dialog.loaded());
    const fs::path pdf = folder / "viewer.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Every rule of the PDF is a whole one: a line of dashes and nothing
    // else is 198 of them, one for each rule the viewer holds.
    const std::string text = test::run_command("pdftotext -q -layout '" + pdf.string() + "' -");
    std::istringstream lines(text);
    int whole = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \f");
        if (first == std::string::npos || line[first] != '-') continue;
        const std::string rule = line.substr(first, line.find_last_not_of(' ') + 1 - first);
        if (rule.find_first_not_of('-') != std::string::npos) continue;
        EXPECT_EQ(rule.size(), 198u) << text.substr(0, 4000);
        whole += rule.size() == 198 ? 1 : 0;
    }
    EXPECT_EQ(whole, rules);
    EXPECT_TRUE(user.boxes().empty());
    viewer->unload();
}

}  // namespace
}  // namespace tessaly::key
