// Restore Scenario as the program reaches it: File > Restore Scenario, a
// source folder picked in the folder list, a scenario in the list, and
// Restore. What lands in the target folder, what is refused, and how the
// current scenario is opened again afterwards.
#include "almgui/shell/scenario_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/folder_picker.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/older_restores.h"
#include "almgui/shell/open_scenario.h"
#include "almgui/shell/restore_conversions.h"
#include "almgui/statement/screen_rules.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/shell/small_screen_rig.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using test::fixture;
using test::golden;
using test::read_bytes;

// Every file of a folder, name to bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

void copy_folder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// A scenario as the program ships it, with the target fixture's files over
// it: a chart of accounts, holdings files and notes of its own.
void lay_target(const fs::path& to) {
    fs::remove_all(to);
    copy_folder(fixture("../../defaults/program/ALM01"), to);
    for (const auto& e : fs::directory_iterator(fixture("restore/target_1027")))
        fs::remove(rt::resolve(to.string(), e.path().filename().string()));
    copy_folder(fixture("restore/target_1027"), to);
}

// The reopen rebuilds the statement lines that Part 1 feeds.
void drop_rebuilt(std::map<std::string, std::string>& files) {
    files.erase("finance.dat");
    files.erase("fmvinc.dat");
}

// The target after a restore of backup_1027: the golden files over the
// shipped ones, and no notes.
std::map<std::string, std::string> restored_1027() {
    std::map<std::string, std::string> files = contents(fixture("../../defaults/program/ALM01"));
    for (auto it = files.begin(); it != files.end();) {
        const bool replaced = rt::exists_file(rt::resolve(golden("restore/scenario_1027").string(), it->first));
        it = replaced ? files.erase(it) : std::next(it);
    }
    for (auto& [name, bytes] : contents(golden("restore/scenario_1027"))) files[name] = bytes;
    drop_rebuilt(files);
    return files;
}

std::string lines(int count, const std::string& stem) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += stem + " " + std::to_string(i) + "\r\n";
    return out;
}

class ScenarioRestore : public test::SmallScreenRig {
protected:
    void SetUp() override {
        SmallScreenRig::SetUp();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        scenario_names[0] = "Default";
        scenario_folders[0] = "ALM00";
        fs::create_directory(folder / "ALM00");
        clear_screen_modules();
        set_menu_enabler(nullptr);
        build_main_menu(main->menu(), false);
        install_screens();
        install_main_window_commands(*main);
        set_caption_windows(main.get(), nullptr);
        set_scenario_upgrade({[] {
                                  const UpgradeResult r = update_scenario_data();
                                  return UpgradeOutcome{r.ok, r.message,
                                                        r.ok ? std::optional(r.version) : std::nullopt};
                              },
                              [] { return read_data_version(); }});
        // Both scenarios hold the target fixture: a chart of accounts, the
        // holdings files and notes of their own.
        for (const char* scenario : {"ALM01", "ALM02"}) lay_target(folder / scenario);
        fs::create_directory(folder / "backups");
    }
    void TearDown() override {
        destroy_picker_screens();
        set_scenario_upgrade({});
        rt::fail_nth_write_for_tests(0);
        clear_screen_modules();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        SmallScreenRig::TearDown();
    }

    // A backup folder under backups/ from a fixture folder.
    fs::path backup(const std::string& name, const std::string& fixture_folder) {
        const fs::path to = folder / "backups" / name;
        copy_folder(fixture(fixture_folder), to);
        return to;
    }

