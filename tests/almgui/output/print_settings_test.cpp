// The print-setting screens and their files: what each screen chooses for
// what its file holds (the defaults for missing and odd files included),
// what Save writes byte for byte, the closing questions, the font screen's
// printer check, and the saved report selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "almgui/output/print_settings.h"
#include "common/print_settings.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/output/output_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

// Drives the print-setting screens through their form controls, without a window system, and
// checks the control files they read and write. The helpers find a screen's option array and
// buttons through its print_setting_spec, so the same test body serves several screens and the
// tables supply what differs. A test usually writes a file, opens the screen, clicks, saves or
// closes, and then compares the bytes on disk and the part_open and part_changed flags. Later
// tests leave the screens and check the saved report selections and the functions that read the
// settings back. The rig supplies the program folder, the printers and the scripted answers to
// message boxes.
class PrintSettings : public ::testing::Test {
protected:
    // Three control files are removed so that their screens open on the defaults unless a test
    // writes the file. The closing test depends on this: after No it expects that the file does
    // not exist.
    void SetUp() override {
        forms::app().reset();
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->show();
        app_title = "CU/Tessaly";
        for (const char* name : {"pageno.ctl", "shading.ctl", "fontname.ctl"})
            std::filesystem::remove(rig.folder / name);
    }
    // The write failure is disarmed first, so one left armed by a test that stopped early cannot
    // strike during the teardown or in the next test.
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        destroy_print_setting_screens();
        main.reset();
        forms::app().reset();
    }
    forms::Form& form(Screen id) { return print_setting_form(id); }
    // The index is the position in the screen's option array, counted from 0. It is not the number
    // stored in the file; the two differ on several screens.
    forms::OptionButton& option(Screen id, int i) {
        return form(id).get<forms::OptionButton>(print_setting_spec(id).option_array, i);
    }
    forms::CommandButton& save(Screen id) { return form(id).get<forms::CommandButton>(print_setting_spec(id).save_button); }
    // Presses the screen's own close button, so the closing question is asked just as for a user.
    void close(Screen id) { form(id).get<forms::CommandButton>(print_setting_spec(id).close_button).user_click(); }
    // The number of labels in the spec gives the number of options to look at. The result is -1
    // when none is chosen, which no case in the tables expects, so a screen opening without a
    // choice fails.
    int chosen(Screen id) {
        for (int i = 0; i < static_cast<int>(print_setting_spec(id).labels.size()); ++i)
            if (option(id, i).value()) return i;
        return -1;
    }

    test::OutputRig rig;
    std::unique_ptr<forms::Form> main;
};

// ---- The numeric screens --------------------------------------------------------

struct SettingCase {
    const char* name;
    Screen screen;
    const char* file;
    const char* stored;  // nullptr: no file
    int chosen;          // the option the screen opens with
    int clicked;         // the option the user then chooses
    // The whole file after Save: the number with a blank on either side, then CR LF.
    const char* written;
};
// Makes a failing case show its name instead of a dump of the struct's bytes.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class PrintSetting : public PrintSettings, public ::testing::WithParamInterface<SettingCase> {};

// Follows the two flags through one visit. Opening sets part_open alone, a click sets part_changed
// and enables Save, saving clears both of these again, and closing clears part_open.
TEST_P(PrintSetting, OpensOnItsFileAndSaveWritesTheChoice) {
    const SettingCase& c = GetParam();
    // A null pointer leaves the file absent, while an empty string creates a file of no bytes; the
    // port table uses the latter.
    if (c.stored) rig.folder.write(c.file, c.stored);
    open_print_setting_screen(c.screen);
    EXPECT_EQ(chosen(c.screen), c.chosen);
    EXPECT_TRUE(part_open[c.screen]);
    EXPECT_FALSE(part_changed[c.screen]);
    EXPECT_FALSE(save(c.screen).enabled());
    EXPECT_TRUE(option(c.screen, c.clicked).user_click());
    EXPECT_TRUE(part_changed[c.screen]);
    EXPECT_TRUE(save(c.screen).user_click());
    EXPECT_BYTES_EQ(std::string(c.written), rig.read(c.file));
    EXPECT_FALSE(part_changed[c.screen]);
    EXPECT_FALSE(save(c.screen).enabled());
    close(c.screen);
    // No box may appear at closing, since the save has already cleared the changed flag.
    EXPECT_TRUE(rig.user.texts().empty());
    EXPECT_FALSE(part_open[c.screen]);
}

