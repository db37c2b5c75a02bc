// Restore Scenario as the program reaches it: File > Restore Scenario, a
// source folder picked in the folder list, a scenario in the list, and
// Restore. What lands in the target folder, what is refused, and how the
// current scenario is opened again afterwards.
#include "almgui/shell/scenario_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "almgui/backup/upgrade.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/folder_picker.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/older_conversions.h"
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
    // A snapshot of a folder. Two of these maps compare equal only if no file was added, removed,
    // renamed or altered, which is how the tests show that a refused restore left its target
    // alone.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

void copy_folder(const fs::path& from, const fs::path& to) {
    // The destination may exist already. Files of the same spelling are overwritten and others
    // stay, so a caller wanting an exact copy removes the folder first.
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// A scenario as the program ships it, with the target fixture's files over
// it: a chart of accounts, holdings files and notes of its own.
void lay_target(const fs::path& to) {
    // The order matters: an empty folder, then the shipped files, then the removal of those the
    // fixture replaces, then the fixture itself. Tests also call this between cases to undo what a
    // restore did.
    fs::remove_all(to);
    copy_folder(fixture("../../defaults/program/ALM01"), to);
    // The shipped file is removed under whatever spelling it has on the disk. If the fixture
    // spelled the name otherwise, a case-sensitive disk would keep both, and a later lookup could
    // find the wrong one.
    for (const auto& e : fs::directory_iterator(fixture("restore/target_1027")))
        fs::remove(rt::resolve(to.string(), e.path().filename().string()));
    copy_folder(fixture("restore/target_1027"), to);
}

// The reopen rebuilds the statement lines that Part 1 feeds.
void drop_rebuilt(std::map<std::string, std::string>& files) {
    // Both sides of a comparison need this. restored_1027 does it for the expected files, and a
    // test must do it for the folder it has read.
    files.erase("finance.dat");
    files.erase("fmvinc.dat");
}

// The target after a restore of backup_1027: the golden files over the
// shipped ones, and no notes.
std::map<std::string, std::string> restored_1027() {
    // The expected folder is put together from the fixtures: shipped files without a golden
    // counterpart stay, and the golden files then take the place of the rest.
    std::map<std::string, std::string> files = contents(fixture("../../defaults/program/ALM01"));
    for (auto it = files.begin(); it != files.end();) {
        const bool replaced = rt::exists_file(rt::resolve(golden("restore/scenario_1027").string(), it->first));
        // Erasing gives back the next iterator, so the loop header has no step of its own.
        // Stepping an erased iterator would be undefined.
        it = replaced ? files.erase(it) : std::next(it);
    }
    for (auto& [name, bytes] : contents(golden("restore/scenario_1027"))) files[name] = bytes;
    drop_rebuilt(files);
    return files;
}

// Numbers each line, so that a dropped or moved line shows in a comparison: lines(2, "mode") gives
// "mode 1" and "mode 2", each ended by CR LF.
std::string lines(int count, const std::string& stem) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += stem + " " + std::to_string(i) + "\r\n";
    return out;
}

// Drives the restore screens through the real menu. Scenario 1 is the current one and scenario 2
// the other, which matters because a restore into the current one also opens it again and so
// upgrades it. The older restores further down build on this fixture.
class ScenarioRestore : public test::SmallScreenRig {
protected:
    void SetUp() override {
        SmallScreenRig::SetUp();
        // One drive, "c", rooted at the top of the file system. A test of another drive replaces
        // the list, and TearDown puts this one back.
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        scenario_names[0] = "Default";
        scenario_folders[0] = "ALM00";
        fs::create_directory(folder / "ALM00");
        clear_screen_modules();
        set_menu_enabler(nullptr);
        // The false asks for the credit-union edition of the menu.
        build_main_menu(main->menu(), false);
        install_screens();
        install_main_window_commands(*main);
        set_caption_windows(main.get(), nullptr);
        // The hooks let the reopen after a restore run the real upgrade. The outcome carries a
        // version only when the upgrade succeeded, and a failed one hands over its message without
        // a version.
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
        set_caption_windows(nullptr, nullptr);
        set_scenario_upgrade({});
        // Ends a write failure that a test has armed, so that it cannot strike in the test that
        // follows.
        rt::fail_nth_write_for_tests(0);
        clear_screen_modules();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        SmallScreenRig::TearDown();
    }

    // A backup folder under backups/ from a fixture folder.
    fs::path backup(const std::string& name, const std::string& fixture_folder) {
        // Gives back the folder so that a test can damage or change the copy. It adds to a folder
        // that already exists, which is why tests that loop over cases remove it first.
        const fs::path to = folder / "backups" / name;
        copy_folder(fixture(fixture_folder), to);
        return to;
    }

    // File > Restore Scenario, the folder opened step by step in the folder
    // list from the program folder, the scenario's row clicked.
    FolderPicker& open_restore(const std::vector<std::string>& steps, int row) {
        // Leaves the screen ready with Restore not yet pressed, so that a test can change the disk
        // or arm a failure between the choice and the click.
        EXPECT_TRUE(main->menu().item("restore").user_click());
        FolderPicker* s = picker_screen("Re_store");
        EXPECT_NE(s, nullptr);
        // Each step opens a folder inside the last one: {"backups", "any"} ends in backups/any.
        for (const std::string& step : steps) s->folder_list().user_open(step);
        // The row is the scenario's number: 1 restores into ALM01, the current scenario, and 2
        // into ALM02.
        s->form().get<forms::ListBox>("List1").user_select(row);
        return *s;
    }
    FolderPicker& restore(const std::vector<std::string>& steps, int row) {
        // Command1 is the Restore button. The screen closes itself after a successful restore and
        // stays loaded after a refusal, so loaded() tells the two apart.
        FolderPicker& s = open_restore(steps, row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    // Without a log file the text is empty, and a search for a mark then fails as an ordinary
    // expectation.
    std::string log() const { return rt::exists_file(full("vorsklog.log")) ? folder.read("vorsklog.log") : ""; }
    std::string full(const std::string& name) const { return (folder / name).string(); }
};

// ---- The version test ------------------------------------------------------------

TEST_F(ScenarioRestore, OnlyVersionsTheUpgradeBringsToTheCurrentOneAreTaken) {
    // Where a row names no backup, the 910 fixture is used with its version.dat rewritten.
    // Accepted versions that need other files name a fixture of their own.
    struct Case {
        const char* version_dat;  // nullptr: no version.dat
        bool accepted;
        const char* backup = "upgrade/scenario_910";  // holding what that version needs
    };
    // The refused numbers lie close around the accepted ones: 909 is just below 910 and 1028 just
    // above 1027. 1018 lies between them and is refused too, so the test is no plain range. 40000
    // does not fit a signed 16-bit number, and "nine" is no number.
    const Case cases[] = {
        {"900\r\n", false},  {"909\r\n", false}, {"1018\r\n", false}, {"1028\r\n", false},
        {"2000\r\n", false}, {"40000\r\n", false}, {nullptr, false},  {"nine\r\n", false},
        {"910\r\n", true},   {"936\r\n", true, "upgrade/scenario_936"},
        {"1027\r\n", true, "restore/backup_1027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version_dat ? c.version_dat : "none");
        // Without this the files of the previous case's backup would stay beneath the new one.
        fs::remove_all(folder / "backups" / "any");
        const fs::path source = backup("any", c.backup);
        // Removed under the spelling it has, so that the version written next is the only one in
        // the folder.
        fs::remove(rt::resolve(source.string(), "version.dat"));
        if (c.version_dat) test::write_bytes(source / "version.dat", c.version_dat);
        const auto before = contents(folder / "ALM02");
        // The answer is prepared for the refused versions alone. For an accepted one any box
        // counts against the empty list expected below.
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
            // A refused restore leaves its screen up, and it has to be closed before the next case
            // opens it from the menu.
            EXPECT_TRUE(s.form().loaded());
            s.close();
        }
        // The accepted cases have overwritten the second scenario, so each case starts again from
        // the same target.
        lay_target(folder / "ALM02");
    }
}

// ---- A restore into the current scenario ------------------------------------------------

TEST_F(ScenarioRestore, A1027BackupReplacesTheSetRemovesTheNotesAndOpensTheScenarioAgain) {
    // Row 1 is the current scenario, so this restore goes on to reopen it, and the checks see the
    // files after that reopen.
    backup("b1027", "restore/backup_1027");
    const auto other_before = contents(folder / "ALM02");
    FolderPicker& s = restore({"backups", "b1027"}, 1);

    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, restored_1027());
    // The target had notes of its own and the backup has none. They must go, since they would
    // otherwise stand beside figures they were not written for.
    EXPECT_EQ(restored.count("finnotes.dat"), 0u);
    // The title line is 46 characters long, and with its CR LF that makes the 48 compared here.
    EXPECT_EQ(restored.at("financex.ttl").substr(0, 48), std::string(restored_cash_title) + "\r\n");
    // The other scenario is not touched.
    EXPECT_EQ(contents(folder / "ALM02"), other_before);
    // The reopen ran the upgrade through.
    const std::string run_log = log();
    // The log has to hold the mark of every stage, so a reopen that stopped half way would fail at
    // the first one lacking.
    for (const char* mark : {"U.0", "U.1", "U.2", "U.3", "U.4", "U.5", "U.6", "Checkpoint 7.1"})
        EXPECT_NE(run_log.find(mark), std::string::npos) << mark;
    EXPECT_EQ(main->caption(), main_caption("Scenario 1"));
}

TEST_F(ScenarioRestore, ABackupWithNotesBringsItsNotes) {
    backup("b1027", "restore/backup_1027");
    // Spelled otherwise than the finnotes.dat read back below, so the name is matched whatever its
    // case.
    folder.write("backups/b1027/FinNotes.dat", "notes of the backup\r\n");
    restore({"backups", "b1027"}, 1);
    EXPECT_BYTES_EQ("notes of the backup\r\n", scenario_bytes("finnotes.dat"));
}

// A 936 backup is brought to the current version by the reopen in the same
// action. Data of 930 and later owe no reminder; data of 910 owe one.
TEST_F(ScenarioRestore, AnOlderBackupIsUpgradedToTheCurrentVersionInTheSameAction) {
    // The number of reminder boxes each fixture must bring: none for 936, one for 910.
    struct Case {
        const char* fixture_folder;
        size_t reminders;
    };
    for (const Case c : {Case{"upgrade/scenario_936", 0}, Case{"upgrade/scenario_910", 1}}) {
        SCOPED_TRACE(c.fixture_folder);
        fs::remove_all(folder / "backups" / "old");
        backup("old", c.fixture_folder);
        // The answer is ready in both cases, so a reminder wrongly shown for 936 is caught by the
        // count and not as an unanswered box.
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "old"}, 1);
        EXPECT_FALSE(s.form().loaded());
        // Kept in a variable because it is looked at twice: shown() reports the boxes since it was
        // last called, as the repeated checks in these tests rely on.
        const auto texts = shown();
        EXPECT_EQ(static_cast<size_t>(std::count_if(texts.begin(), texts.end(),
                                                    [](const std::string& t) {
                                                        return t.starts_with("Data has been restored");
                                                    })),
                  c.reminders);
        // The total equals the number of reminders, so no other box came up beside them. The
        // message gives the first one's text.
        EXPECT_EQ(texts.size(), c.reminders) << (texts.empty() ? "" : texts.front());
        // The backup said 936 or 910. The target reads as current at once, without a second action
        // by the user.
        EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
        EXPECT_EQ(current_scenario, 1);
    }
}