    // File > Restore Scenario, the folder opened step by step in the folder
    // list from the program folder, the scenario's row clicked.
    FolderPicker& open_restore(const std::vector<std::string>& steps, int row) {
        EXPECT_TRUE(main->menu().item("restore").user_click());
        FolderPicker* s = picker_screen("Re_store");
        EXPECT_NE(s, nullptr);
        for (const std::string& step : steps) s->folder_list().user_open(step);
        s->form().get<forms::ListBox>("List1").user_select(row);
        return *s;
    }
    FolderPicker& restore(const std::vector<std::string>& steps, int row) {
        FolderPicker& s = open_restore(steps, row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    std::string log() const { return rt::exists_file(full("vorsklog.log")) ? folder.read("vorsklog.log") : ""; }
    std::string full(const std::string& name) const { return (folder / name).string(); }
};

// ---- The version test ------------------------------------------------------------

TEST_F(ScenarioRestore, OnlyVersionsTheUpgradeBringsToTheCurrentOneAreTaken) {
    struct Case {
        const char* version_dat;  // nullptr: no version.dat
        bool accepted;
        const char* backup = "upgrade/scenario_910";  // holding what that version needs
    };
    const Case cases[] = {
        {"900\r\n", false},  {"909\r\n", false}, {"1018\r\n", false}, {"1028\r\n", false},
        {"2000\r\n", false}, {"40000\r\n", false}, {nullptr, false},  {"nine\r\n", false},
        {"910\r\n", true},   {"936\r\n", true, "upgrade/scenario_936"},
        {"1027\r\n", true, "restore/backup_1027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version_dat ? c.version_dat : "none");
        fs::remove_all(folder / "backups" / "any");
        const fs::path source = backup("any", c.backup);
        fs::remove(rt::resolve(source.string(), "version.dat"));
        if (c.version_dat) test::write_bytes(source / "version.dat", c.version_dat);
        const auto before = contents(folder / "ALM02");
        if (!c.accepted) user.answer_when(version_9_message, dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "any"}, 2);
        if (c.accepted) {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(s.form().loaded());
            // Into another scenario: its data stay at the backup's version.
            EXPECT_EQ(scenario_bytes("version.dat", 2), c.version_dat);
        } else {
            EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
            EXPECT_EQ(contents(folder / "ALM02"), before);
            EXPECT_TRUE(s.form().loaded());
            s.close();
        }
        lay_target(folder / "ALM02");
    }
}

// ---- A restore into the current scenario ------------------------------------------------

TEST_F(ScenarioRestore, A1027BackupReplacesTheSetRemovesTheNotesAndOpensTheScenarioAgain) {
    backup("b1027", "restore/backup_1027");
    const auto other_before = contents(folder / "ALM02");
    FolderPicker& s = restore({"backups", "b1027"}, 1);

    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, restored_1027());
    EXPECT_EQ(restored.count("finnotes.dat"), 0u);
    EXPECT_EQ(restored.at("financex.ttl").substr(0, 48), std::string(restored_cash_title) + "\r\n");
    // The other scenario is not touched.
    EXPECT_EQ(contents(folder / "ALM02"), other_before);
    // The reopen ran the upgrade through.
    const std::string run_log = log();
    for (const char* mark : {"U.0", "U.1", "U.2", "U.3", "U.4", "U.5", "U.6", "Checkpoint 7.1"})
        EXPECT_NE(run_log.find(mark), std::string::npos) << mark;
    EXPECT_EQ(main->caption(), main_caption("Scenario 1"));
}

TEST_F(ScenarioRestore, ABackupWithNotesBringsItsNotes) {
    backup("b1027", "restore/backup_1027");
    folder.write("backups/b1027/FinNotes.dat", "notes of the backup\r\n");
    restore({"backups", "b1027"}, 1);
    EXPECT_BYTES_EQ("notes of the backup\r\n", scenario_bytes("finnotes.dat"));
}

// A 936 backup is brought to the current version by the reopen in the same
// action. Data of 930 and later owe no reminder; data of 910 owe one.
TEST_F(ScenarioRestore, AnOlderBackupIsUpgradedToTheCurrentVersionInTheSameAction) {
    struct Case {
        const char* fixture_folder;
        size_t reminders;
    };
    for (const Case c : {Case{"upgrade/scenario_936", 0}, Case{"upgrade/scenario_910", 1}}) {
        SCOPED_TRACE(c.fixture_folder);
        fs::remove_all(folder / "backups" / "old");
        backup("old", c.fixture_folder);
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "old"}, 1);
        EXPECT_FALSE(s.form().loaded());
        const auto texts = shown();
        EXPECT_EQ(static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                                    [](const std::string& t) {
                                                        return t.starts_with("Data has been restored");
                                                    })),
                  c.reminders);
        EXPECT_EQ(texts.size(), c.reminders) << (texts.empty() ? "" : texts.front());
        EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
        EXPECT_EQ(current_scenario, 1);
    }
}

