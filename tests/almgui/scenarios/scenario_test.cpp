// The scenario list, the close-all of Exit and the scenario commands, and
// opening a scenario, over a program folder laid from the shipped defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/shell/main_menu.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/core/run_log.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/shell/startup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/settings/settings.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace {

// Climbs two levels from TESSALY_FIXTURES, so a fixtures folder at root/tests/fixtures gives
// root/defaults/program. A trailing slash on the macro would use up one of the two steps.
const fs::path scenario_defaults = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// A data-entry screen as the close-all meets it: open or not, changed or not,
// and a save that may be refused after Yes.
struct FakeScreen {
    // Key into both part_open and part_changed, the globals that the tests read back after a
    // close.
    Screen id;
    // Goes into the prompt text, which is how answer_when("Part 4", ...) picks the answer for this
    // screen among several.
    std::string part;
    bool save_fails = false;
    int saves = 0;

    // Marks the screen open without registering it; plug() must also have run for the close-all to
    // reach it.
    void open(bool changed) {
        part_open[id] = true;
        part_changed[id] = changed;
    }
    // The closer captures this, so the FakeScreen must stay alive and in place for as long as a
    // command may run the registered closer.
    void plug() {
        register_screen(id, ScreenCloser{{}, [this] { return close(); }});
    }
    // An unchanged screen closes without a prompt. With changes, Cancel and a refused save return
    // before the flags are cleared, so the screen stays open with its edits. Yes counts one save
    // and closes.
    CloseResult close() {
        if (part_changed[id]) {
            switch (dialogs::msgbox("Do you wish to save the changes in " + part + " before closing the screen?",
                                    dialogs::Buttons::YesNoCancel, dialogs::Icon::Question)) {
                case dialogs::Answer::Cancel: return CloseResult::Cancelled;
                case dialogs::Answer::Yes:
                    // A refused save shows a second box after the question, so a test that sets
                    // save_fails has to script two answers.
                    if (save_fails) {
                        dialogs::msgbox(part + " has red cells.");
                        return CloseResult::SaveFailed;
                    }
                    ++saves;
                    break;
                // No lands here: the edits are dropped, the screen closes and saves stays as it
                // was.
                default: break;
            }
        }
        part_open[id] = false;
        part_changed[id] = false;
        return CloseResult::Closed;
    }
};

class ScenarioRig : public ::testing::Test {
protected:
    // Global state left by the previous test is cleared first; the folder, the settings store and
    // the scripted user are put in place after that. The program itself is not started here, so a
    // test can still lay files before start().
    void SetUp() override {
        reset_program_state();
        clear_screen_registry();
        destroy_scenario_dialogs();
        forms::app().reset();
        pdf::reset_driver();
        fs::copy(scenario_defaults, folder.path(), fs::copy_options::recursive);
        // These cases start from the base scenario alone.
        fs::remove_all(folder / "ALM01");
        // The first line is the current scenario's index and the second the highest index in use;
        // then come a name line and a folder line for each scenario. Here both indexes are 0, for
        // the base in ALM00.
        folder.write("scenario.ctl", " 0 \r\n 0 \r\nBase Scenario\r\nALM00\r\n");
        program_folder = folder.path().string();
        store = std::make_unique<settings::IniStore>(settings_dir.path());
        // The setter gets a bare pointer while the fixture keeps ownership, so TearDown must
        // withdraw it before the store member is destroyed.
        settings::set_store(store.get());
        user.install();
        // A box that no scripted answer covers fails the test, so every expected prompt needs its
        // answer queued beforehand.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        // Takes out an upgrade hook that an earlier test may have installed, since TearDown leaves
        // the hook alone.
        set_scenario_upgrade({});
        bank_edition = false;
        app_title = "CU/Tessaly";
        data_location = "alm";
    }
    // Dialogs and the main window go before the forms application is reset, and the global
    // pointers are set to null while the fixture's members still exist, because those are
    // destroyed after TearDown returns.
    void TearDown() override {
        destroy_scenario_dialogs();
        main.reset();
        set_caption_windows(nullptr, nullptr);
        settings::set_store(nullptr);
        clear_screen_registry();
        forms::app().reset();
    }
    // Runs the startup on a fresh main window, then moves the clock past the splash. A failed
    // ASSERT here leaves start() alone, and the calling test goes on.
    void start() {
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        prepare_main_window(*main);
        main->show();
        ASSERT_FALSE(forms::app().ended());
        forms::app().advance(splash_interval_ms);
        // Empties the log so that the box counts and text positions in a test begin with its own
        // actions.
        user.clear_log();
    }
    // Adds a scenario folder copied from the default and lists it.
    void add_scenario(const std::string& name, const std::string& folder_name) {
        // Copies the folder before listing it, so the entry never points at nothing. With the base
        // alone, last_scenario_index goes from 0 to 1 and the new entry takes slot 1.
        // current_scenario is not changed; a test that needs the new scenario current sets it.
        fs::copy(folder / "ALM00", folder / folder_name, fs::copy_options::recursive);
        ++last_scenario_index;
        scenario_names[last_scenario_index] = name;
        scenario_folders[last_scenario_index] = folder_name;
        write_scenario_list();
    }
    std::string file(const std::string& name) const { return folder.read(name); }

