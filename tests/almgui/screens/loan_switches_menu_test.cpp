// The loan-line switches as the program reaches them from the Options menu:
// the boxes by line and edition, the click a Part 4 amount refuses, Save
// writing mbllines.dat with the lines the individual-loan screen now feeds
// (one unit, which a failure at any file leaves as it was), the closing
// prompt, Help, and the menu items held back while the screen is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/business_loans/loan_switches.h"
#include "almgui/param_frame/param_frame.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/business_loans/part1g_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

// Every line by hand (Part 4 with Parts 6 and 7).
const char* const all_by_hand =
    "0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n0 0 1\r\n";

// The statement of the rig with line 23 at $0.
std::string statement_with_line_23_at_0() {
    std::string out;
    for (int line = 1; line <= 119; ++line) out += rt::print_form(rt::Long(line == 23 ? 0 : 10 * line)) + "\r\n";
    return out;
}

// The whole box text is matched, so the title's padding to 24 characters and the places of the
// line breaks are part of what is tested.
const std::string refusal_22 = "Amount entered on Line# 22 " + part1e_rig::pad("Line title 22", 24) +
                               "\n in Part 4--Financial Statement must be $0 before\n"
                               "selecting a different screen for that line to utilize.";

// Fixture for the switches screen opened from a real main menu. SetUp only lays down files and
// clears shared state; a test calls start() itself, because the edition is chosen there and the
// menu is built for it. item() and open_switches() need start() to have run, since they go through
// the main form.
class LoanSwitches : public part1g_rig::Part1gRig {
protected:
    void SetUp() override {
        Part1gRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        scenario_file("mbllines.dat", all_by_hand);
        scenario_file("finance.dat", statement_with_line_23_at_0());
        // Two loans on line 23, one on line 22.
        std::vector<part1g_rig::Loan> loans(3);
        loans[0].line = 23, loans[0].balance = 100, loans[0].rate = 4;
        loans[1].line = 23, loans[1].balance = 300, loans[1].rate = 8;
        loans[2].line = 22, loans[2].balance = 900;
        scenario_file("ifrmbls.dat", part1g_rig::ifrmbls(loans));
    }
    void start(bool bank = false) {
        // The edition is stored before the menu is built and the screens are installed;
        // open_switches() later reads the same flag to pick the item to click.
        bank_edition = bank;
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        // Zero switches the injected failures off. That comes first, so neither closing the screen
        // here nor a later test can run into a failure left armed.
        rt::fail_nth_write_for_tests(0);
        rt::fail_nth_sync_for_tests(0);
        // The screen object can exist while its form is already unloaded, so both are tested. A No
        // is queued in case the screen asks about changes, and is taken back if no question came
        // up, or it would answer some later box.
        if (MblsSwitches* s = screen_open(); s && s->form().loaded()) {
            user.answer(Answer::No);  // where it holds changes
            s->form().unload();
            user.take_back_unused_answers();
        }
        main.reset();
        help::stand_in().clear();
        Part1gRig::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }
    // Gives null when no such screen is open, which the tests for missing files rely on.
    MblsSwitches* screen_open() { return dynamic_cast<MblsSwitches*>(open_param_screen("MBLsSwitches")); }
    MblsSwitches& open_switches() {
        EXPECT_TRUE(item(bank_edition ? "enterMBLsSwitches_bank" : "enterMBLsSwitches").user_click());
        MblsSwitches* s = screen_open();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Lists the ticked columns of a row: 1 and 2 are the two loan screens, 3 is entry by hand. A
    // result of {3} therefore also proves that columns 1 and 2 are clear.
    std::vector<int> ticks(MblsSwitches& s, int row) {
        std::vector<int> out;
        for (int c = 1; c <= 3; ++c)
            if (s.ticked(c, row)) out.push_back(c);
        return out;
    }
    // The bytes of the three files Save writes, in one value, so that a single comparison shows
    // whether any of them moved.
    std::vector<std::string> files() {
        return {scenario_bytes("mbllines.dat"), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")};
    }

    std::unique_ptr<forms::Form> main;
};

TEST_F(LoanSwitches, OpensWithItsCaptionsAndHeldBackItems_HelpGivesItsTopic) {
    // Both editions run in one test, so the end of each pass has to take down the main form and
    // the screen modules before start() builds them again.
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        start(bank);
        MblsSwitches& s = open_switches();
        grid::Sheet& g = s.grid();
        EXPECT_EQ(s.form().caption(), bank ? "Switches for Commercial Loans" : "Switches for Member Business Loans");
        EXPECT_EQ(s.heading()->caption(), std::string(bank ? "Switches for Commercial Loans"
                                                            : "Switches for Member Business Loans") +
                                              ": Lines 22-25, 37-40 and 44");
        // The bank text has a line break after "for any" and the credit union text has none. The
        // rest of the note is shared.
        EXPECT_EQ(s.note().caption(),
                  std::string(bank ? "If the Commercial Loan Screens in Parts 1E, 1F, 1G or 1H are selected below "
                                     "for any \n"
                                   : "If the Member Business Loan Screens in Parts 1E, 1F, 1G or 1H are selected below "
                                     "for any ") +
                      "categories, the data for those loan categories must be entered in Parts 1E, 1F, 1G or 1H "
                      "rather than in Part 4, Part 6, or Part 7 of the Program. ");
        ASSERT_EQ(g.max_rows(), 10);
        const std::vector<std::string> row0 = {"Fixed-Rate Categories", "Use Part 1E", "Use Part 1G", "Use Part 6"};
        const std::vector<std::string> row5 = {"Variable-Rate Categories", "Use Part 1F", "Use Part 1H",
                                               "Use Part 7"};
        for (int c = 0; c <= 3; ++c) {
            EXPECT_EQ(g.text(c, 0), row0[static_cast<size_t>(c)]);
            EXPECT_EQ(g.text(c, 5), row5[static_cast<size_t>(c)]);
        }
        EXPECT_EQ(g.text(0, 1), "22 " + part1e_rig::pad("Line title 22", 24));
        EXPECT_EQ(g.text(0, 10), "44 " + part1e_rig::pad("Line title 44", 24));
        for (int r : {1, 4, 6, 10}) EXPECT_EQ(ticks(s, r), std::vector<int>{3}) << r;
        EXPECT_EQ(g.cell(1, 5).type(), grid::CellType::StaticText);
        EXPECT_EQ(g.active_row(), 1);
        EXPECT_EQ(g.active_col(), 1);
        EXPECT_FALSE(s.save_button().enabled());

        // The credit union's Enter Data items are held back; the bank's are not.
        for (const char* name : {"enter_date_of_run", "enter_part4", "enter_part5c", "enter_part6"})
            EXPECT_FALSE(item(name).enabled()) << name;
        // Comparing with the edition flag covers both cases: disabled for the credit union, where
        // bank is false, and enabled for the bank.
        for (const char* name : {"enter_part1e", "enter_part1f", "enter_part1g", "enter_part1h"})
            EXPECT_EQ(item(name).enabled(), bank) << name;
        if (bank) {
            for (const char* name :
                 {"enter_part1e_bank", "enter_part1f_bank", "enter_part1g_bank", "enter_part1h_bank"})
                EXPECT_TRUE(item(name).enabled()) << name;
        }

        EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        ASSERT_FALSE(help::stand_in().calls().empty());
        // Both editions lead to the same help topic.
        EXPECT_EQ(help::stand_in().calls().back().context, 3250);
        // Nothing was changed, so the form unloads without a question and gives the items back.
        s.form().unload();
        for (const char* name : {"enter_date_of_run", "enter_part1e", "enter_part1f", "enter_part1g", "enter_part1h",
                                 "enter_part4", "enter_part5c", "enter_part6"})
            EXPECT_TRUE(item(name).enabled()) << name;
        main.reset();
        clear_screen_modules();
    }
}

// After closing, an item another open screen holds back stays disabled.
TEST_F(LoanSwitches, ClosingGivesBackEachItemUnderItsRule) {
    start();
    scenario_file("frmbls.dat", "0\r\n0\r\n");
    scenario_file("Part1H_update_status.dat", "0\r\n");
    ASSERT_TRUE(item("enter_date_of_run").enabled());
    MblsSwitches& s = open_switches();
    EXPECT_FALSE(item("enter_part1e").enabled());
    s.form().unload();
    // Part 1E now does the holding back. It blocks the switches, Part 4 and Date of Run but leaves
    // Part 6 open, unlike the switches screen, which holds back Part 6 as well.
    ASSERT_TRUE(item("enter_part1e").user_click());
    EXPECT_FALSE(item("enterMBLsSwitches").enabled());
    EXPECT_FALSE(item("enter_part4").enabled());
    EXPECT_FALSE(item("enter_date_of_run").enabled());
    EXPECT_TRUE(item("enter_part6").enabled());
    ASSERT_NE(part1e_screen(), nullptr);
    ASSERT_TRUE(part1e_screen()->close());
    for (const char* name : {"enterMBLsSwitches", "enter_part4", "enter_part5c", "enter_date_of_run"})
        EXPECT_TRUE(item(name).enabled()) << name;
}

TEST_F(LoanSwitches, ALineWithAPart4AmountKeepsItsSavedColumn) {
    start();
    MblsSwitches& s = open_switches();
    grid::Sheet& g = s.grid();
    const std::vector<std::string> before = files();
    user.answer_when(refusal_22, Answer::OK);
    g.user_click(1, 1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(ticks(s, 1), std::vector<int>{3});
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.save_button().enabled());
    // Its saved column takes the click and stays ticked.
    g.user_click(3, 1);
    EXPECT_EQ(ticks(s, 1), std::vector<int>{3});
    // The accepted click marks the screen as changed although the tick did not move. No second box
    // appears, and the files stay as they were because nothing has been saved.
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(files(), before);
}

TEST_F(LoanSwitches, KeysStayInsideTheTenRowsAndThreeColumns) {
    start();
    MblsSwitches& s = open_switches();
    grid::Sheet& g = s.grid();
    namespace keys = forms::keys;
    struct Case {
        const char* name;
        int key;
        std::pair<int, int> from, to;  // column, row
    };
    // Down from row 4 stops on heading row 5 instead of skipping it, and the arrows stay put at
    // the edges. Enter goes one column to the right, from (1, 3) to (2, 3). Home and End go to the
    // opposite corners, (1, 1) and (3, 10).
    const Case cases[] = {
        {"Down into the heading row", keys::Down, {2, 4}, {2, 5}},
        {"Down on row 10", keys::Down, {2, 10}, {2, 10}},
        {"Up on row 1", keys::Up, {2, 1}, {2, 1}},
        {"Left on column 1", keys::Left, {1, 3}, {1, 3}},
        {"Right on column 3", keys::Right, {3, 3}, {3, 3}},
        {"Enter", keys::Return, {1, 3}, {2, 3}},
        {"Home", keys::Home, {3, 7}, {1, 1}},
        {"End", keys::End, {1, 2}, {3, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g.set_active_cell(k.from.first, k.from.second);
        EXPECT_EQ(g.user_press_key(k.key), 0);
        EXPECT_EQ(g.active_col(), k.to.first);
        EXPECT_EQ(g.active_row(), k.to.second);
    }
    // Moving the active cell does not touch the ticks, so Save has nothing new to write.
    EXPECT_FALSE(s.changed());
}

TEST_F(LoanSwitches, Line23MovedToPart1G_SavesTheSwitchesAndTheSumOfIts1GLoans) {
    start();
    MblsSwitches& s = open_switches();
    grid::Sheet& g = s.grid();
    g.user_click(2, 2);
    ASSERT_EQ(ticks(s, 2), std::vector<int>{2});
    ASSERT_TRUE(s.changed());
    s.save_button().user_click();
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(s.changed());
    // Save writes all nine rows in its own padded layout, not just the changed one, so the bytes
    // differ from the file SetUp wrote even where the switches are the same.
    EXPECT_BYTES_EQ(scenario_bytes("mbllines.dat"),
                    "0   0   1    \r\n0   1   0    \r\n0   0   1    \r\n0   0   1    \r\n0   0   1    \r\n"
                    "0   0   1    \r\n0   0   1    \r\n0   0   1    \r\n0   0   1    \r\n");
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 23), " 400 ");
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 22), " 220 ");  // by hand, as it was
    EXPECT_EQ(finance_amount[23], 400);
    EXPECT_EQ(part5c_yield[23], 7);
    // The save also updates the program's own tables, not just the files. line_switch is indexed
    // by the line number, 23, and not by the grid row, 2, with the column second.
    EXPECT_TRUE(line_switch[23][2]);
    EXPECT_FALSE(line_switch[23][3]);
    // What the screen remembers of its opening stays: line 23 moves on freely.
    g.user_click(1, 2);
    EXPECT_EQ(ticks(s, 2), std::vector<int>{1});
}

