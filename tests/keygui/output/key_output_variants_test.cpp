// Ostrina's printer choice, the viewer's Print to PDF and the copy of a key
// data file, as the user and the program meet them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/pdf_output.h"
#include "common/report_viewer.h"
#include "keygui/output/key_output_variants.h"
#include "keygui/output/key_report_viewer.h"
#include "keygui/screens/screen_list.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// One KeyChoice serves one dialog: each run of show appends to `listed` without clearing it, so a
// second run on the same object would mix both lists.
struct KeyChoice {
    std::vector<std::string> listed;
    std::string label;
    int shown = 0;

    // Shows the dialog; `act` is what the user does once it is up.
    void show(std::function<void(common::SelectPrinter&)> act) {
        // The script has to be laid before the dialog is opened, because the modal call returns
        // only when the dialog closes. It copies the lists and the label first and runs `act`
        // last, since `act` presses the button that ends the dialog.
        forms::app().script_modal("SelectPrinter", [this, act](forms::Form& f) {
            auto& d = dynamic_cast<common::SelectPrinter&>(f);
            ++shown;
            EXPECT_TRUE(key::printer_select_cancelled) << "the flag is on while the dialog is up";
            for (int i = 0; i < d.List1.list_count(); ++i) listed.push_back(d.List1.list(i));
            label = d.Label1.caption();
            act(d);
        });
        key::show_key_select_printer();
    }
};

// Replaces the whole printer list, the rig's two printers included. The current printer is chosen
// by exact name because the names used here begin alike: ZOMETPDF is also the start of
// ZOMETPDF450.
void set_printers(const std::vector<std::string>& names, const std::string& current) {
    std::vector<std::shared_ptr<print::Printer>> list;
    for (const std::string& n : names) list.push_back(std::make_shared<print::RecordingPrinter>(n));
    print::printers().reset(list);
    print::printers().set_current(current, print::Match::Exact);
}

TEST(KeySelectPrinter, ListsThePdfPrinterAndLeavesOutTheOlderDriversByExactName) {
    KeyOutputRig rig;
    // Of these six names, ZOMETPDF300, ZOMETPDF and ZOMETPDF25 must drop out. The lower-case
    // zometpdf412 stays, so beginning with the driver's name is not enough to be left out.
    set_printers({"ZOMETPDF450", "ZOMETPDF300", "zometpdf412", "ZOMETPDF", "Office Laser", "ZOMETPDF25"},
                 "Office Laser");
    KeyChoice choice;
    choice.show([](common::SelectPrinter& d) { d.Command1.user_click(); });
    EXPECT_EQ(choice.listed, (std::vector<std::string>{"ZOMETPDF450", "zometpdf412", "Office Laser"}));
    EXPECT_EQ(choice.label, "Office Laser");
    // Command1 is what stores the name and turns the cancelled flag off; the flag was still on
    // when the script read it.
    EXPECT_EQ(key::selected_printer_name, "Office Laser");
    EXPECT_FALSE(key::printer_select_cancelled);
}

TEST(KeySelectPrinter, CurrentPrinterNotListed_ShowsTheFirstListed) {
    KeyOutputRig rig;
    // The current printer is itself one that is left out, so the label cannot show it and falls to
    // the first entry left, Desk Inkjet.
    set_printers({"ZOMETPDF400", "Desk Inkjet", "Office Laser"}, "ZOMETPDF400");
    KeyChoice choice;
    choice.show([](common::SelectPrinter& d) { d.Command2.user_click(); });
    EXPECT_EQ(choice.label, "Desk Inkjet");
    EXPECT_TRUE(key::printer_select_cancelled);
    EXPECT_EQ(key::selected_printer_name, "");
}

TEST(KeySelectPrinter, NothingToList_SaysSoAndCancels) {
    // Two ways to an empty list: no printer at all, and a single printer that is left out by name.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, std::vector<std::string>{"ZOMETPDF300"}}) {
        SCOPED_TRACE(names.size());
        KeyOutputRig rig;
        set_printers(names, names.empty() ? "" : names[0]);
        // Set to false first, so that the true read afterwards can only have come from this call.
        key::printer_select_cancelled = false;
        rig.user.answer_when(common::no_printer_message, dialogs::Answer::OK);
        key::show_key_select_printer();
        EXPECT_TRUE(key::printer_select_cancelled);
        EXPECT_EQ(rig.user.pending_answers(), 0u);
        EXPECT_EQ(forms::app().pending_modal_scripts(), 0u);
    }
}