    // Members are destroyed in reverse order, so the store goes before the temporary folder it was
    // opened on.
    test::TempDir folder;
    test::TempDir settings_dir;
    std::unique_ptr<settings::IniStore> store;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

}  // namespace

// ---- scenario.ctl --------------------------------------------------------------

TEST_F(ScenarioRig, ScenarioList_WritesSixLinesAndReadsThemBack) {
    last_scenario_index = 1;
    current_scenario = 1;
    scenario_names[0] = "Base Scenario";
    scenario_folders[0] = "ALM00";
    scenario_names[1] = "Q1";
    scenario_folders[1] = "ALM01";
    write_scenario_list();
    EXPECT_BYTES_EQ(std::string(" 1 \r\n 1 \r\nBase Scenario\r\nALM00\r\nQ1\r\nALM01\r\n"), file("scenario.ctl"));
    // Wipes the list in memory, so the values checked below can come from nowhere but the file.
    // The program folder has to be set again before the read.
    reset_program_state();
    program_folder = folder.path().string();
    read_scenario_list();
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(scenario_names[1], "Q1");
    EXPECT_EQ(scenario_folders[1], "ALM01");
}

TEST_F(ScenarioRig, NextFolder_FillsGapsIgnoresCaseAndWidensAfter99) {
    fs::create_directory(folder / "ALM01");
    // The lower-case name still takes number 03, which leaves 02 as the first gap.
    fs::create_directory(folder / "alm03");
    EXPECT_EQ(next_scenario_folder(), "ALM02");
    folder.write("ALM02", "a file takes the name too");
    EXPECT_EQ(next_scenario_folder(), "ALM04");
    // Pads one-digit numbers to two places, giving ALM04 to ALM99. With every two-digit number
    // taken, the next name keeps its zero in front of 100.
    for (int n = 4; n <= 99; ++n) fs::create_directory(folder / ("ALM" + std::string(n < 10 ? "0" : "") + std::to_string(n)));
    EXPECT_EQ(next_scenario_folder(), "ALM0100");
}

TEST_F(ScenarioRig, CentredName_TwoThirdsRule) {
    // The expected widths fit (48 - 2n) / 3 blanks for n characters, rounded to the nearest whole:
    // 16 for none, and 44 / 3 = 14.67, so 15, for "Q1". At 24 characters the result is 0, and a
    // longer name gets no blanks.
    EXPECT_EQ(centred_scenario_name(""), std::string(16, ' '));
    EXPECT_EQ(centred_scenario_name("Q1"), std::string(15, ' ') + "Q1");
    EXPECT_EQ(centred_scenario_name(std::string(24, 'x')), std::string(24, 'x'));
    EXPECT_EQ(centred_scenario_name(std::string(30, 'x')), std::string(30, 'x'));
}

