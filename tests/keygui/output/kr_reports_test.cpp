// Print Reports of Ostrina: the ticks and the buttons they enable, the packet
// of the ticked reports in the rows' order, its print on a chosen printer or
// by the outside print program, and its PDF through PDF_FileKey.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/pdf_output.h"
#include "common/work_lock.h"
#include "keygui/output/kr_reports.h"
#include "keygui/output/pdf_file_key.h"
#include "keygui/screens/screen_list.h"
#include "keygui/analysis/key_analysis.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/process/process.h"
#include "tests/keygui/output/key_output_rig.h"
#include "tests/keygui/output/report_lines.h"
#include "tests/support/other_process_lock.h"
#include "platform/print/recording_printer.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Tests compare the packet with these two texts simply joined, so each ends in its own line break.
// The figures 10.52 and 57750 occur in one text each and serve as marks for finding the reports
// again inside a written PDF.
constexpr const char* kRatios = "\\V\r\n\\CHISTORICAL KEY RATIO REPORT\\c\r\nNet worth ratio 10.52\r\n\\F\r\n";
constexpr const char* kInputs = "\\V\r\n\\CKEY RATIO INPUTS\\c\r\nTotal assets 57750\r\n\\F\r\n";

// Each test builds this on its stack instead of using a gtest fixture class, so a loop can start
// over with a fresh window per case. When the constructor ends, Print Reports is open on two
// existing reports, with nothing ticked.
struct ReportSets : KeyOutputRig {
    forms::Form main{"mainkr", forms::FormKind::MdiMain};
    process::RecordingLauncher launcher;

    ReportSets() {
        dialogs::set_default_title(key::app_title);
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        folder.write("pageno.ctl", " 0 \r\n");
        folder.write("shading.ctl", " 0 \r\n");
        // With 0 here Print sends its job to the chosen printer. PrintProgramRoute overwrites the
        // file with 1 after the window is already open, and that print must follow the new value.
        folder.write("rptprntr.ctl", " 0 \r\n");
        process::set_launcher(&launcher);
        pdf::reset_driver();
        key::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        // Connecting to the driver comes first and the log is emptied after it, because later
        // tests expect either an empty log or an exact list of the calls made by the PDF print
        // alone.
        pdf::clear_call_log();
        key::install_key_screens();
        key::build_key_main_menu(main.menu());
        main.show();
        key_file("krpage2.rpt", kRatios);
        key_file("krpage1.rpt", kInputs);
        // A gtest ASSERT returns from its function and cannot stand in a constructor, so a failed
        // opening is only recorded here; the first test checks the window pointer itself.
        EXPECT_TRUE(main.menu().item("print_reports").user_click());
    }
    // The window may already be gone, as after ClosesWithTheReportSets, hence the null check. The
    // launcher is unhooked here because the member it points to dies right after this body.
    ~ReportSets() {
        if (key::KeyReportSets* w = key::key_report_sets()) w->unload();
        main.unload();
        process::set_launcher(nullptr);
        pdf::reset_driver();
        dialogs::set_default_title("");
    }
    key::KeyReportSets& window() { return *key::key_report_sets(); }
    // The name must belong to a check box of the open window: a control of another type makes the
    // reference cast throw std::bad_cast.
    forms::CheckBox& box(const char* name) { return dynamic_cast<forms::CheckBox&>(*window().find(name)); }
    // The user picks this printer (nothing: Cancel) in Select Printer.
    void choose_printer(const char* name) {
        // The script has to be in place before Print is clicked, since the dialog is answered
        // while that click is still running. The lambda keeps only the pointer, so the name must
        // live until then, as the string literals passed here do.
        forms::app().script_modal("SelectPrinter", [name](forms::Form& f) {
            auto& d = dynamic_cast<common::SelectPrinter&>(f);
            if (!name) {
                d.Command2.user_click();
                return;
            }
            // A name that is not in the list selects nothing and the dialog is still confirmed, so
            // a misspelt printer shows up only later, in the job counts of the test.
            for (int i = 0; i < d.List1.list_count(); ++i)
                if (d.List1.list(i) == name) d.List1.user_select(i);
            d.Command1.user_click();
        });
    }
};

