// The chart window as the user sees it: the stand-in engine writes the chart
// files of the shipped base scenario, the Present Results item opens the
// window drawn by Qt (offscreen), a screenshot of it is kept beside the test
// run and must show the chart, and Print to PDF gives a one-page file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/chart_window.h"
#include "almgui/output/pdf_dialogs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "common/chart_window.h"
#include "common/pdf_output.h"
#include "platform/chart/chart.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/print_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

int pdf_pages(const fs::path& file) {
    const std::string info = run_command("pdfinfo '" + file.string() + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Pixels within a small distance of the colour.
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

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The shipped sample scenario as the program's scenario 1, run once through the
// stand-in engine (staged in a folder of its own, as the analysis run does),
// its chart files brought back into the scenario; Palvera's main window with
// every screen, drawn by Qt.
class ChartWindowQt : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_qt_app();
        forms::app().reset();
        alm::reset_program_state();
        alm::clear_screen_modules();
        alm::app_title = alm::edition_title(false);
        dialogs::set_default_title(alm::app_title);
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        alm::program_folder = folder.path().string();
        alm::scenario_folders[1] = "ALM01";
        alm::scenario_names[1] = "Budget";
        alm::last_scenario_index = 1;
        alm::current_scenario = 1;
        alm::data_location = "alm";
        fs::copy(fs::path(SHIPPED_DEFAULTS) / "ALM01", folder / "ALM01", fs::copy_options::recursive);
        run_stand_in_engine();

        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        qtui::install();
        qtui::install_chart_renderer();
        qtui::install_qt_printers();
        pdf::reset_driver();
        alm::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_menu(main->menu(), false);
        alm::install_screens();
        alm::install_main_window_commands(*main);
        // Room for the whole chart window: a child larger than the MDI area
        // is fitted into it and scrolls.
        main->move(0, 0, 1600 * 15, 1200 * 15);
        main->show();
        settle();
    }
    void TearDown() override {
        alm::close_graph_to_pdf();
        alm::destroy_chart_window();
        main.reset();
        settle();
        chart::set_renderer(nullptr);
        pdf::reset_driver();
        qtui::uninstall();
        alm::clear_screen_modules();
        alm::reset_program_state();
        forms::app().reset();
    }

    void run_stand_in_engine() {
        TempDir stage;
        for (const auto& entry : fs::directory_iterator(folder / "ALM01")) {
            const auto ext = entry.path().extension();
            if (ext == ".dat" || ext == ".ttl") fs::copy_file(entry.path(), stage / entry.path().filename());
        }
        stage.write("ident.dat", "Harbor Point Credit Union   \r\nJ. Doe\r\n555-0100\r\n");
        stage.write("bank.ctl", " 0 \r\n");
        fs::copy_file(QUENLOR_MODULE, stage / "libquenlor.so");
        {
            library::DlLoader loader(stage.path());
            loader.set_search_folders({stage.path()});
            ASSERT_TRUE(loader.call("Quenlor", "vorsk")) << "vorsk was not called";
        }
        for (const char* name : {"niichg.grf", "nichg.grf", "income.grf"}) {
            ASSERT_TRUE(fs::exists(stage / name)) << name;
            fs::copy_file(stage / name, folder / "ALM01" / name, fs::copy_options::overwrite_existing);
        }
    }

    TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_F(ChartWindowQt, ChangeInNiiIsDrawnOnScreenAndPrintsToOnePdfPage) {
    ASSERT_TRUE(main->menu().item("display_change_in_nii").user_click());
    settle();
    common::AlmGraph& window = alm::chart_window();
    ASSERT_TRUE(window.visible());
    ASSERT_EQ(window.chart().series().size(), 1u);
    EXPECT_EQ(window.chart().series()[0].points.size(), 7u);

    QWidget* shown = qtui::window_of(window);
    ASSERT_NE(shown, nullptr);
    QWidget* graph = qtui::widget_of(window.Graph1);
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_GT(graph->width(), 300);
    EXPECT_GT(graph->height(), 200);
    // The screenshot stays beside the test run for a person to look at.
    const QImage shot = shown->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save("chart_window_change_in_nii.png"));
    // The one line is the palette's blue; a window that drew no chart has
    // none of it, nor the chart's white plot face.
    EXPECT_GT(count_near(shot, QColor(0, 0, 255)), 100) << "no chart line on screen";
    const QImage plot = graph->grab().toImage();
    EXPECT_GT(count_near(plot, QColor(255, 255, 255)), plot.width() * plot.height() / 4);

    ASSERT_TRUE(window.Command5.user_click());
    ASSERT_TRUE(alm::graph_to_pdf_dialog().loaded());
    alm::graph_to_pdf_dialog().Text1.set_text("nii.pdf");
    ASSERT_TRUE(alm::graph_to_pdf_dialog().Command1.user_click());
    EXPECT_EQ(pdf_pages(folder / "nii.pdf"), 1);
    const std::string text = run_command("pdftotext -q '" + (folder / "nii.pdf").string() + "' -");
    EXPECT_NE(text.find("Change in Net Interest Income"), std::string::npos) << text;
    EXPECT_NE(text.find("Shock Test in Basis Points"), std::string::npos) << text;
}

}  // namespace

// The selection grids: every row is reached (the income lines' sixth row,
// "Net Income(NI)", and the sixth diagnostic report), with the titles
// standing whole at the left while the rows scroll.
TEST_F(ChartWindowQt, SelectionGrids_EveryRowReachableAndTitlesWhole) {
    qtui::install_sheet_view();
    for (const char* item : {"display_inc_sim_graph", "print_diagnostic_reports"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(main->menu().item(item).user_click());
        settle();
        qtui::SheetTable* table = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<qtui::SheetTable*>(w); t && t->isVisible()) table = t;
        ASSERT_NE(table, nullptr);
        grid::Sheet& g = *table->sheet();
        ASSERT_EQ(g.max_rows(), 6);
        if (table->verticalScrollBar()->isVisible())
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        settle();
        const QRect last = table->cell_rect(0, 6);
        ASSERT_FALSE(last.isEmpty()) << "row 6 cannot be reached";
        EXPECT_GE(last.height(), table->rowHeight(6) - 1) << "row 6 is only partly shown";
        const QRect tick = table->cell_rect(1, 6);
        EXPECT_GE(tick.height(), table->rowHeight(6) - 1) << "row 6's tick box lies behind a scroll bar";
        EXPECT_EQ(last.left(), 0) << "the titles lose their first letters";
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        settle();
        EXPECT_EQ(table->cell_rect(0, 6).left(), 0);
        qtui::form_of(table)->unload();
        settle();
    }
}

}  // namespace tessaly::test
