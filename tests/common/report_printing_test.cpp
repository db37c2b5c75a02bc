// Printing a report file: printer choice, the two print routes, the progress
// log, the printer that is current afterwards, and what each program brings:
// its typesetter job and the title of its messages.
#include "common/report_printing.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/data_files.h"
#include "common/pdf_output.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "platform/process/process.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

// A layout line for 80 columns, one line of text and a closing \F: the smallest report that gives
// exactly one page, which the tests count on when they check pages_sent.
const char* kPrintedReport = "\\W80 \r\nQuarterly results\r\n\\F\r\n";
const char* kPrintingTitle = "Key Ratio Title";

// A program folder with the print settings, two recording printers (the
// laser current) and a recording launcher.
struct PrintingRig {
    TempDir folder;
    std::shared_ptr<print::RecordingPrinter> laser;
    std::shared_ptr<print::RecordingPrinter> inkjet;
    // Registered below by address, so it has to stay alive until the destructor has unregistered
    // it. It records each request and starts nothing.
    process::RecordingLauncher launcher;
    dialogs::ScriptedUser user;

    PrintingRig() {
        common::reset_data_context();
        common::program_folder = folder.path().string();
        folder.write("pageno.ctl", " 1 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
        // Zero selects the typesetter route; tests that want the separate print program overwrite
        // this file before they print.
        folder.write("rptprntr.ctl", " 0 \r\n");
        folder.write("fontname.ctl", "SansMono\r\n");
        folder.write("TEMP1.tmp", kPrintedReport);

        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        laser = std::make_shared<print::RecordingPrinter>("Office Laser", o);
        inkjet = std::make_shared<print::RecordingPrinter>("Desk Inkjet", o);
        // This replaces the process-wide printer list. The laser is the current printer from here
        // on, which is why most tests expect "Office Laser" to be current again at the end.
        print::printers().reset({laser, inkjet});
        process::set_launcher(&launcher);
        user.install();
        // A message box nobody scripted fails the test, so a test that expects one must call
        // answer_when before it prints.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
    }
    // The body runs before the members are destroyed, so the process-wide launcher pointer is
    // cleared while the launcher still exists, and no printer of this rig stays in the shared list
    // for the next test.
    ~PrintingRig() {
        process::set_launcher(nullptr);
        print::printers().clear();
        common::reset_data_context();
    }

    std::string read(const std::string& name) const { return folder.read(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
};

// The program's side: its answer variables, its chooser and its typesetter
// job over the shared typesetter.
class ReportPrinting : public ::testing::Test {
protected:
    // Call this before print, which takes a reference to the chooser held at that moment. A name
    // is the user's pick and nullopt is a cancelled choice. Each call builds a new chooser tied to
    // the fixture's two answer variables, so times_shown counts from that call.
    void choose(std::optional<std::string> printer) {
        chooser = std::make_unique<common::ScriptedPrinterChooser>(std::move(printer), selected_printer_name,
                                                                   printer_select_cancelled);
    }
    // Goes straight to the typesetter bracket, without choosing a printer or turning errors into
    // messages, so a RuntimeError reaches the caller. The font name is passed by reference and
    // comes back changed.
    void typeset(const std::string& file) {
        common::print_with_typesetter(file, common::velbris(), printing_to_pdf, report_font_name);
    }
    void print(const std::string& name, const char* way_out = nullptr,
               common::TypesetterJob job = {}) {
        // An empty job stands for the program's usual one. It reads printing_to_pdf and
        // report_font_name when it runs, not when it is made.
        if (!job) job = [this](const std::string& file) { typeset(file); };
        common::print_report_file(
            name, common::ReportPrinting{*chooser, selected_printer_name, printer_select_cancelled, job, kPrintingTitle},
            way_out);
    }

    PrintingRig rig;
    std::string selected_printer_name;
    bool printer_select_cancelled = false;
    bool printing_to_pdf = false;
    std::string report_font_name;
    // Declared after the two answer variables because its initialiser uses them. The default is a
    // cancelled choice, so a test that goes through print has to call choose first if it wants
    // paper.
    std::unique_ptr<common::ScriptedPrinterChooser> chooser =
        std::make_unique<common::ScriptedPrinterChooser>(std::nullopt, selected_printer_name, printer_select_cancelled);
};

TEST_F(ReportPrinting, RouteZero_TypesetsOnTheChosenPrinterAndRestoresThePrevious) {
    choose("DESK INKJET");  // letter case does not matter
    print("TEMP1.tmp");

    EXPECT_EQ(chooser->times_shown(), 1);
    EXPECT_EQ(rig.inkjet->jobs_sent(), 1);
    EXPECT_EQ(rig.laser->jobs_sent(), 0);
    EXPECT_NE(rig.inkjet->log_text().find("\"Quarterly results\""), std::string::npos);
    // Each checkpoint replaces the whole file, so the log holds just the last stage reached; 9
    // means the typesetter ran to its end.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 9 => term_vlbris done\r\n");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    EXPECT_TRUE(rig.launcher.calls().empty());
}

// The job the program gives is the one that runs, on the chosen printer, and
// its failure is told under the program's title.
TEST_F(ReportPrinting, RouteZero_RunsTheProgramsOwnJobAndTellsItsFailureUnderTheProgramsTitle) {
    choose("Desk Inkjet");
    std::vector<std::string> jobs;
    std::string printer_during_job;
    const common::TypesetterJob job = [&](const std::string& file) {
        jobs.push_back(file);
        // Read inside the job, because the chosen printer is current only while the job runs; by
        // the time print returns, the laser is back.
        printer_during_job = print::printers().current_name();
        // The error must not leave print: it has to end as one message box, with the previous
        // printer restored as after a success.
        throw rt::RuntimeError(53, "File not found");
    };
    rig.user.answer_when("could not be printed", dialogs::Answer::OK);
    print("TEMP1.tmp", nullptr, job);

    EXPECT_EQ(jobs, std::vector<std::string>{"TEMP1.tmp"});
    EXPECT_EQ(printer_during_job, "Desk Inkjet");
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_EQ(rig.user.boxes()[0].box.title, kPrintingTitle);
    // rfind with position 0 matches only at the start, so the message must open with this
    // sentence; what follows it is left free.
    EXPECT_EQ(rig.user.boxes()[0].box.text.rfind("The report TEMP1.tmp could not be printed.\n", 0), 0u);
    EXPECT_FALSE(rig.exists("pdffile.log"));  // the job, not the shared typesetter, ran
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

TEST_F(ReportPrinting, RouteOne_StartsVelbrisDetachedWithTheFileNameAsItsOwnArgument) {
    rig.folder.write("rptprntr.ctl", " 1 \r\n");
    choose("Desk Inkjet");
    // The blanks, semicolon and quotes would break into several words on a command line. Finding
    // the name unchanged as the single element of arguments shows that it is passed whole.
    const std::string name = "TEMP1.tmp; rm -rf ~ \"x\".tmp";
    rig.folder.write(name, kPrintedReport);
    print(name);

    ASSERT_EQ(rig.launcher.calls().size(), 1u);
    const auto& call = rig.launcher.calls()[0];
    EXPECT_FALSE(call.document);
    EXPECT_EQ(call.request.program, "VELBRIS");
    EXPECT_EQ(call.request.arguments, std::vector<std::string>{name});
    EXPECT_EQ(call.request.working_folder, rig.folder.path().string());
    EXPECT_TRUE(call.request.minimised);
    EXPECT_TRUE(call.request.no_focus);
    EXPECT_FALSE(rig.exists("pdffile.log"));
    // In this route the started program does the printing, so neither recording printer may
    // receive a job from this process, and the typesetter's log is not written either.
    EXPECT_EQ(rig.inkjet->jobs_sent() + rig.laser->jobs_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

TEST_F(ReportPrinting, RouteOne_PrefersThePrintProgramOfTheProgramFolder) {
    // The value 2 takes the program route just as 1 does in the test above.
    rig.folder.write("rptprntr.ctl", " 2 \r\n");
    // With this file present the request names it by its full path; without it, the previous test
    // gets the bare name VELBRIS.
    rig.folder.write("VELBRIS", "#!/bin/sh\n");
    choose("Office Laser");
    print("TEMP1.tmp");
    ASSERT_EQ(rig.launcher.calls().size(), 1u);
    EXPECT_EQ(rig.launcher.calls()[0].request.program, (rig.folder / "VELBRIS").string());
}

TEST_F(ReportPrinting, PrintProgramThatCannotStart_IsToldToTheUserUnderTheProgramsTitle) {
    rig.folder.write("rptprntr.ctl", " 1 \r\n");
    // Makes the launch fail with this text, which must then reappear in the message, so that the
    // user sees the reason.
    rig.launcher.fail_with("No such program.");
    choose("Office Laser");
    rig.user.answer_when("could not be started", dialogs::Answer::OK);
    print("TEMP1.tmp");
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_NE(rig.user.boxes()[0].box.text.find("No such program."), std::string::npos);
    EXPECT_EQ(rig.user.boxes()[0].box.title, kPrintingTitle);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

TEST_F(ReportPrinting, CancelledChoice_PrintsNothingAndLeavesTheLogAlone) {
    rig.folder.write("pdffile.log", "Checkpoint 11 => PDF_file Done\r\n");
    // The current printer is moved off the laser first. A cancel that wrongly went back to the
    // first printer in the list would otherwise pass unnoticed.
    print::printers().set_current("Desk Inkjet");
    choose(std::nullopt);
    print("TEMP1.tmp");

    EXPECT_TRUE(printer_select_cancelled);
    EXPECT_EQ(rig.inkjet->jobs_sent() + rig.laser->jobs_sent(), 0);
    EXPECT_TRUE(rig.launcher.calls().empty());
    // Still the old line, so the cancel is noticed before the first checkpoint of a print is
    // written.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 11 => PDF_file Done\r\n");
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
}

TEST_F(ReportPrinting, ChosenNameThatNoPrinterHas_PrintsOnTheCurrentPrinter) {
    choose("Gone Away");
    print("TEMP1.tmp");
    // An unknown name is no error: the choice leaves the laser current and the report goes there
    // without any message.
    EXPECT_EQ(rig.laser->jobs_sent(), 1);
}

TEST_F(ReportPrinting, MissingRouteFile_PrintsWithTheTypesetter) {
    // Without the route file the setting counts as the typesetter route, the same as a stored 0.
    std::filesystem::remove(rig.folder / "rptprntr.ctl");
    choose("Office Laser");
    print("TEMP1.tmp");
    EXPECT_EQ(rig.laser->jobs_sent(), 1);
    EXPECT_TRUE(rig.launcher.calls().empty());
}

TEST_F(ReportPrinting, MissingReportFile_IsToldAndThePreviousPrinterComesBack) {
    choose("Desk Inkjet");
    rig.user.answer_when("could not be printed", dialogs::Answer::OK);
    print("TEMP9.tmp");
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_NE(rig.user.boxes()[0].box.text.find("TEMP9.tmp"), std::string::npos);
    // Checkpoint 6 comes before the typesetter starts work, and the missing file stops the run
    // before 7 can replace it.
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 6 => Start Velbris\r\n");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

// Only the PDF driver's printer, which the choice never lists: the print
// program is started without a choice.
TEST_F(ReportPrinting, NoPrinterToChoose_TheProgramRouteStartsWithoutAChoice) {
    print::printers().reset({std::make_shared<print::RecordingPrinter>("ZOMETPDF450")});
    // Were the chooser shown, this answer would cancel the print. The launch below, with
    // times_shown at 0, proves that it was skipped.
    choose(std::nullopt);
    rig.folder.write("rptprntr.ctl", " 1 \r\n");
    print("TEMP1.tmp", common::print_to_pdf_way_out);
    EXPECT_EQ(chooser->times_shown(), 0);
    ASSERT_EQ(rig.launcher.calls().size(), 1u);
    EXPECT_EQ(rig.launcher.calls()[0].request.arguments, std::vector<std::string>{"TEMP1.tmp"});
}

// ---- The typesetter bracket ---------------------------------------------------

TEST_F(ReportPrinting, PrinterRefusingTheJob_StopsAfterInitWithTheJobDiscarded) {
    // The refusal comes once the job is begun, later than a missing report file does, so the log
    // gets as far as checkpoint 7.
    rig.laser->set_refuse_jobs(true);
    try {
        typeset("TEMP1.tmp");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), print::err::printer_error);
    }
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 7 => init_velbris done\r\n");
    // Calling typeset directly leaves the hourglass up after an error. Callers have to put the
    // pointer back themselves; after a failure inside print it is Default again.
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Hourglass);
    EXPECT_FALSE(rig.laser->document_open());

    // The next job starts clean.
    rig.laser->set_refuse_jobs(false);
    typeset("TEMP1.tmp");
    // One job and one page in all: nothing of the refused attempt is counted or carried over into
    // the second.
    EXPECT_EQ(rig.laser->jobs_sent(), 1);
    EXPECT_EQ(rig.laser->pages_sent(), 1);
}

TEST_F(ReportPrinting, TypesetterTakesTheFontSettingAndThePdfFlagFromTheProgram) {
    rig.folder.write("fontname.ctl", "Liberation Mono\r\n");
    rig.folder.write("TEMP2.tmp", "\\W80 \r\n\\Bbold?\r\n");
    // A value that must be overwritten, which shows that the font is read from fontname.ctl at
    // each job and not kept from an earlier one.
    report_font_name = "stale";
    printing_to_pdf = true;
    typeset("TEMP2.tmp");
    EXPECT_EQ(report_font_name, "Liberation Mono");
    EXPECT_TRUE(common::velbris().printing_to_pdf);
    const std::string log = rig.laser->log_text();
    EXPECT_NE(log.find("Font \"Liberation Mono\" 10\n"), std::string::npos) << log;
}

// The bracket serves any typesetter the program keeps, not only the shared
// one: the job runs on the one it is given.
TEST_F(ReportPrinting, Bracket_RunsTheTypesetterItIsGiven) {
    // A marker in the shared typesetter: if the bracket used that one instead of its argument, the
    // name would change to TEMP1.tmp.
    common::velbris().typeset_file_name = "untouched";
    common::Typesetter own;
    common::print_with_typesetter("TEMP1.tmp", own, false, report_font_name);
    EXPECT_EQ(own.typeset_file_name, "TEMP1.tmp");
    EXPECT_EQ(own.program_folder, rig.folder.path().string());
    EXPECT_EQ(common::velbris().typeset_file_name, "untouched");
    EXPECT_EQ(rig.laser->jobs_sent(), 1);
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 9 => term_vlbris done\r\n");
}

// The PDF printer picked for a report: the driver writes into the file the
// last Print to PDF named, the user's file, so it is replaced only after Yes.
struct PdfPrinterCase {
    const char* name;
    bool file_named;    // a Print to PDF named pdf1.pdf before
    bool file_exists;   // and pdf1.pdf is there
    std::optional<dialogs::Answer> answer;  // to the replace question
    const char* told;   // the message shown, or nullptr
    bool printed;
};
// GoogleTest calls this to show the parameter, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const PdfPrinterCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReportOnThePdfPrinter : public ReportPrinting, public ::testing::WithParamInterface<PdfPrinterCase> {};

TEST_P(ReportOnThePdfPrinter, NeverReplacesTheNamedFileWithoutAsking) {
    const PdfPrinterCase& c = GetParam();
    // The driver remembers the named file beyond a single test, so it is reset at both ends;
    // otherwise NoFileNamedYet could find the name left by an earlier case.
    pdf::reset_driver();
    const pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    const std::string target = (rig.folder / "pdf1.pdf").string();
    if (c.file_named) pdf::SetDefaultFileName(handle, target);
    if (c.file_exists) rig.folder.write("pdf1.pdf", "last quarter's ratios");
    const std::string question = "The file " + target + " already exists.\nDo you wish to replace the existing file?";
    if (c.answer) rig.user.answer_when(question, *c.answer);
    if (c.told) rig.user.answer_when(c.told, dialogs::Answer::OK);
    choose(std::string(pdf::kPrinterName));

    print("TEMP1.tmp");

    // Every scripted reply must have been used, so a question that was never asked fails here,
    // while one asked without a script fails through on_unexpected.
    EXPECT_EQ(rig.user.pending_answers(), 0u);
    // ExistingFile_No expects 1 + 0 boxes, NoFileNamedYet 0 + 1, and NamedFileNotThere none at
    // all.
    EXPECT_EQ(rig.user.boxes().size(), (c.answer ? 1u : 0u) + (c.told ? 1u : 0u));
    // Existence alone proves nothing, as the old file may still be there. For ExistingFile_No the
    // file exists but lacks the report's text, so written is false. This search needs the text to
    // stand uncompressed in the PDF.
    const bool written =
        std::filesystem::exists(target) && rig.read("pdf1.pdf").find("Quarterly results") != std::string::npos;
    EXPECT_EQ(written, c.printed);
    // After No, the old contents must survive byte for byte, not merely lack the report.
    if (c.file_exists && !c.printed) {
        EXPECT_EQ(rig.read("pdf1.pdf"), "last quarter's ratios");
    }
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    pdf::reset_driver();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOnThePdfPrinter,
    ::testing::Values(PdfPrinterCase{"ExistingFile_No", true, true, dialogs::Answer::No, nullptr, false},
                      PdfPrinterCase{"ExistingFile_Yes", true, true, dialogs::Answer::Yes, nullptr, true},
                      PdfPrinterCase{"NamedFileNotThere", true, false, std::nullopt, nullptr, true},
                      PdfPrinterCase{"NoFileNamedYet", false, false, std::nullopt,
                                     "No PDF file has been named for the PDF printer", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogPdfCheckpoint, ReplacesTheWholeFileWithOneLine) {
    PrintingRig rig;
    // Two old lines, longer together than the new one, so that appending or overwriting without
    // truncation would leave a visible remainder.
    rig.folder.write("pdffile.log", "Checkpoint 1 => Initialization\r\nold second line\r\n");
    common::log_pdf_checkpoint("Checkpoint 2 => Get Next Temp File Done");
    EXPECT_EQ(rig.read("pdffile.log"), "Checkpoint 2 => Get Next Temp File Done\r\n");
}

}  // namespace
}  // namespace tessaly::test
