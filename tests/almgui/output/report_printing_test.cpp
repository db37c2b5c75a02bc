// Palvera's printing of a report file: the shared printing
// (tests/common/report_printing_test.cpp) over Palvera's chooser, typesetter,
// program state and default message title.
#include <gtest/gtest.h>

#include "almgui/output/report_viewer_window.h"
#include "common/select_printer.h"
#include "platform/runtime/errors.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

// Prints a small report file with print_report_file and checks which printer received it, what
// pdffile.log says and whether the previous printer comes back. A scripted chooser stands in for
// the user's choice, and the rig's recording printers and launcher keep what would have been
// printed or started. The tests cover the typesetter's route with a chosen, cancelled, absent or
// failing print, then the font taken from fontname.ctl, and last the route through a separate
// print program.
const char* kReport = "\\W80 \r\nQuarterly results\r\n\\F\r\n";

class ReportPrinting : public ::testing::Test {
protected:
    void SetUp() override { rig.folder.write("TEMP1.tmp", kReport); }
    // An empty optional plays the user cancelling. The fixture keeps the chooser alive, because
    // only a plain pointer is handed over.
    void choose(std::optional<std::string> printer) {
        chooser = std::make_unique<alm::ScriptedPrinterChooser>(std::move(printer));
        alm::set_printer_chooser(chooser.get());
    }

    OutputRig rig;
    std::unique_ptr<alm::ScriptedPrinterChooser> chooser;
};

TEST_F(ReportPrinting, RouteZero_TypesetsOnTheChosenPrinterAndRestoresThePrevious) {
    choose("DESK INKJET");  // letter case does not matter
    alm::print_report_file("TEMP1.tmp");

    EXPECT_EQ(chooser->times_shown(), 1);
    EXPECT_EQ(rig.inkjet->jobs_sent(), 1);
    EXPECT_EQ(rig.laser->jobs_sent(), 0);
    EXPECT_NE(rig.inkjet->log_text().find("\"Quarterly results\""), std::string::npos);
    // The log holds just the last checkpoint reached, so this line shows that the typesetter ran
    // to its end.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 9 => term_vlbris done\r\n");
    // The inkjet was current only for the job; the printer that was set before is current again.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    EXPECT_TRUE(rig.launcher.calls().empty());
}

TEST_F(ReportPrinting, CancelledChoice_PrintsNothingAndLeavesTheLogAlone) {
    // An older log entry is planted so that a cancelled print which touched the file would show.
    rig.folder.write("pdffile.log", "Checkpoint 11 => PDF_file Done\r\n");
    // A printer other than the usual Office Laser is made current, so putting back a fixed default
    // would not pass for leaving the choice alone.
    print::printers().set_current("Desk Inkjet");
    choose(std::nullopt);
    alm::print_report_file("TEMP1.tmp");

    EXPECT_TRUE(alm::printer_select_cancelled);
    EXPECT_EQ(rig.inkjet->jobs_sent() + rig.laser->jobs_sent(), 0);
    EXPECT_TRUE(rig.launcher.calls().empty());
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 11 => PDF_file Done\r\n");
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
}

// Without a chooser no printer can be picked, so the outcome is the same as a cancel and nothing
// falls through to the current printer.
TEST_F(ReportPrinting, NoChooserInstalled_CountsAsCancelled) {
    alm::print_report_file("TEMP1.tmp");
    EXPECT_TRUE(alm::printer_select_cancelled);
    EXPECT_EQ(rig.inkjet->jobs_sent() + rig.laser->jobs_sent(), 0);
}

TEST_F(ReportPrinting, MissingReportFile_IsToldUnderTheDefaultTitleAndThePreviousPrinterComesBack) {
    dialogs::set_default_title("CU/Tessaly");
    choose("Desk Inkjet");
    rig.user.answer_when("could not be printed", dialogs::Answer::OK);
    alm::print_report_file("TEMP9.tmp");
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_NE(rig.user.boxes()[0].box.text.find("TEMP9.tmp"), std::string::npos);
    EXPECT_EQ(rig.user.boxes()[0].shown_title, "CU/Tessaly");
    // The job stopped before the typesetter's end, so the log stays at the starting checkpoint and
    // never reaches 9.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 6 => Start Velbris\r\n");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    // The default title is shared by the whole program; it is emptied again so that later tests do
    // not see it.
    dialogs::set_default_title("");
}