TEST(KeyReportSets, OpensClearAndTheTicksEnableBothButtons) {
    ReportSets t;
    ASSERT_NE(key::key_report_sets(), nullptr);
    EXPECT_EQ(t.window().caption(), "Key Ratios - Printed Reports ");
    for (const key::KeyReportRow& row : key::key_report_rows()) EXPECT_EQ(t.box(row.check).value(), 0) << row.check;
    EXPECT_FALSE(t.window().Command2.enabled());
    EXPECT_FALSE(t.window().Command3.enabled());
    ASSERT_TRUE(t.box("Check4").user_click());
    EXPECT_TRUE(t.window().Command2.enabled());
    EXPECT_TRUE(t.window().Command3.enabled());
    // The second click clears the only tick, so the buttons must follow the current state of the
    // boxes and not merely the fact that one was clicked.
    t.box("Check4").user_click();
    EXPECT_FALSE(t.window().Command2.enabled());
    EXPECT_FALSE(t.window().Command3.enabled());
    EXPECT_EQ(t.window().Command1.top(), 5720 - 1300);
    EXPECT_EQ(t.window().Command3.left(), 3200);
    EXPECT_EQ(t.window().Command1.left(), 5600);
}

TEST(KeyReportSets, EnterTogglesOnlyTheFirstTwoRows) {
    struct Case {
        const char* check;
        bool toggles;
    };
    for (const Case& c : {Case{"Check2", true}, Case{"Check1", true}, Case{"Check3", false}, Case{"Check5", false}}) {
        SCOPED_TRACE(c.check);
        // A new window per case keeps one box's tick from enabling the buttons for the next.
        // Check2 goes 0, 1, 0 over the two key presses, while Check3 stays at 0 throughout.
        ReportSets t;
        t.box(c.check).user_key_up(13);
        EXPECT_EQ(t.box(c.check).value(), c.toggles ? 1 : 0);
        EXPECT_EQ(t.window().Command2.enabled(), c.toggles);
        t.box(c.check).user_key_up(13);
        EXPECT_EQ(t.box(c.check).value(), 0);
    }
}

TEST(KeyReportSets, Print_JoinsTheTickedReportsInRowOrderIntoAFreshPacket) {
    ReportSets t;
    t.box("Check1").user_click();  // KEY RATIO INPUTS first
    t.box("Check2").user_click();  // then HISTORICAL KEY RATIO REPORT
    t.choose_printer("Desk Inkjet");
    t.window().Command2.user_click();
    // The boxes were ticked inputs first, yet the ratios lead the packet: the order comes from the
    // table of rows, not from the clicks.
    EXPECT_EQ(t.folder.read("TEMP1.tmp"), std::string(kRatios) + kInputs);
    EXPECT_EQ(t.inkjet->jobs_sent(), 1);
    // The job went to the inkjet, so finding the laser current again shows that the choice lasted
    // for that one print.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");

    t.choose_printer("Desk Inkjet");
    t.window().Command2.user_click();
    EXPECT_TRUE(fs::exists(t.folder / "TEMP1.tmp"));
    // TEMP1.tmp still exists from the first print, so the second takes the next number and leaves
    // the earlier packet in place.
    EXPECT_EQ(t.folder.read("TEMP2.tmp"), std::string(kRatios) + kInputs);
    // The window stays open with its ticks.
    EXPECT_EQ(t.box("Check1").value(), 1);
}

TEST(KeyReportSets, PrintProgramRoute_StartsVelbrisOnThePacketAndTypesetsNothing) {
    ReportSets t;
    t.folder.write("rptprntr.ctl", " 1 \r\n");
    t.box("Check2").user_click();
    t.choose_printer("Desk Inkjet");
    t.window().Command2.user_click();
    ASSERT_EQ(t.launcher.calls().size(), 1u);
    EXPECT_NE(t.launcher.calls()[0].request.program.find("VELBRIS"), std::string::npos);
    // The program receives the bare packet name without a folder. The exact comparison also rules
    // out any further argument.
    EXPECT_EQ(t.launcher.calls()[0].request.arguments, std::vector<std::string>{"TEMP1.tmp"});
    // A printer was picked here too, so the zero shows that this route sends no job of its own,
    // whichever printer is chosen.
    EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
}

