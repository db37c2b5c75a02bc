/*
 * Drives the PDF driver through its handle-based calls, in the order used at start-up and around a
 * print, and checks the call log, the driver state, the printer list and the files written. An
 * init call yields the handle that the later calls take. A print then names its file, makes the
 * PDF printer current, enables it and runs the job, whose end writes the file. Log, state and
 * printer list are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::pdf {
namespace {

using print::printers;

class PdfDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handle numbers start again at 1 after this, which the expected log lines rely on.
        reset_driver();
        install_writer(nullptr);
        // One ordinary printer is present and current, so tests can tell whether the PDF printer
        // was added and whether the earlier choice was restored.
        printers().reset({std::make_shared<print::RecordingPrinter>("Office Laser")});
    }
    void TearDown() override {
        printers().clear();
        reset_driver();
    }

    // The start-up sequence of the workbench.
    Handle start_up() {
        // The init call depends on whether the printer is already listed: `DriverInit` connects to
        // an existing one, while `PDFDriverInit` also adds it.
        Handle h = printers().contains(kPrinterName, print::Match::Exact) ? DriverInit(kPrinterName)
                                                                          : PDFDriverInit(kPrinterName);
        SetResolution(h, 300);
        SetDefaultConfig(h);
        SetFontEmbedding(h, -1);
        // The repeated call belongs to the sequence: the start-up test compares the log line by
        // line and expects it both times.
        SetDefaultConfig(h);
        return h;
    }

    // What the PDF dialogs do around one print.
    void print_to(Handle h, const std::string& path, const std::function<void(print::Printer&)>& job) {
        SetDefaultFileName(h, path);
        SetFileNameOptions(h, 3);
        auto before = printers().remember();
        // On failure this returns from the helper only, so the job is skipped but the calling test
        // goes on.
        ASSERT_TRUE(printers().set_current(kPrinterName));
        EnablePrinter(h);
        job(print::current_printer());
        // An exception leaving the job would skip this line, so a job that expects an error has to
        // catch it itself.
        printers().restore(before);
    }

    test::TempDir dir;
};

TEST_F(PdfDriverTest, StartUpWithoutThePrinter_InstallsItAndLogsTheCallsInOrder) {
    Handle h = start_up();
    EXPECT_GT(h, 0);
    EXPECT_EQ(printers().device_names(), (std::vector<std::string>{"Office Laser", "ZOMETPDF450"}));
    // Adding the PDF printer must not make it the current one.
    EXPECT_EQ(printers().current_name(), "Office Laser");
    EXPECT_EQ(call_log(), (std::vector<std::string>{
                              "PDFDriverInit(\"ZOMETPDF450\") = 1",
                              "SetResolution(1, 300)",
                              "SetDefaultConfig(1)",
                              "SetFontEmbedding(1, -1)",
                              "SetDefaultConfig(1)",
                          }));
    EXPECT_TRUE(driver_state().embed_fonts);
    EXPECT_EQ(driver_state().dpi, 300);
}

TEST_F(PdfDriverTest, StartUpWithThePrinter_TakesDriverInitAndAddsNoSecondPrinter) {
    printers().add(make_pdf_printer());
    start_up();
    EXPECT_EQ(call_log().front(), "DriverInit(\"ZOMETPDF450\") = 1");
    EXPECT_EQ(printers().count(), 2);
}

TEST_F(PdfDriverTest, Job_IsWrittenToTheFileLastNamed) {
    Handle h = start_up();
    std::string first = (dir / "first.pdf").string();
    std::string second = (dir / "second.pdf").string();
    // This name is replaced when `print_to` sets the second one, so no file may appear under it.
    SetDefaultFileName(h, first);
    print_to(h, second, [](print::Printer& p) {
        p.print_line("Quarterly Report");
        p.new_page();
        p.print_line("Page two");
        p.end_doc();
    });
    EXPECT_FALSE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    std::string text = test::read_bytes(second);
    EXPECT_NE(text.find("Text 0,0 Quarterly Report"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
    EXPECT_EQ(call_log().back(), "Job \"" + second + "\" 2 pages");
    EXPECT_FALSE(driver_state().enabled);  // one enabling serves one print
    EXPECT_EQ(printers().current_name(), "Office Laser");
}

TEST_F(PdfDriverTest, JobOverAnExistingFile_ReplacesItWhole) {
    Handle h = start_up();
    std::string path = (dir / "out.pdf").string();
    // The old content is far longer than the new, so a file overwritten without being cut short
    // would still end in a run of x.
    test::write_bytes(path, std::string(5000, 'x'));
    print_to(h, path, [](print::Printer& p) {
        p.print("short");
        p.end_doc();
    });
    std::string text = test::read_bytes(path);
    // Looks for eleven x in a row, since a single one could occur in the new output.
    EXPECT_EQ(text.find('x' + std::string(10, 'x')), std::string::npos);
    EXPECT_NE(text.find("short"), std::string::npos);
}

TEST_F(PdfDriverTest, UnwritableTarget_IsPrinterError482AndLeavesNoFile) {
    Handle h = start_up();
    // The parent folder does not exist, so the file cannot be created.
    std::string path = (dir / "missing-folder" / "out.pdf").string();
    print_to(h, path, [](print::Printer& p) {
        p.print("text");
        try {
            p.end_doc();
            FAIL() << "no error";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), print::err::printer_error);
        }
        // The failed end must still close the document and not leave it half open on the printer.
        EXPECT_FALSE(p.document_open());
    });
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PdfDriverTest, NoFileNamed_IsPrinterError482) {
    start_up();
    printers().set_current(kPrinterName);
    try {
        // No document end is needed here: with no file named, the first output already raises the
        // error.
        print::current_printer().print("text");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), print::err::printer_error);
    }
}

TEST_F(PdfDriverTest, CallsOnAnEndedHandle_AreLoggedAndIgnored) {
    Handle h = start_up();
    SetDefaultFileName(h, "/keep/this.pdf");
    // Ending the connection keeps the stored settings, so the name and the 300 dpi can still be
    // read below.
    DriverEnd(h);
    EXPECT_FALSE(driver_state().connected);
    SetDefaultFileName(h, "/not/this.pdf");
    SetResolution(h, 600);
    // A call on an ended handle still enters the log, marked as ignored, but changes no state.
    EXPECT_EQ(call_log().back(), "SetResolution(1, 600) ignored");
    EXPECT_EQ(driver_state().file_name, "/keep/this.pdf");
    EXPECT_EQ(driver_state().dpi, 300);

    // After a failed print the dialogs open a fresh connection with DriverInit alone.
    Handle again = DriverInit(kPrinterName);
    // The new connection gets a number of its own, so the old handle does not become valid again.
    EXPECT_NE(again, h);
    EXPECT_TRUE(driver_state().connected);
    EXPECT_EQ(driver_state().handle, again);
}

TEST_F(PdfDriverTest, ResolutionOutsideWhatAWriterCanDraw_IsIgnored) {
    Handle h = start_up();
    // Zero and 100000 lie on either side of the accepted range. Both leave the 300 from start-up
    // in place.
    SetResolution(h, 0);
    SetResolution(h, 100000);
    EXPECT_EQ(driver_state().dpi, 300);
    SetResolution(h, 600);
    EXPECT_EQ(driver_state().dpi, 600);
    // An accepted value reaches the listed printer as well as the driver state.
    EXPECT_EQ(printers().require(kPrinterName).resolution(), 600);
}

}  // namespace
}  // namespace tessaly::pdf
