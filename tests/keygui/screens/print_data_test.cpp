// Print Data from the main window's toolbar, on the key data the program
// ships: the title files staged on every press, the row of the active
// screen (its print copies, its report library, temp.out on the chosen
// printer) with the screen's own files and changed flag left alone, the
// viewer's document page by page, and a library that does not run or
// leaves no report printing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/report_viewer.h"
#include "common/select_printer.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "keygui/output/key_report_viewer.h"
#include "keygui/screens/screen_list.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/entry/key_print_data.h"
#include "keygui/shell/main_window.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/pdf/pdf_driver.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// The report libraries: each call recorded; a library that runs writes its
// report into the program folder (unless told to leave none), one that
// cannot be loaded says so.
class PrintDataLibraries : public library::Loader {
public:
    std::vector<std::string> calls;
    bool loads = true;
    bool writes_report = true;
    library::CallResult call(const std::string& lib, const std::string& entry) override {
        calls.push_back(lib + "." + entry);
        if (!loads) return {false, "The library " + lib + " cannot be loaded."};
        if (writes_report) write_bytes(fs::path(common::program_folder) / "temp.out", "\\P\r\nINPUT REPORT OF " + entry + "\r\n");
        return {true, {}};
    }
    library::CallResult call_with_text(const std::string& lib, const std::string& entry, std::string&) override {
        return call(lib, entry);
    }
    library::CallResult probe(const std::string&, const std::string&) override { return {true, {}}; }
};

// Every file of a folder (not below it) with its bytes.
std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

struct PrintData : KeyOutputRig {
    forms::Form main{"mainkr", forms::FormKind::MdiMain};
    PrintDataLibraries libraries;
    fs::path started_in = fs::current_path();