// Each case takes one file away from a backup that is otherwise complete, so the refusal can have
// no other cause.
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
        // The target is compared with itself from before: a missing file must be found out before
        // the first one is replaced.
        const auto before = contents(folder / "ALM01");
        user.answer_when("holds no", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "old"}, 1);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        // The comma after the name is part of the match, so that a longer name which merely begins
        // the same way does not pass.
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
    // Checks the restore's list against the upgrade itself. A file on the list that the upgrade
    // could do without would make the restore refuse usable backups.
    for (const char* fixture_folder : {"upgrade/scenario_910", "upgrade/scenario_936"}) {
        // Scenario 0's folder is the workbench, so the two scenarios of the fixture stay out of
        // it.
        const fs::path probe = folder / "ALM00";
        const Integer version = read_data_version(fixture(fixture_folder).string());
        // The list is asked of the untouched fixture, before anything is removed from the copy.
        for (const std::string& name : files_the_upgrade_converts(version, fixture(fixture_folder).string())) {
            SCOPED_TRACE(std::string(fixture_folder) + " without " + name);
            // Every pass starts from a whole copy, since the upgrade may have changed files in the
            // last one and exactly one file is to be lacking.
            fs::remove_all(probe);
            copy_folder(fixture(fixture_folder), probe);
            fs::remove(rt::resolve(probe.string(), name));
            // The upgrade works on the current scenario, so the number has to point at the
            // workbench for the call. It is set back to 1 after the loops.
            current_scenario = 0;
            const UpgradeResult r = update_scenario_data();
            EXPECT_FALSE(r.ok);
            // Compared with rt::same_name, because the upgrade and the list may spell the same
            // file differently.
            EXPECT_TRUE(rt::same_name(r.file, name)) << r.file;
        }
    }
    current_scenario = 1;
}

TEST_F(ScenarioRestore, AChartOfAccountsThatIsShortIsRefusedNamingIt) {
    backup("b1027", "restore/backup_1027");
    // A chart with 118 lines. The conversion test further down uses one of 119: the cash line and
    // 118 more.
    folder.write("backups/b1027/FINANCEX.TTL", lines(118, "  x,TITLE"));
    const auto before = contents(folder / "ALM01");
    user.answer_when("FINANCEX.TTL", dialogs::Answer::OK);
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    // Exactly one box, the one that names the chart. The target stays as it was and the screen
    // stays open.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM01"), before);
    EXPECT_TRUE(s.form().loaded());
}

// A name the backup holds in more than one spelling: the set's own spelling
// when the backup has it ("ALMPT1A.RPT", not "Almpt1a.rpt"), else the first
// in name order ("Frbonds.dat" before "frbonds.dat" for "FRBONDS.DAT").
TEST_F(ScenarioRestore, ANameInTwoSpellingsIsTakenInItsOwnSpellingElseTheFirstInNameOrder) {
    backup("b1027", "restore/backup_1027");
    // The good bonds go under "Frbonds.dat" and junk under "frbonds.dat". Capitals sort before
    // small letters, so the first in name order is the good one, and picking the other would show
    // in the bytes.
    folder.write("backups/b1027/Frbonds.dat", read_bytes(fixture("restore/backup_1027/frbonds.dat")));
    folder.write("backups/b1027/frbonds.dat", "not the bonds\r\n");
    // The backup already holds ALMPT1A.RPT, the set's own spelling. This second one must lose to
    // it.
    folder.write("backups/b1027/Almpt1a.rpt", "a later spelling\r\n");
    restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(read_bytes(fixture("restore/backup_1027/frbonds.dat")), scenario_bytes("frbonds.dat"));
    EXPECT_BYTES_EQ(read_bytes(fixture("restore/backup_1027/ALMPT1A.RPT")), scenario_bytes("almpt1a.rpt"));
}

TEST_F(ScenarioRestore, ABackupWithoutAChartOfAccountsKeepsTheTargetsOwn) {
    backup("b1027", "restore/backup_1027");
    fs::remove(folder / "backups/b1027/FINANCEX.TTL");
    restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    // The chart is the target fixture's, byte for byte: without one in the backup, not even the
    // cash line is put in.
    EXPECT_BYTES_EQ(read_bytes(fixture("restore/target_1027/financex.ttl")), scenario_bytes("financex.ttl"));
}

// ---- Another scenario as the target ---------------------------------------------------------