// ---- New Scenario ------------------------------------------------------------------

TEST_F(ScenarioRig, NewScenario_CreatesTheFirstFreeFolderFromTheBaseWithoutNotes) {
    start();
    // Neither folder is in the list, yet both names count as taken. The new scenario therefore
    // gets list index 1 but folder ALM02, which shows that index and folder number are
    // independent.
    fs::create_directory(folder / "ALM01");
    fs::create_directory(folder / "ALM03");
    folder.write("ALM00/finnotes.dat", "notes\r\n");
    show_scenario_dialog(ScenarioDialog::New);
    forms::Form& dialog = scenario_dialog(ScenarioDialog::New);
    // The question mark is the starting text; create_scenario treats it like an empty name, as the
    // name checks in the next test show.
    EXPECT_EQ(dialog.get<forms::EditText>("fpText1").text(), "?");
    EXPECT_EQ(dialog.get<forms::Label>("Label3").caption(), centred_scenario_name("Base Scenario"));
    dialog.get<forms::EditText>("fpText1").user_replace("Q1");
    ASSERT_TRUE(dialog.get<forms::CommandButton>("Command1").user_click());
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(scenario_folders[1], "ALM02");
    EXPECT_TRUE(fs::exists(folder / "ALM02" / "finance.dat"));
    EXPECT_TRUE(fs::exists(folder / "ALM02" / "version.dat"));
    // The notes stay with the source scenario: they are left out of the copy and remain in ALM00.
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "finnotes.dat"));
    EXPECT_TRUE(fs::exists(folder / "ALM00" / "finnotes.dat"));
    EXPECT_BYTES_EQ(std::string(" 1 \r\n 1 \r\nBase Scenario\r\nALM00\r\nQ1\r\nALM02\r\n"), file("scenario.ctl"));
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[Q1]");
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(ScenarioRig, NewScenario_NameChecksAndLimit) {
    start();
    add_scenario("Q1", "ALM01");
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "You must select a name for the new scenario."},
        {"?", "You must select a name for the new scenario."},
        {"Q1", "scenario 'Q1' already exists.  Select a new name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the boxes of the previous case, so that boxes()[0] belongs to this one.
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        EXPECT_EQ(create_scenario(c.typed, "Base Scenario"), ListChange::Refused);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, c.message);
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(last_refusal_focus(), RefusalFocus::NameField);
        EXPECT_EQ(last_scenario_index, 1);
    }
    // Case differs: a new name.
    EXPECT_EQ(create_scenario("q1", "Base Scenario"), ListChange::Done);
    // Names are compared with case, so "q1" is listed beside "Q1" and the highest index goes from
    // 1 to 2.
    EXPECT_EQ(last_scenario_index, 2);

    // Sets the counter alone, without making 999 folders, which is enough to reach the limit. The
    // focus then goes to the close button, since no other name would help.
    last_scenario_index = 999;
    user.clear_log();
    user.answer(dialogs::Answer::OK);
    EXPECT_EQ(create_scenario("Another", "Base Scenario"), ListChange::Refused);
    EXPECT_EQ(user.texts().at(0),
              "There are already  999 scenarios.  You must delete one before another can be created.");
    EXPECT_EQ(last_refusal_focus(), RefusalFocus::CloseButton);
}

TEST_F(ScenarioRig, NewScenario_FailedCopyRemovesThePartialFolderAndKeepsTheCurrent) {
    start();
    add_scenario("Q1", "ALM01");
    // Makes Q1 current without opening it, so the check below can tell a kept current scenario
    // from a fall back to 0.
    current_scenario = 1;
    const std::string before = file("scenario.ctl");
    // Armed after the setup has written its own files; otherwise one of those writes would be the
    // one to fail.
    rt::fail_nth_write_for_tests(1);  // the first copied file fails
    user.answer(dialogs::Answer::OK);
    EXPECT_EQ(create_scenario("Q2", "Q1"), ListChange::Refused);
    // The injected failure is global, so it is switched off before anything else writes.
    rt::fail_nth_write_for_tests(0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.texts()[0].find("could not be created"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "ALM02"));
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(current_scenario, 1);
    EXPECT_BYTES_EQ(before, file("scenario.ctl"));
}