TEST_F(ScenarioRestore, AnOlderBackupLackingAFileItsUpgradeConvertsIsRefusedNamingIt) {
    struct Case {
        const char* fixture_folder;
        const char* missing;
    };
    for (const Case c : {Case{"upgrade/scenario_936", "stress.dat"}, Case{"upgrade/scenario_936", "frbonds.dat"},
                         Case{"upgrade/scenario_936", "convswch.dat"}, Case{"upgrade/scenario_910", "income.grf"},
                         Case{"upgrade/scenario_910", "financex.ttl"}}) {
        SCOPED_TRACE(std::string(c.fixture_folder) + " without " + c.missing);
        fs::remove_all(folder / "backups" / "old");
        backup("old", c.fixture_folder);
        fs::remove(folder / "backups" / "old" / c.missing);
        const auto before = contents(folder / "ALM01");
        user.answer_when("holds no", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "old"}, 1);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(std::string("holds no ") + c.missing + ","), std::string::npos) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

// The table of files the restore asks of an older backup holds nothing the
// upgrade does without: a scenario at that version lacking any one of them
// is refused by the upgrade itself, naming that file.
TEST_F(ScenarioRestore, EveryFileAskedOfAnOlderBackupIsOneItsUpgradeCannotDoWithout) {
    for (const char* fixture_folder : {"upgrade/scenario_910", "upgrade/scenario_936"}) {
        const fs::path probe = folder / "ALM00";
        const Integer version = read_data_version(fixture(fixture_folder).string());
        for (const std::string& name : files_the_upgrade_converts(version, fixture(fixture_folder).string())) {
            SCOPED_TRACE(std::string(fixture_folder) + " without " + name);
            fs::remove_all(probe);
            copy_folder(fixture(fixture_folder), probe);
            fs::remove(rt::resolve(probe.string(), name));
            current_scenario = 0;
            const UpgradeResult r = update_scenario_data();
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(rt::same_name(r.file, name)) << r.file;
        }
    }
    current_scenario = 1;
}

