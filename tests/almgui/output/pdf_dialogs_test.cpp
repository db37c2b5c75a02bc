// The viewer's document and a chart written to PDF through the driver, as
// the user meets the two dialogs: the name check, the replace question, the
// driver calls in order, the printer given back, and the failures.
#include "almgui/output/pdf_dialogs.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "almgui/core/window_registry.h"
#include "almgui/output/report_viewer_window.h"
#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "platform/chart/chart.h"
#include "platform/pdf/pdf_driver.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// One file name and whether it should be accepted. The name field becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct NameCase {
    const char* name;
    const char* file;
    bool passes;
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PdfName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PdfName, EndsInPdfAndIsLongerThanTheEnding) {
    dialogs::ScriptedUser user;
    user.install();
    const NameCase& c = GetParam();
    // An answer is scripted only for names that should be refused; an accepted name must bring up
    // no box at all.
    if (!c.passes) user.answer(dialogs::Answer::OK);
    EXPECT_EQ(common::is_pdf_name(c.file), c.passes);
    if (!c.passes) {
        ASSERT_EQ(user.texts().size(), 1u);
        EXPECT_EQ(user.texts()[0], std::string("The file name ") + c.file + " must end in .pdf.");
    } else {
        EXPECT_TRUE(user.texts().empty());
    }
}