// ---- Delete Scenario -----------------------------------------------------------------

TEST_F(ScenarioRig, DeleteScenario_DefaultRefusedAndNoKeepsEverything) {
    start();
    add_scenario("Q1", "ALM01");
    // The default is refused with a plain notice and no question, so OK is the one answer needed.
    user.answer(dialogs::Answer::OK);
    EXPECT_EQ(delete_scenario("Base Scenario"), ListChange::Refused);
    EXPECT_EQ(user.texts().at(0), "The default scenario may not be deleted.");

    user.clear_log();
    user.answer(dialogs::Answer::No);
    EXPECT_EQ(delete_scenario("Q1"), ListChange::Refused);
    // p = (76 - 2 * 2) / 3 = 24 blanks before the quoted name.
    EXPECT_EQ(user.texts().at(0), "Are you sure you want to delete the \n" + std::string(24, ' ') +
                                      "'Q1'\n                   scenario!");
    EXPECT_TRUE(fs::exists(folder / "ALM01" / "finance.dat"));
    EXPECT_EQ(last_scenario_index, 1);
}

TEST_F(ScenarioRig, DeleteScenario_BelowTheCurrentKeepsTheSameCurrent) {
    start();
    add_scenario("Q1", "ALM01");
    add_scenario("Q2", "ALM02");
    // Deleting slot 1 moves Q2 down from 2 to 1, and current_scenario must follow it from 2 to 1
    // to mean the same scenario. Q2 keeps its folder ALM02; only list positions shift.
    current_scenario = 2;
    user.answer(dialogs::Answer::Yes);
    EXPECT_EQ(delete_scenario("Q1"), ListChange::Done);
    EXPECT_FALSE(fs::exists(folder / "ALM01"));
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(scenario_names[1], "Q2");
    EXPECT_BYTES_EQ(std::string(" 1 \r\n 1 \r\nBase Scenario\r\nALM00\r\nQ2\r\nALM02\r\n"), file("scenario.ctl"));
}

TEST_F(ScenarioRig, DeleteScenario_TheCurrentOpensTheOneBelowFirst) {
    start();
    add_scenario("Q1", "ALM01");
    add_scenario("Q2", "ALM02");
    // The current scenario cannot vanish from under the program, so slot 1 is opened before slot 2
    // is removed. The caption naming Q1 shows that it was really opened and not just renumbered.
    current_scenario = 2;
    user.answer(dialogs::Answer::Yes);
    EXPECT_EQ(delete_scenario("Q2"), ListChange::Done);
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[Q1]");
    EXPECT_FALSE(fs::exists(folder / "ALM02"));
}

TEST_F(ScenarioRig, DeleteScenario_OnlyItsOwnPlainFolder) {
    start();
    // A real folder beside the temporary one, so the refusal cannot be explained by a missing
    // target. Its name derives from the temporary folder's name, and it has to be removed by hand
    // at the end because it lies outside that folder.
    fs::create_directory(folder.path().parent_path() / (folder.path().filename().string() + "-outside"));
    const struct {
        const char* name;
        std::string folder_name;
    } cases[] = {
        {"a path out of the program folder", "../" + folder.path().filename().string() + "-outside"},
        {"the program folder itself", "."},
        {"another entry's folder", "ALM00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the odd entry straight into slot 1 in memory, since the normal commands would not
        // produce such a folder name.
        last_scenario_index = 1;
        scenario_names[1] = "Odd";
        scenario_folders[1] = c.folder_name;
        user.clear_log();
        // Yes confirms the deletion and OK closes the refusal that follows, which is why the
        // refusal is text 1 and not text 0.
        user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::OK);
        EXPECT_EQ(delete_scenario("Odd"), ListChange::Refused);
        EXPECT_NE(user.texts().at(1).find("Nothing was deleted."), std::string::npos);
        EXPECT_EQ(last_scenario_index, 1);
        EXPECT_TRUE(fs::exists(folder / "ALM00" / "finance.dat"));
    }
    fs::remove_all(folder.path().parent_path() / (folder.path().filename().string() + "-outside"));
}