TEST(KeyReportSets, MissingReportIsNamedInThePacketAndCancelPrintsNothing) {
    ReportSets t;
    t.box("Check2").user_click();
    t.box("Check5").user_click();  // histalm.rpt is not there
    t.choose_printer(nullptr);
    t.window().Command2.user_click();
    // The packet is there although the printer choice was cancelled, because it is put together
    // before Select Printer is answered. Cancel stops the printing, not the writing.
    const std::string packet = t.folder.read("TEMP1.tmp");
    EXPECT_EQ(packet.substr(0, std::string(kRatios).size()), kRatios);
    EXPECT_NE(packet.find("Report histalm.rpt is Missing."), std::string::npos) << packet;
    // Key-ratio markup: no count after its layout letter.
    EXPECT_NE(packet.find("\\W\r\n"), std::string::npos) << packet;
    EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
    // A missing report is told only by a line inside the packet; no message box interrupts the
    // user.
    EXPECT_TRUE(t.user.boxes().empty());
}

TEST(KeyReportSets, PrinterFault_IsToldAndThePreviousPrinterIsBack) {
    ReportSets t;
    t.inkjet->set_refuse_jobs(true);
    t.box("Check2").user_click();
    t.choose_printer("Desk Inkjet");
    // The expected message and its answer are set before the click that raises it. Finding no
    // pending answers afterwards proves that the message really appeared.
    t.user.answer_when("The report TEMP1.tmp could not be printed.", dialogs::Answer::OK);
    t.window().Command2.user_click();
    EXPECT_EQ(t.user.pending_answers(), 0u);
    // By the time the inkjet refuses the job it has already been chosen, so the failing path too
    // must put back the previous printer and the mouse pointer.
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

// While Palvera works in the program folder neither the print nor the PDF
// writes a packet there.
TEST(KeyReportSets, WhileTheOtherProgramWorksInTheFolderNoPacketIsWritten) {
    for (const bool to_pdf : {false, true}) {
        SCOPED_TRACE(to_pdf ? "Print to PDF, OK" : "Print Reports");
        ReportSets t;
        t.box("Check2").user_click();
        // The lock is held until the end of this pass of the loop, so it covers the click and all
        // the checks below.
        OtherProcessHoldsLock other((t.folder / common::work_lock_file_name).string());
        t.user.answer_when(common::work_lock_busy_message, dialogs::Answer::OK);
        if (to_pdf) {
            t.window().Command3.user_click();
            key::pdf_file_key_dialog().Command1.user_click();
            // Being refused leaves the dialog open, so the user can press OK again once the other
            // program has finished.
            EXPECT_TRUE(key::pdf_file_key_dialog().loaded());
        } else {
            t.window().Command2.user_click();
        }
        EXPECT_EQ(t.user.pending_answers(), 0u);
        EXPECT_FALSE(fs::exists(t.folder / "TEMP1.tmp"));
        EXPECT_FALSE(fs::exists(t.folder / "pdf1.pdf"));
        EXPECT_EQ(t.inkjet->jobs_sent() + t.laser->jobs_sent(), 0);
        EXPECT_TRUE(pdf::call_log().empty());
    }
}

// The two boxes are clicked, not set, so open_pdf expects them clear. On a ShippedReportSet, where
// every row is ticked already, it would take these two reports out of the selection.
struct PdfOfSets : ReportSets {
    common::PdfFileDialog& open_pdf() {
        box("Check1").user_click();
        box("Check2").user_click();
        EXPECT_TRUE(window().Command3.user_click());
        return key::pdf_file_key_dialog();
    }
    std::string target(const std::string& name) const { return (folder / name).string(); }
};

TEST(KeyReportsToPdf, ReplacesAnExistingFileWithBothReportsInOrder) {
    PdfOfSets t;
    common::PdfFileDialog& dialog = t.open_pdf();
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.caption(), "Select PDF File Name");
    EXPECT_EQ(dialog.Text1.text(), "pdf1.pdf");
    // The file is created after the dialog opened, so the question about replacing it can only
    // come from a check made when OK is pressed.
    t.folder.write("pdf1.pdf", "last quarter's file");
    const std::string path = t.target("pdf1.pdf");
    const std::string question = "The file " + path + " already exists.\nDo you wish to replace the existing file?";
    t.user.answer_when(question, dialogs::Answer::No);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(t.folder.read("pdf1.pdf"), "last quarter's file");
    // Answering No must end the attempt before the driver hears of it; otherwise the old file
    // could be replaced despite the answer.
    EXPECT_TRUE(pdf::call_log().empty());

    t.user.answer_when(question, dialogs::Answer::Yes);
    dialog.Command1.user_click();
    const std::string h = std::to_string(key::pdf_driver_handle);
    // The whole log is compared, so one extra or reordered driver call fails the test. The name
    // and its options must be set before the job starts, and the two short reports give 2 pages.
    EXPECT_EQ(pdf::call_log(), (std::vector<std::string>{"SetDefaultFileName(" + h + ", \"" + path + "\")",
                                                         "SetFileNameOptions(" + h + ", 3)",
                                                         "Job \"" + path + "\" 2 pages"}));
    const std::string written = t.folder.read("pdf1.pdf");
    const std::size_t ratios = written.find("Net worth ratio 10.52");
    const std::size_t inputs = written.find("Total assets 57750");
    ASSERT_NE(ratios, std::string::npos) << written;
    ASSERT_NE(inputs, std::string::npos) << written;
    EXPECT_LT(ratios, inputs);
    // Two refused tries and this one each wrote a packet.
    EXPECT_TRUE(fs::exists(t.folder / "TEMP2.tmp"));
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(t.user.boxes().at(0).shown_title, "CU/Tessaly");
}

