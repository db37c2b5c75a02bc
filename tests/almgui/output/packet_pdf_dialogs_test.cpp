// The report sets and diagnostic reports written to PDF: the packet of the
// ticks, the driver calls in order with their checkpoints, the printer given
// back, and the reconnect after a failed print.
#include "almgui/output/packet_pdf.h"

#include <gtest/gtest.h>

#include "almgui/core/screen_module.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/diag_reports.h"
#include "almgui/output/report_sets.h"
#include "common/pdf_output.h"
#include "platform/pdf/pdf_driver.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Adds a connected PDF driver, the two screens that own the packet dialogs, and a saved report set
// with two ticked reports.
struct PacketPdfRig : OutputRig {
    PacketPdfRig() {
        alm::app_title = "CU/Tessaly";
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        pdf::reset_driver();
        alm::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        // Drops what the connection above logged, so a test can compare the whole log with the
        // calls of its own print.
        pdf::clear_call_log();
        alm::clear_screen_modules();
        alm::install_screen_module(alm::report_sets_module());
        alm::install_screen_module(alm::diag_reports_module());
        fs::create_directory(folder / "reports");
        folder.write("reports.ctl", " 0 \r\n 0 \r\nDefault\r\n");
        // The cover and the executive summary.
        std::string ticks = "1\r\n0\r\n1\r\n";
        for (int i = 4; i <= 57; ++i) ticks += "0\r\n";
        folder.write("reports/rports00.ctl", ticks);
        scenario_file("header.rpt", "\\W80 \r\nBoard Cover\r\n\\F\r\n");
        scenario_file("almexec.rpt", "\\W80 \r\nExecutive Summary Text\r\n\\F\r\n");
        // The second printer, not the default first one, so giving the printer back can be told
        // apart from falling back to the start of the list.
        print::printers().set_current("Desk Inkjet");
    }
    // Runs before the base destructor, so the dialogs and screens close while the folder, the
    // printers and the scripted user are still there.
    ~PacketPdfRig() {
        alm::close_report_sets_pdf();
        alm::close_diag_reports_pdf();
        if (alm::report_sets_screen_loaded()) alm::report_sets_screen().form().unload();
        if (alm::diag_reports_screen_loaded()) alm::diag_reports_screen().form().unload();
        alm::clear_screen_modules();
        pdf::reset_driver();
        forms::app().reset();
    }
    // The full path, spelled as the driver log and the message boxes show it.
    std::string target(const std::string& name) const { return (folder / name).string(); }
};

TEST(ReportSetsPdf, TheSavedSetGoesToTheFileInTheDriverOrderWithItsCheckpoints) {
    PacketPdfRig rig;
    alm::printing_to_pdf = false;
    alm::show_report_sets_pdf();
    common::PdfFileDialog& dialog = alm::report_sets_pdf_dialog();
    EXPECT_EQ(dialog.caption(), "Select PDF File Name");
    dialog.Text1.set_text("Out.PDF");
    ASSERT_TRUE(dialog.Command1.user_click());

    // Read after the print: a successful job keeps its connection, so this is still the handle the
    // logged calls used.
    const std::string h = std::to_string(alm::pdf_driver_handle);
    const std::string path = rig.target("Out.PDF");
    // The whole log is compared, so an extra or reordered call fails too. Each of the two report
    // files holds one page closed by \F, and the closing \F adds no blank page, hence 2 pages.
    EXPECT_EQ(pdf::call_log(), (std::vector<std::string>{"SetDefaultFileName(" + h + ", \"" + path + "\")",
                                                         "SetFileNameOptions(" + h + ", 3)",
                                                         "EnablePrinter(" + h + ")",
                                                         "Job \"" + path + "\" 2 pages"}));
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 11 => PDF_file Done\r\n");
    const std::string written = rig.read("Out.PDF");
    EXPECT_LT(written.find("Board Cover"), written.find("Executive Summary Text")) << written;
    EXPECT_FALSE(alm::printing_to_pdf);
    // The PDF printer was current only for the job.
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
    EXPECT_FALSE(dialog.loaded());
}

