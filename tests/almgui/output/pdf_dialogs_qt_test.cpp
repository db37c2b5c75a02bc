// The two PDF dialogs onto the real PDF writer, read back with poppler: the
// viewer's three pages come out as three, a chart as one page with its
// titles.
#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/core/window_registry.h"
#include "almgui/output/packet_pdf.h"
#include "almgui/output/pdf_dialogs.h"
#include "almgui/output/report_viewer_window.h"
#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "platform/chart/chart.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/qt/chart_qt.h"
#include "platform/qt/print_qt.h"
#include "tests/almgui/output/output_rig.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Gives -1 when pdfinfo prints no page count, for instance for a file that is not there, so the
// caller's comparison fails with a number instead of stoi throwing.
int pdf_pages(const fs::path& file) {
    const std::string info = run_command("pdfinfo '" + file.string() + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The same start-up as the recording rig for these dialogs, but with the Qt printers, so the files
// written are real PDFs that poppler can read.
struct QtPdfRig : OutputRig {
    QtPdfRig() {
        // Comes before the printers are installed, because Qt's printing classes need an
        // application object.
        ensure_qt_app();
        alm::app_title = "CU/Tessaly";
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        qtui::install_qt_printers();
        pdf::reset_driver();
        alm::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        alm::clear_screen_modules();
        alm::install_screen_module(alm::report_viewer_module());
    }
    ~QtPdfRig() {
        alm::close_view_to_pdf();
        alm::close_graph_to_pdf();
        // The viewer pointer is null in tests that never open the viewer, such as the chart test.
        if (common::TextControl* v = alm::report_viewer_window()) v->unload();
        alm::clear_screen_modules();
        pdf::reset_driver();
        forms::app().reset();
    }
};

TEST(ViewToPdfQt, ThreePageDocumentGivesAThreePagePdf) {
    QtPdfRig rig;
    // Two \F between three texts make three pages; the last page needs no \F of its own.
    rig.scenario_file("almexec.rpt", "\\W80 \r\nFirst page\r\n\\F\r\nSecond page\r\n\\F\r\nThird page\r\n");
    // Set before the window opens, since it names the report the viewer is to show.
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    rig.folder.write("pdf1.pdf", "an older file");
    // The test chooses no printer itself, so it notes whichever one is current and expects the
    // same one back.
    const std::string before = print::printers().current_name();

    alm::report_viewer_window()->menu().item("mnuViewToPDF").on_click();
    // The dialog is left on its proposed name, pdf1.pdf, which is the file written above, so the
    // replace question has to come up.
    rig.user.answer_when("already exists", dialogs::Answer::Yes);
    ASSERT_TRUE(alm::view_to_pdf_dialog().Command1.user_click());

    EXPECT_EQ(pdf_pages(rig.folder / "pdf1.pdf"), 3);
    const std::string text = run_command("pdftotext -q '" + (rig.folder / "pdf1.pdf").string() + "' -");
    EXPECT_LT(text.find("First page"), text.find("Third page")) << text;
    EXPECT_EQ(print::printers().current_name(), before);
}

// The viewer's PDF dialog is a window of its own: while it is open the
// Report Editor stays the active child and its menus stay on the menu bar.
TEST(ViewToPdfQt, TheReportEditorsMenusStayWhileItsPdfDialogIsOpen) {
    QtPdfRig rig;
    // A main window has to be there before the viewer opens, so that the viewer can become its
    // active child and lend it the menus.
    forms::Form main("main", forms::FormKind::MdiMain);
    main.show();
    rig.scenario_file("almexec.rpt", "\\W80 \r\nFirst page\r\n");
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    common::TextControl* viewer = alm::report_viewer_window();
    // Compares addresses: the main window must show the viewer's own menu object, not just one
    // with the same items. This is the state the later checks are measured against.
    ASSERT_EQ(&main.effective_menu(), &viewer->menu());

    viewer->menu().item("mnuViewToPDF").on_click();
    ASSERT_TRUE(alm::view_to_pdf_dialog().loaded());
    EXPECT_EQ(main.active_child(), viewer);
    EXPECT_EQ(&main.effective_menu(), &viewer->menu());
    // Closing the dialog must not move the menus either, so the same check is made once more.
    alm::close_view_to_pdf();
    EXPECT_EQ(&main.effective_menu(), &viewer->menu());
}

TEST(GraphToPdfQt, ChartGivesOnePageWithItsTitles) {
    QtPdfRig rig;
    // The chart needs a renderer to be drawn; without one the print produces no file. It is taken
    // out again at the end because the setting is global.
    qtui::install_chart_renderer();
    chart::Chart graph;
    graph.set_kind(chart::Kind::Line);
    graph.set_title("Change in Net Interest Income");
    graph.set_left_title("% Change in NII");
    chart::Series& s = graph.add_series("Shock", chart::series_colour(1));
    // Seven points with x from -3 to 3, y from 0 to 6 and labels in steps of 100: i = 0 gives (-3,
    // 0, "-300") and i = 6 gives (3, 6, "300").
    for (int i = 0; i < 7; ++i) s.points.push_back(chart::Point{double(i - 3), double(i), std::to_string(i * 100 - 300)});
    graph.draw();

    alm::show_graph_to_pdf(graph);
    alm::graph_to_pdf_dialog().Text1.set_text("nii.pdf");
    ASSERT_TRUE(alm::graph_to_pdf_dialog().Command1.user_click());

    // The file name is new and the print succeeds, so there is neither a replace question nor an
    // error to answer.
    EXPECT_TRUE(rig.user.boxes().empty());
    EXPECT_EQ(pdf_pages(rig.folder / "nii.pdf"), 1);
    const std::string text = run_command("pdftotext -q '" + (rig.folder / "nii.pdf").string() + "' -");
    EXPECT_NE(text.find("Change in Net Interest Income"), std::string::npos) << text;
    // The left title is searched for separately, as it is drawn apart from the main title.
    EXPECT_NE(text.find("% Change in NII"), std::string::npos) << text;
    chart::set_renderer(nullptr);
}

TEST(ReportSetsPdfQt, ThePacketsReportsReadBackInOrder) {
    QtPdfRig rig;
    fs::create_directory(rig.folder / "reports");
    rig.folder.write("reports.ctl", " 0 \r\n 0 \r\nDefault\r\n");
    std::string ticks = "1\r\n0\r\n1\r\n1\r\n";
    for (int i = 5; i <= 57; ++i) ticks += "0\r\n";
    rig.folder.write("reports/rports00.ctl", ticks);
    rig.folder.write("fontname.ctl", "Liberation Mono\r\n");
    rig.scenario_file("header.rpt", "\\W80 \r\n\\CBoard Packet Cover\\c\r\n\\F\r\n");
    rig.scenario_file("almexec.rpt", "\\W80 \r\nExecutive Summary Text\r\n\\F\r\n");

    alm::show_report_sets_pdf();
    alm::report_sets_pdf_dialog().Text1.set_text("Out.PDF");
    ASSERT_TRUE(alm::report_sets_pdf_dialog().Command1.user_click());

    EXPECT_TRUE(rig.user.boxes().empty());
    const std::string text = run_command("pdftotext -q '" + (rig.folder / "Out.PDF").string() + "' -");
    size_t at = 0;
    // The notice has to come last, which shows that a missing report keeps its place in the
    // packet.
    for (const char* piece : {"Board Packet Cover", "Executive Summary Text", "Report nmdvalue.rpt is Missing."}) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\n" << text;
        // Searching on from the start of this match is enough, because the three pieces are all
        // different.
        at = found;
    }
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 11 => PDF_file Done\r\n");
    // This rig's destructor closes only the viewer and graph dialogs, so the test closes the
    // report sets dialog itself.
    alm::close_report_sets_pdf();
}

}  // namespace
}  // namespace tessaly::test