TEST_F(LoanSwitches, APartFileHoldingADraftLeavesItsLines) {
    start();
    scenario_file("ifrmbls.dat", "1\r\n3\r\n");
    MblsSwitches& s = open_switches();
    s.grid().user_click(2, 2);
    s.save_button().user_click();
    EXPECT_FALSE(s.changed());
    EXPECT_EQ(test_rig::line_of(scenario_bytes("mbllines.dat"), 2), "0   1   0    ");
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 23), " 0 ");
}

// Every write and every sync of the save in turn fails: the three files stay
// as they were, the screen keeps its change, and the next Save writes them.
TEST_F(LoanSwitches, AFailureAtAnyFileLeavesAllThreeAsTheyWere) {
    start();
    MblsSwitches& s = open_switches();
    const std::vector<std::string> names = {"mbllines.dat", "finance.dat", "fmvinc.dat"};
    const std::vector<std::string> before = files();
    // The two injectors share one signature, so the same loop runs first with failing writes and
    // then with failing syncs.
    for (auto fail : {rt::fail_nth_write_for_tests, rt::fail_nth_sync_for_tests}) {
        // Line 23 moved to Part 1G again, over the old files.
        for (size_t i = 0; i < names.size(); ++i) scenario_file(names[i], before[i]);
        // The first pass leaves the open screen on column 2 with nothing to save. Clicking column
        // 3 and then 2 marks it as changed again and ends on Part 1G in both passes.
        s.grid().user_click(3, 2);
        s.grid().user_click(2, 2);
        // Writes are many (each field one): a sample reaching into each file.
        std::vector<int> at = {1, 2, 3, 5, 8, 12, 16, 20, 25, 30, 40, 60, 100, 200, 300, 400, 600, 800, 1000, 1400,
                               2000, 3000, 4000, 6000, 9000, 20000};
        // The sync points are tried one after another, without the gaps of the write list.
        if (fail == rt::fail_nth_sync_for_tests) at = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        int failures = 0;
        for (int n : at) {
            // Emptying the log each round lets the check below expect exactly one box for this
            // failure alone.
            user.clear_log();
            user.answer_when("The switches could not be saved.", Answer::OK);
            fail(n);
            // Arms the n-th write or sync counted from here. It is switched off right after the
            // click, so the checks and the next round start without a failure pending.
            s.save_button().user_click();
            fail(0);
            // An unchanged screen means n lay beyond the last write or sync, so the save
            // completed. Larger values of n would show nothing new, and the loop ends.
            if (!s.changed()) {
                user.take_back_unused_answers();  // the save went through: no box
                break;
            }
            ++failures;
            ASSERT_EQ(user.boxes().size(), 1u) << "failure " << n;
            ASSERT_EQ(files(), before) << "failure " << n;
            ASSERT_TRUE(s.save_button().enabled());
        }
        // Guards against an empty pass: if the injector never struck, the first save would
        // succeed, failures would be 0 and the loop would have proved nothing.
        EXPECT_GE(failures, 4);
        // Shows that the list of numbers reached past the end of the save. Had the largest n still
        // failed, the screen would hold its change and the checks below would have no saved files
        // to read.
        ASSERT_FALSE(s.changed());
        EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 23), " 400 ");
        EXPECT_EQ(test_rig::line_of(scenario_bytes("mbllines.dat"), 2), "0   1   0    ");
        user.clear_log();
    }
}

