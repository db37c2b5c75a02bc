// Print Data over the input reports: which window prints what, what lies in
// the program folder when the formatter is called, and every way the print
// stops before paper is used.
#include "almgui/output/input_report.h"

#include <gtest/gtest.h>

#include <set>

#include "almgui/core/screen_module.h"
#include "almgui/core/screen_writers.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/report_viewer_window.h"
#include "common/report_viewer.h"
#include "platform/library/library.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;
using alm::Integer;

// What the print writer of these tests puts into the print copy. The tests compare it byte for
// byte, both in the program folder and in the scenario.
const char* const kBondsCopy = " 0 \r\n 2 \r\n  BOND-A1 Issuer A 48 1000 \r\n  BOND-B2 Issuer B 49 2000 \r\n";

// A plain struct and not a fixture, so that TEST and TEST_P bodies can both build one and a
// failure case can change it through a reference. It puts a fake formatter and a scripted printer
// choice in the place of the real ones.
struct InputReportRig : OutputRig {
    library::FakeLoader formatter;
    forms::Form main{"main", forms::FormKind::MdiMain};
    std::unique_ptr<forms::Form> child;
    // Picks another printer than the current one, Office Laser, so that a test can tell where the
    // pages went and whether the current printer was put back.
    alm::ScriptedPrinterChooser chooser{std::string("Desk Inkjet")};
    // What the formatter saw when it was called.
    std::set<std::string> program_files_at_call;
    // The text the formatter entry was called with, as it came.
    std::string folder_argument;
    // Calls of the Part 1A print writer, refused ones included.
    int writes = 0;

    // The loader, the chooser and the screen modules are shared by the whole process. Each rig
    // therefore clears the modules and points the loader and the chooser to its own members.
    InputReportRig() {
        alm::app_title = "CU/Tessaly";
        alm::clear_screen_modules();
        library::set_loader(&formatter);
        alm::set_printer_chooser(&chooser);
        // The titles and the dates are supporting files that a print copies from the scenario into
        // the program folder. The saved frbonds.dat is there to show that printing leaves it
        // alone.
        scenario_file("financex.ttl", "  1 Cash\r\n");
        scenario_file("almdates.dat", " 12 \r\n 31 \r\n 2025 \r\n");
        scenario_file("frbonds.dat", "the saved Part 1A file\r\n");
    }
    // The child window goes before the application is reset, and the loader is taken away because
    // it points to a member that is about to be destroyed.
    ~InputReportRig() {
        child.reset();
        library::set_loader(nullptr);
        alm::clear_screen_modules();
        forms::app().reset();
    }

    // The window the user works in, with its link topic.
    void activate(const std::string& key) {
        child = std::make_unique<forms::Form>(key, forms::FormKind::MdiChild);
        child->set_link_topic(key);
        child->show();
    }

    // A Part 1A print writer that writes the copy it is asked for; `refuse`
    // is a red cell.
    void bonds_writer(bool refuse = false) {
        // Registered under the window's key. The lambda keeps a pointer to the rig, so it may only
        // be called while the rig exists.
        alm::register_print_writer("Fixed_Rate_Bonds", [this, refuse](const std::string& name, Integer& status) {
            ++writes;
            if (refuse) {
                dialogs::msgbox("In PART 1A\nall red cells must be defined before printing.");
                // A negative status without a file tells the print to stop. The writer has already
                // shown its message, so the caller adds none.
                status = -1;
                return;
            }
            rt::TextWriter out = common::open_data_file_out(name);
            out.write_bytes(kBondsCopy);
            out.close();
        });
    }

    // A formatter entry that notes what it was given and writes `report`.
    void entry(const std::string& name, std::string report = "\\W80 \r\nBOND-A1\r\nBOND-B2\r\n") {
        // The report is captured by value because the lambda runs long after this function has
        // returned.
        formatter.add(alm::formatter_library, name, [this, report](std::string* text) {
            folder_argument = *text;
            // The folder is listed before temp.out is written, so the set shows only what the
            // print had gathered. Names add up over several calls; nothing is removed between
            // them.
            for (const auto& e : fs::directory_iterator(folder.path()))
                if (e.is_regular_file()) program_files_at_call.insert(e.path().filename().string());
            // An empty report stands for a formatter that returns without writing its output.
            if (!report.empty()) folder.write("temp.out", report);
        });
    }

    std::vector<std::string> texts() const { return user.texts(); }
};