// A damaged or edited scenario.ctl may name the program's own folders or one a
// user keeps beside the scenarios: Delete says why and removes nothing.
TEST_F(ScenarioRig, DeleteScenario_NeverAFolderThatHoldsNoScenario) {
    start();
    const struct {
        const char* folder_name;
        const char* file;
    } cases[] = {
        {"help", "contents.html"},
        {"exports", "q1 holdings.csv"},
        {"keydata", "ytdinc.dat"},
        {"Exports", "finance.dat"},  // a statement alone is no scenario
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder_name);
        fs::create_directories(folder / c.folder_name);
        test::write_bytes(folder / c.folder_name / c.file, "kept\r\n");
        last_scenario_index = 1;
        scenario_names[1] = "Odd";
        scenario_folders[1] = c.folder_name;
        // Saves the odd entry first, so the comparison after the refusal shows that the list file
        // was left as it stood.
        write_scenario_list();
        const std::string list_before = file("scenario.ctl");
        user.clear_log();
        user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::OK);
        EXPECT_EQ(delete_scenario("Odd"), ListChange::Refused);
        ASSERT_EQ(user.texts().size(), 2u);
        EXPECT_NE(user.texts().at(1).find("Nothing was deleted."), std::string::npos) << user.texts().at(1);
        EXPECT_EQ(test::read_bytes(folder / c.folder_name / c.file), "kept\r\n");
        EXPECT_EQ(last_scenario_index, 1);
        EXPECT_EQ(file("scenario.ctl"), list_before);
        // "exports" and "Exports" are one folder where file names ignore case, so each case
        // removes its own before the next begins.
        fs::remove_all(folder / c.folder_name);
    }
}

// ---- Open Scenario and the version check ------------------------------------------

TEST_F(ScenarioRig, OpenScenario_IncompatibleVersionFallsBackToTheDefault) {
    start();
    add_scenario("Old", "ALM01");
    folder.write("ALM01/version.dat", " 800 \r\n");
    // Must come before the open, as the checkpoints counted below are read from this log.
    start_run_log("start");
    user.answer(dialogs::Answer::OK);
    show_scenario_dialog(ScenarioDialog::Open);
    forms::Form& dialog = scenario_dialog(ScenarioDialog::Open);
    auto& list = dialog.get<forms::ListBox>("List1");
    ASSERT_EQ(list.list_count(), 2);
    list.user_select(1);
    EXPECT_EQ(dialog.get<forms::Label>("Label1").caption(), centred_scenario_name("Old"));
    ASSERT_TRUE(dialog.get<forms::CommandButton>("Command1").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.texts()[0],
              "The data in this scenario is not from a compatible version.\nThe current scenario will be set to the default.");
    EXPECT_EQ(current_scenario, 0);
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[Base Scenario]");
    // Five characters are the whole first line: blank, digit, blank, CR and LF. The fallback to
    // index 0 was therefore saved as well as set in memory.
    EXPECT_EQ(file("scenario.ctl").substr(0, 5), " 0 \r\n");
    // Seven lines of its own, and the upgrade's twice (the second on the default).
    const std::string log = file("vorsklog.log");
    // Counts occurrences of a text, moving on one character after each match.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Checkpoint 7."), 7u);
    EXPECT_EQ(count("Checkpoint U.0"), 2u);
    // The last upgrade entry comes after checkpoint 7.3, so the second upgrade run happened during
    // the open and not before it.
    EXPECT_LT(log.find("Checkpoint 7.3"), log.rfind("Checkpoint U.0"));
}