// ---- The typesetter bracket ---------------------------------------------------

TEST_F(ReportPrinting, TypesetterTakesTheFontSettingAndThePdfFlagFromProgramState) {
    rig.folder.write("fontname.ctl", "Liberation Mono\r\n");
    rig.folder.write("TEMP2.tmp", "\\W80 \r\n\\Bbold?\r\n");
    alm::printing_to_pdf = true;
    // The font is not read beforehand: the call itself loads report_font_name from fontname.ctl
    // before the typesetter starts, and the printer's log shows the name arriving there.
    alm::print_with_typesetter("TEMP2.tmp");
    EXPECT_EQ(alm::report_font_name, "Liberation Mono");
    const std::string log = rig.laser->log_text();
    EXPECT_NE(log.find("Font \"Liberation Mono\" 10\n"), std::string::npos) << log;
}

struct FontCase {
    const char* name;
    // An empty optional means no file at all, which differs from a file without content, though
    // both must give an empty name.
    std::optional<std::string> file;
    std::string expected;
};

TEST(ReadPrinterFont, FirstLineWholeOrEmpty) {
    const FontCase cases[] = {
        {"Consolas", std::string("Consolas\r\nignored\r\n"), "Consolas"},
        {"NameWithBlank", std::string("Courier New\r\n"), "Courier New"},
        {"NoLineEnd", std::string("SansMono"), "SansMono"},
        {"EmptyFile", std::string(""), ""},
        {"Missing", std::nullopt, ""},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutputRig rig;
        // A leftover name is planted, so the empty and missing cases pass only if the reader
        // clears the old value.
        alm::report_font_name = "stale";
        std::filesystem::remove(rig.folder / "fontname.ctl");
        if (c.file) rig.folder.write("fontname.ctl", *c.file);
        alm::read_printer_font();
        EXPECT_EQ(alm::report_font_name, c.expected);
    }
}

// Only the PDF driver's printer, which the choice never lists: the print
// program finds its own way (a PDF beside the file) and is started without a
// choice; the typesetter's route says why nothing prints and what to use.
TEST_F(ReportPrinting, NoPrinterToChoose_TheProgramRouteStillPrintsTheOtherNamesTheWayOut) {
    print::printers().reset({std::make_shared<print::RecordingPrinter>("ZOMETPDF450")});
    // The program's own chooser, as the running program installs it.
    alm::report_viewer_module().install();

    // A 1 selects the route through the print program, a 0 the typesetter's.
    rig.folder.write("rptprntr.ctl", " 1 \r\n");
    alm::print_report_file("TEMP1.tmp", common::print_to_pdf_way_out);
    ASSERT_EQ(rig.launcher.calls().size(), 1u);
    // The program gets the report file as its sole argument, and no box is shown although there is
    // no printer to choose.
    EXPECT_EQ(rig.launcher.calls()[0].request.arguments, std::vector<std::string>{"TEMP1.tmp"});
    EXPECT_TRUE(rig.user.boxes().empty());

    rig.folder.write("rptprntr.ctl", " 0 \r\n");
    rig.user.answer_when("No printer is available.", dialogs::Answer::OK);
    alm::print_report_file("TEMP1.tmp", common::print_to_pdf_way_out);
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    // The first line is the reason; the second is the advice passed in by the caller.
    EXPECT_EQ(rig.user.boxes()[0].box.text,
              "No printer is available.\nUse Print to PDF to write it to a PDF file instead.");
    // Still the one call from the first half: the typesetter's route does not fall back to the
    // print program, and it stops before any checkpoint is logged.
    EXPECT_EQ(rig.launcher.calls().size(), 1u);
    EXPECT_FALSE(rig.exists("pdffile.log"));
}

}  // namespace
}  // namespace tessaly::test