TEST(ReportSetsPdf, FailedPrintReconnectsTheDriverWithTheStartUpSettings) {
    PacketPdfRig rig;
    fs::create_directory(rig.folder / "pdf1.pdf");  // the driver cannot write a folder
    alm::show_report_sets_pdf();
    const alm::Long old = alm::pdf_driver_handle;
    // Answers are matched on part of the message, so the text can stop before the box's last
    // sentence. The answer has to be registered before the click, because the box comes up during
    // it.
    rig.user.answer_when("There was a problem writing to the PDF file " + rig.target("pdf1.pdf") +
                             ". The program does not have permission to write in this directory.",
                         dialogs::Answer::OK);
    alm::report_sets_pdf_dialog().Command1.user_click();

    const std::string n = std::to_string(alm::pdf_driver_handle);
    // A changed handle is the sign of a reconnect; the old one is kept above because the log must
    // show it being ended.
    ASSERT_NE(alm::pdf_driver_handle, old);
    const auto& log = pdf::call_log();
    // Guards the iterator arithmetic below, which would step before the start of a shorter log.
    ASSERT_GE(log.size(), 6u);
    // Only the last six entries belong to the reconnect; those before them come from the failed
    // print. The old handle is ended first, and the settings then go to the new one.
    const std::vector<std::string> tail(log.end() - 6, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"DriverEnd(" + std::to_string(old) + ")",
                                              "DriverInit(\"ZOMETPDF450\") = " + n, "SetResolution(" + n + ", 300)",
                                              "SetDefaultConfig(" + n + ")", "SetFontEmbedding(" + n + ", -1)",
                                              "SetDefaultConfig(" + n + ")"}));
    // A failed print gives the printer back and reaches the same checkpoint as a successful one.
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 11 => PDF_file Done\r\n");
}

TEST(ReportSetsPdf, NothingTickedKeepsTheDialogOpenAndTheOldFile) {
    PacketPdfRig rig;
    rig.folder.write("pdf1.pdf", "last quarter");
    // Nothing ticked now: the old file stays and nothing is asked of it.
    rig.folder.write("reports/rports00.ctl", "0\r\n");
    alm::show_report_sets_pdf();
    // No answer is scripted for a replace question about the existing pdf1.pdf, so the rig would
    // fail the test if that question came before the check for ticked reports.
    rig.user.answer_when(alm::no_reports_message, dialogs::Answer::OK);
    alm::report_sets_pdf_dialog().Command1.user_click();
    EXPECT_TRUE(alm::report_sets_pdf_dialog().loaded());
    EXPECT_EQ(rig.read("pdf1.pdf"), "last quarter");
    // Refusing the empty set happens before the first driver call.
    EXPECT_TRUE(pdf::call_log().empty());
}

TEST(DiagnosticReportsPdf, NothingTickedOrNoPdfPrinterPrintsNothing) {
    PacketPdfRig rig;
    // The screen has to be open first: its Command2 button brings up the PDF dialog, and the
    // dialog later closes with it.
    ASSERT_TRUE(alm::show_window("DiagReports"));
    alm::diag_reports_screen().button("Command2").user_click();
    common::PdfFileDialog& dialog = alm::diag_reports_pdf_dialog();
    EXPECT_EQ(dialog.caption(), "Select PDF File Name for Diagnostic Reports");
    EXPECT_EQ(dialog.Label2.caption(), "Directories:");
    rig.user.answer_when(alm::no_reports_message, dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());

    // Ticks a report, so the second press gets past the nothing-ticked check and reaches the check
    // for the printer.
    alm::diag_reports_screen().Grid1().user_click(1, 1);
    print::printers().remove(pdf::kPrinterName);
    rig.user.answer_when("is not installed", dialogs::Answer::OK);
    dialog.Command1.user_click();
    // Without the PDF printer the job must not fall through to paper, so the pages of both
    // recording printers are added up.
    EXPECT_EQ(rig.laser->pages_sent() + rig.inkjet->pages_sent(), 0);
    EXPECT_TRUE(pdf::call_log().empty());

    // The dialog goes with its screen.
    alm::diag_reports_screen().form().unload();
    EXPECT_FALSE(dialog.loaded());
}

}  // namespace
}  // namespace tessaly::test
