// The stand-in print program as the workbench starts it: one markup file as
// its only argument, in the program folder. Without a printer it leaves a PDF
// beside the file; the report route 1 of report printing gets that PDF.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "almgui/core/program_state.h"
#include "almgui/output/report_printing.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

const char* kReport = "\\W80 \r\n\\B\\CBoard Packet\\c\\b\r\nNet interest income rose.\r\n\\F\r\n\\CSecond page\\c\r\n";

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// No printer: the child finds no system printer to use, so it takes the PDF road.
ProgramRun velbris(const TempDir& folder, const std::string& argument) {
    const std::string command = "cd '" + folder.path().string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                std::string(VELBRIS_PROGRAM) + "' " + argument + " 2> velbris.err";
    const int raw = std::system(command.c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errors = folder.read("velbris.err");
    return r;
}

std::string pdf_text(const fs::path& pdf) { return run_command("pdftotext -q -layout '" + pdf.string() + "' -"); }

TEST(Velbris, WithoutAPrinterTypesetsTheFileIntoAPdfBesideIt) {
    TempDir folder;
    folder.write("TEMP1.tmp", kReport);
    folder.write("pageno.ctl", " 0 \r\n");
    folder.write("shading.ctl", " 0 \r\n");
    folder.write("fontname.ctl", "Liberation Mono\r\n");
    const ProgramRun r = velbris(folder, "TEMP1.tmp");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_TRUE(fs::exists(folder / "TEMP1.pdf"));
    const std::string text = pdf_text(folder / "TEMP1.pdf");
    EXPECT_NE(text.find("Board Packet"), std::string::npos) << text;
    EXPECT_NE(text.find("Net interest income rose."), std::string::npos) << text;
    EXPECT_NE(text.find("\f"), std::string::npos) << "two pages expected: " << text;
}

TEST(Velbris, BadCallsEndNonZeroWithTheReasonOnStandardError) {
    TempDir folder;
    struct Case {
        const char* argument;
        const char* reason;
    } cases[] = {{"", "usage: VELBRIS <report file>"}, {"missing.tmp", "missing.tmp does not exist"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const ProgramRun r = velbris(folder, c.argument);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
    }
}

TEST(Velbris, PrintRouteOneStartsItWithThePacketAndAPdfAppears) {
    TempDir folder;
    alm::reset_program_state();
    alm::program_folder = folder.path().string();
    folder.write("rptprntr.ctl", " 1 \r\n");
    folder.write("pageno.ctl", " 0 \r\n");
    folder.write("shading.ctl", " 0 \r\n");
    folder.write("TEMP3.tmp", kReport);
    fs::copy_file(VELBRIS_PROGRAM, folder / "VELBRIS");
    print::printers().reset({std::make_shared<print::RecordingPrinter>("Office Laser")});
    alm::ScriptedPrinterChooser chooser("Office Laser");
    alm::set_printer_chooser(&chooser);
    dialogs::ScriptedUser user;
    user.install();
    user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });

    alm::print_report_file("TEMP3.tmp");

    // The print program runs on its own. Its PDF is renamed into place whole,
    // so once it is there it can be read; a loaded machine gets two minutes.
    const fs::path pdf = folder / "TEMP3.pdf";
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(pdf) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(pdf_text(pdf).find("Board Packet"), std::string::npos);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");

    alm::set_printer_chooser(nullptr);
    print::printers().clear();
    alm::reset_program_state();
}

}  // namespace
}  // namespace tessaly::test