TEST_F(ScenarioRestore, IntoAnotherScenarioItKeepsTheBackupsVersionAndTheCurrentOneStaysLoaded) {
    // Opening the current scenario first lets the caption and any rebuilt files settle, so that
    // the snapshot below is not disturbed by the opening itself.
    open_scenario_data();
    const std::string caption = main->caption();
    const auto current_before = contents(folder / "ALM01");
    backup("old", "upgrade/scenario_936");
    FolderPicker& s = restore({"backups", "old"}, 2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    // Still marked 936: a scenario that is not current is not upgraded by the restore, and that
    // waits until it is opened.
    EXPECT_EQ(scenario_bytes("version.dat", 2), read_bytes(fixture("upgrade/scenario_936/version.dat")));
    EXPECT_EQ(main->caption(), caption);
    EXPECT_EQ(main->caption(), main_caption("Scenario 1"));
    // The restore must neither switch to its target nor touch the files of the scenario that is
    // loaded.
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(contents(folder / "ALM01"), current_before);
}

// ---- Entering the source folder ------------------------------------------------------------

TEST_F(ScenarioRestore, TheSourceFolderThatCannotBeEnteredOrIsGoneSaysWhy) {
    const auto before = contents(folder / "ALM01");
    // A folder that became a file: it cannot be entered (75).
    fs::create_directory(folder / "backups" / "gone");
    // The folder is chosen while it still exists, and is taken away beneath the open screen
    // afterwards.
    FolderPicker& s = open_restore({"backups", "gone"}, 1);
    fs::remove(folder / "backups" / "gone");
    folder.write("backups/gone", "a file now\r\n");
    user.answer_when("No back up exists", dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown(), std::vector<std::string>{"No back up exists for scenario 'Scenario 1'."});

    // A folder that is not there any more, on "c:": the version test refuses it.
    fs::remove(folder / "backups" / "gone");
    // The same open screen is used again, with its choice unchanged. The folder is now missing
    // altogether, and the message differs from the one for a file in its place.
    user.answer_when(version_9_message, dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
    EXPECT_TRUE(s.form().loaded());
    s.close();

    // The same off "c:", on the floppy drive.
    destroy_picker_screens();
    // Drive "a" is a folder of the test's own, so that a lost disk can be played by deleting the
    // folder chosen on it.
    forms::set_drives({forms::DriveInfo{'c', "/", true, ""}, forms::DriveInfo{'a', full("floppy"), true, ""}});
    fs::create_directories(folder / "floppy" / "disk");
    FolderPicker& f = open_restore({}, 1);
    // The second entry of the drive list is "a". The folder list then starts at that drive's root,
    // from which "disk" is one step.
    f.drive_list().user_select(1);
    f.folder_list().user_open("disk");
    fs::remove(folder / "floppy" / "disk");
    user.answer_when("Drive not ready", dialogs::Answer::OK);
    f.form().get<forms::CommandButton>("Command1").user_click();
    // The same vanished folder gives another message off "c:", since there the likely cause is a
    // missing disk.
    EXPECT_EQ(shown(), std::vector<std::string>{"Drive not ready.  Put a disk in the floppy drive."});
    EXPECT_TRUE(f.form().loaded());
    // One comparison covers all three refusals: none of them may have written to the target.
    EXPECT_EQ(contents(folder / "ALM01"), before);
}

TEST_F(ScenarioRestore, TheTargetsOwnFolderIsNoSourceHoweverItIsReached) {
    // A link in the backups folder to the scenario's folder.
    fs::create_directory_symlink(folder / "ALM01", folder / "backups" / "latest");
    const auto before = contents(folder / "ALM01");
    // The folder is reached by its own name and by the link. A comparison of the path texts would
    // let the second through, and the restore would then read the very files it replaces.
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
    // A full backup, so that every file listed below is really staged and has its turn at failing.
    backup("b1027", "restore/backup_1027");
    // The staged files in the order of the set, by the names they take.
    const std::vector<std::string> staged = {"almdates.dat", "borrow.dat",    "frbonds.dat",    "frmbs.dat",
                                             "PREPAY.DAT",   "shock.dat",     "vrbonds.dat",    "vrmbs.dat",
                                             "financex.ttl", "almpt1a.rpt",   "frmbls.dat",     "vrmbls.dat",
                                             "version.dat",  "ifrmbls.dat",   "ivrmbls.dat",    "index.dat",
                                             "Part1GMBLS.dat"};
    // Taken once for all the passes, so damage left by any one failure would show in each later
    // comparison too.
    const auto before = contents(folder / "ALM01");
    // The list counts from 0 and the writes from 1: almdates.dat fails at write 1 and
    // Part1GMBLS.dat, the 17th name, at write 17. Another file in the set, or another order, means
    // changing the list.
    for (size_t k = 0; k < staged.size(); ++k) {
        SCOPED_TRACE(staged[k]);
        user.answer_when("The restore stopped at", dialogs::Answer::OK);
        FolderPicker& s = open_restore({"backups", "b1027"}, 1);
        // Armed after the screen is open, so that the count begins with the restore's own first
        // write.
        rt::fail_nth_write_for_tests(static_cast<int>(k) + 1);
        s.form().get<forms::CommandButton>("Command1").user_click();
        // Disarmed before anything is checked, so that the failure cannot reach the cleanup or the
        // next pass.
        rt::fail_nth_write_for_tests(0);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        // The colon after the name marks its end, and what follows is the reason of the failed
        // write, which is left open here.
        EXPECT_TRUE(texts[0].starts_with("The restore stopped at " + staged[k] + ":")) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

// ---- What a backup must be before anything is replaced ---------------------------------------

TEST_F(ScenarioRestore, ABackupFileThatWouldNotReadOrIsNoPlainFileOfItsSize_IsRefusedNamingItAndNothingIsReplaced) {
    // A shipped file that is known to be good. The first case cuts it short, and the end of the
    // test restores it whole.
    const std::string sample = read_bytes(fixture("../../defaults/program/ALM01/frbonds.dat"));
    // The head says 7 bonds; the file is cut after the second.
    std::string cut;
    // Copies the first four lines, the two of the head and two bonds, and steps to just past each
    // LF. The head then promises seven records and the text ends after two.
    for (size_t at = 0, line = 0; line < 4; ++line) {
        const size_t end = sample.find('\n', at) + 1;
        cut += sample.substr(at, end - at);
        at = end;
    }
    // A real file outside the backup for the link to point at. The next case links to a name that
    // does not exist, and both must be refused alike.
    folder.write("outside.txt", "not the backup's\r\n");
    // The damage is a function of the backup folder, since the folder is made anew for every case.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string message;
    };
    // The last case is one byte over the limit: 32 * 1024 * 1024 is 33554432, and the file is
    // stretched to 33554433.
    const Case cases[] = {
        {"cut short", [&](const fs::path& b) { test::write_bytes(b / "frbonds.dat", cut); },
         "The backup's file frbonds.dat does not read as its layout says (Input past end of file)."},
        {"a link to outside",
         [&](const fs::path& b) { fs::create_symlink(folder / "outside.txt", b / "strnotes.dat"); },
         "The backup's file strnotes.dat is a symbolic link; a restore takes only the files the backup holds itself."},
        {"a dangling link",
         [&](const fs::path& b) { fs::create_symlink(folder / "gone.txt", b / "strnotes.dat"); },
         "The backup's file strnotes.dat is a symbolic link; a restore takes only the files the backup holds itself."},
        {"oversized",
         [&](const fs::path& b) { fs::resize_file(b / "frbonds.dat", 32 * 1024 * 1024 + 1); },
         "The backup's file frbonds.dat holds 33554433 bytes, more than a file frbonds.dat can ever hold (33554432)."},
    };
    const auto before = contents(folder / "ALM01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "b1027");
        const fs::path b = backup("b1027", "restore/backup_1027");
        // Applied to a fresh copy, so each case has this one fault and the message can be compared
        // in full.
        c.damage(b);
        user.answer_when("The backup's file", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "b1027"}, 1);
        // Each refusal ends with the same second sentence, and the comparison of the folder below
        // holds it to that promise.
        EXPECT_EQ(shown(), std::vector<std::string>{c.message + "\nNothing was restored: the files of scenario "
                                                                 "'Scenario 1' are as they were."});
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
    // The whole sample file reads, and is restored.
    fs::remove_all(folder / "backups" / "b1027");
    const fs::path b = backup("b1027", "restore/backup_1027");
    // The counterpart of the first case: the same file with none of its lines cut must pass the
    // check of its layout.
    test::write_bytes(b / "frbonds.dat", sample);
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    // Still byte for byte the same after the reopen, which has nothing to convert in data that are
    // already current.
    EXPECT_BYTES_EQ(sample, scenario_bytes("frbonds.dat"));
}

// ---- Open screens ------------------------------------------------------------------------------

TEST_F(ScenarioRestore, AnOpenDataEntryScreenOfTheTargetStopsTheRestoreUntilItIsClosed) {
    backup("b1027", "restore/backup_1027");
    // Opened on the current scenario, which is also the target of the first attempt below.
    ASSERT_TRUE(main->menu().item("enter_part1a").user_click());
    // Without this flag the restore would have no open screen to find, and the refusal below would
    // prove nothing.
    ASSERT_TRUE(part_open[Screen::Fixed_Rate_Bonds]);
    const auto before = contents(folder / "ALM01");
    user.answer_when("Close the data-entry screens", dialogs::Answer::OK);
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM01"), before);
    // The screen stays up after the refusal, so the user can pick another target without choosing
    // the folder again.
    EXPECT_TRUE(s.form().loaded());

    // Another scenario may take a restore meanwhile.
    s.form().get<forms::ListBox>("List1").user_select(2);
    // Part 1A is still open here. It belongs to scenario 1, so it does not stand in the way of a
    // restore into scenario 2.
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());

    // Nothing was typed into the open screen, so closing it asks no question.
    unload_input_forms();
    ASSERT_FALSE(part_open[Screen::Fixed_Rate_Bonds]);
    FolderPicker& again = restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(again.form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    // The earlier refusal left no trace: the result is the same as that of a restore made with no
    // screen open.
    EXPECT_EQ(restored, restored_1027());
}

// ---- The conversions ------------------------------------------------------------------------------

TEST(RestoreConversions, TheModeFilesGetTheStandardModesAndKeepTheUsersLines) {
    // One file of the user's modes goes through both conversions, each with a golden result of its
    // own.
    const std::string user_modes = read_bytes(fixture("restore/modes_user.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), Restore_Pt_8(user_modes));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), Restore_Pt_9(user_modes));
    // Lines past the 24th go; a file ending in LF alone reads the same.
    std::string thirty = user_modes + lines(6, "extra");
    // The file now has 30 lines, and the result must be the golden one made from the first 24.
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), Restore_Pt_8(thirty));
    std::string lf = user_modes;
    // Erases the CR of each pair and keeps its LF. Every pass removes one pair, so the search
    // comes to an end.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), Restore_Pt_9(lf));
}

TEST(RestoreConversions, AModeFileShortOfTwentyFourLinesIsRefused) {
    // One line fewer than the 24 that the conversions need.
    const std::string short_file = lines(23, "mode");
    // Caught by hand and not by EXPECT_THROW, because the message matters too: it must tell the
    // user how many lines were found.
    for (auto convert : {Restore_Pt_8, Restore_Pt_9}) {
        try {
            convert(short_file);
            ADD_FAILURE() << "a 23-line file was converted";
        } catch (const RestoreConversionError& e) {
            EXPECT_NE(std::string(e.what()).find("23 lines"), std::string::npos) << e.what();
        }
    }
    // An empty file is refused as well, and not filled up with standard modes.
    EXPECT_THROW(Restore_Pt_8(""), RestoreConversionError);
}

TEST(RestoreConversions, TheChartOfAccountsGetsTheCashLineFirstAndKeepsTheRest) {
    // Other tests cut the first 46 or 48 characters from a restored chart, so the length is pinned
    // here.
    EXPECT_EQ(restored_cash_title.size(), 46u);
    // 119 lines: the old cash line, which is to be replaced, and 118 that must come through
    // unchanged.
    const std::string ttl = "  1,CASH AND DUE          ,CASH+DUE        ,\r\n" + lines(118, "  n,TITLE");
    const std::string out = Restore_Finance_titles(ttl);
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n" + lines(118, "  n,TITLE"), out);
    // The conversion replaces the first line and does not count the others, so one line is enough
    // for it. The refusal of a short chart is tested with the restore itself, further up.
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n", Restore_Finance_titles("anything\r\n"));
    // With no line at all there is none to replace, and the conversion throws.
    EXPECT_THROW(Restore_Finance_titles(""), RestoreConversionError);
}

TEST(RestoreConversions, Part1bRecordsGainTheInterestOnlyDateAndTradeTermForOrigination) {
    // The same holdings are converted under two statement dates, and the golden files differ by
    // what the date decides.
    struct Case {
        const char* almdates;
        const char* golden_file;
    };
    // A DUS bond maturing 6-15-15 dates from June 2005: after a statement of
    // 12-31-04 it takes the statement date, from one of 6-30-05 on its own.
    for (const Case c : {Case{"12\r\n31\r\n4\r\n", "restore/frmbs_910_dec04.dat"},
                         Case{"6\r\n30\r\n5\r\n", "restore/frmbs_910_jun05.dat"}}) {
        SCOPED_TRACE(c.golden_file);
        // The three lines are month, day and year without its century: 12, 31 and 4 stand for
        // 12-31-04.
        const RestoreStatementDate date = restore_statement_date(c.almdates);
        // The date goes in as a pointer, because a backup may have none. The next test passes
        // nullptr.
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
    // Cuts the last value from a record and puts the line end back, so the number of records is
    // still right and one of them is a value short.
    const std::string one_short = v8.substr(0, v8.rfind(" 20\r\n")) + "\r\n";
    const std::string a_record_short = v8.substr(0, v8.rfind("GNMA"));  // counts 3, holds 2
    // The four faults are a file already in the 910 layout, a value short, a record short, and a
    // head without its second line.
    for (const std::string& bad : {v910, one_short, a_record_short, std::string("0\r\n")}) {
        // The test for version 8 and the conversion must agree. If the first accepted what the
        // second refuses, a restore would take a backup that it cannot convert.
        EXPECT_FALSE(frmbs_holds_version_8_records(bad));
        EXPECT_THROW(restore_pt_1b(bad, &date), RestoreConversionError);
    }
    // Without a statement date only a DUS bond is refused.
    EXPECT_THROW(restore_pt_1b(v8, nullptr), RestoreConversionError);
    // There is no month 13, so the date is refused before any record could be dated by it.
    EXPECT_THROW(restore_statement_date("13\r\n1\r\n5\r\n"), RestoreConversionError);
}

// ---- Restore VER9.1T20 -------------------------------------------------------------------------

class Restore91T20 : public ScenarioRestore {
protected:
    // A backup of data version 910 whose frmbs.dat still holds version 8
    // records, with modes of the user's own and files the screen leaves.
    fs::path backup_91t20() {
        // The 910 fixture serves as the base, and the files that this restore converts are then
        // put back into their older form.
        const fs::path b = backup("t20", "upgrade/scenario_910");
        test::write_bytes(b / "frmbs.dat", read_bytes(fixture("restore/frmbs_v8.dat")));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        // 12-31-04, the date for which the golden file frmbs_910_dec04.dat was made.
        test::write_bytes(b / "almdates.dat", "12\r\n31\r\n4\r\n");
        test::write_bytes(b / "ALMPT12.RPT", "older report\r\n");
        test::write_bytes(b / "pt1gttl.dat", "titles of the backup\r\n");  // past the 152 names
        test::write_bytes(b / "MULTI3Z.RPT", "past the 152 names\r\n");
        return b;
    }
    // The same steps as restore(), but on the screen of the hidden item and with a fixed backup
    // folder.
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

// Both conditions are tried apart: three cases have the older records under another version
// number, and the last has the right number over records already converted.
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
        // These records are already in the 910 layout. Converting them a second time would shift
        // their values, so the backup has to be refused.
        if (!c.version_8_records) test::write_bytes(b / "frmbs.dat", read_bytes(golden("restore/frmbs_910_jun05.dat")));
        const auto before = contents(folder / "ALM02");
        user.answer_when(version_9_message, dialogs::Answer::OK);
        FolderPicker& s = restore_t20(2);
        // Either reason gives the same message, so it is the table above that tells which
        // condition a failing case was about.
        EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
        EXPECT_EQ(contents(folder / "ALM02"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(Restore91T20, ItRestoresThe152NamesAndConvertsThe1BAnd8And9Files) {
    const fs::path b = backup_91t20();
    // The target gets titles and notes of its own, to show what becomes of files that the backup
    // does not replace.
    scenario_file("pt1gttl.dat", "titles of the target\r\n", 2);
    scenario_file("finnotes.dat", "notes of the target\r\n", 2);
    FolderPicker& s = restore_t20(2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());

    // The backup is dated 12-31-04, so its DUS bond takes the statement date, as in the golden
    // file for December.
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), scenario_bytes("PREPAY.DAT", 2));  // the target spells it so
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), scenario_bytes("season.dat", 2));
    // The chart is copied as it is: no cash line is put into it by this restore.
    EXPECT_BYTES_EQ(read_bytes(b / "financex.ttl"), scenario_bytes("financex.ttl", 2));
    EXPECT_BYTES_EQ(read_bytes(b / "shock.dat"), scenario_bytes("shock.dat", 2));
    EXPECT_BYTES_EQ("older report\r\n", scenario_bytes("ALMPT12.RPT", 2));
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    // The name is not among the 152, so neither the backup's copy comes in nor is the target's own
    // removed.
    EXPECT_BYTES_EQ("titles of the target\r\n", scenario_bytes("pt1gttl.dat", 2));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "MULTI3Z.RPT"));
    // Notes are the exception: they go even though the backup brings none to put in their place.
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "finnotes.dat"));
}

