// The parameter screens in the program around them: files that cannot be
// read whole, the save-all and the run's collection by edition, the menus
// they hold back, Help and Print Data.
#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/output/input_report.h"
#include "almgui/output/report_printing.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/statement/screen_rules.h"
#include "platform/help/help.h"
#include "platform/library/library.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using dialogs::Answer;

// An empty class of its own gives these tests a separate suite name and a common base for the
// parameterized suites below.
class ParamProgram : public test_rig::ParamRig {};

// ---- Data files that cannot be read whole ----------------------------------------

struct BadFileCase {
    // The window is opened by name, the file is damaged or removed first, and one cell is then
    // checked for its neutral text.
    const char* name;
    const char* window;
    const char* file;
    const char* bytes;  // nullptr: no file
    int row;            // a cell that opens neutral
    const char* neutral;
};

class UnreadableFile : public ParamProgram, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnreadableFile, OneMessageNamesTheFile_TheScreenOpensNeutralAndUnchanged_NothingIsWritten) {
    const BadFileCase& c = GetParam();
    // The restart comes before the damage, so the bytes written next are the ones the screen finds
    // when it opens.
    restart_as(true);
    const fs::path path = dir / "ALM01" / c.file;
    if (c.bytes)
        dir.write(std::string("ALM01/") + c.file, c.bytes);
    else
        fs::remove(path);
    // The answer is tied to the file's name, so a message that names some other file does not
    // match it.
    user.answer_when(c.file, Answer::OK);
    ASSERT_TRUE(show_window(c.window));
    ParamScreen* s = open_param_screen(c.window);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find(std::string("The data file ") + c.file), std::string::npos);
    EXPECT_FALSE(s->changed());
    // The neutral values that stand in for the file do not count as an edit, so there is nothing
    // to save.
    EXPECT_FALSE(s->save_button().enabled());
    // A screen whose input begins in column 1 is checked there, the others in column 2. In the
    // short files the row lies beyond the last line given, and in Short15 row 9 would need a ninth
    // line where there are two.
    EXPECT_EQ(s->grid().text(s->spec().first_col == 1 ? 1 : 2, c.row), c.neutral);
    ASSERT_TRUE(s->close_button().user_click());
    // Closing must not create a missing file, and a damaged one has to keep its bytes exactly, so
    // that the user can still repair it.
    EXPECT_EQ(fs::exists(path), c.bytes != nullptr);
    if (c.bytes) {
        EXPECT_EQ(dir.read(std::string("ALM01/") + c.file), c.bytes);
    }
}