// A new user's road: the shipped key data, Analyze from the menu bar with the
// stand-in key-ratio engine in the program folder, the first two ticks and
// Print to PDF: the PDF holds the historical report, then the inputs.
TEST(KeyReportsToPdf, AfterAnalyzeOfTheShippedKeyDataThePdfHoldsBothTickedReports) {
    PdfOfSets t;
    t.lay_shipped_key_data(SHIPPED_DEFAULTS, KEY_ENGINES_FOLDER);
    library::DlLoader loader(t.folder.path());
    loader.set_search_folders({t.folder.path()});
    library::set_loader(&loader);
    ASSERT_TRUE(t.main.menu().item("analysis").user_click());
    // The loader is a local object, so the global pointer to it is cleared as soon as the run is
    // over, before an ASSERT below can leave the function and destroy it.
    library::set_loader(nullptr);
    // The fixture's own sample reports carry the same two titles that are looked for below, so the
    // titles alone could not show that the engine ran; this file does.
    ASSERT_TRUE(fs::exists(t.folder / "keydata" / "donekey.rpt")) << "the run did not complete";

    common::PdfFileDialog& dialog = t.open_pdf();
    dialog.Command1.user_click();
    EXPECT_FALSE(dialog.loaded());
    const std::string written = t.folder.read("pdf1.pdf");
    const std::size_t ratios = written.find("HISTORICAL KEY RATIO REPORT");
    const std::size_t inputs = written.find("KEY RATIO INPUTS");
    ASSERT_NE(ratios, std::string::npos) << written.substr(0, 2000);
    ASSERT_NE(inputs, std::string::npos) << written.substr(0, 2000);
    EXPECT_LT(ratios, inputs);
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
}