// The type 3 rule dates from the almdates.dat being restored, whichever
// scenario is the target and whatever date the current one has.
TEST_F(Restore91T20, TheDusRuleTakesTheRestoredStatementDate) {
    // Three dates are in play here: the loaded one, the target's and the backup's.
    open_scenario_data();  // the current scenario's date, 3-31-05
    const fs::path b = backup_91t20();
    test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
    restore_t20(2);
    EXPECT_TRUE(shown().empty());
    // With the backup's date, 6-30-05, the bond keeps the date worked out from its own maturity,
    // which gives the golden file for June.
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));

    // Without a date of its own the backup takes the target's.
    fs::remove(b / "almdates.dat");
    // The target is dated 12-31-04 while 3-31-05 is still loaded, so the December result shows
    // that the target's file was read.
    scenario_file("almdates.dat", "12\r\n31\r\n4\r\n", 2);
    restore_t20(2);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    // Month 3 is still loaded, so the conversion used its date without making it the program's
    // own.
    EXPECT_EQ(statement_month, 3);
}

TEST_F(Restore91T20, IntoTheCurrentScenarioTheUpgradeTakesItOnTo1027) {
    backup_91t20();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    // Into scenario 1, the current one, so the reopen carries the 910 data further at once.
    FolderPicker& s = restore_t20(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);  // the upgrade's reminder, once
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_EQ(current_scenario, 1);
}

TEST_F(Restore91T20, ABackupLackingAFileTheUpgradeConvertsIsRefused) {
    const fs::path b = backup_91t20();
    // One of the files that the later step from 910 needs. The target is scenario 2, which would
    // not be upgraded until it is opened, and the backup is refused all the same.
    fs::remove(b / "decay.dat");
    const auto before = contents(folder / "ALM02");
    user.answer_when("holds no decay.dat", dialogs::Answer::OK);
    FolderPicker& s = restore_t20(2);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM02"), before);
    EXPECT_TRUE(s.form().loaded());
}

// ---- The other version 8 conversions ----------------------------------------------------------

// The values of a line after its first `texts` characters.
std::vector<std::string> values_of(const std::string& line, size_t texts = 0) {
    std::vector<std::string> v;
    std::string word;
    // Runs one step past the end, so that a last word without a blank after it is kept as well.
    // Runs of blanks give no empty words: " 0  0  1 " yields 0, 0 and 1. With more text characters
    // than the line holds the result is empty.
    for (size_t i = texts; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (!word.empty()) v.push_back(word);
            word.clear();
        } else {
            word += line[i];
        }
    }
    return v;
}
std::vector<std::string> split(const std::string& words) { return values_of(words); }
// Splits at CR LF and reports bytes left over without one. A conversion that wrote a bare LF or no
// last line end therefore fails here, and not in some later count.
std::vector<std::string> lines_out(const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) break;
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}
// Unlike lines() it adds no number, so the converted lines are all alike and looking at any one of
// them is enough.
std::string repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}
// 12 characters of identifier, 24 of issuer and a bar after each make 38, the column at which a
// bond's values begin.
const std::string bond_texts = "VRB-0000001 |VARIABLE ISSUER         |";
const std::string loan_text = "CRE LOANS               ";  // 24 characters