TEST(InputReportTable, ThirtySevenReportsEachKeyAWindowAndEachEntryOnce) {
    const auto& rows = alm::input_report_rows();
    ASSERT_EQ(rows.size(), 37u);
    std::set<std::string> entries, copies;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(alm::help_context_of_key(row.key).has_value()) << "no window has the key";
        if (row.alt_key) {
            EXPECT_TRUE(alm::help_context_of_key(row.alt_key).has_value());
        }
        // insert gives false for a name that is already in the set, so a second row with the same
        // entry or the same print copy fails here.
        EXPECT_TRUE(entries.insert(row.entry).second);
        EXPECT_TRUE(copies.insert(row.print_copy).second);
        // The extension keeps a print copy apart from the saved .dat file, as both lie in the
        // scenario folder.
        EXPECT_EQ(fs::path(row.print_copy).extension(), ".tmp");
    }
    // Asserted first, because two null pointers would also compare equal on the next line. The two
    // keys must lead to one and the same row.
    ASSERT_NE(alm::input_report_row("DecayRates"), nullptr);
    EXPECT_EQ(alm::input_report_row("DecayRates"), alm::input_report_row("NMDDecayDate"));
    // Keys compare exactly: the form name of Part 1E is not its key.
    EXPECT_EQ(alm::input_report_row("Fixed_Rate_MBLs"), nullptr);
    EXPECT_NE(alm::input_report_row("Fixed_Rate_MBLS"), nullptr);
}

TEST(InputReportTable, FolderArgumentIsTheFolderABackslashANulAndBlanks) {
    // 253 is the longest folder that fits: 253 characters, the backslash and the NUL make 255.
    const std::string folder(253, 'f');
    const std::string arg = alm::formatter_folder_argument(folder);
    ASSERT_EQ(arg.size(), 255u);
    // c_str() is read up to the first NUL, so this compares just the part that the formatter takes
    // as the folder.
    EXPECT_EQ(std::string(arg.c_str()), folder + "\\");
    EXPECT_EQ(arg[254], '\0');
    // "/p" and the backslash fill positions 0 to 2. The NUL and 251 blanks follow, which again
    // makes 3 + 1 + 251 = 255.
    EXPECT_EQ(alm::formatter_folder_argument("/p").substr(3), std::string(1, '\0') + std::string(251, ' '));
    // One character more would push the NUL out: refused, never cut short.
    EXPECT_EQ(alm::formatter_folder_argument(std::string(254, 'f')), "");
}

struct NothingCase {
    const char* name;
    const char* key;  // nullptr: no child window
};
// Googletest calls this to show the parameter by name; without it a failure would list the bytes
// of the struct.
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NothingToPrint : public ::testing::TestWithParam<NothingCase> {};