// The shipped key data analysed by the stand-in engine, and every report of
// Print Reports ticked.
struct ShippedReportSet : PdfOfSets {
    // The analysis runs before the ticks are set, and its loader is unhooked before the local
    // object dies. Failures are only recorded, as in the base constructor.
    ShippedReportSet() {
        lay_shipped_key_data(SHIPPED_DEFAULTS, KEY_ENGINES_FOLDER);
        library::DlLoader loader(folder.path());
        loader.set_search_folders({folder.path()});
        library::set_loader(&loader);
        EXPECT_TRUE(main.menu().item("analysis").user_click());
        library::set_loader(nullptr);
        EXPECT_TRUE(fs::exists(folder / "keydata" / "donekey.rpt")) << "the run did not complete";
        for (const key::KeyReportRow& row : key::key_report_rows()) box(row.check).user_click();
    }
    std::string report(const key::KeyReportRow& row) const { return folder.read(std::string("keydata/") + row.file); }
};

// Printed on a laser whose paper leaves a quarter inch unprintable at each
// edge: every text the typesetter draws lies inside the printable area of
// its page, however long the report, and every line of every report is
// drawn.
TEST(KeyReportSets, ShippedReportSetPrintsEveryLineInsideItsPages) {
    ShippedReportSet t;
    print::RecordingPrinter::Options o;
    o.skip_blank_text = true;
    // Sizes are in twips, 1440 to the inch. A quarter inch at both edges takes 2 x 360 = 720 off,
    // leaving 11520 by 15120 as the area the texts must stay within.
    o.page_width = 12240 - 720;
    o.page_height = 15840 - 720;
    auto margins = std::make_shared<print::RecordingPrinter>("Margin Laser", o);
    print::printers().add(margins);
    t.choose_printer("Margin Laser");
    t.window().Command2.user_click();
    ASSERT_EQ(margins->jobs_sent(), 1);

    const print::MonospaceMetrics::Options face;
    double width = 0, height = 0, size = 0, last_y = -1;
    int texts = 0, pages = 0;
    std::string drawn;
    for (const std::string& entry : margins->log()) {
        SCOPED_TRACE(entry);
        if (entry.rfind("Page ", 0) == 0) {
            ++pages;
            // The size is read from the end of the entry: the last x parts width from height, and
            // the last blank before it starts the width. An entry ending in 11520x15120 gives
            // 11520 and 15120.
            const std::size_t x = entry.rfind('x'), blank = entry.rfind(' ', x);
            width = std::stod(entry.substr(blank + 1, x - blank - 1));
            height = std::stod(entry.substr(x + 1));
            drawn += '\n';
            // No valid y is negative, so -1 makes the first text of each page start a new line
            // even if it stands at the height of the last one on the page before.
            last_y = -1;
        } else if (entry.rfind("Font ", 0) == 0) {
            // The face name opens with a quote at position 5, so searching from 6 finds the
            // closing one, and 2 more skips the quote and a blank. In Font "Abc" 10 the quote
            // closes at 9 and the size is read from 11.
            size = std::stod(entry.substr(entry.find('"', 6) + 2));
        } else if (entry.rfind("Text ", 0) == 0) {
            ++texts;
            const std::size_t comma = entry.find(','), quote = entry.find('"');
            const double x = std::stod(entry.substr(5, comma - 5)), y = std::stod(entry.substr(comma + 1));
            // Taking the first and the last quote of the entry keeps any quotes that belong to the
            // text itself.
            const std::string text = entry.substr(quote + 1, entry.rfind('"') - quote - 1);
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            // One point is 20 twips, so a 10 point line is 200 times the face's height per em
            // tall. The spare 1 absorbs rounding. The width check works alike and may simply count
            // characters, as the face is monospaced.
            EXPECT_LE(y + size * 20 * face.height_em, height + 1) << "below the page's printable area";
            EXPECT_LE(x + static_cast<double>(text.size()) * size * 20 * face.advance_em, width + 1)
                << "right of the page's printable area";
            // The pieces of one line, between its codes, stand on one y.
            drawn += (y != last_y ? "\n" : " ") + text;
            last_y = y;
        }
    }
    // These lower limits keep the checks in the loop from passing merely because little or nothing
    // was drawn.
    EXPECT_GT(texts, 500);
    EXPECT_GE(pages, 6);
    // Each report's lines, drawn in order.
    const std::string all = squeezed_blanks(drawn);
    std::size_t at = 0;
    for (const key::KeyReportRow& row : key::key_report_rows()) {
        for (const std::string& line : printed_lines(t.report(row))) {
            SCOPED_TRACE(std::string(row.file) + ": " + line);
            const std::size_t found = all.find(line, at);
            ASSERT_NE(found, std::string::npos) << all.substr(at, 3000);
            // The search goes on behind the line just found, across all reports. A 30 character
            // line found at 120 moves the start to 150, so a repeated line needs its own drawing
            // and a line out of order is not found.
            at = found + line.size();
        }
    }
}