TEST_F(ScenarioRestore, AChartOfAccountsThatIsShortIsRefusedNamingIt) {
    backup("b1027", "restore/backup_1027");
    folder.write("backups/b1027/FINANCEX.TTL", lines(118, "  x,TITLE"));
    const auto before = contents(folder / "ALM01");
    user.answer_when("FINANCEX.TTL", dialogs::Answer::OK);
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM01"), before);
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(ScenarioRestore, ABackupWithoutAChartOfAccountsKeepsTheTargetsOwn) {
    backup("b1027", "restore/backup_1027");
    fs::remove(folder / "backups/b1027/FINANCEX.TTL");
    restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(read_bytes(fixture("restore/target_1027/financex.ttl")), scenario_bytes("financex.ttl"));
}

// ---- Another scenario as the target ---------------------------------------------------------

TEST_F(ScenarioRestore, IntoAnotherScenarioItKeepsTheBackupsVersionAndTheCurrentOneStaysLoaded) {
    open_scenario_data();
    const std::string caption = main->caption();
    const auto current_before = contents(folder / "ALM01");
    backup("old", "upgrade/scenario_936");
    FolderPicker& s = restore({"backups", "old"}, 2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(scenario_bytes("version.dat", 2), read_bytes(fixture("upgrade/scenario_936/version.dat")));
    EXPECT_EQ(main->caption(), caption);
    EXPECT_EQ(main->caption(), main_caption("Scenario 1"));
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(contents(folder / "ALM01"), current_before);
}

// ---- Entering the source folder ------------------------------------------------------------

TEST_F(ScenarioRestore, TheSourceFolderThatCannotBeEnteredOrIsGoneSaysWhy) {
    const auto before = contents(folder / "ALM01");
    // A folder that became a file: it cannot be entered (75).
    fs::create_directory(folder / "backups" / "gone");
    FolderPicker& s = open_restore({"backups", "gone"}, 1);
    fs::remove(folder / "backups" / "gone");
    folder.write("backups/gone", "a file now\r\n");
    user.answer_when("No back up exists", dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown(), std::vector<std::string>{"No back up exists for scenario 'Scenario 1'."});

    // A folder that is not there any more, on "c:": the version test refuses it.
    fs::remove(folder / "backups" / "gone");
    user.answer_when(version_9_message, dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
    EXPECT_TRUE(s.form().loaded());
    s.close();

    // The same off "c:", on the floppy drive.
    destroy_picker_screens();
    forms::set_drives({forms::DriveInfo{'c', "/", true, ""}, forms::DriveInfo{'a', full("floppy"), true, ""}});
    fs::create_directories(folder / "floppy" / "disk");
    FolderPicker& f = open_restore({}, 1);
    f.drive_list().user_select(1);
    f.folder_list().user_open("disk");
    fs::remove(folder / "floppy" / "disk");
    user.answer_when("Drive not ready", dialogs::Answer::OK);
    f.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown(), std::vector<std::string>{"Drive not ready.  Put a disk in the floppy drive."});
    EXPECT_TRUE(f.form().loaded());
    EXPECT_EQ(contents(folder / "ALM01"), before);
}

TEST_F(ScenarioRestore, TheTargetsOwnFolderIsNoSourceHoweverItIsReached) {
    // A link in the backups folder to the scenario's folder.
    fs::create_directory_symlink(folder / "ALM01", folder / "backups" / "latest");
    const auto before = contents(folder / "ALM01");
    for (const std::vector<std::string>& steps :
         {std::vector<std::string>{"ALM01"}, std::vector<std::string>{"backups", "latest"}}) {
        SCOPED_TRACE(steps.back());
        user.answer_when("is the folder of scenario", dialogs::Answer::OK);
        FolderPicker& s = restore(steps, 1);
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_TRUE(s.form().loaded());
        EXPECT_EQ(contents(folder / "ALM01"), before);
        s.close();
    }
}

// ---- A restore is one unit -----------------------------------------------------------------

// A write that fails at each file the restore stages: nothing of the
// target changes, the message names that file, the screen stays open.
TEST_F(ScenarioRestore, ACopyFailingAtAnyFileOfTheSetChangesNothingAndNamesIt) {
    backup("b1027", "restore/backup_1027");
    // The staged files in the order of the set, by the names they take.
    const std::vector<std::string> staged = {"almdates.dat", "borrow.dat",    "frbonds.dat",    "frmbs.dat",
                                             "PREPAY.DAT",   "shock.dat",     "vrbonds.dat",    "vrmbs.dat",
                                             "financex.ttl", "almpt1a.rpt",   "frmbls.dat",     "vrmbls.dat",
                                             "version.dat",  "ifrmbls.dat",   "ivrmbls.dat",    "index.dat",
                                             "Part1GMBLS.dat"};
    const auto before = contents(folder / "ALM01");
    for (size_t k = 0; k < staged.size(); ++k) {
        SCOPED_TRACE(staged[k]);
        user.answer_when("The restore stopped at", dialogs::Answer::OK);
        FolderPicker& s = open_restore({"backups", "b1027"}, 1);
        rt::fail_nth_write_for_tests(static_cast<int>(k) + 1);
        s.form().get<forms::CommandButton>("Command1").user_click();
        rt::fail_nth_write_for_tests(0);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].starts_with("The restore stopped at " + staged[k] + ":")) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

// ---- Open screens ------------------------------------------------------------------------------

TEST_F(ScenarioRestore, AnOpenDataEntryScreenOfTheTargetStopsTheRestoreUntilItIsClosed) {
    backup("b1027", "restore/backup_1027");
    ASSERT_TRUE(main->menu().item("enter_part1a").user_click());
    ASSERT_TRUE(part_open[Screen::Fixed_Rate_Bonds]);
    const auto before = contents(folder / "ALM01");
    user.answer_when("Close the data-entry screens", dialogs::Answer::OK);
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM01"), before);
    EXPECT_TRUE(s.form().loaded());

    // Another scenario may take a restore meanwhile.
    s.form().get<forms::ListBox>("List1").user_select(2);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());

    unload_input_forms();
    ASSERT_FALSE(part_open[Screen::Fixed_Rate_Bonds]);
    FolderPicker& again = restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(again.form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, restored_1027());
}

// ---- The conversions ------------------------------------------------------------------------------

TEST(RestoreConversions, TheModeFilesGetTheStandardModesAndKeepTheUsersLines) {
    const std::string user_modes = read_bytes(fixture("restore/modes_user.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), restore_pt_8(user_modes));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), restore_pt_9(user_modes));
    // Lines past the 24th go; a file ending in LF alone reads the same.
    std::string thirty = user_modes + lines(6, "extra");
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), restore_pt_8(thirty));
    std::string lf = user_modes;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), restore_pt_9(lf));
}