// The limits of the rule: "a.pdf", one character plus the ending, is the shortest name shown to
// pass, while ".pdf" alone fails. Capitals count as the same ending.
INSTANTIATE_TEST_SUITE_P(Names, PdfName,
                         ::testing::Values(NameCase{"FiveCharacters", "a.pdf", true},
                                           NameCase{"Capitals", "a.PDF", true},
                                           NameCase{"EndingAlone", ".pdf", false},
                                           NameCase{"CutShort", "x.pd", false},
                                           NameCase{"OtherEnding", "report.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClearPdfTarget, KeepsTheOldFileForTheDriverToReplaceOrSaysItIsOpen) {
    TempDir dir;
    dialogs::ScriptedUser user;
    user.install();
    // This test uses no output rig, so it installs its own failure for unscripted boxes.
    user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    dir.write("free.pdf", "old");
    // True means the print may go ahead; the old contents stay until the driver replaces them.
    EXPECT_TRUE(common::clear_pdf_target((dir / "free.pdf").string()));
    EXPECT_EQ(dir.read("free.pdf"), "old") << "a failed print must not lose it";

    // A viewer holds the file locked.
    dir.write("open.pdf", "old");
    const std::string path = (dir / "open.pdf").string();
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock lock belongs to one opening of the file, so it conflicts with a lock tried through a
    // second opening even within the same process. That lets the test play the other program, and
    // a read-only descriptor is enough for it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    user.answer(dialogs::Answer::OK);
    EXPECT_FALSE(common::clear_pdf_target(path));
    ::close(fd);
    // Exactly one box, and the file is left as it was.
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_EQ(user.texts()[0], "There was a problem writing to the PDF file " + path +
                                   ". The file is already open.Choose another file name or delete the file.");
    EXPECT_EQ(dir.read("open.pdf"), "old");
}

// A program folder with a viewer on a three-page report and the driver
// connected as start-up connects it.
struct PdfRig : OutputRig {
    // Ends with an empty call log and the report viewer installed but not open; a test that needs
    // the viewer calls show_report.
    PdfRig() {
        alm::app_title = "CU/Tessaly";
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        pdf::reset_driver();
        alm::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        // Removes the entries of the connection just made, so the logs compared below begin with
        // the print itself.
        pdf::clear_call_log();
        alm::clear_screen_modules();
        alm::install_screen_module(alm::report_viewer_module());
    }
    // Closes the dialogs first, then the viewer if one is open, and only then resets the modules,
    // driver and forms they use. The base destructor clears the printers after that.
    ~PdfRig() {
        alm::close_view_to_pdf();
        alm::close_graph_to_pdf();
        if (common::TextControl* v = alm::report_viewer_window()) v->unload();
        alm::clear_screen_modules();
        pdf::reset_driver();
        forms::app().reset();
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT in here leaves only this
    // helper; the calling test carries on.
    void show_report() {
        scenario_file("almexec.rpt", "\\W80 \r\nPage one\r\n\\F\r\nPage two\r\n\\F\r\nPage three\r\n");
        alm::report_file_name = "almexec.rpt";
        ASSERT_TRUE(alm::show_window("TextControl"));
        // Checks the starting point: two \F between three texts have to give three pages before a
        // page count in the PDF means anything.
        ASSERT_EQ(alm::report_viewer_window()->TXTextControl1.control().page_count(), 3);
    }
    // The viewer's File > Print to PDF.
    common::PdfFileDialog& open_dialog() {
        // Needs show_report first, since the viewer pointer is used without a check. Clicking the
        // menu item opens the dialog that is then returned.
        alm::report_viewer_window()->menu().item("mnuViewToPDF").on_click();
        return alm::view_to_pdf_dialog();
    }
    std::string target(const std::string& name) const { return (folder / name).string(); }
};

TEST(ViewToPdf, ReplacesAnExistingFileWithTheDocumentInTheDriverOrder) {
    PdfRig rig;
    rig.show_report();
    rig.folder.write("pdf1.pdf", "last quarter's file");
    print::printers().set_current("Desk Inkjet");
    // Landscape serves two checks: the PDF pages must take it over, and the inkjet must still have
    // it when it is given back.
    print::current_printer().set_orientation(print::Orientation::Landscape);
    // Starts as true, so the check at the end proves that the print itself clears the flag.
    alm::printing_to_pdf = true;

    common::PdfFileDialog& dialog = rig.open_dialog();
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.caption(), "Select PDF File Name");
    EXPECT_EQ(dialog.Text1.text(), "pdf1.pdf");
    EXPECT_EQ(dialog.Label3.caption(), rig.folder.path().string());
    const std::string path = rig.target("pdf1.pdf");
    // The full question is spelled out here, path and line break included; other tests match only
    // a part of it.
    rig.user.answer_when("The file " + path + " already exists.\nDo you wish to replace the existing file?",
                         dialogs::Answer::Yes);
    ASSERT_TRUE(dialog.Command1.user_click());

    const std::string h = std::to_string(alm::pdf_driver_handle);
    // File name, name options and enabling come before the job, because the driver needs them to
    // write to the chosen path without asking. Nothing else may be logged: replacing the old file
    // is left to the driver.
    EXPECT_EQ(pdf::call_log(), (std::vector<std::string>{"SetDefaultFileName(" + h + ", \"" + path + "\")",
                                                         "SetFileNameOptions(" + h + ", 3)",
                                                         "EnablePrinter(" + h + ")",
                                                         "Job \"" + path + "\" 3 pages"}));
    const std::string written = rig.read("pdf1.pdf");
    EXPECT_NE(written.find("Page 3 Landscape"), std::string::npos) << written;
    EXPECT_NE(written.find("Page three"), std::string::npos);
    // Both the choice of printer and that printer's own settings have to survive the job.
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
    EXPECT_EQ(print::current_printer().orientation(), print::Orientation::Landscape);
    EXPECT_FALSE(alm::printing_to_pdf);
    EXPECT_FALSE(dialog.loaded());
}

// Walks through the two refusals in the order the dialog checks them: first the name, then the
// replace question. Either one leaves the dialog open for another try.
TEST(ViewToPdf, RefusedNameOrReplaceKeepsTheDialogOpenAndTheFile) {
    PdfRig rig;
    rig.show_report();
    rig.folder.write("pdf1.pdf", "keep me");
    common::PdfFileDialog& dialog = rig.open_dialog();

    dialog.Text1.set_text(".pdf");
    // The name check comes first, so this press ends with the one box and never gets as far as
    // looking for an existing file.
    rig.user.answer_when("The file name .pdf must end in .pdf.", dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());

    dialog.Text1.set_text("pdf1.pdf");
    rig.user.answer_when("already exists", dialogs::Answer::No);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(rig.read("pdf1.pdf"), "keep me");
    // Neither press may reach the driver, not even to set a file name.
    EXPECT_TRUE(pdf::call_log().empty());
}

TEST(ViewToPdf, FailedPrintSaysSoReconnectsTheDriverAndGivesThePrinterBack) {
    PdfRig rig;
    rig.show_report();
    // A folder of that name: the driver cannot write the file.
    fs::create_directory(rig.folder / "pdf1.pdf");
    common::PdfFileDialog& dialog = rig.open_dialog();
    // Kept from before the press, because the reconnect replaces the global handle.
    const alm::Long old_handle = alm::pdf_driver_handle;
    const std::string path = rig.target("pdf1.pdf");
    rig.user.answer_when("There was a problem writing to the PDF file " + path +
                             ". The program does not have permission to write in this directory."
                             "Create the file in a different directory.",
                         dialogs::Answer::OK);
    dialog.Command1.user_click();

    // Only the error box: a folder of that name does not bring up the replace question.
    EXPECT_EQ(rig.user.boxes().size(), 1u);
    ASSERT_NE(alm::pdf_driver_handle, old_handle);
    // The new connection gets the settings start-up gives its own.
    const std::string n = std::to_string(alm::pdf_driver_handle);
    const auto& log = pdf::call_log();
    // Makes sure that six entries exist before the iterators count back from the end.
    ASSERT_GE(log.size(), 6u);
    // The reconnect is the end of the log: the old handle is closed, a new one is opened, and
    // resolution, configuration and font embedding are set on it. The default configuration is set
    // twice, after the resolution and again after the embedding.
    EXPECT_EQ(std::vector<std::string>(log.end() - 6, log.end()),
              (std::vector<std::string>{"DriverEnd(" + std::to_string(old_handle) + ")",
                                        "DriverInit(\"ZOMETPDF450\") = " + n, "SetResolution(" + n + ", 300)",
                                        "SetDefaultConfig(" + n + ")", "SetFontEmbedding(" + n + ", -1)",
                                        "SetDefaultConfig(" + n + ")"}));
    // The test chose no printer, so the rig's first one was current before the print and has to be
    // current again.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    // A failed print closes the dialog, unlike a refused name or a declined replacement, which
    // keep it open.
    EXPECT_FALSE(dialog.loaded());
}

TEST(ViewToPdf, WithoutThePdfPrinterNothingIsPrintedOnPaper) {
    PdfRig rig;
    rig.show_report();
    // Removed after the driver has connected, so a handle exists but the printer does not.
    print::printers().remove(pdf::kPrinterName);
    rig.folder.write("pdf1.pdf", "keep me");
    common::PdfFileDialog& dialog = rig.open_dialog();
    rig.user.answer_when("is not installed", dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_EQ(rig.user.boxes().size(), 1u) << "refused before the replace question";
    EXPECT_EQ(rig.read("pdf1.pdf"), "keep me");
    // Counts the pages on both paper printers, as a fallback to either of them would be wrong.
    EXPECT_EQ(rig.laser->pages_sent() + rig.inkjet->pages_sent(), 0);
}

TEST(ViewToPdf, ClosesWithTheViewer) {
    PdfRig rig;
    rig.show_report();
    common::PdfFileDialog& dialog = rig.open_dialog();
    ASSERT_TRUE(dialog.loaded());
    // Only the viewer is closed here; the dialog has to follow without a call of its own.
    alm::report_viewer_window()->unload();
    EXPECT_FALSE(dialog.loaded());
}

// Draws a chart as a plain picture, as a printer without a toolkit needs it.
class FlatRenderer : public chart::Renderer {
public:
    // Painting and copying do nothing here; the test depends on the picture from render alone.
    void paint(const chart::Chart&, void*, double, double, double, double) override {}
    bool copy_to_clipboard(const chart::Chart&, int, int) override { return false; }
    // Returns w times h pixels, all the same value. Both sides are widened before multiplying, so
    // a large picture cannot overflow int.
    std::vector<std::uint32_t> render(const chart::Chart&, int w, int h) override {
        return std::vector<std::uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    }
};

// Prints the same chart twice, with a renderer and then without one, to show that success is
// judged by the file being there.
TEST(GraphToPdf, WritesOnePageAndCountsOnlyAFileThatIsThere) {
    PdfRig rig;
    FlatRenderer renderer;
    chart::set_renderer(&renderer);
    chart::Chart graph;
    graph.set_kind(chart::Kind::Line);
    graph.set_title("Change in Net Interest Income");

    alm::show_graph_to_pdf(graph);
    common::PdfFileDialog& dialog = alm::graph_to_pdf_dialog();
    EXPECT_EQ(dialog.caption(), "Select PDF File Name for Graph");
    dialog.Text1.set_text("nii.pdf");
    ASSERT_TRUE(dialog.Command1.user_click());
    // A new name and a successful print leave nothing to tell the user.
    EXPECT_TRUE(rig.user.boxes().empty());
    // The job is the last entry of the log. Only part of it is compared, as the rest holds the
    // path.
    EXPECT_NE(pdf::call_log().back().find("1 page"), std::string::npos) << pdf::call_log().back();
    EXPECT_TRUE(fs::exists(rig.folder / "nii.pdf"));
    EXPECT_FALSE(dialog.loaded());

    // Without a chart drawing the kit prints nothing: the file is not there,
    // and the user hears of it.
    chart::set_renderer(nullptr);
    // Taking the renderer out also keeps the global pointer from outliving the local renderer. The
    // reference taken earlier is used again below, so the second showing has to reuse the same
    // dialog object.
    alm::show_graph_to_pdf(graph);
    dialog.Text1.set_text("nii2.pdf");
    const alm::Long old_handle = alm::pdf_driver_handle;
    // The wording says "may not have permission", where the viewer's failure says "does not have":
    // here the print ended without a file and the cause is only presumed.
    rig.user.answer_when("There was a problem writing to the PDF file " + rig.target("nii2.pdf") +
                             ". The program may not have permission to write in this directory."
                             "Create the file in a different directory.",
                         dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_EQ(rig.user.boxes().size(), 1u);
    // A print that left no file is handled like a failed one: the driver is connected again and
    // the printer is given back.
    EXPECT_NE(alm::pdf_driver_handle, old_handle);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

// Calls the printing step directly, without the dialog, so the missing printer is met by the chart
// kit itself. The result is one message and false.
TEST(GraphToPdf, PrinterTheKitCannotOpenSaysSo) {
    PdfRig rig;
    print::printers().remove(pdf::kPrinterName);
    chart::Chart graph;
    rig.user.answer_when("Unable to access printer", dialogs::Answer::OK);
    EXPECT_FALSE(alm::print_graph(graph));
    EXPECT_EQ(rig.user.boxes().size(), 1u);
}

}  // namespace
}  // namespace tessaly::test