TEST_F(ScenarioRig, OpenScenario_UpgradeThatStopsIsReportedAndTheDefaultOpens) {
    start();
    add_scenario("Broken", "ALM01");
    folder.write("ALM01/version.dat", " 936 \r\n");
    // Fails for every scenario but index 0. Without that exception the fallback to the default
    // would meet the same failure.
    set_scenario_upgrade({[] {
                              return current_scenario == 0 ? UpgradeOutcome{}
                                                            : UpgradeOutcome{.ok = false, .message = "shock.dat is short.", .version = std::nullopt};
                          },
                          {}});
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);
    // The result is Done even though the default was opened in place of the requested scenario, so
    // a caller must look at current_scenario to know which one is open.
    EXPECT_EQ(open_scenario("Broken"), ListChange::Done);
    EXPECT_EQ(user.texts().at(0), "shock.dat is short.");
    EXPECT_EQ(current_scenario, 0);
}

// ---- The close-all ---------------------------------------------------------------

TEST_F(ScenarioRig, CloseOrder_StartsWithTheTablesThenThePartOrderAndCoversBothEditions) {
    const auto& order = close_all_slots();
    // Stops the test before order[0] to order[2] are read from a list that is too short.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(slot_name(order[0]), "Stepup");
    EXPECT_EQ(slot_name(order[1]), "VRLifeCap");
    EXPECT_EQ(slot_name(order[2]), "Fixed_Rate_Bonds");
    // Gives the place in the close order, or -1 for a screen that is not in it. A missing
    // left-hand screen would pass the EXPECT_LT checks below as -1.
    auto position = [&](Screen s) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == CloseSlot::of(s)) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(position(Screen::Financial_data), position(Screen::Seasonality_modes));
    EXPECT_LT(position(Screen::Fees_and_expenses), position(Screen::YieldCurve));
    EXPECT_LT(position(Screen::YieldFRMBS), position(Screen::Fees_and_expenses_2));
    // Every screen with a changed flag is taken, whichever edition it belongs to.
    for (const auto& info : screen_table)
        if (info.has_changed_flag) { EXPECT_GE(position(info.id), 0) << info.name; }
    EXPECT_EQ(position(Screen::About), -1);
}

TEST_F(ScenarioRig, Exit_CancelAtTheFirstPromptKeepsBothOpenAndWritesNothing) {
    start();
    FakeScreen part4{Screen::Financial_data, "Part 4"}, part9{Screen::Seasonality_modes, "Part 9"};
    part4.plug();
    part9.plug();
    part4.open(true);
    part9.open(true);
    // With the file gone beforehand, its absence after the cancelled Exit proves that nothing was
    // written.
    fs::remove(folder / "scenario.ctl");
    user.answer_when("Part 4", dialogs::Answer::Cancel);
    ASSERT_TRUE(main->menu().item("exit").user_click());
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(part_open[Screen::Financial_data]);
    EXPECT_TRUE(part_open[Screen::Seasonality_modes]);
    EXPECT_TRUE(close_cancelled);
    EXPECT_FALSE(fs::exists(folder / "scenario.ctl"));
    // One box means the close-all stopped at Part 4 and never asked about Part 9.
    EXPECT_EQ(user.boxes().size(), 1u);

    // Yes at Part 4, Cancel at Part 9: Part 4 saved and closed, Part 9 open.
    user.answer_when("Part 4", dialogs::Answer::Yes).answer_when("Part 9", dialogs::Answer::Cancel);
    // The close-all does not roll back: screens closed before the Cancel stay closed, with their
    // saves kept.
    main->menu().item("exit").user_click();
    EXPECT_EQ(part4.saves, 1);
    EXPECT_FALSE(part_open[Screen::Financial_data]);
    EXPECT_TRUE(part_open[Screen::Seasonality_modes]);
    EXPECT_FALSE(forms::app().ended());
}