TEST(RestoreConversions, AModeFileShortOfTwentyFourLinesIsRefused) {
    const std::string short_file = lines(23, "mode");
    for (auto convert : {restore_pt_8, restore_pt_9}) {
        try {
            convert(short_file);
            ADD_FAILURE() << "a 23-line file was converted";
        } catch (const RestoreConversionError& e) {
            EXPECT_NE(std::string(e.what()).find("23 lines"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(restore_pt_8(""), RestoreConversionError);
}

TEST(RestoreConversions, TheChartOfAccountsGetsTheCashLineFirstAndKeepsTheRest) {
    EXPECT_EQ(restored_cash_title.size(), 46u);
    const std::string ttl = "  1,CASH AND DUE          ,CASH+DUE        ,\r\n" + lines(118, "  n,TITLE");
    const std::string out = restore_finance_titles(ttl);
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n" + lines(118, "  n,TITLE"), out);
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n", restore_finance_titles("anything\r\n"));
    EXPECT_THROW(restore_finance_titles(""), RestoreConversionError);
}

TEST(RestoreConversions, Part1bRecordsGainTheInterestOnlyDateAndTradeTermForOrigination) {
    struct Case {
        const char* almdates;
        const char* golden_file;
    };
    // A DUS bond maturing 6-15-15 dates from June 2005: after a statement of
    // 12-31-04 it takes the statement date, from one of 6-30-05 on its own.
    for (const Case c : {Case{"12\r\n31\r\n4\r\n", "restore/frmbs_910_dec04.dat"},
                         Case{"6\r\n30\r\n5\r\n", "restore/frmbs_910_jun05.dat"}}) {
        SCOPED_TRACE(c.golden_file);
        const RestoreStatementDate date = restore_statement_date(c.almdates);
        EXPECT_BYTES_EQ(read_bytes(golden(c.golden_file)),
                        restore_pt_1b(read_bytes(fixture("restore/frmbs_v8.dat")), &date));
    }
}

TEST(RestoreConversions, Part1bRefusesAFileThatIsNotCompleteInTheVersion8Layout) {
    const std::string v8 = read_bytes(fixture("restore/frmbs_v8.dat"));
    const std::string v910 = read_bytes(golden("restore/frmbs_910_jun05.dat"));
    const RestoreStatementDate date = restore_statement_date("6\r\n30\r\n5\r\n");
    EXPECT_TRUE(frmbs_holds_version_8_records(v8));
    EXPECT_FALSE(frmbs_holds_version_8_records(v910));  // 23 values a record
    const std::string one_short = v8.substr(0, v8.rfind(" 20\r\n")) + "\r\n";
    const std::string a_record_short = v8.substr(0, v8.rfind("GNMA"));  // counts 3, holds 2
    for (const std::string& bad : {v910, one_short, a_record_short, std::string("0\r\n")}) {
        EXPECT_FALSE(frmbs_holds_version_8_records(bad));
        EXPECT_THROW(restore_pt_1b(bad, &date), RestoreConversionError);
    }
    // Without a statement date only a DUS bond is refused.
    EXPECT_THROW(restore_pt_1b(v8, nullptr), RestoreConversionError);
    EXPECT_THROW(restore_statement_date("13\r\n1\r\n5\r\n"), RestoreConversionError);
}

// ---- Restore VER9.1T20 -------------------------------------------------------------------------

class Restore91T20 : public ScenarioRestore {
protected:
    // A backup of data version 910 whose frmbs.dat still holds version 8
    // records, with modes of the user's own and files the screen leaves.
    fs::path backup_91t20() {
        const fs::path b = backup("t20", "upgrade/scenario_910");
        test::write_bytes(b / "frmbs.dat", read_bytes(fixture("restore/frmbs_v8.dat")));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "almdates.dat", "12\r\n31\r\n4\r\n");
        test::write_bytes(b / "ALMPT12.RPT", "older report\r\n");
        test::write_bytes(b / "pt1gttl.dat", "titles of the backup\r\n");  // past the 152 names
        test::write_bytes(b / "MULTI3Z.RPT", "past the 152 names\r\n");
        return b;
    }
    FolderPicker& restore_t20(int row) {
        main->menu().item("restore_ver_91t20").on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen("RestoreVER91T20");
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        s->folder_list().user_open("backups");
        s->folder_list().user_open("t20");
        s->form().get<forms::ListBox>("List1").user_select(row);
        s->form().get<forms::CommandButton>("Command1").user_click();
        return *s;
    }
};

TEST_F(Restore91T20, OnlyA910BackupWithVersion8HoldingsIsTaken) {
    struct Case {
        const char* version;
        bool version_8_records;
    };
    for (const Case c : {Case{"1000", true}, Case{"950", true}, Case{"1027", true}, Case{"910", false}}) {
        SCOPED_TRACE(c.version);
        fs::remove_all(folder / "backups" / "t20");
        const fs::path b = backup_91t20();
        test::write_bytes(b / "version.dat", std::string(c.version) + "\r\n");
        if (!c.version_8_records) test::write_bytes(b / "frmbs.dat", read_bytes(golden("restore/frmbs_910_jun05.dat")));
        const auto before = contents(folder / "ALM02");
        user.answer_when(version_9_message, dialogs::Answer::OK);
        FolderPicker& s = restore_t20(2);
        EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
        EXPECT_EQ(contents(folder / "ALM02"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(Restore91T20, ItRestoresThe152NamesAndConvertsThe1BAnd8And9Files) {
    const fs::path b = backup_91t20();
    scenario_file("pt1gttl.dat", "titles of the target\r\n", 2);
    scenario_file("finnotes.dat", "notes of the target\r\n", 2);
    FolderPicker& s = restore_t20(2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());

    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), scenario_bytes("PREPAY.DAT", 2));  // the target spells it so
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), scenario_bytes("season.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(b / "financex.ttl"), scenario_bytes("financex.ttl", 2));
    EXPECT_BYTES_EQ(read_bytes(b / "shock.dat"), scenario_bytes("shock.dat", 2));
    EXPECT_BYTES_EQ("older report\r\n", scenario_bytes("ALMPT12.RPT", 2));
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    EXPECT_BYTES_EQ("titles of the target\r\n", scenario_bytes("pt1gttl.dat", 2));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "MULTI3Z.RPT"));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "finnotes.dat"));
}

// The type 3 rule dates from the almdates.dat being restored, whichever
// scenario is the target and whatever date the current one has.
TEST_F(Restore91T20, TheDusRuleTakesTheRestoredStatementDate) {
    open_scenario_data();  // the current scenario's date, 3-31-05
    const fs::path b = backup_91t20();
    test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
    restore_t20(2);
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));

    // Without a date of its own the backup takes the target's.
    fs::remove(b / "almdates.dat");
    scenario_file("almdates.dat", "12\r\n31\r\n4\r\n", 2);
    restore_t20(2);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_EQ(statement_month, 3);
}

TEST_F(Restore91T20, IntoTheCurrentScenarioTheUpgradeTakesItOnTo1027) {
    backup_91t20();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    FolderPicker& s = restore_t20(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);  // the upgrade's reminder, once
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_EQ(current_scenario, 1);
}

TEST_F(Restore91T20, ABackupLackingAFileTheUpgradeConvertsIsRefused) {
    const fs::path b = backup_91t20();
    fs::remove(b / "decay.dat");
    const auto before = contents(folder / "ALM02");
    user.answer_when("holds no decay.dat", dialogs::Answer::OK);
    FolderPicker& s = restore_t20(2);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM02"), before);
    EXPECT_TRUE(s.form().loaded());
}

}  // namespace
}  // namespace tessaly::alm