TEST(RestoreConversions, Version8HoldingsRecordsTakeThe910Layout) {
    // A version 8 record with the values it must turn into. The field texts is the number of
    // characters before the first value: 38 for a bond, 24 for a loan.
    struct Case {
        const char* what;
        // Plain function pointers, so one loop can put all three conversions through the same
        // checks.
        std::string (*convert)(std::string_view);
        std::string record;
        size_t texts;
        const char* values_out;
    };
    // In 1C 11 values become 27: a type 1 after the second, and fifteen zeros before the last. In
    // 1E the pair "3 6" is written twice, and in 1F the pair "2 6", so 14 values become 16 and 22
    // become 24. A code above the old range moves up by one to make room for a new one.
    const Case cases[] = {
        {"1C gains sixteen values and type 1", restore_pt_1c, bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5", 38,
         "1 2.5 1 3 4 5 6.5 7.5 8 9.5 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 11.5"},
        {"1E code 5 becomes 6, the term twice", restore_pt_1e, loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20",
         24, "22 500 6 1.5 10 0 3 6 3 6 7.25 1 1 99 10 20"},
        {"1E codes 1-4 stay", restore_pt_1e, loan_text + "22 500 4 0 10 0 0 0 7.25 1 1 99 10 20", 24,
         "22 500 4 0 10 0 0 0 0 0 7.25 1 1 99 10 20"},
        {"1F code 7 becomes 8", restore_pt_1f, loan_text + "38 900 7 0 20 0 5 0 2 6 4.25 1 3 5 1 0 1 0 2 18 0 0 100",
         24, "38 900 8 0 20 0 5 0 2 6 2 6 4.25 1 3 5 1 0 1 0 2 18 0 0 100"},
        {"1F code 6 stays", restore_pt_1f, loan_text + "38 900 6 0 20 0 5 0 0 0 4.25 1 3 5 1 0 1 0 2 18 0 0 100", 24,
         "38 900 6 0 20 0 5 0 0 0 0 0 4.25 1 3 5 1 0 1 0 2 18 0 0 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A holdings file is a first line, a count and then that many records. The input has one,
        // so three lines must come out.
        const std::vector<std::string> out = lines_out(c.convert("0\r\n 1 \r\n" + c.record + "\r\n"));
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0], "0");
        EXPECT_EQ(out[1], " 1 ");
        // For a bond the first 12 characters are compared, its identifier, and for a loan all 24
        // of its name.
        EXPECT_EQ(out[2].substr(0, c.texts == 38 ? 12 : 24), c.record.substr(0, c.texts == 38 ? 12 : 24));
        EXPECT_EQ(values_of(out[2], c.texts == 38 ? 38 : 24), split(c.values_out));
        // One record gives one line, the last value ending it.
        EXPECT_EQ(out[2].back(), ' ');
        // A count of 0: the two header lines alone.
        EXPECT_BYTES_EQ("0\r\n 0 \r\n", c.convert("0\r\n 0 \r\n"));
        // A record short of a value, or one missing, refuses the file.
        EXPECT_THROW(c.convert("0\r\n 1 \r\n" + c.record.substr(0, c.record.rfind(' ')) + "\r\n"),
                     RestoreConversionError);
        // The count promises two records and one is there.
        EXPECT_THROW(c.convert("0\r\n 2 \r\n" + c.record + "\r\n"), RestoreConversionError);
    }
    // The inserted values are texts, without the sign blank of numbers.
    EXPECT_NE(restore_pt_1c("0\r\n 1 \r\n" + bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5\r\n")
                  .find(" 2.5  1  3 "),
              std::string::npos);
}

TEST(RestoreConversions, Version8ParameterFilesTakeThe910Layout) {
    // shock.dat: 15 lines in, 20 out, lines 14 and 15 dropped.
    std::string shock;
    // Each line carries its own number, so the expected text shows where it went: 13 lines are
    // kept, three zeros come in among the first of them and four values at the end, 20 in all.
    for (int i = 1; i <= 15; ++i) shock += "s" + std::to_string(i) + "\r\n";
    EXPECT_BYTES_EQ("s1\r\n0\r\ns2\r\n0\r\n0\r\ns3\r\ns4\r\ns5\r\ns6\r\ns7\r\ns8\r\ns9\r\ns10\r\ns11\r\n"
                    "s12\r\ns13\r\n50\r\n4\r\n35\r\n6\r\n",
                    restore_pt_5a(shock));

    // fmvinc.dat by rate mode.
    for (const auto& [in, out] : {std::pair{"5.5 1 6.25 0 0 1 1 0 3", "5.5 1 6.25 100 0 0 1 1 0 3"},
                                  std::pair{"5.5 2 6.25 0 0 1 1 0 3", "5.5 2 5.5 6.25 0 0 1 1 0 3"}}) {
        // With rate mode 1 a 100 is put in after the third value. With mode 2 the first value,
        // 5.5, is repeated before the third.
        const std::vector<std::string> lines = lines_out(restore_pt_5c(repeated(in, 88)));
        ASSERT_EQ(lines.size(), 88u);
        // The last line is the one examined, which shows that the conversion was carried through
        // to the end of the file.
        EXPECT_EQ(values_of(lines[87]), split(out)) << in;
    }

    // frate.dat: the balloon term again as the interest-only term.
    const std::vector<std::string> frate = lines_out(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24)));
    ASSERT_EQ(frate.size(), 24u);
    // "7 0" is the balloon term, and it appears a second time right after itself, so 14 values
    // become 16.
    EXPECT_EQ(values_of(frate[0]), split("1 2.5 3 4 5 6.5 8 9 7 0 7 0 11 12 13 14.5"));
    EXPECT_EQ(frate[0].back(), ' ');

    // vrate.dat: the code kept between the repeated term and field 16.
    const std::vector<std::string> vrate =
        lines_out(restore_pt_7(repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18)));
    ASSERT_EQ(vrate.size(), 18u);
    // The A is no number, so the fields have to be carried over as texts. The two new values come
    // before it, and those behind it keep their order.
    EXPECT_EQ(values_of(vrate[17]), split("1 2.5 3 4 5 6.5 7 8 9 10 7 0 7 0 A 14 15 16 .75 18 19 20 21.5"));

    // mbllines.dat: the individual-loan switch between the two, off.
    const std::vector<std::string> mbl = lines_out(restore_mbllines(repeated("1 0", 4) + repeated("0 1", 5)));
    ASSERT_EQ(mbl.size(), 9u);
    // The new switch stands in the middle: "1 0" becomes "1 0 0" and "0 1" becomes "0 0 1", so
    // neither of the old two changes its meaning.
    EXPECT_EQ(values_of(mbl[0]), split("1 0 0"));
    EXPECT_EQ(values_of(mbl[8]), split("0 0 1"));

    // Fewer lines than version 8 wrote refuse each file.
    EXPECT_THROW(restore_pt_5a(repeated("x", 12)), RestoreConversionError);
    // 87 lines where 88 are needed. The other calls are likewise short by one line of what their
    // conversion reads.
    EXPECT_THROW(restore_pt_5c(repeated("5.5 1 6.25 0 0 1 1 0 3", 87)), RestoreConversionError);
    EXPECT_THROW(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 23)), RestoreConversionError);
    EXPECT_THROW(restore_pt_7(repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 17)),
                 RestoreConversionError);
    EXPECT_THROW(restore_mbllines(repeated("1 0", 8)), RestoreConversionError);
    // Here the number of lines is right, but each has 13 values and not 14. The conversion has to
    // count both.
    EXPECT_THROW(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13", 24)), RestoreConversionError);
}

// ---- Restore Ver 8 -----------------------------------------------------------------------------

class RestoreVer8 : public ScenarioRestore {
protected:
    // A version 8 backup: the 910 fixture's other files, each converted file
    // in its version 8 layout.
    fs::path backup_v8(const char* version = "850") {
        // The base is again the 910 fixture. The files that version 8 wrote differently are then
        // overwritten with small ones in its layouts.
        const fs::path b = backup("v8", "upgrade/scenario_910");
        test::write_bytes(b / "version.dat", std::string(version) + "\r\n");
        test::write_bytes(b / "frmbs.dat", read_bytes(fixture("restore/frmbs_v8.dat")));
        test::write_bytes(b / "vrbonds.dat", "0\r\n 1 \r\n" + bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5\r\n");
        test::write_bytes(b / "frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20\r\n");
        test::write_bytes(b / "vrmbls.dat", "0\r\n 0 \r\n");
        // 13 lines, fewer than the 15 tried above: the 12 lines refused there mark the lower
        // limit.
        test::write_bytes(b / "shock.dat", repeated(" 1.5 ", 13));
        test::write_bytes(b / "fmvinc.dat", repeated("5.5 1 6.25 0 0 1 1 0 3", 88));
        test::write_bytes(b / "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24));
        test::write_bytes(b / "vrate.dat", repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18));
        test::write_bytes(b / "mbllines.dat", repeated("1 0", 9));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        // 6-30-05, chosen to differ from the 3-31-05 that opening the current scenario loads.
        test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
        return b;
    }
    FolderPicker& restore_v8(int row) {
        main->menu().item("restore_ver_8x").on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen("RestoreVer8");
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        // The caption is checked because the item is hidden: opening the wrong restore screen
        // would otherwise go unseen.
        EXPECT_EQ(s->form().caption(), "Restore Ver 8");
        s->folder_list().user_open("backups");
        s->folder_list().user_open("v8");
        s->form().get<forms::ListBox>("List1").user_select(row);
        s->form().get<forms::CommandButton>("Command1").user_click();
        return *s;
    }
};

TEST_F(RestoreVer8, OnlyVersion8DataAreTaken) {
    struct Case {
        const char* version;  // nullptr: no version.dat
        bool accepted;
    };
    // 801 and 899 are the first and last versions accepted, and 800 and 900 the neighbours that
    // must be refused.
    for (const Case c : {Case{"800", false}, Case{"900", false}, Case{"910", false}, Case{nullptr, false},
                         Case{"801", true}, Case{"899", true}}) {
        SCOPED_TRACE(c.version ? c.version : "none");
        fs::remove_all(folder / "backups" / "v8");
        // For the case without a version the file is written as 850 and then removed, so the rest
        // of that backup is the same.
        const fs::path b = backup_v8(c.version ? c.version : "850");
        if (!c.version) fs::remove(b / "version.dat");
        const auto before = contents(folder / "ALM02");
        if (!c.accepted) user.answer_when(version_8_message, dialogs::Answer::OK);
        FolderPicker& s = restore_v8(2);
        if (c.accepted) {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(s.form().loaded());
            // Whatever the backup's number was, the target is marked 910, because that is the
            // layout the conversions have written.
            EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
        } else {
            EXPECT_EQ(shown(), std::vector<std::string>{version_8_message});
            EXPECT_EQ(contents(folder / "ALM02"), before);
            s.close();
        }
        lay_target(folder / "ALM02");
    }
}

TEST_F(RestoreVer8, IntoAnotherScenarioEveryFileIsConvertedFromTheBackupAndMarked910) {
    open_scenario_data();  // the current scenario is dated 3-31-05
    // Restored into scenario 2, so the files are seen just as the conversions left them, before
    // any upgrade.
    backup_v8();
    restore_v8(2);
    EXPECT_TRUE(shown().empty());
    // The DUS rule takes the backup's date, 6-30-05.
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));
    // The bond had 11 values and has gained sixteen.
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrbonds.dat", 2))[2], 38).size(), 27u);
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), scenario_bytes("PREPAY.DAT", 2));
    // Here the chart does get the new cash line, unlike in the restore for 910 data.
    EXPECT_EQ(scenario_bytes("financex.ttl", 2).substr(0, 46), std::string(restored_cash_title));
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    // The month loaded before is still there, although the rule for DUS bonds took its date from
    // the backup.
    EXPECT_EQ(statement_month, 3);
}

