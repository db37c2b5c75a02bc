// The report sets screen as the analyst uses it: the rows of each edition,
// saving, naming and deleting sets, printing the ticked reports, and the
// diagnostic reports screen's page question.
#include "almgui/output/report_sets.h"

#include <gtest/gtest.h>

#include "almgui/core/screen_module.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/diag_reports.h"
#include "tests/almgui/output/output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

// Lines are numbered from 1 and each ends in CR LF: ticks(3, {2}) gives 0, 1, 0. Without a second
// argument every line is 0, and a number outside 1 to count adds nothing.
std::string ticks(int count, std::initializer_list<int> ticked = {}) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        bool on = false;
        for (int t : ticked) on = on || t == i;
        out += on ? "1\r\n" : "0\r\n";
    }
    return out;
}

// Counts line ends, so text after the last one would not be counted.
size_t line_count(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Installs the modules of both report screens, so the diagnostic test runs on the same rig. The
// chooser's address is handed over in the constructor body, when the member's own initialiser has
// already run.
struct ReportSetsRig : OutputRig {
    ReportSetsRig() {
        alm::app_title = "CU/Tessaly";
        alm::clear_screen_modules();
        alm::install_screen_module(alm::report_sets_module());
        alm::install_screen_module(alm::diag_reports_module());
        alm::set_printer_chooser(&chooser);
        fs::create_directory(folder / "reports");
    }
    // Unloading a screen with unsaved ticks asks whether to save them and can be refused, so the
    // changed flag is dropped first. The forms are unloaded while their modules are still
    // installed.
    ~ReportSetsRig() {
        if (alm::report_sets_screen_loaded()) {
            alm::part_changed[alm::Screen::Reports] = false;
            alm::report_sets_screen().form().unload();
        }
        if (alm::diag_reports_screen_loaded()) alm::diag_reports_screen().form().unload();
        alm::clear_screen_modules();
        forms::app().reset();
    }
    // Sets 0..n-1 with their names and ticks.
    void sets(const std::vector<std::string>& names, int current = 0) {
        // The list file starts with the current set and the highest set number, then the names:
        // {"Default", "Q1"} with current 1 gives " 1 ", " 1 ", "Default", "Q1". The names must not
        // be empty, because size() - 1 is unsigned and would wrap.
        std::string ctl = " " + std::to_string(current) + " \r\n " + std::to_string(names.size() - 1) + " \r\n";
        for (size_t i = 0; i < names.size(); ++i) {
            ctl += names[i] + "\r\n";
            char nn[24];
            std::snprintf(nn, sizeof nn, "%02zu", i);
            folder.write(std::string("reports/rports") + nn + ".ctl", ticks(57, {static_cast<int>(i) + 3}));
        }
        folder.write("reports.ctl", ctl);
    }
    alm::ReportSetsScreen& open() {
        // A fatal ASSERT needs a function returning void, so a failure here is recorded and the
        // test goes on.
        EXPECT_TRUE(alm::show_window("Reports"));
        return alm::report_sets_screen();
    }
    std::string selection(int n) const {
        char nn[8];
        std::snprintf(nn, sizeof nn, "%02d", n);
        return read(std::string("reports/rports") + nn + ".ctl");
    }
    alm::ScriptedPrinterChooser chooser{std::string("Desk Inkjet")};
};

// The saved file has one line less than the two grids have rows, since row 26 of Grid1 is a
// heading without a box: 36 + 22 - 1 = 57 and 37 + 24 - 1 = 60.
struct EditionCase {
    const char* name;
    bool bank;
    int alm_rows, input_rows, lines;
    const char* last_alm_title;
};
// GoogleTest finds this by argument lookup and prints the name in its messages; otherwise it would
// dump the bytes of the struct.
void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

class ReportSetEdition : public ::testing::TestWithParam<EditionCase> {};

TEST_P(ReportSetEdition, RowsOfTheEditionAndTheSavedSelection) {
    const EditionCase& c = GetParam();
    ReportSetsRig rig;
    alm::bank_edition = c.bank;
    // The rig writes 57 lines for either edition. The bank case therefore loads a file shorter
    // than its 60 boxes, and the save below must still write all 60, the extra ones unticked.
    rig.sets({"Default"});
    alm::ReportSetsScreen& s = rig.open();
    EXPECT_EQ(s.form().caption(), "Printed Reports - Default");
    ASSERT_EQ(s.Grid1().max_rows(), c.alm_rows);
    ASSERT_EQ(s.Grid2().max_rows(), c.input_rows);
    EXPECT_EQ(s.Grid1().text(0, 26), "ANCILLARY ALM REPORTS");
    EXPECT_NE(s.Grid1().cell_type(1, 26), grid::CellType::CheckBox);
    EXPECT_EQ(s.Grid1().text(0, c.alm_rows), std::string(" ") + c.last_alm_title);
    EXPECT_EQ(s.Grid1().value(1, 3), "1") << "the saved tick of report 3";
    EXPECT_EQ(s.Grid1().text(1, 3), "Yes");
    EXPECT_FALSE(s.button3d("Command3").enabled());

    s.Grid2().user_click(1, 2);
    EXPECT_TRUE(alm::part_changed[alm::Screen::Reports]);
    EXPECT_TRUE(s.button3d("Command3").enabled());
    s.button3d("Command3").user_click();
    const std::string saved = rig.selection(0);
    EXPECT_EQ(line_count(saved), static_cast<size_t>(c.lines));
    // Grid1 row 3 is line 3; Grid2 row 2 follows the ALM rows less the section row.
    EXPECT_EQ(saved, ticks(c.lines, {3, c.alm_rows - 1 + 2}));
    EXPECT_FALSE(alm::part_changed[alm::Screen::Reports]);
    alm::bank_edition = false;
}

INSTANTIATE_TEST_SUITE_P(Editions, ReportSetEdition,
                         ::testing::Values(EditionCase{"CreditUnion", false, 36, 22, 57, "Shocked Gap Report"},
                                           EditionCase{"Bank", true, 37, 24, 60, "Risk Weight Report"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportSets, NamingAddsASetAndWritesTheListCancelKeepsTheTicksUnsaved) {
    ReportSetsRig rig;
    rig.sets({"Default"});
    alm::ReportSetsScreen& s = rig.open();
    s.Grid1().user_click(1, 5);
    s.button3d("Command4").user_click();
    ASSERT_TRUE(s.fpText1().visible());
    EXPECT_EQ(s.fpText1().text(), "?");

    // Cancel: the ticks are still unsaved and the screen says so.
    s.fpText1().set_text("Q1");
    rig.user.answer_when("Do you wish to save the selections as \nQ1?", dialogs::Answer::Cancel);
    // Moving the focus off the name box is what ends the naming and brings up the question, so the
    // answer has to be scripted before this call.
    s.Grid1().set_focus();
    EXPECT_FALSE(s.fpText1().visible());
    EXPECT_TRUE(alm::part_changed[alm::Screen::Reports]);
    EXPECT_TRUE(s.button3d("Command3").enabled());
    EXPECT_FALSE(fs::exists(rig.folder / "reports/rports01.ctl"));

    s.button3d("Command4").user_click();
    s.fpText1().set_text("Q1");
    rig.user.answer_when("Do you wish to save the selections as \nQ1?", dialogs::Answer::OK);
    s.Grid1().set_focus();
    // The new set takes the next free number and becomes the current one, so both numbers at the
    // head of the list are 1.
    EXPECT_EQ(rig.read("reports.ctl"), " 1 \r\n 1 \r\nDefault\r\nQ1\r\n");
    // The new file takes the ticks on show: 3 came from the Default set, and 5 was clicked before
    // the cancelled attempt and survived it.
    EXPECT_EQ(rig.selection(1), ticks(57, {3, 5}));
    EXPECT_EQ(s.List1().list_count(), 2);
    EXPECT_EQ(s.List1().text(), "Q1");
    EXPECT_EQ(s.form().caption(), "Printed Reports - Q1");
    EXPECT_FALSE(alm::part_changed[alm::Screen::Reports]);
}

TEST(ReportSets, NamingTheDefaultOrAHundredAndFirstSetIsRefused) {
    ReportSetsRig rig;
    std::vector<std::string> names{"Default"};
    // Fills the numbers 0 to 99, so one more set would have the number 100 and the file
    // rports100.ctl.
    for (int i = 1; i < 100; ++i) names.push_back("Set " + std::to_string(i));
    rig.sets(names);
    alm::ReportSetsScreen& s = rig.open();
    const std::string list_before = rig.read("reports.ctl");

    for (const char* name : {"Default", "One more"}) {
        s.Grid1().user_click(1, 5);
        s.button3d("Command4").user_click();
        s.fpText1().set_text(name);
        rig.user.answer_when("Do you wish to save the selections as", dialogs::Answer::OK);
        rig.user.answer_when(std::string(name) == "Default" ? "You may not save over the Default report."
                                                             : "There are already 100 report sets.",
                             dialogs::Answer::OK);
        s.Grid1().set_focus();
        // A refused name stays open for correction, unlike Cancel, which hides the box.
        EXPECT_TRUE(s.fpText1().visible()) << name;
        // The name is emptied before the focus moves again, which ends this round without a name
        // to save and lets the next one start from Command4.
        s.fpText1().set_text("");
        s.Grid1().set_focus();
    }
    EXPECT_EQ(rig.read("reports.ctl"), list_before);
    // Row 5 was clicked in both rounds, yet the Default file still holds only its own tick: a
    // refusal writes neither the list nor a selection.
    EXPECT_EQ(rig.selection(0), ticks(57, {3}));
    EXPECT_FALSE(fs::exists(rig.folder / "reports/rports100.ctl"));
}

TEST(ReportSets, DeletingASetMovesTheLaterSetsDown) {
    ReportSetsRig rig;
    rig.sets({"Default", "Q1", "Q2", "Q3"}, 1);
    alm::ReportSetsScreen& s = rig.open();
    ASSERT_EQ(s.List1().text(), "Q1");
    // (38 - 2) x 2 / 3 = 24 blanks before the name.
    rig.user.answer_when("Are you sure you want to delete the \n" + std::string(24, ' ') +
                             "'Q1'\n                   report set?",
                         dialogs::Answer::Yes);
    s.button("Command5").user_click();
    // The current number stays 1 and now means Q2, while the highest falls from 3 to 2. The files
    // follow the names: 2 becomes 1, 3 becomes 2, and number 3 is gone.
    EXPECT_EQ(rig.read("reports.ctl"), " 1 \r\n 2 \r\nDefault\r\nQ2\r\nQ3\r\n");
    EXPECT_EQ(rig.selection(1), ticks(57, {5})) << "the former set 2";
    EXPECT_EQ(rig.selection(2), ticks(57, {6})) << "the former set 3";
    EXPECT_FALSE(fs::exists(rig.folder / "reports/rports03.ctl"));
    EXPECT_EQ(s.List1().list_count(), 3);
    EXPECT_EQ(s.Grid1().value(1, 5), "1") << "set 1 on show is the former set 2";

    // The default set stays.
    s.List1().user_select(0);
    rig.user.answer_when("The default report set may not be deleted.", dialogs::Answer::OK);
    s.button("Command5").user_click();
    EXPECT_EQ(s.List1().list_count(), 3);
}

TEST(ReportSets, DeleteThatCannotMoveAFileSaysSoAndKeepsTheListAndFilesTogether) {
    ReportSetsRig rig;
    rig.sets({"Default", "Q1", "Q2", "Q3"}, 1);
    alm::ReportSetsScreen& s = rig.open();
    {
        // Held by a writer of this program: it cannot be moved.
        rt::TextWriter holder(rt::resolve_path(rig.folder.path().string(), "reports/rports03.ctl"));
        // Deleting Q1 needs file 2 moved to 1 and file 3 to 2, and the second move is the one that
        // is blocked. The writer lives only in this block, so it is closed before the files are
        // read back.
        rig.user.answer_when("Are you sure you want to delete", dialogs::Answer::Yes);
        rig.user.answer_when("The report set Q1 could not be deleted.", dialogs::Answer::OK);
        s.button("Command5").user_click();
    }
    EXPECT_EQ(rig.read("reports.ctl"), " 1 \r\n 3 \r\nDefault\r\nQ1\r\nQ2\r\nQ3\r\n");
    // Each file must still carry its own tick, 3 to 6. A half-done delete would show here as a
    // file with its neighbour's tick or none at all.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(rig.selection(i), ticks(57, {i + 3})) << i;
    EXPECT_EQ(s.List1().list_count(), 4);
}

TEST(ReportSets, MissingSelectionFileLoadsUnticked) {
    ReportSetsRig rig;
    rig.sets({"Default", "Q1"}, 1);
    fs::remove(rig.folder / "reports/rports01.ctl");
    alm::ReportSetsScreen& s = rig.open();
    // Row 26 is the section heading, which has no box and so no value to compare.
    for (int row = 1; row <= s.Grid1().max_rows(); ++row)
        if (row != 26) { EXPECT_EQ(s.Grid1().value(1, row), "0") << row; }
}

TEST(ReportSets, PrintReportsPrintsTheTickedReportsOrSaysThereAreNone) {
    ReportSetsRig rig;
    rig.sets({"Default"});
    rig.folder.write("reports/rports00.ctl", ticks(57));
    rig.folder.write("pageno.ctl", " 0 \r\n");
    alm::ReportSetsScreen& s = rig.open();

    // The contents row alone gives no page without page numbering.
    s.Grid1().user_click(1, 2);
    rig.user.answer_when(alm::no_reports_message, dialogs::Answer::OK);
    s.button("Command1").user_click();
    EXPECT_EQ(rig.chooser.times_shown(), 0);

    rig.folder.write("pageno.ctl", " 1 \r\n");
    rig.scenario_file("header.rpt", "\\W80 \r\nBoard Cover\r\n\\F\r\n");
    rig.scenario_file("contents.rpt", "\\W80 \r\n");
    rig.scenario_file("almexec.rpt", "\\W80 \r\nExecutive Summary Text\r\n\\F\r\n");
    // These join row 2, which is still ticked. None of the ticks has been saved, so printing has
    // to go by the grid and not by the file.
    for (int row : {1, 3, 4}) s.Grid1().user_click(1, row);
    s.button("Command1").user_click();
    // The printer is chosen once for the whole batch, not once per report.
    EXPECT_EQ(rig.chooser.times_shown(), 1);
    const std::string printed = rig.inkjet->log_text();
    EXPECT_NE(printed.find("Board Cover"), std::string::npos);
    EXPECT_NE(printed.find("Executive Summary Text"), std::string::npos);
    // A ticked report without a file gets a page saying so, and the other reports are still
    // printed.
    EXPECT_NE(printed.find("Report nmdvalue.rpt is Missing."), std::string::npos) << printed;
}

TEST(ReportSets, ClosingWithChangesAsksAndCancelKeepsTheScreen) {
    ReportSetsRig rig;
    rig.sets({"Default"});
    alm::ReportSetsScreen& s = rig.open();
    s.Grid1().user_click(1, 4);
    rig.user.answer_when("Do you wish to save the changes in\nReport selections?", dialogs::Answer::Cancel);
    // Cancel makes unload return false and leaves the form loaded with its ticks, which is why the
    // same screen can be closed again below with Yes.
    EXPECT_FALSE(s.form().unload());
    EXPECT_TRUE(alm::close_cancelled);
    rig.user.answer_when("Do you wish to save the changes in\nReport selections?", dialogs::Answer::Yes);
    EXPECT_TRUE(s.form().unload());
    EXPECT_EQ(rig.selection(0), ticks(57, {3, 4}));
    EXPECT_FALSE(alm::part_open[alm::Screen::Reports]);
}

TEST(DiagnosticReports, MoreThanTenPagesAskFirstTenPrintAtOnce) {
    ReportSetsRig rig;
    std::string pages;
    // Five pages, each closed by its own \F. Two files of this kind make exactly ten, the largest
    // number that prints without a question.
    for (int i = 1; i <= 5; ++i) pages += "\\W80 \r\nPage " + std::to_string(i) + "\r\n\\F\r\n";
    rig.scenario_file("invcash.rpt", pages);
    rig.scenario_file("invcashs.rpt", pages);
    ASSERT_TRUE(alm::show_window("DiagReports"));
    alm::DiagReportsScreen& s = alm::diag_reports_screen();
    EXPECT_EQ(s.Grid1().text(0, 6), " Member Business Loan Switches");
    s.Grid1().user_click(1, 1);
    s.Grid1().user_click(1, 2);
    s.button("Command1").user_click();
    EXPECT_EQ(rig.chooser.times_shown(), 1) << "ten pages print without a question";

    // The missing report counts as one page, so the total is 5 + 5 + 1 = 11 and the question
    // appears.
    s.Grid1().user_click(1, 3);  // never produced: one missing-report page
    EXPECT_EQ(alm::diag_pages_question(11),
              "There are  11 pages of Diagnostic Reports.\nDo you still wish to print the Diagnostic Reports?");
    rig.user.answer_when(alm::diag_pages_question(11), dialogs::Answer::No);
    s.button("Command1").user_click();
    // Still 1 from the first printing: after No the chooser is not even shown.
    EXPECT_EQ(rig.chooser.times_shown(), 1);

    // The ticks of this screen are not kept, so closing it needs no scripted answer, unlike the
    // report sets screen.
    s.form().unload();
    ASSERT_TRUE(alm::show_window("DiagReports"));
    EXPECT_EQ(s.Grid1().value(1, 1), "0") << "every opening starts unticked";
}

}  // namespace
}  // namespace tessaly::test