TEST_P(NothingToPrint, SaysSoAndTouchesNothing) {
    InputReportRig rig;
    if (GetParam().key) rig.activate(GetParam().key);
    rig.user.answer_when("Nothing to Print", dialogs::Answer::OK);
    alm::print_input_report();
    EXPECT_EQ(rig.texts(), std::vector<std::string>{"Nothing to Print"});
    EXPECT_EQ(rig.user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(rig.formatter.calls().empty());
    // The titles lie in the scenario, so finding them in the program folder would mean that
    // gathering had started before the window was checked.
    EXPECT_FALSE(rig.exists("financex.ttl"));
}

INSTANTIATE_TEST_SUITE_P(Windows, NothingToPrint,
                         ::testing::Values(NothingCase{"NoChildWindow", nullptr},
                                           NothingCase{"ChartOfAccounts", "Finance_titles"},
                                           NothingCase{"DateOfRun", "ALM_dates"},
                                           NothingCase{"ReportSets", "Reports"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputReport, ScreenWithoutAPrintWriterSaysItIsNotAvailable) {
    InputReportRig rig;
    rig.activate("Fixed_Rate_MBS");
    // The formatter entry is there, so only the lack of a print writer can stop this print.
    rig.entry("frmbs_rpt");
    rig.user.answer_when("This screen is not available yet.", dialogs::Answer::OK);
    alm::print_input_report();
    EXPECT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_TRUE(rig.formatter.calls().empty());
    EXPECT_EQ(rig.chooser.times_shown(), 0);
    // The message comes before the supporting files are gathered and before a printer is asked
    // for.
    EXPECT_FALSE(rig.exists("almdates.dat"));
}

TEST(InputReport, ValidPart1AGathersEverythingBeforeTheCallAndPrintsTempOut) {
    InputReportRig rig;
    rig.activate("Fixed_Rate_Bonds");
    rig.bonds_writer();
    rig.entry("frbonds_rpt");
    // Left over from another scenario and an older print.
    rig.folder.write("frbonds.tmp", "another scenario's bonds\r\n");
    rig.folder.write("doneinp.rpt", "old\r\n");

    alm::print_input_report();

    // The streamed text is evaluated only when the check fails, so texts()[0] is not read from an
    // empty list.
    EXPECT_TRUE(rig.texts().empty()) << rig.texts()[0];
    ASSERT_EQ(rig.formatter.calls().size(), 1u);
    EXPECT_EQ(rig.formatter.calls()[0].entry, "frbonds_rpt");
    EXPECT_EQ(rig.folder_argument, alm::formatter_folder_argument(rig.folder.path().string()));
    for (const char* f : {"frbonds.tmp", "almdates.dat", "financex.ttl"})
        EXPECT_TRUE(rig.program_files_at_call.count(f)) << f << " missing at the formatter call";
    // Old output has to be gone before the formatter is called, or it could be taken for the new
    // report.
    EXPECT_FALSE(rig.program_files_at_call.count("doneinp.rpt"));
    EXPECT_FALSE(rig.program_files_at_call.count("temp.out"));
    // The leftover of the other scenario was replaced by this window's copy.
    EXPECT_EQ(rig.read("frbonds.tmp"), kBondsCopy);
    EXPECT_EQ(rig.folder.read("ALM01/frbonds.tmp"), kBondsCopy) << "the print copy stays in the scenario";
    EXPECT_EQ(rig.folder.read("ALM01/frbonds.dat"), "the saved Part 1A file\r\n") << "printing saves nothing";

    EXPECT_EQ(rig.chooser.times_shown(), 1);
    EXPECT_EQ(rig.inkjet->pages_sent(), 1);
    EXPECT_NE(rig.inkjet->log_text().find("BOND-B2"), std::string::npos) << rig.inkjet->log_text();
    // The chosen printer serves this print only; afterwards the earlier one is current again.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

TEST(InputReport, SupportingFileTheScenarioLacksIsNotTakenFromAnotherScenario) {
    InputReportRig rig;
    rig.activate("Fixed_Rate_Bonds");
    rig.bonds_writer();
    rig.entry("frbonds_rpt");
    fs::remove(rig.folder / "ALM01/almdates.dat");
    fs::remove(rig.folder / "ALM01/financex.ttl");
    // Leftovers in the program folder under the names the formatter reads. They must be removed,
    // or this report would carry another scenario's date and titles.
    rig.folder.write("almdates.dat", " 6 \r\n 30 \r\n 2019 \r\n");
    rig.folder.write("financex.ttl", "another scenario's titles\r\n");

    alm::print_input_report();

    // A supporting file that is absent does not stop the print: the formatter is still called,
    // just without it.
    ASSERT_EQ(rig.formatter.calls().size(), 1u);
    EXPECT_FALSE(rig.program_files_at_call.count("almdates.dat"));
    EXPECT_FALSE(rig.program_files_at_call.count("financex.ttl"));
    EXPECT_TRUE(rig.program_files_at_call.count("frbonds.tmp"));
}

TEST(InputReport, RefusedCheckStopsBeforeThePrinterChoice) {
    InputReportRig rig;
    rig.activate("Fixed_Rate_Bonds");
    rig.bonds_writer(/*refuse=*/true);
    rig.entry("frbonds_rpt");
    // An older report that must not be left behind, even though this print stops early.
    rig.folder.write("temp.out", "an older input report\r\n");
    rig.user.answer_when("all red cells must be defined before printing.", dialogs::Answer::OK);

    alm::print_input_report();

    EXPECT_EQ(rig.writes, 1);
    EXPECT_EQ(rig.user.boxes().size(), 1u) << "the writer's own message only";
    EXPECT_EQ(rig.chooser.times_shown(), 0);
    EXPECT_TRUE(rig.formatter.calls().empty());
    EXPECT_FALSE(rig.exists("temp.out"));
    EXPECT_FALSE(rig.exists("frbonds.tmp"));
    EXPECT_EQ(rig.inkjet->pages_sent(), 0);
}

struct StopCase {
    const char* name;
    // Runs after the rig's usual writer is registered, so a case can register its own for the same
    // key and replace it.
    std::function<void(InputReportRig&)> arrange;
    const char* message_part;
    // True also when the entry is not found, because the attempt itself is recorded.
    bool formatter_reached;  // the call was tried
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class InputReportStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(InputReportStops, SaysWhyAndPrintsNothing) {
    InputReportRig rig;
    rig.activate("Fixed_Rate_Bonds");
    rig.bonds_writer();
    GetParam().arrange(rig);
    rig.user.answer_when(GetParam().message_part, dialogs::Answer::OK);

    alm::print_input_report();

    ASSERT_EQ(rig.user.boxes().size(), 1u);
    // Each case has its own reason in the message, but this sentence is common to them all.
    EXPECT_NE(rig.texts()[0].find("The input report was not printed."), std::string::npos) << rig.texts()[0];
    EXPECT_EQ(!rig.formatter.calls().empty(), GetParam().formatter_reached);
    EXPECT_EQ(rig.chooser.times_shown(), 0);
    EXPECT_EQ(rig.inkjet->pages_sent(), 0);
}

// Two cases fail at or after the formatter call and two before it. None of them gets as far as the
// printer choice.
INSTANTIATE_TEST_SUITE_P(
    Failures, InputReportStops,
    ::testing::Values(
        StopCase{"FormatterEntryMissing", [](InputReportRig& r) { r.entry("frmbs_rpt"); },
                 "frbonds_rpt", true},
        StopCase{"FormatterWritesNoReport",
                 [](InputReportRig& r) {
                     r.entry("frbonds_rpt", "");
                     // An older report must not pass for this one.
                     r.folder.write("temp.out", "\\W80 \r\nsomeone else's bonds\r\n");
                 },
                 "wrote no report temp.out", true},
        StopCase{"SupportingFileCannotBeCopied",
                 [](InputReportRig& r) {
                     // The entry is present, so the copying is the only step that can fail.
                     r.entry("frbonds_rpt");
                     // A folder where the copy should go.
                     fs::create_directory(r.folder / "almdates.dat");
                 },
                 "almdates.dat", false},
        StopCase{"PrintCopyCannotBeWritten",
                 [](InputReportRig& r) {
                     r.entry("frbonds_rpt");
                     // Replaces the rig's writer. The error it throws must end as a message to the
                     // user and not leave print_input_report.
                     alm::register_print_writer("Fixed_Rate_Bonds", [](const std::string& name, Integer&) {
                         throw rt::RuntimeError(rt::err::permission_denied, name);
                     });
                 },
                 "The print copy frbonds.tmp could not be written.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputReport, ProgramFolderTooLongForTheFormatterIsRefusedBeforeAnythingIsWritten) {
    InputReportRig rig;
    // Each step adds a separator and 60 letters, 61 characters in all, until the path is longer
    // than 253. The name is built from short parts because file systems limit the length of a
    // single one.
    fs::path deep = rig.folder.path();
    while (deep.string().size() <= 253) deep /= std::string(60, 'd');
    fs::create_directories(deep / "ALM01");
    alm::program_folder = deep.string();
    rig.activate("Fixed_Rate_Bonds");
    rig.bonds_writer();
    rig.entry("frbonds_rpt");
    rig.user.answer_when("the input-report formatter takes at most 253", dialogs::Answer::OK);

    alm::print_input_report();

    // The length is checked before the print writer runs, so not even a print copy is left in the
    // scenario folder.
    EXPECT_EQ(rig.writes, 0);
    EXPECT_TRUE(rig.formatter.calls().empty());
    EXPECT_TRUE(fs::is_empty(deep / "ALM01"));
}

TEST(InputReport, UnsavedDecayDateIsPrintedAndTheScenarioKeepsItsSavedDate) {
    InputReportRig rig;
    rig.activate("NMDDecayDate");
    // The saved date differs from the one the screen writes below, so the text in the program
    // folder tells which of them was printed.
    rig.scenario_file("nmddate.dat", "saved date\r\n");
    rig.scenario_file("finance.dat", "statement\r\n");
    alm::register_print_writer("NMDDecayDate", [](const std::string& name, Integer&) {
        rt::TextWriter out = common::open_data_file_out(name);
        out.write_bytes("decay rows\r\n");
        out.close();
    });
    std::string location_seen;
    // The print calls this screen's ordinary writer to get the unsaved date. The location is noted
    // at that moment because it is changed for the call only.
    alm::register_screen_writer(alm::Screen::NMDDecayDate, [&](const std::string& name, Integer&) {
        location_seen = alm::data_location;
        rt::TextWriter out = common::open_data_file_out(name);
        out.write_bytes("date on the screen\r\n");
        out.close();
    });
    // The screen has to be both open and changed for its date to be taken from the window and not
    // from the scenario.
    alm::part_open[alm::Screen::NMDDecayDate] = true;
    alm::part_changed[alm::Screen::NMDDecayDate] = true;
    rig.entry("nmd_decay_rpt");

    alm::print_input_report();

    // With "temp" the writer's file goes to the program folder, and the scenario's own nmddate.dat
    // stays as saved. Afterwards the location must be back at "alm", or later saves would go
    // astray.
    EXPECT_EQ(location_seen, "temp");
    EXPECT_EQ(alm::data_location, "alm");
    EXPECT_EQ(rig.read("nmddate.dat"), "date on the screen\r\n");
    EXPECT_EQ(rig.folder.read("ALM01/nmddate.dat"), "saved date\r\n");
    for (const char* f : {"decay.tmp", "finance.dat", "nmddate.dat"}) EXPECT_TRUE(rig.program_files_at_call.count(f)) << f;

    // Saved: the scenario's own date is gathered.
    alm::part_changed[alm::Screen::NMDDecayDate] = false;
    // The second print finds the first one's unsaved date in the program folder and must overwrite
    // it with the saved one.
    alm::print_input_report();
    EXPECT_EQ(rig.read("nmddate.dat"), "saved date\r\n");
}

TEST(InputReport, ViewerPrintsItsPagesOnTheChosenPrinterInTheCurrentOrientation) {
    InputReportRig rig;
    alm::install_screen_module(alm::report_viewer_module());
    // Set again after the module is installed, so that the scripted choice is the one in use.
    alm::set_printer_chooser(&rig.chooser);
    // \F ends a page, so two of them make three pages.
    rig.scenario_file("almexec.rpt", "\\W80 \r\nPage one\r\n\\F\r\nPage two\r\n\\F\r\nPage three\r\n");
    // The viewer loads the report named here, so the name must be set before the window is shown.
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    common::TextControl* viewer = alm::report_viewer_window();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->TXTextControl1.control().page_count(), 3);
    print::printers().set_current("Office Laser");
    // Set on the current printer, the laser, and not on the one that will be chosen. The inkjet
    // must take over this orientation for the print.
    print::current_printer().set_orientation(print::Orientation::Landscape);

    alm::print_input_report();

    EXPECT_EQ(rig.chooser.times_shown(), 1);
    EXPECT_EQ(rig.inkjet->pages_sent(), 3);
    EXPECT_EQ(rig.inkjet->orientation(), print::Orientation::Landscape);
    EXPECT_NE(rig.inkjet->log_text().find("Page three"), std::string::npos);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    // The laser was current before and after, yet the pages went only to the chosen printer.
    EXPECT_EQ(rig.laser->pages_sent(), 0);
    // The viewer is closed while the rig still exists, before its destructor clears the modules
    // and resets the application.
    viewer->unload();
}

TEST(InputReport, ViewerWithThePrinterChoiceCancelledPrintsNothing) {
    InputReportRig rig;
    alm::install_screen_module(alm::report_viewer_module());
    // A chooser without a printer name acts as a user who cancels the choice.
    alm::ScriptedPrinterChooser cancel{std::nullopt};
    alm::set_printer_chooser(&cancel);
    rig.scenario_file("almexec.rpt", "\\W80 \r\nPage one\r\n");
    alm::report_file_name = "almexec.rpt";
    ASSERT_TRUE(alm::show_window("TextControl"));
    print::current_printer().set_orientation(print::Orientation::Portrait);

    alm::print_input_report();

    EXPECT_EQ(cancel.times_shown(), 1);
    // The sum covers both printers: after a cancel the pages must not go to the current printer
    // instead.
    EXPECT_EQ(rig.inkjet->pages_sent() + rig.laser->pages_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    // Cancelling also leaves the current printer and its orientation as they were set before the
    // print.
    EXPECT_EQ(print::current_printer().orientation(), print::Orientation::Portrait);
    alm::report_viewer_window()->unload();
}

}  // namespace
}  // namespace tessaly::test