TEST_F(RestoreVer8, ABackupLackingOrShortOfAConvertedFileIsRefusedNamingIt) {
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: the backup lacks it
    };
    // A file that is missing, one that counts two records and holds none, and one with a single
    // line where 88 are needed.
    for (const Case c : {Case{"vrate.dat", nullptr}, Case{"frmbs.dat", "0\r\n 2 \r\n"},
                         Case{"fmvinc.dat", "5.5 1 6.25 0 0 1 1 0 3\r\n"}}) {
        SCOPED_TRACE(c.file);
        fs::remove_all(folder / "backups" / "v8");
        const fs::path b = backup_v8();
        if (c.bytes) test::write_bytes(b / c.file, c.bytes);
        else fs::remove(b / c.file);
        const auto before = contents(folder / "ALM01");
        // The file's name is what the prepared answer looks for, so a message that did not name it
        // would go unanswered.
        user.answer_when(c.file, dialogs::Answer::OK);
        FolderPicker& s = restore_v8(1);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.file), std::string::npos) << texts[0];
        // The fault can turn up late among the conversions, yet none of the files converted before
        // it may have reached the target.
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(RestoreVer8, IntoTheCurrentScenarioThe910DataAreUpgradedTo1027InTheSameAction) {
    backup_v8();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    // The restore writes 910 data, and the reopen at once takes them on to the current version.
    FolderPicker& s = restore_v8(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);  // the upgrade's reminder, once
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_EQ(current_scenario, 1);
}


// The type 3 rule dates from the backup's almdates.dat also when the target
// is the current scenario, whose own date is the one loaded.
TEST_F(RestoreVer8, IntoTheCurrentScenarioTheDusRuleTakesTheBackupsDateNotTheLoadedOne) {
    // Gives the current scenario the date with the other outcome: under 12-31-04 the DUS bond
    // would be dated differently than under 6-30-05.
    scenario_file("almdates.dat", "12\r\n31\r\n4\r\n", 1);
    open_scenario_data();  // 12-31-04 loaded
    // Makes sure that December is really loaded. Otherwise a restore wrongly using the loaded date
    // could pass unnoticed.
    ASSERT_EQ(statement_month, 12);
    backup_v8();  // dated 6-30-05
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    ASSERT_EQ(read_data_version(full("ALM01")), current_data_version);
    // These bytes are already upgraded, so the 910 golden files cannot be compared with them
    // directly. The lambda below takes both dates through the same upgrade.
    const std::string restored_current = scenario_bytes("frmbs.dat", 1);

    // The same backup restored into another scenario, dated as given, and
    // that scenario opened.
    const auto upgraded = [&](const char* almdates, const char* golden_910) {
        // Changes the date of the same backup and nothing else, so the two results can differ by
        // the date alone.
        test::write_bytes(folder / "backups" / "v8" / "almdates.dat", almdates);
        restore_v8(2);
        EXPECT_BYTES_EQ(read_bytes(golden(golden_910)), scenario_bytes("frmbs.dat", 2));
        // Opening the other scenario runs its upgrade. The number goes back to 1 afterwards, so
        // that the next call again restores into a scenario that is not current.
        current_scenario = 2;
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        open_scenario_data();
        current_scenario = 1;
        return scenario_bytes("frmbs.dat", 2);
    };
    // The result equals the one dated by the backup, 6-30-05, and differs from the one dated
    // 12-31-04. The second check shows that the difference survives the upgrade, so the first is
    // not true by accident.
    EXPECT_BYTES_EQ(upgraded("6\r\n30\r\n5\r\n", "restore/frmbs_910_jun05.dat"), restored_current);
    EXPECT_NE(upgraded("12\r\n31\r\n4\r\n", "restore/frmbs_910_dec04.dat"), restored_current);
}

// A journal that an interrupted upgrade step of the target's old data left
// must not put those old files back over the restored ones.
TEST_F(RestoreVer8, AJournalLeftInTheTargetDoesNotUndoTheRestore) {
    // A complete journal for the step to 920 that holds an old holdings file and the old version.
    // The lengths are exact: "stale" with CR LF is 7 bytes, "910" with CR LF is 5.
    const std::string journal =
        "TESSALY UPGRADE JOURNAL 1\nto 920\nbytes frmbs.dat 7\nstale\r\n\nbytes version.dat 5\n910\r\n\nend\n";
    backup_v8();
    struct Case {
        const char* what;
        const char* target_version;  // 910: the journal is of the target's data; 1027: it is not
    };
    // The journal is tried against a target still at 910, the version it holds, and against one at
    // 1027, to which it does not belong.
    for (const Case c : {Case{"its own step", "910"}, Case{"a stray journal", "1027"}}) {
        SCOPED_TRACE(c.what);
        lay_target(folder / "ALM02");
        scenario_file("version.dat", std::string(c.target_version) + "\r\n", 2);
        scenario_file(step_journal_name, journal, 2);
        restore_v8(2);
        EXPECT_TRUE(shown().empty());
        // Removed and not merely passed over. Left in place, it could put the old files back when
        // this scenario is next opened.
        EXPECT_FALSE(fs::exists(folder / "ALM02" / step_journal_name));
        EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));
        EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    }
    // Into the current scenario, whose reopen would have honoured it.
    scenario_file("version.dat", "910\r\n", 1);
    scenario_file(step_journal_name, journal, 1);
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    // The identifier is that of a bond in the backup. The journal's "stale" does not contain it,
    // so finding it shows which file won.
    EXPECT_NE(scenario_bytes("frmbs.dat", 1).find("FNMA-DUS-001"), std::string::npos) << scenario_bytes("frmbs.dat", 1);
    EXPECT_FALSE(fs::exists(folder / "ALM01" / step_journal_name));
}

// Version 8 had no stress test: the target's stress.dat stays as it is, and
// the upgrade from 910 that follows does not convert it again when it is in
// the current layout already.
TEST_F(RestoreVer8, TheTargetsStressTestIsNotConvertedAgain) {
    std::string stress = read_bytes(folder / "ALM01" / "stress.dat");
    // Ensures that the target has the current layout with its second row of other sources, on
    // which the rest of the test builds.
    ASSERT_NE(stress.find("Other Sources II"), std::string::npos);
    const size_t at = stress.find("Other Sources II");
    // Both names are 16 characters long, so the file keeps its length. The changed name would be
    // lost if the upgrade wrote that row again.
    stress.replace(at, 16, "Grant funding II");  // the user's own row
    // Both scenarios get the edited file, since the two ways of restoring are tried one after the
    // other.
    scenario_file("stress.dat", stress, 1);
    scenario_file("stress.dat", stress, 2);
    backup_v8();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    ASSERT_EQ(read_data_version(full("ALM01")), current_data_version);
    // The data went from 910 to the current version, and the stress test came through without one
    // changed byte.
    EXPECT_BYTES_EQ(stress, scenario_bytes("stress.dat", 1));
    EXPECT_FALSE(fs::exists(folder / "ALM01" / kept_current_name));

    // Into another scenario the list waits for its opening.
    restore_v8(2);
    // The restore leaves a list of the files that are current already. Without it the later
    // upgrade would see 910 in version.dat and convert stress.dat a second time.
    EXPECT_BYTES_EQ("stress.dat\r\n", scenario_bytes(kept_current_name, 2));
    current_scenario = 2;
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    open_scenario_data();
    EXPECT_EQ(read_data_version(full("ALM02")), current_data_version);
    EXPECT_BYTES_EQ(stress, scenario_bytes("stress.dat", 2));
    // The upgrade has used up the list, so it cannot hold for data that are restored here later.
    EXPECT_FALSE(fs::exists(folder / "ALM02" / kept_current_name));
    current_scenario = 1;

    // A target not yet brought up to date holds the old layout: converted.
    lay_target(folder / "ALM02");
    std::string old_stress;
    for (int i = 1; i <= 33; ++i) old_stress += (i == 12 ? "Other Sources" : "0") + std::string("\r\n");
    scenario_file("stress.dat", old_stress, 2);
    scenario_file("version.dat", "1020\r\n", 2);
    restore_v8(2);
    // The target was at 1020, so its stress test is not current and must not be listed as such.
    EXPECT_FALSE(fs::exists(folder / "ALM02" / kept_current_name));
    current_scenario = 2;
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    open_scenario_data();
    current_scenario = 1;
    // The 33 lines have become 55, so the upgrade did convert the file this time.
    EXPECT_EQ(lines_out(scenario_bytes("stress.dat", 2)).size(), 55u);
}


// ---- Restore Ver 7x and Restore Scenario from Ver 6.x --------------------------------------