    PrintData() {
        fs::copy(fs::path(SHIPPED_DEFAULTS) / "keydata", folder / "keydata", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        folder.write("pageno.ctl", " 0 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
        folder.write("rptprntr.ctl", " 0 \r\n");
        folder.write("doneinp.rpt", "the last run's input report");
        forms::screen().set_size(1024 * 15, 768 * 15);
        key::install_key_screens();
        key::prepare_key_main_window(main);
        library::set_loader(&libraries);
        folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
        main.show();
    }
    ~PrintData() {
        library::set_loader(nullptr);
        for (forms::Form* f : forms::app().forms())
            if (f != &main && f->loaded()) f->unload();
        main.unload();
        pdf::reset_driver();
        dialogs::set_default_title("");
        key::clear_key_screen_modules();
    }
    void open(const char* item) { ASSERT_TRUE(main.menu().item(item).user_click()) << item; }
    // The user picks this printer (nothing: Cancel) in Select Printer.
    void choose_printer(const char* name) {
        forms::app().script_modal("SelectPrinter", [name](forms::Form& f) {
            auto& d = dynamic_cast<common::SelectPrinter&>(f);
            if (!name) {
                d.Command2.user_click();
                return;
            }
            for (int i = 0; i < d.List1.list_count(); ++i)
                if (d.List1.list(i) == name) d.List1.user_select(i);
            d.Command1.user_click();
        });
    }
    void press_print_data() { ASSERT_TRUE(main.get<forms::ThreeDButton>("print_icon").user_click()); }
    bool in_program_folder(const std::string& name) const { return fs::exists(folder / name); }
    std::string key_bytes(const std::string& name) const { return folder.read("keydata/" + name); }
};

TEST(KeyPrintData, Part6_StagesBothCopiesCallsKr2rptOnceAndPrintsOnTheChosenPrinter) {
    PrintData t;
    const std::string rates = t.key_bytes("keygrwth.dat");
    t.open("key_grow");
    key::key_growth_form().get<forms::TextBox>("Text2").user_type("unsaved note");
    ASSERT_TRUE(key::part_changed[key::KeyWindow::Key_growth]);
    t.choose_printer("Desk Inkjet");
    t.press_print_data();

    EXPECT_EQ(t.libraries.calls, std::vector<std::string>{"Havrin.kr2rpt"});
    for (const char* copy : {"keygrwth.tmp", "notes.tmp"}) {
        SCOPED_TRACE(copy);
        EXPECT_TRUE(fs::exists(t.folder / "keydata" / copy));
        EXPECT_TRUE(t.in_program_folder(copy));
    }
    EXPECT_NE(t.folder.read("notes.tmp").find("unsaved note"), std::string::npos);
    // The report went to the printer picked in the dialog, after the dialog.
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
    EXPECT_EQ(t.laser->jobs_sent(), 0);
    EXPECT_NE(t.inkjet->log_text().find("INPUT REPORT OF kr2rpt"), std::string::npos) << t.inkjet->log_text();
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    // The screen's own files and its changed flag are the user's to save.
    EXPECT_EQ(t.key_bytes("keygrwth.dat"), rates);
    EXPECT_FALSE(fs::exists(t.folder / "keydata" / "notes.dat"));
    EXPECT_TRUE(key::part_changed[key::KeyWindow::Key_growth]);
    // Every press stages the title files and drops the old input report.
    EXPECT_FALSE(t.in_program_folder("doneinp.rpt"));
    EXPECT_EQ(t.folder.read("kr1rowt.ttl"), t.key_bytes("kr1rowt.ttl"));
    EXPECT_EQ(t.folder.read("keyratio.ttl"), t.key_bytes("keyratio.ttl"));
    EXPECT_EQ(fs::current_path(), t.started_in);
    EXPECT_EQ(common::data_location, key::key_data_location);
    EXPECT_TRUE(t.user.boxes().empty());
    t.user.answer_when("Do you wish to save the changes", dialogs::Answer::No);
}

TEST(KeyPrintData, Part5_LeavesTheSavedPrintSwitchAlone) {
    PrintData t;
    t.key_file("histprt.dat", "1\r\n");
    t.open("hist_alm");
    t.choose_printer("Desk Inkjet");
    t.press_print_data();
    EXPECT_EQ(t.libraries.calls, std::vector<std::string>{"Kelvar.krhisrpt"});
    EXPECT_TRUE(t.in_program_folder("histalm.tmp"));
    EXPECT_EQ(t.key_bytes("histprt.dat"), "1\r\n");
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
}

TEST(KeyPrintData, DateOfRunOnlyDropsTheOldReportAndStagesTheTitleFiles) {
    PrintData t;
    t.open("key_ratio_dates");
    std::map<std::string, std::string> expected = files_of(t.folder.path());
    const std::map<std::string, std::string> key_before = files_of(t.folder / "keydata");
    expected.erase("doneinp.rpt");
    expected["kr1rowt.ttl"] = t.key_bytes("kr1rowt.ttl");
    expected["keyratio.ttl"] = t.key_bytes("keyratio.ttl");
    t.press_print_data();
    EXPECT_EQ(files_of(t.folder.path()), expected);
    EXPECT_EQ(files_of(t.folder / "keydata"), key_before);
    EXPECT_TRUE(t.libraries.calls.empty());
    EXPECT_TRUE(t.user.boxes().empty());
    EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
}

TEST(KeyPrintData, ViewerPrintsEveryPageInItsOrientationThenThePreviousPrinterIsBack) {
    PrintData t;
    t.key_file("krpage2.rpt", "\\Q\\CKEY RATIOS\\c\r\nPage one\r\n\\F\r\nPage two\r\n\\F\r\nNet worth ratio 10.52\r\n");
    t.open("view_key_ratios");
    ASSERT_EQ(key::key_report_viewer()->TXTextControl1.control().page_count(), 3);
    const print::Orientation viewer_orientation = print::current_printer().orientation();
    ASSERT_EQ(viewer_orientation, print::Orientation::Landscape);
    t.choose_printer("Desk Inkjet");
    t.press_print_data();
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
    EXPECT_EQ(t.inkjet->pages_sent(), 3);
    const std::string log = t.inkjet->log_text();
    EXPECT_NE(log.find("Page 3 Landscape"), std::string::npos) << log;
    EXPECT_NE(log.find("Net worth ratio 10.52"), std::string::npos) << log;
    EXPECT_EQ(t.laser->jobs_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_TRUE(t.libraries.calls.empty());

    // Cancel in the printer dialog prints nothing.
    t.choose_printer(nullptr);
    t.press_print_data();
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
}

// The six input screens, as the menu opens them, with their report library.
struct InputScreen {
    const char* item;
    const char* call;  // library.entry
    const char* copy;  // the print copy staged in the program folder
};
constexpr InputScreen kInputScreens[] = {
    {"key_finance", "Gorlap.kr1rpt", "keyfinc.tmp"},  {"key_ytd", "Fennick.Fennick", "ytdinc.tmp"},
    {"enterLoanSal", "Jostab.Jostab", "loansal.tmp"}, {"key_peer", "Istrel.kr3rpt", "keypeer.tmp"},
    {"hist_alm", "Kelvar.krhisrpt", "histalm.tmp"},   {"key_grow", "Havrin.kr2rpt", "keygrwth.tmp"},
};

TEST(KeyPrintData, EveryInputScreenPrintsItsLibrarysReport) {
    for (const InputScreen& s : kInputScreens) {
        SCOPED_TRACE(s.item);
        PrintData t;
        t.open(s.item);
        t.choose_printer("Desk Inkjet");
        t.press_print_data();
        EXPECT_EQ(t.libraries.calls, std::vector<std::string>{s.call});
        EXPECT_TRUE(t.in_program_folder(s.copy));
        EXPECT_EQ(t.inkjet->jobs_sent(), 1);
        EXPECT_TRUE(t.user.boxes().empty());
    }
}

TEST(KeyPrintData, ALibraryThatDoesNotRunOrLeavesNoReportPrintsNothing) {
    for (const bool loads : {false, true}) {
        for (const InputScreen& s : kInputScreens) {
            SCOPED_TRACE(std::string(s.item) + (loads ? " leaves no temp.out" : " cannot be loaded"));
            PrintData t;
            t.libraries.loads = loads;
            t.libraries.writes_report = false;
            // An earlier press's report must not come out as this one.
            t.folder.write("temp.out", "\\P\r\nLAST QUARTER'S REPORT\r\n");
            t.open(s.item);
            t.user.answer_when(key::input_report_not_printed, dialogs::Answer::OK);
            t.press_print_data();
            EXPECT_EQ(t.libraries.calls, std::vector<std::string>{s.call});
            ASSERT_EQ(t.user.boxes().size(), 1u);
            const std::string& text = t.user.boxes()[0].box.text;
            EXPECT_NE(text.find(loads ? "temp.out" : "cannot be loaded"), std::string::npos) << text;
            EXPECT_FALSE(t.in_program_folder("temp.out"));
            EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
        }
    }
}

// A print copy that cannot be written would leave the last press's copy to
// be reported as this one: it is told and no library runs.
TEST(KeyPrintData, PrintCopyThatCannotBeWrittenIsToldAndNothingIsPrinted) {
    PrintData t;
    fs::create_directory(t.folder / "keydata" / "keygrwth.tmp");
    t.folder.write("keygrwth.tmp", "last quarter's growth goals\r\n");
    t.folder.write("temp.out", "\\P\r\nLAST QUARTER'S REPORT\r\n");
    t.open("key_grow");
    t.user.answer_when("The print copy keygrwth.tmp could not be written.", dialogs::Answer::OK);
    t.press_print_data();
    EXPECT_EQ(t.user.pending_answers(), 0u);
    EXPECT_TRUE(t.libraries.calls.empty());
    EXPECT_FALSE(t.in_program_folder("temp.out"));
    EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
}

TEST(KeyPrintData, MissingPrintRouteIsToldAndNothingIsPrinted) {
    PrintData t;
    fs::remove(t.folder / "rptprntr.ctl");
    t.open("key_ytd");
    t.user.answer_when("rptprntr.ctl", dialogs::Answer::OK);
    t.press_print_data();
    EXPECT_EQ(t.libraries.calls, std::vector<std::string>{"Fennick.Fennick"});
    ASSERT_EQ(t.user.boxes().size(), 1u);
    EXPECT_NE(t.user.boxes()[0].box.text.find("could not be printed"), std::string::npos);
    EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

// The PDF printer is listed in Select Printer; on it the driver writes into
// the file the last Print to PDF named: that file is replaced only after Yes.
TEST(KeyPrintData, OnThePdfPrinterTheFileOfTheLastPrintToPdfIsReplacedOnlyAfterYes) {
    PrintData t;
    pdf::reset_driver();
    const pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    const std::string target = (t.folder / "pdf1.pdf").string();
    pdf::SetDefaultFileName(handle, target);
    t.folder.write("pdf1.pdf", "both key-ratio reports");
    const std::string question = "The file " + target + " already exists.\nDo you wish to replace the existing file?";
    t.open("key_finance");
    t.choose_printer(pdf::kPrinterName);
    t.user.answer_when(question, dialogs::Answer::No);
    t.press_print_data();
    EXPECT_EQ(t.folder.read("pdf1.pdf"), "both key-ratio reports");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");

    t.choose_printer(pdf::kPrinterName);
    t.user.answer_when(question, dialogs::Answer::Yes);
    t.press_print_data();
    EXPECT_NE(t.folder.read("pdf1.pdf").find("INPUT REPORT OF kr1rpt"), std::string::npos);
    EXPECT_EQ(t.user.pending_answers(), 0u);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

TEST(KeyPrintData, PrinterFaultIsToldAndThePreviousPrinterIsBack) {
    PrintData t;
    t.inkjet->set_refuse_jobs(true);
    t.open("key_ytd");
    t.choose_printer("Desk Inkjet");
    t.user.answer_when("could not be printed", dialogs::Answer::OK);
    t.press_print_data();
    EXPECT_EQ(t.user.boxes().size(), 1u);
    EXPECT_EQ(t.inkjet->jobs_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

}  // namespace
}  // namespace tessaly::test