// The viewer on a three-page landscape report of the key data, the driver
// connected as start-up connects it (which installs its printer).
struct KeyPdfRig : KeyOutputRig {
    // Carries the menu that the report is opened from. The destructor unloads it after the viewer.
    forms::Form main{"mainkr", forms::FormKind::MdiMain};

    // The order matters: the driver is reset before it is connected, its handle is stored before
    // the settings are applied to it, and the screens and menu are in place before the main form
    // is shown.
    KeyPdfRig() {
        // As the program sets it at start.
        dialogs::set_default_title(key::app_title);
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        pdf::reset_driver();
        key::pdf_driver_handle = pdf::PDFDriverInit(pdf::kPrinterName);
        key::apply_key_pdf_settings(key::pdf_driver_handle);
        // Clears away the connection's own calls, so a test can compare the log with exactly the
        // calls its print caused, or with none.
        pdf::clear_call_log();
        key::install_key_screens();
        key::build_key_main_menu(main.menu());
        main.show();
    }
    // Takes things down from the inside out: the PDF dialog, the viewer, the main form, then the
    // driver. The viewer may be null or already unloaded by the test, so both are checked. The
    // default title is global and is put back to empty for the next test.
    ~KeyPdfRig() {
        key::close_key_view_to_pdf();
        if (common::TextControl* v = key::key_report_viewer(); v && v->loaded()) v->unload();
        main.unload();
        pdf::reset_driver();
        dialogs::set_default_title("");
    }
    // The two \F codes make three pages, and \Q makes them landscape. A failed ASSERT in here
    // leaves only this helper; the calling test carries on.
    void show_report() {
        key_file("krpage2.rpt", "\\Q\\CKEY RATIOS\\c\r\nPage one\r\n\\F\r\nPage two\r\n\\F\r\nNet worth ratio 10.52\r\n");
        ASSERT_TRUE(main.menu().item("view_key_ratios").user_click());
        ASSERT_EQ(key::key_report_viewer()->TXTextControl1.control().page_count(), 3);
    }
    // The dialog is not modal: the call returns while it is still up, and the test then works on
    // the returned form.
    common::PdfFileDialog& open_dialog() {
        key::key_report_viewer()->menu().item("mnuViewToPDF").on_click();
        return key::key_view_to_pdf_dialog();
    }
    std::string target(const std::string& name) const { return (folder / name).string(); }
};

TEST(KeyViewToPdf, ReplacesAnExistingFileWithTheWholeReportInTheDriverOrder) {
    KeyPdfRig rig;
    print::printers().set_current("Desk Inkjet");
    // Portrait is set before the report is shown, so the landscape found afterwards is the
    // report's doing.
    print::current_printer().set_orientation(print::Orientation::Portrait);
    rig.show_report();
    // The landscape report left the inkjet landscape.
    ASSERT_EQ(print::current_printer().orientation(), print::Orientation::Landscape);
    // An existing file of the offered name is what brings up the replace question, and its old
    // text must be gone at the end.
    rig.folder.write("pdf1.pdf", "last quarter's file");

    common::PdfFileDialog& dialog = rig.open_dialog();
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(dialog.caption(), "Select PDF File Name");
    EXPECT_EQ(dialog.Text1.text(), "pdf1.pdf");
    const std::string path = rig.target("pdf1.pdf");
    rig.user.answer_when("The file " + path + " already exists.\nDo you wish to replace the existing file?",
                         dialogs::Answer::Yes);
    ASSERT_TRUE(dialog.Command1.user_click());

    EXPECT_EQ(rig.user.boxes().at(0).shown_title, "CU/Tessaly");
    const std::string h = std::to_string(key::pdf_driver_handle);
    // The file name and its options must reach the driver before the job starts, and one job
    // carries all three pages.
    EXPECT_EQ(pdf::call_log(), (std::vector<std::string>{"SetDefaultFileName(" + h + ", \"" + path + "\")",
                                                         "SetFileNameOptions(" + h + ", 3)",
                                                         "Job \"" + path + "\" 3 pages"}));
    const std::string written = rig.folder.read("pdf1.pdf");
    EXPECT_NE(written.find("Page 3 Landscape"), std::string::npos) << written;
    EXPECT_NE(written.find("Net worth ratio 10.52"), std::string::npos) << "the report's last line";
    // The job went through the PDF printer, yet the user's own printer is current again, still
    // with the orientation the report gave it.
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
    EXPECT_EQ(print::current_printer().orientation(), print::Orientation::Landscape);
    EXPECT_FALSE(dialog.loaded());
}