class OlderRestore : public ScenarioRestore {
protected:
    // The version 8 files that version 7 kept, and what both versions share.
    fs::path backup_of_older(const char* folder_name) {
        // The parts that the two older layouts have in common. Each of the builders below adds its
        // own files or takes some away.
        const fs::path b = backup(folder_name, "upgrade/scenario_910");
        fs::remove(b / "version.dat");  // neither version wrote one
        test::write_bytes(b / "vrbonds.dat", "0\r\n 1 \r\n" + bond_texts + "15 800 6 30 12 4.5 4.25 2 1 3 20\r\n");
        test::write_bytes(b / "frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20\r\n");
        test::write_bytes(b / "shock.dat", repeated(" 1.5 ", 13));
        test::write_bytes(b / "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24));
        test::write_bytes(b / "vrate.dat", repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18));
        test::write_bytes(b / "mbllines.dat", repeated("1 0", 9));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
        test::write_bytes(b / "financex.ttl", read_bytes(fixture("restore/v6/financex.ttl")));
        return b;
    }
    fs::path backup_v7() {
        const fs::path b = backup_of_older("v7");
        for (const char* file : {"frmbs.dat", "vrmbls.dat", "fmvinc.dat", "armcap.dat"})
            test::write_bytes(b / file, read_bytes(fixture(std::string("restore/v7/") + file)));
        // 119 lines, one more than the 118 at which a statement is still refused as not being of
        // version 7.
        test::write_bytes(b / "finance.dat", lines(119, " 0 "));
        return b;
    }
    fs::path backup_v6() {
        const fs::path b = backup_of_older("v6");
        // These overwrite files that the shared builder has just written, so the order of the two
        // steps matters.
        for (const char* file : {"frbonds.dat", "frmbs.dat", "vrbonds.dat", "vrmbs.dat", "shock.dat", "fmvinc.dat",
                                 "vrate.dat", "armcap.dat", "decay.dat", "value.dat", "financex.ttl"})
            test::write_bytes(b / file, read_bytes(fixture(std::string("restore/v6/") + file)));
        for (const char* later : {"frmbls.dat", "vrmbls.dat", "mbllines.dat"}) fs::remove(b / later);
        // The third bond not callable: a callable one of call type 7 has no
        // meaning in the data of today (refused below).
        std::string bonds = read_bytes(b / "frbonds.dat");
        // Both texts are 14 characters long. The third number goes from 1 to 0, which makes the
        // bond not callable, and the rest of the record stays in place.
        bonds.replace(bonds.find("1 1 1 7 9 30 5"), 14, "1 1 0 7 9 30 5");
        test::write_bytes(b / "frbonds.dat", bonds);
        return b;
    }
    // The screen shown by its hidden File item, the backup folder opened and
    // the scenario's row clicked.
    FolderPicker& open_older(const char* item, const char* window, const char* caption, const char* folder_name,
                             int row) {
        // Common to both older screens. It stops before Restore is pressed, so that a test can
        // open the screen and set up its answers first.
        main->menu().item(item).on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen(window);
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        EXPECT_EQ(s->form().caption(), caption);
        s->folder_list().user_open("backups");
        s->folder_list().user_open(folder_name);
        s->form().get<forms::ListBox>("List1").user_select(row);
        return *s;
    }
    FolderPicker& restore_v7(int row) {
        FolderPicker& s = open_older("restore_ver_7x", "RestoreVer7x", "Restore Ver 7x  Scenario", "v7", row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    FolderPicker& restore_v6(int row) {
        FolderPicker& s = open_older("restore_ver_62", "RestoreVer62", "Restore Scenario from Ver 6.x", "v6", row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }

    // The identifiers the Part 1A to 1D screens show, opened from the menu.
    std::vector<std::string> identifiers_shown() {
        std::vector<std::string> ids;
        // One reader for four screens of different types: it is given the menu item, the function
        // that returns the screen and the column of its identifier.
        const auto read = [&](const char* item, auto screen, int id_column) {
            EXPECT_TRUE(main->menu().item(item).user_click()) << item;
            auto* s = screen();
            if (!s || !s->is_open()) {
                // Reported and left, because going on would use a null screen. The list is then
                // too short and the comparison fails as well.
                ADD_FAILURE() << item << " did not open";
                return;
            }
            // Grid rows count from 1, row 0 being no holding. An empty Part adds nothing to the
            // list.
            for (int row = 1; row <= s->row_count(); ++row) ids.push_back(s->grid().text(id_column, row));
            s->close();
        };
        // The Parts are read in this order, and the expected lists of identifiers are written in
        // the same one.
        read("enter_part1a", part1a_screen, part1a_col::id);
        read("enter_part1b", part1b_screen, part1b_col::id);
        read("enter_part1c", part1c_screen, part1c_col::id);
        read("enter_part1d", part1d_screen, part1d_col::id);
        return ids;
    }
};

TEST_F(OlderRestore, Version7IsAStatementOfMoreThan118Lines) {
    struct Case {
        int lines;  // -1: no finance.dat
        bool accepted;
    };
    // The accepted case comes last, so the target is not laid anew between cases: the refused ones
    // leave it unchanged.
    for (const Case c : {Case{118, false}, Case{-1, false}, Case{119, true}}) {
        SCOPED_TRACE(c.lines);
        fs::remove_all(folder / "backups" / "v7");
        const fs::path b = backup_v7();
        if (c.lines < 0) fs::remove(b / "finance.dat");
        else test::write_bytes(b / "finance.dat", lines(c.lines, " 0 "));
        const auto before = contents(folder / "ALM02");
        if (!c.accepted) user.answer_when(version_7_message, dialogs::Answer::OK);
        FolderPicker& s = restore_v7(2);
        if (c.accepted) {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(s.form().loaded());
            EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
        } else {
            // A missing finance.dat gets the same message as one that is too short.
            EXPECT_EQ(shown(), std::vector<std::string>{version_7_message});
            EXPECT_EQ(contents(folder / "ALM02"), before);
            EXPECT_TRUE(s.form().loaded());
            s.close();
        }
    }
}

TEST_F(OlderRestore, Version7IntoAnotherScenarioIsConvertedThroughVersion8To910) {
    backup_v7();
    restore_v7(2);
    EXPECT_TRUE(shown().empty());
    // The type codes raised, then the version 8 record gaining its two values.
    const std::vector<std::string> frmbs = lines_out(scenario_bytes("frmbs.dat", 2));
    // Two lines of the head and three bonds.
    ASSERT_EQ(frmbs.size(), 5u);
    EXPECT_EQ(values_of(frmbs[2], 38).size(), 23u);
    // The ninth value is the type code. The backup's code is one lower, so this shows that the
    // version 7 link ran before the version 8 one added its values.
    EXPECT_EQ(values_of(frmbs[2], 38)[8], "4");
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrmbls.dat", 2))[2], 24).size(), 25u);
    EXPECT_EQ(lines_out(scenario_bytes("armcap.dat", 2)).size(), 72u);
    EXPECT_BYTES_EQ("1\r\n", scenario_bytes("feeexptp.dat", 2));
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    const std::vector<std::string> titles = lines_out(scenario_bytes("financex.ttl", 2));
    EXPECT_EQ(titles[0], std::string(restored_cash_title));
    EXPECT_EQ(titles[57], " 58,  TOT  FIXED-RATE INVEST,  TOTAL\\FR INV  ,");
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
}

TEST_F(OlderRestore, Version6RedCellsAreAskedAboutPartByPartAndNothingIsCopied) {
    // The files to be marked, the answers to give and the questions expected, the last two in step
    // with each other.
    struct Case {
        const char* what;
        std::vector<const char*> red;
        std::vector<dialogs::Answer> answers;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"1A and 1D, Yes", {"frbonds.dat", "vrmbs.dat"}, {dialogs::Answer::Yes, dialogs::Answer::Yes},
         {ver62::red_cells_question("Part 1A"), ver62::red_cells_question("Part 1D")}},
        {"1B only, No", {"frmbs.dat"}, {dialogs::Answer::No}, {ver62::red_cells_question("Part 1B")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "v6");
        const fs::path b = backup_v6();
        for (const char* file : c.red) {
            std::string bytes = read_bytes(b / file);
            // The first character of a holdings file says whether its Part has red cells, and 1
            // means that it has.
            bytes[0] = '1';
            test::write_bytes(b / file, bytes);
        }
        const auto before = contents(folder / "ALM02");
        // Every question gets its own answer, found by its full text, so a question about the
        // wrong Part would stay unanswered.
        for (size_t i = 0; i < c.asked.size(); ++i) user.answer_when(c.asked[i], c.answers[i]);
        FolderPicker& s = restore_v6(2);
        // The list is compared whole and in order: the marked Parts are asked about, and the
        // others are not mentioned.
        EXPECT_EQ(shown(), c.asked);
        // Yes and No alike end without a copy, so the answer does not decide whether this restore
        // goes ahead.
        EXPECT_EQ(contents(folder / "ALM02"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(OlderRestore, Version6IntoAnotherScenarioIsConvertedThroughVersions7And8To910) {
    const fs::path backup_folder = backup_v6();
    // Gives the target a loan of its own, so that the empty file expected below can only have come
    // from the restore.
    scenario_file("frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 1 0 10 0 0 0 0 0 7.25 1 1 99 10 20\r\n", 2);
    restore_v6(2);
    EXPECT_TRUE(shown().empty());
    // 1A and 1D as version 6 wrote them into the layouts of 910.
    EXPECT_EQ(lines_out(scenario_bytes("frbonds.dat", 2)), lines_out(ver62::Restore_Pt_1a(read_bytes(backup_folder / "frbonds.dat"))));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/vrmbs.dat")), scenario_bytes("vrmbs.dat", 2));
    // 1B through all three links: 3 became 4, then two values more.
    const std::vector<std::string> frmbs = lines_out(scenario_bytes("frmbs.dat", 2));
    // Two lines of the head and two bonds.
    ASSERT_EQ(frmbs.size(), 4u);
    EXPECT_EQ(values_of(frmbs[2], 38).size(), 23u);
    // The type code was 3 in the version 6 file and is raised once on the way, not once in every
    // link.
    EXPECT_EQ(values_of(frmbs[2], 38)[8], "4");
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrbonds.dat", 2))[2], 38).size(), 27u);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/decay.dat")), scenario_bytes("decay.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/value.dat")), scenario_bytes("value.dat", 2));
    // The business-loan files version 6 did not have, written empty.
    EXPECT_BYTES_EQ(" 0\r\n 0\r\n", scenario_bytes("frmbls.dat", 2));
    // Nine lines with the last of three switches on: the version 8 form "0 1" with the middle
    // switch then put in.
    EXPECT_EQ(lines_out(scenario_bytes("mbllines.dat", 2)), std::vector<std::string>(9, " 0  0  1 "));
    EXPECT_EQ(lines_out(scenario_bytes("armcap.dat", 2)).size(), 72u);
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
}

TEST_F(OlderRestore, IntoTheCurrentScenarioEachIsUpgradedTo1027AndItsScreensShowTheBackup) {
    struct Case {
        const char* what;
        bool version_6;
        std::vector<std::string> ids;
    };
    // Identifiers are 12 characters wide, so the shorter ones end in a blank. The version 7 list
    // has none of Parts 1A and 1D, since that backup holds no such bonds.
    const Case cases[] = {
        {"version 6", true,
         {"FRB-0000001 ", "FRB-0000002 ", "FRB-0000003 ", "FRB-0000004 ", "FRMBS-000001", "FRMBS-000002",
          "VRB-0000001 ", "VRMBS-000001", "VRMBS-000002"}},
        {"version 7", false, {"FRMBS-000001", "FRMBS-000002", "FRMBS-000003", "VRB-0000001 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case has left an upgraded scenario behind, and the second must not find its
        // holdings there.
        lay_target(folder / "ALM01");
        // Used for the choice alone. Neither backup folder is needed by name here, so the result
        // is dropped.
        c.version_6 ? backup_v6() : backup_v7();
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        FolderPicker& s = c.version_6 ? restore_v6(1) : restore_v7(1);
        EXPECT_FALSE(s.form().loaded());
        // The reminder of the step from 920: the restore wrote 910, and the
        // reopen took it on to 1027 in the same action.
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
        EXPECT_EQ(current_scenario, 1);
        // Read through the real screens, so the upgraded files not only exist but load, row by
        // row.
        EXPECT_EQ(identifiers_shown(), c.ids);
        EXPECT_TRUE(shown().empty());
    }
}

TEST_F(OlderRestore, AVersion6BackupNotOfItsLayoutsIsRefusedNamingTheFile) {
    const struct {
        // An empty text stands for a file to be taken away, so no case can ask for a file that
        // exists and is empty.
        const char* what;
        const char* file;
        std::string bytes;  // empty: the backup lacks it
    } cases[] = {
        {"frate.dat one value short a line", "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13", 24)},
        {"no vrbonds.dat", "vrbonds.dat", ""},
        {"no value.dat", "value.dat", ""},
        {"a letter in a bond's par value", "frbonds.dat",
         [] {
             std::string bonds = read_bytes(fixture("restore/v6/frbonds.dat"));
             // Puts a letter into the par value, 250 becoming 2X0. The length stays at 11
             // characters, so no other field moves.
             bonds.replace(bonds.find("13 250 9 30"), 11, "13 2X0 9 30");
             return bonds;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "v6");
        const fs::path b = backup_v6();
        if (c.bytes.empty()) fs::remove(b / c.file);
        else test::write_bytes(b / c.file, c.bytes);
        // The target is the current scenario. A refusal must come before the copy and before the
        // reopen, or the snapshot would differ.
        const auto before = contents(folder / "ALM01");
        user.answer_when(c.file, dialogs::Answer::OK);
        FolderPicker& s = restore_v6(1);
        const std::vector<std::string> texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.file), std::string::npos) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}


TEST_F(OlderRestore, Version6HoldingsRecordTheChainCannotTake_IsRefusedNamingThePartAndTheBondsID) {
    const fs::path b = backup_v6();
    std::string bonds = read_bytes(b / "frbonds.dat");
    // The same damage as in the last case above. Here the whole message is compared and not just
    // the name of the file.
    bonds.replace(bonds.find("13 250 9 30"), 11, "13 2X0 9 30");
    test::write_bytes(b / "frbonds.dat", bonds);
    user.answer_when("frbonds.dat", dialogs::Answer::OK);
    restore_v6(1);
    // The user learns the Part, the number of the record and the bond's identifier, enough to find
    // the entry in the older program.
    EXPECT_EQ(shown(), std::vector<std::string>{"frbonds.dat of the backup does not hold the values of its version 6 "
                                                "layout (Part 1A, record 3, ID FRB-0000003).\nNothing was restored."});
}

TEST_F(OlderRestore, Version6CallableBondOfCallType7WithoutStepTable_RestoresAndWaitsForItsStepTable) {
    const fs::path b = backup_v6();
    // The bond as version 6 wrote it: callable, call type 7, no step table.
    test::write_bytes(b / "frbonds.dat", read_bytes(fixture("restore/v6/frbonds.dat")));
    // Into another scenario: the file of 910, the record as the conversion
    // writes it and an empty step table after it.
    restore_v6(2);
    EXPECT_TRUE(shown().empty());
    const std::vector<std::string> restored = lines_out(scenario_bytes("frbonds.dat", 2));
    const std::vector<std::string> converted = lines_out(ver62::Restore_Pt_1a(read_bytes(b / "frbonds.dat")));
    // The one additional line is the empty step table of the callable bond.
    ASSERT_EQ(restored.size(), converted.size() + 1);
    // The bond is looked for by its identifier, so the check does not rest on its place in the
    // file.
    const auto seventh = std::find_if(converted.begin(), converted.end(),
                                      [](const std::string& l) { return l.starts_with("FRB-0000003"); });
    ASSERT_NE(seventh, converted.end());
    const size_t at = static_cast<size_t>(seventh - converted.begin());
    EXPECT_EQ(restored[at], converted[at]);
    // A table of zero steps. Left out, a reader of the 910 file would take the next bond's record
    // for the table.
    EXPECT_EQ(restored[at + 1], " 0 ");
    // The records after the insertion are unchanged and follow directly.
    EXPECT_EQ(restored[at + 2], converted[at + 1]);
    // Into the current one: taken on to 1027, every bond on its screen.
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    FolderPicker& s = restore_v6(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    const std::vector<std::string> ids = identifiers_shown();
    // The conversion kept the bond and the screen loads it without a step table, which is left for
    // the user to enter.
    EXPECT_NE(std::find(ids.begin(), ids.end(), "FRB-0000003 "), ids.end());
}

// As for Restore Scenario: the current scenario's own folder is no backup,
// and a data-entry screen of it left open stops a restore into it.
TEST_F(OlderRestore, TheTargetsOwnFolderAndAnOpenDataEntryScreenRefuseBoth) {
    // Local to this test, where it hides the program's own Screen. Each row holds what open_older
    // needs and which backup to build.
    struct Screen {
        const char* item;
        const char* window;
        const char* backup;
        bool version_6;
    };
    for (const Screen sc : {Screen{"restore_ver_7x", "RestoreVer7x", "v7", false},
                            Screen{"restore_ver_62", "RestoreVer62", "v6", true}}) {
        SCOPED_TRACE(sc.window);
        // The scenario's own folder, holding what each screen's test takes.
        lay_target(folder / "ALM01");
        const fs::path b = sc.version_6 ? backup_v6() : backup_v7();
        // Adds the backup's files that the scenario lacks, so the folder itself would pass as a
        // backup of that version.
        for (const auto& e : fs::directory_iterator(b))
            if (!fs::exists(folder / "ALM01" / e.path().filename()))
                fs::copy_file(e.path(), folder / "ALM01" / e.path().filename());
        // 119 lines satisfy the version 7 test, and the leading 0 in the next file means no red
        // cells. The one reason left to refuse the folder is that it is the target's own.
        test::write_bytes(folder / "ALM01" / "finance.dat", lines(119, " 0 "));
        test::write_bytes(folder / "ALM01" / "frbonds.dat", "0\r\n0\r\n");
        const auto before = contents(folder / "ALM01");
        main->menu().item(sc.item).on_click();
        FolderPicker* s = picker_screen(sc.window);
        ASSERT_NE(s, nullptr);
        // ALM01 is opened straight from the program folder, and row 1 below is the same scenario,
        // so source and target coincide.
        s->folder_list().user_open("ALM01");
        s->form().get<forms::ListBox>("List1").user_select(1);
        user.answer_when("is the folder of scenario", dialogs::Answer::OK);
        s->form().get<forms::CommandButton>("Command1").user_click();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s->form().loaded());
        s->close();

        // A backup into the current scenario while its Part 1A screen is open.
        ASSERT_TRUE(main->menu().item("enter_part1a").user_click());
        // The data-entry screen belongs to the scenario being restored into, so the restore must
        // stop even though the backup itself is good.
        user.answer_when("Close the data-entry screens", dialogs::Answer::OK);
        FolderPicker& again = open_older(sc.item, sc.window, s->form().caption().c_str(), sc.backup, 1);
        again.form().get<forms::CommandButton>("Command1").user_click();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(contents(folder / "ALM01"), before);
        again.close();
        // Closed here, so that the next round can lay the target anew and open its own screen on
        // it.
        part1a_screen()->close();
    }
}

}  // namespace
}  // namespace tessaly::alm