TEST_F(ScenarioRig, Exit_FailedSaveAfterYesKeepsTheProgramRunning) {
    start();
    FakeScreen part1a{Screen::Fixed_Rate_Bonds, "Part 1A"}, part4{Screen::Financial_data, "Part 4"};
    part1a.save_fails = true;
    part1a.plug();
    part4.plug();
    part1a.open(true);
    part4.open(true);
    user.answer_when("Part 1A", dialogs::Answer::Yes).answer_when("red cells", dialogs::Answer::OK);
    main->menu().item("exit").user_click();
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(part_open[Screen::Fixed_Rate_Bonds]);
    EXPECT_TRUE(part_open[Screen::Financial_data]);  // never reached
    EXPECT_EQ(user.boxes().size(), 2u);

    // Without changes the close-all goes through and Exit ends the program.
    part_changed[Screen::Fixed_Rate_Bonds] = false;
    part_changed[Screen::Financial_data] = false;
    fs::remove(folder / "scenario.ctl");
    // Remembers the length of the log, so the entry at this position is the first driver call made
    // by Exit.
    const auto calls_before = pdf::call_log().size();
    main->menu().item("exit").user_click();
    EXPECT_TRUE(forms::app().ended());
    EXPECT_TRUE(fs::exists(folder / "scenario.ctl"));
    EXPECT_EQ(pdf::call_log().at(calls_before), "DriverEnd(" + std::to_string(pdf_driver_handle) + ")");
}

TEST_F(ScenarioRig, ScenarioCommands_StopWhenAScreenKeepsItsEdits) {
    start();
    add_scenario("Q1", "ALM01");
    FakeScreen part4{Screen::Financial_data, "Part 4"};
    part4.plug();
    const struct {
        const char* name;
        std::function<ListChange()> run;
    } commands[] = {
        {"new", [] { return create_scenario("Q2", "Base Scenario"); }},
        {"open", [] { return open_scenario("Q1"); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // Opened afresh for each command, so a screen closed by one case could not let the next
        // pass unnoticed.
        part4.open(true);
        user.answer(dialogs::Answer::Cancel);
        EXPECT_EQ(c.run(), ListChange::Refused);
        EXPECT_EQ(current_scenario, 0);
        EXPECT_EQ(last_scenario_index, 1);
        EXPECT_TRUE(part_open[Screen::Financial_data]);
    }
    // With Q1 current, deleting it has to open another scenario first, and that brings in the
    // close-all. Yes answers the delete question and Cancel the Part 4 prompt, with Part 4 still
    // open and changed from the loop.
    current_scenario = 1;
    user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::Cancel);
    EXPECT_EQ(delete_scenario("Q1"), ListChange::Refused);
    EXPECT_TRUE(fs::exists(folder / "ALM01" / "finance.dat"));
    EXPECT_EQ(last_scenario_index, 1);
}

TEST_F(ScenarioRig, RegisteredForm_ClosesThroughItsUnloadHandlers) {
    start();
    forms::Form screen("Financial_data", forms::FormKind::MdiChild);
    screen.on_load = [] { part_open[Screen::Financial_data] = true; };
    bool refuse = true;
    // Refusing takes both steps: cancel keeps the form loaded, and close_cancelled tells the rest
    // of the program that the close-all was stopped.
    screen.on_query_unload = [&](bool& cancel, forms::UnloadMode) {
        if (refuse) {
            cancel = true;
            close_cancelled = true;
        }
    };
    screen.on_unload = [](bool&) { part_open[Screen::Financial_data] = false; };
    register_form_screen(Screen::Financial_data, screen);
    screen.show();
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(screen.loaded());
    refuse = false;
    // The second pass has to clear close_cancelled, left true by the first, as well as close the
    // form.
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(screen.loaded());
    // The form is a local that dies before TearDown clears the registry, so its entry is taken out
    // here.
    unregister_screen(CloseSlot::of(Screen::Financial_data));
}