// The O in "-3OO" and "2O" is a letter. The riskwgt.dat with "2O" has all nine lines, so it fails
// on its content and not on its length.
INSTANTIATE_TEST_SUITE_P(
    Parts11A14A15, UnreadableFile,
    ::testing::Values(BadFileCase{"Missing11A", "NEV_guidelines", "almpolcy.dat", nullptr, 8, "0"},
                      BadFileCase{"Short11A", "NEV_guidelines", "almpolcy.dat", "-300\r\n5%\r\n\r\nX\r\n", 2, "0"},
                      BadFileCase{"LetterInAShock11A", "NEV_guidelines", "almpolcy.dat",
                                  "-3OO\r\n5%\r\n\r\nX\r\n-200\r\n\r\n\r\n\r\n", 1, "0"},
                      BadFileCase{"Missing14A", "TaxRates", "taxrates.dat", nullptr, 2, "0.00"},
                      BadFileCase{"Short15", "RiskWgt", "riskwgt.dat", "20\r\n20\r\n", 9, "0.00"},
                      BadFileCase{"LetterInAWeight15", "RiskWgt", "riskwgt.dat",
                                  "20\r\n2O\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n", 2, "0.00"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(ParamProgram, AScreenOpenedOnAMissingFileWritesItWholeOnSave) {
    fs::remove(dir / "ALM01" / "riskwgt.dat");
    restart_as(true);
    // Removed again after the restart, because what matters is that the file is missing at the
    // moment the screen opens.
    fs::remove(dir / "ALM01" / "riskwgt.dat");
    user.answer_when("riskwgt.dat", Answer::OK);
    ParamScreen& s = open_15();
    s.grid().user_enter(RateColumnScreen::rate_col, 3, "50");
    ASSERT_TRUE(s.save_button().user_click());
    EXPECT_EQ(scenario("riskwgt.dat"), "0\r\n0\r\n50\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

// ---- Collection by edition ------------------------------------------------------------

struct EditionCase {
    // In the cases below the run and the save-all write the tax rates in the bank edition but not
    // in the credit-union one, although the screen is open and changed in both.
    const char* name;
    bool bank;
    bool writes_tax_rates;
};

class Collection : public ParamProgram, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(Collection, TheSaveAllAndTheRunWriteWhatTheEditionCollects) {
    const EditionCase& c = GetParam();
    restart_as(c.bank);
    fs::create_directory(dir / "temp");
    // Opened as the program would: the credit-union menus do not show them.
    ASSERT_TRUE(show_window("TaxRates"));
    ASSERT_TRUE(show_window("RiskWgt"));
    open_param_screen("TaxRates")->grid().user_enter(RateColumnScreen::rate_col, 1, "7.25");
    open_param_screen("RiskWgt")->grid().user_enter(RateColumnScreen::rate_col, 1, "20");
    // Kept before anything is saved, for the edition that must leave this file alone.
    const std::string taxes_before = scenario("taxrates.dat");

    Integer status = 0;
    // The run's collection comes first because it leaves the changed flags set, so the save-all
    // below still finds both screens to save. In the opposite order the flags would already be
    // cleared.
    save_changed_for_run(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("riskwgt.dat").substr(0, 4), "20\r\n") << "the run's copy";
    // The run's copies go to the working folder, so a file's presence there shows whether the
    // edition collected it.
    EXPECT_EQ(fs::exists(dir / "taxrates.dat"), c.writes_tax_rates);
    EXPECT_TRUE(part_changed[Screen::RiskWgt]) << "the run leaves the flag";

    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(scenario("riskwgt.dat").substr(0, 4), "20\r\n");
    EXPECT_FALSE(part_changed[Screen::RiskWgt]);
    if (c.writes_tax_rates) {
        // The first line is the rate typed above and the second the 21 that was already on the
        // screen: a save writes all the rates, not just the edited one.
        EXPECT_EQ(scenario("taxrates.dat"), "7.25\r\n21\r\n");
        EXPECT_FALSE(part_changed[Screen::TaxRates]);
    } else {
        EXPECT_EQ(scenario("taxrates.dat"), taxes_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Collection,
                         ::testing::Values(EditionCase{"CreditUnion", false, false}, EditionCase{"Bank", true, true}),
                         [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

TEST_F(ParamProgram, AFailing11ACheckInTheSaveAllLeaves11AChangedAndTheStatusMinusOne) {
    NevGuidelinesScreen& s = open_11a();
    const std::string before = scenario("almpolcy.dat");
    // -500 in row 8 is lower than the shocks above it, so the ascending order breaks and the check
    // made before saving fails.
    s.grid().user_enter(nev_col::shock, 8, "-500");
    user.answer_when("ascending order", Answer::OK);
    Integer status = 0;
    save_all_changed(status);
    // The failure reaches the caller as the status. The flag stays set and the file keeps its old
    // bytes, so the edit is still there to be corrected and saved.
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(part_changed[Screen::NEV_guidelines]);
    EXPECT_EQ(scenario("almpolcy.dat"), before);
    // The check complains once for the whole save-all.
    EXPECT_EQ(user.boxes().size(), 1u);
}

// ---- The menus they hold back -----------------------------------------------------------

TEST_F(ParamProgram, TheMenusDisabledAreExactlyThoseTheOpenScreensHoldBack) {
    restart_as(true);
    // Collects the governed items that are disabled in the real menus, to be compared with what
    // the rules give for the parts now open. Sets compare without regard to order, and equality
    // catches an item wrongly disabled as well as one wrongly left enabled.
    const auto disabled_now = [this] {
        std::set<std::string> off;
        for (const std::string& name : governed_menu_items(true))
            if (!item(name.c_str()).enabled()) off.insert(name);
        return off;
    };
    NevGuidelinesScreen& nev = open_11a();
    EXPECT_EQ(disabled_now(), disabled_menu_items(part_open, true));
    EXPECT_FALSE(item("enter_date_of_run").enabled());

    ParamScreen& taxes = open_14a();
    EXPECT_EQ(disabled_now(), disabled_menu_items(part_open, true));
    EXPECT_FALSE(item("enter_date_of_run").enabled());

    // 14A alone holds nothing back: Date of Run comes back when 11A closes.
    ASSERT_TRUE(nev.close_button().user_click());
    EXPECT_TRUE(taxes.is_open());
    EXPECT_EQ(disabled_now(), disabled_menu_items(part_open, true));
    // The comparison above would also hold if the rules and the menus agreed on a wrong item, so
    // the empty set is checked separately.
    EXPECT_TRUE(disabled_now().empty());
    EXPECT_TRUE(item("enter_date_of_run").enabled());
}

// ---- Help and the menus of each edition -----------------------------------------------

TEST_F(ParamProgram, HelpFromEachWindowGivesItsTopic) {
    restart_as(true);
    help::stand_in().clear();
    struct Topic {
        const char* item;
        const char* window;
        int context;
    };
    for (const Topic& t : {Topic{"enter_part11a", "NEV_guidelines", 1110}, Topic{"enter_part14a_bank", "TaxRates", 1150},
                           Topic{"enter_part15", "RiskWgt", 1180}}) {
        // The loop checks three windows, so a failure has to say which one it came from.
        SCOPED_TRACE(t.window);
        ParamScreen& s = open_by_menu(t.item, t.window);
        // The help icon gives the topic of the active window. The earlier windows stay open
        // through the loop, so the new one must be in front before the click.
        EXPECT_EQ(main->active_child(), &s.form());
        // Cleared again after opening, so the last call recorded can come from nothing but this
        // click.
        help::stand_in().clear();
        ASSERT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        ASSERT_FALSE(help::stand_in().calls().empty());
        EXPECT_EQ(help::stand_in().calls().back().context, t.context);
    }
    help::stand_in().clear();
}

TEST_F(ParamProgram, TheCreditUnionMenusShow11AOnly) {
    EXPECT_TRUE(item("enter_part11a").visible());
    EXPECT_FALSE(item("enter_part14_bank").visible());
    EXPECT_FALSE(item("enter_part15").visible());
    restart_as(true);
    for (const char* name : {"enter_part11a", "enter_part14_bank", "enter_part14a_bank", "enter_part15"})
        EXPECT_TRUE(item(name).visible()) << name;
    // This item stays hidden in the bank edition too, although the items beside it are shown.
    EXPECT_FALSE(item("enter_part14c_bank").visible());
}

// ---- Print Data ---------------------------------------------------------------------------

struct PrintCase {
    // The typed value goes into the screen's first input column at the given row. The copy is
    // compared by its beginning, so a long one such as Part 12A's needs no full listing.
    const char* name;
    const char* item;
    const char* window;
    const char* entry;
    const char* copy;
    int row;
    const char* typed;
    const char* expected_copy_start;
};

// The formatter and the printer come from PrintDataParts, the screens and the scenario from
// ParamProgram.
class PrintData : public ParamProgram,
                  public ::testing::WithParamInterface<PrintCase>,
                  protected test_rig::PrintDataParts {
protected:
    void SetUp() override {
        ParamProgram::SetUp();
        // The bank edition is needed because its menus show Parts 14A and 15. The print parts are
        // set up after the restart, on the program that the test will use.
        restart_as(true);
        set_up(dir);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, while the rig they were set up on still
        // exists.
        tear_down();
        ParamProgram::TearDown();
    }
};

// The unsaved values go to the print copy in the working folder; the data
// file and the changed flag stay; the 11A copy is written out of order too.
TEST_P(PrintData, TheCopyOfTheUnsavedScreenIsFormattedAndPrinted) {
    const PrintCase& c = GetParam();
    ParamScreen& s = open_by_menu(c.item, c.window);
    // Read before the entry, so the later comparison shows that printing did not save.
    const std::string saved = scenario(s.spec().data_file);
    s.grid().user_enter(s.spec().first_col, c.row, c.typed);
    ASSERT_TRUE(s.changed());
    std::string argument, copy;
    // Stands in for the report formatter. The print copy is read during the call, at the moment
    // the formatter would use it, and is handed back through temp.out as the report text.
    formatter.add(formatter_library, c.entry, [&](std::string* text) {
        argument = *text;
        copy = dir.read(c.copy);
        dir.write("temp.out", "\\W80 \r\n" + copy);
    });
    ASSERT_TRUE(main->get<forms::ThreeDButton>("print_icon").user_click());
    // The streamed text is evaluated just when the check fails, so the first box is not asked for
    // when there are none.
    EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
    ASSERT_EQ(formatter.calls().size(), 1u);
    EXPECT_EQ(argument, formatter_folder_argument(dir.path().string()));
    EXPECT_EQ(copy.substr(0, std::string(c.expected_copy_start).size()), c.expected_copy_start);
    // One job; a copy longer than a page goes on over the pages it needs.
    EXPECT_EQ(printer->jobs_sent(), 1);
    EXPECT_GE(printer->pages_sent(), 1);
    // The typed value has to pass from the grid to the print copy, through the formatter's output
    // and on to the printer, so finding it in the log covers the whole path.
    EXPECT_NE(printer->log_text().find(c.typed), std::string::npos) << printer->log_text();
    EXPECT_EQ(scenario(s.spec().data_file), saved);
    EXPECT_TRUE(s.changed());
    // Printing is not a save: the edit is still pending and can still be saved.
    EXPECT_TRUE(s.save_button().enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Parts11A14A15, PrintData,
    ::testing::Values(PrintCase{"RiskWgt", "enter_part15", "RiskWgt", "risk_wgt_rpt", "riskwgt.tmp", 2, "37.5",
                                "0\r\n37.5\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n"},
                      PrintCase{"TaxRates", "enter_part14a_bank", "TaxRates", "tax_rates_rpt", "taxrates.tmp", 2,
                                "33.3", "6\r\n33.3\r\n"},
                      PrintCase{"DecayRates", "enter_part12a_bank", "DecayRates", "nmd_decay_rpt", "decay.tmp", 3,
                                "777", "0\r\n0\r\n777 "},
                      PrintCase{"NEV_guidelinesOutOfOrder", "enter_part11a", "NEV_guidelines", "fmv_rpt_a",
                                "almpolcy.tmp", 2, "-900", "-300\r\n5%\r\n\r\nNONE\r\n-900\r\n"}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
