// Print Data as the program installs it, from the toolbar of the main window
// over the real Part 1A screen: the stand-in formatter reads the print copy
// and the PDF printer writes the report, whose text holds the bond IDs.
#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/core/screen_writers.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/report_printing.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "common/data_files.h"
#include "platform/library/library.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/qt/print_qt.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/support/qt_app.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

TEST(PrintDataToPdf, Part1AReportThroughTheStandInFormatterShowsTheBondIds) {
    ensure_qt_app();
    TempDir folder;
    dialogs::ScriptedUser user;
    user.install();
    // Any dialog the script has no answer for becomes a test failure carrying the dialog's text,
    // so an error box along the print path is reported as such and not just as a missing PDF.
    user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    forms::app().reset();
    alm::reset_program_state();
    alm::clear_screen_modules();
    alm::app_title = "CU/Tessaly";
    alm::program_folder = folder.path().string();
    alm::scenario_folders[1] = "ALM01";
    alm::current_scenario = 1;
    alm::data_location = "alm";
    fs::create_directory(folder / "ALM01");
    // Three lines, 12, 31 and 5. The report is later searched for "almdates.dat: 3 records", so
    // adding or dropping a line here means changing that text too.
    folder.write("ALM01/almdates.dat", " 12 \r\n 31 \r\n 5 \r\n");
    folder.write("ALM01/financex.ttl", alm::test_rig::finance_titles());
    alm::test_rig::Bond a, b;
    a.id = "HARBOR-0001";
    b.id = "TREAS-77";
    b.line = 49;
    folder.write("ALM01/frbonds.dat", alm::test_rig::frbonds({a, b}));
    folder.write("pageno.ctl", " 0 \r\n");
    folder.write("shading.ctl", " 0 \r\n");
    folder.write("rptprntr.ctl", " 0 \r\n");
    folder.write("fontname.ctl", "Liberation Mono\r\n");
    // The formatter module is copied into the scenario's own folder because the loader below is
    // given that folder as its one search folder.
    fs::copy_file(RIBBETAN_MODULE, folder / "libribbetan.so");
    library::DlLoader loader(folder.path());
    loader.set_search_folders({folder.path()});
    library::set_loader(&loader);

    qtui::install_qt_printers();
    pdf::reset_driver();
    const pdf::Handle handle = pdf::PDFDriverInit(pdf::kPrinterName);
    const fs::path target = folder / "input.pdf";
    // The driver gets its output path before anything prints, so the report lands at a known place
    // that the checks can open.
    pdf::SetDefaultFileName(handle, target.string());

    forms::Form main("main", forms::FormKind::MdiMain);
    alm::build_main_menu(main.menu(), false);
    alm::install_screens();
    alm::install_main_window_commands(main);
    // The report's printer: the chooser answers with the PDF printer.
    alm::ScriptedPrinterChooser chooser{std::string(pdf::kPrinterName)};
    alm::set_printer_chooser(&chooser);
    // Until the Part 1A screen brings its own print writer: the grid's IDs
    // in the layout of its file.
    if (!alm::print_writer("Fixed_Rate_Bonds")) {
        // The print copy holds a 0 line, a line with the row count, then one line per grid row
        // with the text of columns 1 and 2. With two bonds in the grid the count line reads " 2 ".
        // Sheet::text takes the column first and the row second.
        alm::register_print_writer("Fixed_Rate_Bonds", [](const std::string& name, alm::Integer&) {
            grid::Sheet& g = (*alm::part1a_screen()).grid();
            std::string copy = " 0 \r\n " + std::to_string((*alm::part1a_screen()).row_count()) + " \r\n";
            for (int row = 1; row <= (*alm::part1a_screen()).row_count(); ++row)
                copy += "  " + g.text(1, row) + " " + g.text(2, row) + " \r\n";
            rt::TextWriter out = common::open_data_file_out(name);
            out.write_bytes(copy);
            out.close();
        });
    }
    ASSERT_TRUE(alm::show_window("Fixed_Rate_Bonds"));
    ASSERT_NE(alm::part1a_screen(), nullptr);
    ASSERT_EQ(main.active_child(), &(*alm::part1a_screen()).form());

    // This one click drives the whole chain: the print copy, the printer chooser, the formatter
    // and the PDF driver. The checks that follow look at its results.
    ASSERT_TRUE(main.get<forms::ThreeDButton>("print_icon").user_click());

    EXPECT_EQ(chooser.times_shown(), 1);
    // This has to stop the test rather than just record a failure, since pdftotext would have no
    // file to read.
    ASSERT_TRUE(fs::exists(target)) << "nothing printed";
    // The closing dash sends the extracted text to standard output, where run_command collects it.
    // The quotes keep a path with spaces in one piece.
    const std::string text = run_command("pdftotext -q -layout '" + target.string() + "' -");
    for (const char* piece : {"PART 1A - FIXED-RATE BONDS & CDs", "frbonds.tmp", "HARBOR-0001", "TREAS-77",
                              "almdates.dat: 3 records"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    EXPECT_TRUE(fs::exists(folder / "temp.out"));

    (*alm::part1a_screen()).form().unload();
    // The chooser and the loader are locals of this test, and the program holds plain pointers to
    // them. Both pointers are cleared before the locals go out of scope, or a later test could
    // reach dead objects.
    alm::set_printer_chooser(nullptr);
    alm::set_print_data_command({});
    library::set_loader(nullptr);
    alm::clear_screen_modules();
    print::printers().clear();
    pdf::reset_driver();
    forms::app().reset();
    alm::reset_program_state();
}

}  // namespace
}  // namespace tessaly::test