TEST(KeyReportsToPdf, RefusalsKeepTheDialogOpen) {
    PdfOfSets t;
    common::PdfFileDialog& dialog = t.open_pdf();
    dialog.Text1.set_text("ratios.txt");
    t.user.answer_when("The file name ratios.txt must end in .pdf.", dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());

    // The ticks cleared while the dialog is open.
    t.box("Check1").user_click();
    // Clearing both ticks leaves the open dialog alone, so the selection has to be looked at again
    // when OK is pressed.
    t.box("Check2").user_click();
    dialog.Text1.set_text("ratios.pdf");
    t.user.answer_when("No reports selected or reports not created.", dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(t.user.pending_answers(), 0u);

    // A folder root gives a path with one separator.
    dialog.Dir1.set_path("/");
    EXPECT_EQ(dialog.target_path(), "/ratios.pdf");
    EXPECT_TRUE(pdf::call_log().empty());
}

TEST(KeyReportsToPdf, WithoutThePdfPrinter_PrintsNothingAndStaysOpen) {
    PdfOfSets t;
    // The printer goes after the fixture has connected to the driver, so a valid handle alone must
    // not be enough to start the print.
    print::printers().remove(pdf::kPrinterName);
    common::PdfFileDialog& dialog = t.open_pdf();
    t.user.answer_when(common::no_pdf_printer_message(), dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(t.laser->jobs_sent() + t.inkjet->jobs_sent(), 0);
    EXPECT_FALSE(fs::exists(t.folder / "pdf1.pdf"));
}

TEST(KeyReportsToPdf, FailedPrint_SaysSoReconnectsAndClosesWithThePrinterBack) {
    PdfOfSets t;
    // A folder standing where the file should go makes the write fail whatever rights the account
    // running the test has.
    fs::create_directory(t.folder / "pdf1.pdf");
    common::PdfFileDialog& dialog = t.open_pdf();
    // The handle is copied because the failed print replaces the global one, and the log is then
    // searched for the closing of this old one.
    const key::Long old_handle = key::pdf_driver_handle;
    t.user.answer_when("There was a problem writing to the PDF file " + t.target("pdf1.pdf") + ". " +
                           "The program does not have permission to write in this directory." +
                           "Create the file in a different directory.",
                       dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_EQ(t.user.pending_answers(), 0u);
    ASSERT_NE(key::pdf_driver_handle, old_handle);
    // Counting from the end ties the closing of the old connection to the calls of the
    // reconnection, which are the last ones logged.
    EXPECT_EQ(pdf::call_log().at(pdf::call_log().size() - 4), "DriverEnd(" + std::to_string(old_handle) + ")");
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    // Unlike the refusals, which leave the dialog open, a print that was started and failed closes
    // it.
    EXPECT_FALSE(dialog.loaded());
}

TEST(KeyReportsToPdf, ClosesWithTheReportSets) {
    PdfOfSets t;
    common::PdfFileDialog& dialog = t.open_pdf();
    ASSERT_TRUE(dialog.loaded());
    t.window().Command1.user_click();
    // The reference stays usable because closing unloads the dialog without destroying it. The
    // window's own pointer is null from here on, so window() must not be called again.
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(key::key_report_sets(), nullptr);
}

}  // namespace
}  // namespace tessaly::test