// How an option maps to the stored number depends on the screen. Page numbering, shading and
// underline store 1 for option 0 and 0 for option 1; the width stores the index itself; the port
// stores the index plus one, so " 6 " opens on option 5 and clicking option 7 writes " 8 ". Values
// outside the range take the default: shading 7 opens on option 1, port 9 on option 0.
const SettingCase setting_cases[] = {
    {"PageNumberingOn", Screen::Page_Number, "pageno.ctl", " 0 \r\n", 1, 0, " 1 \r\n"},
    {"PageNumberingOff", Screen::Page_Number, "pageno.ctl", " 1 \r\n", 0, 1, " 0 \r\n"},
    {"PageNumberingMissingIsOff", Screen::Page_Number, "pageno.ctl", nullptr, 1, 0, " 1 \r\n"},
    {"ShadingOn", Screen::Printer_Shading, "shading.ctl", " 0 \r\n", 1, 0, " 1 \r\n"},
    {"ShadingOddValueIsOff", Screen::Printer_Shading, "shading.ctl", " 7 \r\n", 1, 0, " 1 \r\n"},
    {"WidthPortrait", Screen::Report_Width, "rptwidth.ctl", " 0 \r\n", 0, 1, " 1 \r\n"},
    {"WidthNotANumberIsLandscape", Screen::Report_Width, "rptwidth.ctl", "wide\r\n", 0, 1, " 1 \r\n"},
    {"UnderlinesChosen", Screen::Underline, "under.ctl", " 0 \r\n", 1, 0, " 1 \r\n"},
    {"DashesChosen", Screen::Underline, "under.ctl", " 1 \r\n", 0, 1, " 0 \r\n"},
    {"PortCom2", Screen::Printer_port, "rptport.ctl", " 6 \r\n", 5, 7, " 8 \r\n"},
    {"PortNoSuchPortIsLpt1", Screen::Printer_port, "rptport.ctl", " 9 \r\n", 0, 4, " 5 \r\n"},
    {"PortEmptyFileIsLpt1", Screen::Printer_port, "rptport.ctl", "", 0, 1, " 2 \r\n"},
};
// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrintSetting, ::testing::ValuesIn(setting_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Option and label share an index: the stored 6 chooses option 5, and the label at index 5 carries
// the 6 in its text.
TEST_F(PrintSettings, PortFile_OpensWithItsPortChosenAndSaveDisabled) {
    rig.folder.write("rptport.ctl", " 6 \r\n");
    open_print_setting_screen(Screen::Printer_port);
    ASSERT_EQ(chosen(Screen::Printer_port), 5);
    EXPECT_EQ(form(Screen::Printer_port).get<forms::Label>("Label", 5).caption(), "6 - COM2:");
    EXPECT_FALSE(save(Screen::Printer_port).enabled());
    EXPECT_EQ(form(Screen::Printer_port).caption(), "Printer Port");
}

// The numbers run against the options here: a stored 0 selects option 1, whose label reads "Use
// Underlines".
TEST_F(PrintSettings, UnderlineFile_ZeroChoosesUnderlines) {
    rig.folder.write("under.ctl", " 0 \r\n");
    open_print_setting_screen(Screen::Underline);
    ASSERT_EQ(chosen(Screen::Underline), 1);
    EXPECT_EQ(form(Screen::Underline).get<forms::Label>("Label", 1).caption(), "Use Underlines");
}