struct MissingCase {
    const char* name;
    const char* file;
    std::string bytes;  // empty: removed
    bool at_opening;    // else after a change, before Save
};

// GoogleTest uses this to print the parameter, so a failing case shows its name.
std::ostream& operator<<(std::ostream& os, const MissingCase& k) { return os << k.name; }

class LoanSwitchFiles : public LoanSwitches, public ::testing::WithParamInterface<MissingCase> {
protected:
    // Puts the case's fault in place. An empty string removes the file, so a file that exists with
    // no content cannot be expressed as a case.
    void put() {
        const MissingCase& k = GetParam();
        if (k.bytes.empty())
            std::filesystem::remove(dir / "ALM01" / k.file);
        else
            scenario_file(k.file, k.bytes);
    }
    // A file that is absent appears as "(none)", so the comparison also notices a save that
    // creates it. ifrmbls.dat is included although Save does not write it.
    std::vector<std::string> all_files() {
        std::vector<std::string> out;
        for (const char* f : {"mbllines.dat", "finance.dat", "fmvinc.dat", "ifrmbls.dat"})
            out.push_back(scenario_has(f) ? scenario_bytes(f) : "(none)");
        return out;
    }
};

TEST_P(LoanSwitchFiles, AMissingOrShortFileIsNamedAndNothingIsWritten) {
    const MissingCase& k = GetParam();
    start();
    if (k.at_opening) put();
    // One OK is queued for the one box expected, which comes up at opening or at Save depending on
    // the case.
    user.answer(Answer::OK);
    std::vector<std::string> before = all_files();
    item("enterMBLsSwitches").user_click();
    if (k.at_opening) {
        EXPECT_EQ(screen_open(), nullptr);
    } else {
        ASSERT_NE(screen_open(), nullptr);
        screen_open()->grid().user_click(2, 2);
        put();
        // Taken again because put() has just altered a file on purpose; the comparison at the end
        // should cover what Save did and nothing else.
        before = all_files();
        screen_open()->save_button().user_click();
        // The failed save keeps the change on the screen, so it can be tried again.
        EXPECT_TRUE(screen_open()->changed());
    }
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find(k.file), std::string::npos) << user.boxes()[0].box.text;
    EXPECT_EQ(all_files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoanSwitchFiles,
    ::testing::Values(MissingCase{"NoSwitches", "mbllines.dat", "", true},
                      MissingCase{"ShortSwitches", "mbllines.dat", "0 0 1\r\n0 0 1\r\n", true},
                      MissingCase{"NoTitles", "financex.ttl", "", true},
                      MissingCase{"ShortTitles", "financex.ttl", "  1 Line title 1\r\n", true},
                      MissingCase{"NoStatement", "finance.dat", "", true},
                      MissingCase{"ShortStatementAtSave", "finance.dat", " 1 \r\n 2 \r\n", false},
                      MissingCase{"NoLineDataAtSave", "fmvinc.dat", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoanSwitches, ClosingWithChangesAsksByEdition_CancelStopsTheCloseAll) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "credit union");
        start(bank);
        MblsSwitches& s = open_switches();
        s.grid().user_click(2, 2);
        // For the credit union the question names the screen differently from its caption: "Member
        // Business Loan Switches" here, "Switches for Member Business Loans" there.
        const std::string question = std::string("Do you wish to save the changes in \n") +
                                     (bank ? "Switches for Commercial Loans" : "Member Business Loan Switches") +
                                     "\nbefore closing the screen?";
        user.answer_when(question, Answer::Cancel);
        // Cleared first, so that finding it true afterwards proves this Cancel set it.
        close_cancelled = false;
        s.form().unload();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
        EXPECT_TRUE(close_cancelled);
        EXPECT_TRUE(s.form().loaded());
        // The cancelled close must not give the menu items back, as the screen is still open.
        EXPECT_FALSE(item("enter_part4").enabled());
        // Yes saves and closes.
        user.answer_when(question, Answer::Yes);
        s.form().unload();
        EXPECT_FALSE(s.form().loaded());
        EXPECT_EQ(test_rig::line_of(scenario_bytes("mbllines.dat"), 2), "0   1   0    ");
        scenario_file("mbllines.dat", all_by_hand);
        scenario_file("finance.dat", statement_with_line_23_at_0());
        user.clear_log();
        main.reset();
        clear_screen_modules();
    }
}

}  // namespace
}  // namespace tessaly::alm