TEST(KeyViewToPdf, PrinterError_SaysSoAndConnectsTheDriverAfresh) {
    KeyPdfRig rig;
    rig.show_report();
    // A folder of that name: the driver cannot write the file.
    fs::create_directory(rig.folder / "pdf1.pdf");
    common::PdfFileDialog& dialog = rig.open_dialog();
    // Copied now, because the failed print puts a new handle into the global.
    const key::Long old_handle = key::pdf_driver_handle;
    const std::string path = rig.target("pdf1.pdf");
    rig.user.answer_when("There was a problem writing to the PDF file " + path + ". " +
                             "The program does not have permission to write in this directory." +
                             "Create the file in a different directory.",
                         dialogs::Answer::OK);
    dialog.Command1.user_click();
    EXPECT_EQ(rig.user.pending_answers(), 0u);

    ASSERT_NE(key::pdf_driver_handle, old_handle);
    const std::string n = std::to_string(key::pdf_driver_handle);
    // Only the last four entries are compared. Entries that the failed job left ahead of them are
    // not part of this check.
    const auto& log = pdf::call_log();
    // Guards the step back from the end below: with fewer than four entries it would run past the
    // beginning of the log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"DriverEnd(" + std::to_string(old_handle) + ")",
                                        "DriverInit(\"ZOMETPDF450\") = " + n, "SetFontEmbedding(" + n + ", -1)",
                                        "SetDefaultConfig(" + n + ")"}));
    EXPECT_EQ(print::printers().current_name(), "Office Laser");
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    EXPECT_FALSE(dialog.loaded());
}

TEST(KeyViewToPdf, WithoutThePdfPrinter_PrintsNothingAndStaysOpen) {
    KeyPdfRig rig;
    rig.show_report();
    // The printer goes after the driver was connected, so there is still a handle but no printer
    // of that name to print on.
    print::printers().remove(pdf::kPrinterName);
    print::printers().set_current("Desk Inkjet");
    rig.folder.write("pdf1.pdf", "keep me");
    common::PdfFileDialog& dialog = rig.open_dialog();
    rig.user.answer_when(common::no_pdf_printer_message(), dialogs::Answer::OK);
    dialog.Command1.user_click();
    // pdf1.pdf exists, so a second box would mean the replace question had been asked although
    // nothing could be printed.
    EXPECT_EQ(rig.user.boxes().size(), 1u) << "refused before the replace question";
    EXPECT_TRUE(dialog.loaded());
    EXPECT_EQ(rig.folder.read("pdf1.pdf"), "keep me");
    EXPECT_EQ(rig.laser->pages_sent() + rig.inkjet->pages_sent(), 0);
    EXPECT_EQ(print::printers().current_name(), "Desk Inkjet");
    EXPECT_TRUE(pdf::call_log().empty());
}

TEST(KeyViewToPdf, ClosesWithTheViewer) {
    KeyPdfRig rig;
    rig.show_report();
    common::PdfFileDialog& dialog = rig.open_dialog();
    ASSERT_TRUE(dialog.loaded());
    // Only the viewer is unloaded here; the dialog has to go with it, since it prints that
    // viewer's report.
    key::key_report_viewer()->unload();
    EXPECT_FALSE(dialog.loaded());
}

TEST(FetchKeyFile, CopiesFromTheKeyDataAndAnAbsentNameChangesNothing) {
    KeyOutputRig rig;
    const fs::path working = fs::current_path();
    // The location points elsewhere on purpose: the copy must still come from keydata, and the
    // setting must read the same afterwards.
    common::data_location = "temp";
    rig.key_file("keyfinc.tmp", "1,2,3\r\n");
    // An older copy in the program folder must be overwritten, not kept.
    rig.folder.write("keyfinc.tmp", "older copy\r\n");
    key::fetch_key_file("keyfinc.tmp");
    EXPECT_EQ(rig.folder.read("keyfinc.tmp"), "1,2,3\r\n");
    EXPECT_EQ(common::data_location, "temp");

    // A name that keydata lacks raises nothing and leaves no empty file behind.
    key::fetch_key_file("absent.tmp");
    EXPECT_FALSE(fs::exists(rig.folder / "absent.tmp"));
    // The program folder is still where the next copy lands.
    rig.key_file("ytdinc.tmp", "4\r\n");
    key::fetch_key_file("ytdinc.tmp");
    EXPECT_EQ(rig.folder.read("ytdinc.tmp"), "4\r\n");
    EXPECT_EQ(fs::current_path(), working);
}

}  // namespace
}  // namespace tessaly::test