struct QuestionCase {
    const char* name;
    Screen screen;
    const char* question;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class PrintSettingClose : public PrintSettings, public ::testing::WithParamInterface<QuestionCase> {};

// Takes one changed screen through the three answers in turn. Cancel must come first because it
// leaves the screen loaded for the second closing; No unloads it, so the screen has to be opened
// again before Yes can be tried.
TEST_P(PrintSettingClose, ChangedScreenAsksItsQuestion_CancelStaysYesWritesNoDiscards) {
    const QuestionCase& c = GetParam();
    const PrintSettingSpec& spec = print_setting_spec(c.screen);
    open_print_setting_screen(c.screen);
    // Picks an option that differs from the one the screen opened on, whichever default that is:
    // page numbering opens on 1 and gets 0, the width opens on 0 and gets 1. Clicking the option
    // already chosen might not count as a change.
    const int other = chosen(c.screen) == 0 ? 1 : 0;
    option(c.screen, other).user_click();

    rig.user.answer(dialogs::Answer::Cancel);
    close(c.screen);
    ASSERT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_EQ(rig.user.boxes()[0].box.text, c.question);
    EXPECT_EQ(rig.user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_EQ(rig.user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_TRUE(form(c.screen).loaded());
    // Cancel has to be visible to the caller as well: the flag reports that the closing did not
    // happen, while the user's choice stays and the focus is back on the close button.
    EXPECT_TRUE(close_cancelled);
    EXPECT_EQ(chosen(c.screen), other);
    EXPECT_TRUE(form(c.screen).get<forms::CommandButton>(spec.close_button).has_focus());

    rig.user.answer(dialogs::Answer::No);
    close(c.screen);
    EXPECT_FALSE(form(c.screen).loaded());
    // The screen opened without a file, so a file found here could have come only from a write
    // that No should have prevented.
    EXPECT_FALSE(rig.exists(spec.file));
    EXPECT_FALSE(part_changed[c.screen]);

    // Nothing was written by the No round, so the screen opens on the same default as before and
    // the option in other is still a change.
    open_print_setting_screen(c.screen);
    option(c.screen, other).user_click();
    rig.user.answer(dialogs::Answer::Yes);
    close(c.screen);
    EXPECT_FALSE(form(c.screen).loaded());
    EXPECT_TRUE(rig.exists(spec.file));
}

// The question is compared as a whole, line break and leading blank included. Its wording does not
// always follow the screen's name: the printer port screen asks about the Report Port.
const QuestionCase question_cases[] = {
    {"PageNumber", Screen::Page_Number, "Do you wish to save the changes in\n the Page Number?"},
    {"ReportWidth", Screen::Report_Width, "Do you wish to save the changes in\n the Report Width?"},
    {"PrinterShading", Screen::Printer_Shading, "Do you wish to save the changes in\n the Printer Shading?"},
    {"PrinterPort", Screen::Printer_port, "Do you wish to save the changes in\n the Report Port?"},
    {"Underline", Screen::Underline, "Do you wish to save the changes in\n the Underline Type?"},
    {"PrinterFont", Screen::PrinterFont, "Do you wish to save the \n the selected Font?"},
};
INSTANTIATE_TEST_SUITE_P(Questions, PrintSettingClose, ::testing::ValuesIn(question_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed save must lose neither side: the old bytes stay on disk, and the screen stays changed
// with Save enabled, so the user can try again.
TEST_F(PrintSettings, FailedWrite_KeepsTheOldFileAndTheScreenChanged) {
    rig.folder.write("pageno.ctl", " 1 \r\n");
    open_print_setting_screen(Screen::Page_Number);
    // The stored 1 opened the screen on option 0; option 1 would write " 0 ", so the unchanged " 1
    // " below proves that nothing got through.
    option(Screen::Page_Number, 1).user_click();
    // The very next write fails. The OK queued below answers the one box that reports it.
    rt::fail_nth_write_for_tests(1);
    rig.user.answer(dialogs::Answer::OK);
    save(Screen::Page_Number).user_click();
    EXPECT_EQ(rig.user.boxes().size(), 1u);
    EXPECT_BYTES_EQ(std::string(" 1 \r\n"), rig.read("pageno.ctl"));
    EXPECT_TRUE(part_changed[Screen::Page_Number]);
    EXPECT_TRUE(save(Screen::Page_Number).enabled());

    // Yes at closing with the write failing again: the screen stays open.
    rt::fail_nth_write_for_tests(1);
    // The answers are used up in the order given: Yes for the closing question, then OK for the
    // message about the failed write.
    rig.user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::OK);
    close(Screen::Page_Number);
    EXPECT_TRUE(form(Screen::Page_Number).loaded());
    EXPECT_BYTES_EQ(std::string(" 1 \r\n"), rig.read("pageno.ctl"));
}

// The screens write the files and other code reads them, so this checks that both agree on folder,
// file name and the meaning of 1 and 0.
TEST_F(PrintSettings, SavedSettings_AreWhatTheTypesetterAndPacketRead) {
    open_print_setting_screen(Screen::Page_Number);
    option(Screen::Page_Number, 0).user_click();
    save(Screen::Page_Number).user_click();
    open_print_setting_screen(Screen::Printer_Shading);
    option(Screen::Printer_Shading, 0).user_click();
    save(Screen::Printer_Shading).user_click();
    EXPECT_TRUE(page_numbering_on());
    EXPECT_TRUE(common::page_numbering_setting(program_folder));
    EXPECT_TRUE(common::print_shading_setting(program_folder));
    // Shading is switched off on the screen that is still open, so the reader has to follow the
    // latest save and not the first one.
    option(Screen::Printer_Shading, 1).user_click();
    save(Screen::Printer_Shading).user_click();
    EXPECT_FALSE(common::print_shading_setting(program_folder));
}

// ---- The font screen --------------------------------------------------------------

struct FontCase {
    const char* name;
    const char* stored;  // nullptr: no file
    bool printer_has_consolas;
    int chosen;
    // True when the screen had to replace the stored font by the fallback, so that there is
    // something to save before the user has clicked.
    bool starts_changed;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class PrintFont : public PrintSettings, public ::testing::WithParamInterface<FontCase> {};

// Checks the choice together with what the printer allows: option 2 and its label are shown only
// if the printer has Consolas, and the frame shrinks to match.
TEST_P(PrintFont, ChoosesTheStoredFontOrTheFallback) {
    const FontCase& c = GetParam();
    print::MonospaceMetrics::Options fonts;
    if (c.printer_has_consolas) fonts.fonts.push_back("Consolas");
    // One printer replaces those of the rig, so its font list alone decides the outcome. This has
    // to happen before the screen opens, because the option's visibility and the fallback are
    // settled by then.
    print::printers().reset({std::make_shared<print::RecordingPrinter>(
        "Office Laser", print::RecordingPrinter::Options{}, std::make_shared<print::MonospaceMetrics>(fonts))});
    if (c.stored) rig.folder.write("fontname.ctl", c.stored);

    open_print_setting_screen(Screen::PrinterFont);
    forms::Form& f = form(Screen::PrinterFont);
    EXPECT_EQ(chosen(Screen::PrinterFont), c.chosen);
    EXPECT_EQ(option(Screen::PrinterFont, 2).visible(), c.printer_has_consolas);
    EXPECT_EQ(f.get<forms::Label>("Label", 2).visible(), c.printer_has_consolas);
    // The frame is 300 units lower when the third row is hidden, so no gap is left under the two
    // remaining fonts.
    EXPECT_EQ(f.get<forms::Frame>("Frame1").height(), c.printer_has_consolas ? 1900 : 1600);
    EXPECT_EQ(part_changed[Screen::PrinterFont], c.starts_changed);
    EXPECT_EQ(save(Screen::PrinterFont).enabled(), c.starts_changed);
    EXPECT_TRUE(part_open[Screen::PrinterFont]);
}

// Three cases fall back to option 0, but one of them starts as changed. Consolas on a printer
// without it is a known font that had to be replaced, so Save is offered; a missing file or an
// unknown name such as Wingdings just shows the default and leaves the file alone.
const FontCase font_cases[] = {
    {"SansMono", "SansMono\r\n", false, 0, false},
    {"CourierNew", "Courier New\r\n", false, 1, false},
    {"ConsolasOnAPrinterWithIt", "Consolas\r\n", true, 2, false},
    {"ConsolasOnAPrinterWithoutIt", "Consolas\r\n", false, 0, true},
    {"NoFile", nullptr, true, 0, false},
    {"UnknownFont", "Wingdings\r\n", false, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Fonts, PrintFont, ::testing::ValuesIn(font_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// No option is clicked here. The fallback alone marks the screen as changed, so closing asks its
// question and Yes stores SansMono in place of Consolas.
TEST_F(PrintSettings, FontLackedByThePrinter_ClosingOffersToSaveTheFallback) {
    rig.folder.write("fontname.ctl", "Consolas\r\n");
    open_print_setting_screen(Screen::PrinterFont);
    rig.user.answer(dialogs::Answer::Yes);
    close(Screen::PrinterFont);
    EXPECT_EQ(rig.user.texts(), std::vector<std::string>{"Do you wish to save the \n the selected Font?"});
    EXPECT_BYTES_EQ(std::string("SansMono\r\n"), rig.read("fontname.ctl"));
    // Reads the file just written into report_font_name, which ties the name the screen saves to
    // the fallback constant the printing code uses.
    read_printer_font();
    EXPECT_EQ(report_font_name, fallback_report_font);
}

TEST_F(PrintSettings, FontChosen_SaveWritesItsName) {
    open_print_setting_screen(Screen::PrinterFont);
    option(Screen::PrinterFont, 1).user_click();
    save(Screen::PrinterFont).user_click();
    EXPECT_BYTES_EQ(std::string("Courier New\r\n"), rig.read("fontname.ctl"));
}

// ---- Report selections -----------------------------------------------------------

ReportSet report_set(int alm_rows, int input_rows) {
    // The ALM rows must number at least kHeadingRow, because the heading's entry is set by index
    // below.
    ReportSet set;
    set.alm_rows.assign(static_cast<size_t>(alm_rows), ReportTick::Unticked);
    // kHeadingRow counts from 1 and the vector from 0. The heading is marked as having no check
    // box, so it takes up a row but gets no line in the saved file.
    set.alm_rows[kHeadingRow - 1] = ReportTick::NoCheckBox;
    set.input_rows.assign(static_cast<size_t>(input_rows), ReportTick::Unticked);
    return set;
}

// One-digit numbers are padded with a zero, so 7 gives rports07 and 0 gives rports00.
TEST_F(PrintSettings, ReportSelection_FileNameHasTwoDigits) {
    EXPECT_EQ(report_selection_file(7), "reports\\rports07.ctl");
    EXPECT_EQ(report_selection_file(12), "reports\\rports12.ctl");
    EXPECT_EQ(report_selection_file(0), "reports\\rports00.ctl");
}

TEST_F(PrintSettings, ReportSelection_OnlyTheCoverTicked_OneLinePerCheckBox) {
    // The credit-union lists: 36 ALM rows with the heading row, 22 input rows.
    ReportSet set = report_set(36, 22);
    set.alm_rows[0] = ReportTick::Ticked;
    save_report_selection(set, 7);
    std::string expected = "1\r\n";
    // 36 ALM rows less the heading plus 22 input rows make 57 lines: the ticked cover, then 56
    // zeros.
    for (int i = 1; i < 57; ++i) expected += "0\r\n";
    EXPECT_BYTES_EQ(expected, rig.read("reports/rports07.ctl"));
}

TEST_F(PrintSettings, ReportSelection_TicksOfBothGridsInRowOrder) {
    ReportSet set = report_set(37, 24);
    set.alm_rows[26] = ReportTick::Ticked;    // row 27, the first after the heading
    set.input_rows[23] = ReportTick::Ticked;  // the last input report
    std::filesystem::create_directory(rig.folder / "reports");
    // An older, shorter file is in the way; the save has to replace it completely, not append to
    // it.
    rig.folder.write("reports/rports12.ctl", "old\r\n");
    save_report_selection(set, 12);
    const std::string bytes = rig.read("reports/rports12.ctl");
    std::vector<std::string> lines;
    auto in = rt::TextReader::from_bytes(bytes);
    while (!in.eof()) lines.push_back(in.line_input());
    // 37 ALM rows less the heading plus 24 input rows give 60 lines.
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[25], "1");  // row 27 is the 26th line: the heading row has none
    EXPECT_EQ(lines[59], "1");
    // Exactly two ones in all, so no tick has been repeated or moved to a neighbouring row.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1"), 2);
}

TEST_F(PrintSettings, ReportSelection_FailedWriteKeepsTheOldSelection) {
    std::filesystem::create_directory(rig.folder / "reports");
    rig.folder.write("reports/rports03.ctl", "1\r\n0\r\n");
    // The failure comes at the third write, when part of the new selection has already been
    // written. The old file can survive this only if the new lines do not go straight into it.
    rt::fail_nth_write_for_tests(3);
    EXPECT_THROW(save_report_selection(report_set(36, 22), 3), rt::RuntimeError);
    rt::fail_nth_write_for_tests(0);
    EXPECT_BYTES_EQ(std::string("1\r\n0\r\n"), rig.read("reports/rports03.ctl"));
    // Counts the entries of the folder; a single one means that no half-written temporary file
    // stays beside the old selection.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.folder / "reports"),
                            std::filesystem::directory_iterator{}),
              1);
}

// ---- The readers ---------------------------------------------------------------

TEST_F(PrintSettings, Readers_MissingOrOddFilesReadAsTheDefaults) {
    // Copied from program_folder, the same folder the screens save to.
    const std::string folder = program_folder;
    // This reader keeps "no number" apart from a stored 0 by returning an empty optional;
    // page_numbering_setting turns both into off.
    EXPECT_FALSE(common::read_setting_number(folder, "pageno.ctl").has_value());
    EXPECT_FALSE(common::page_numbering_setting(folder));
    EXPECT_EQ(common::report_font_setting(folder), "");
    rig.folder.write("pageno.ctl", "");
    EXPECT_FALSE(common::page_numbering_setting(folder));
    rig.folder.write("pageno.ctl", "on\r\n");
    EXPECT_FALSE(common::page_numbering_setting(folder));
    rig.folder.write("pageno.ctl", " 1 \r\n");
    EXPECT_TRUE(common::page_numbering_setting(folder));
    // Only the first line counts as the font's name, and the blank inside it is kept.
    rig.folder.write("fontname.ctl", "Courier New\r\nSansMono\r\n");
    EXPECT_EQ(common::report_font_setting(folder), "Courier New");
}

}  // namespace
