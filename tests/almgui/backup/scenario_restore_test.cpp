// Restore Scenario as the program reaches it: File > Restore Scenario, a
// source folder picked in the folder list, a scenario in the list, and
// Restore. What lands in the target folder, what is refused, and how the
// current scenario is opened again afterwards.
#include "almgui/backup/scenario_restore.h"

#include <gtest/gtest.h>

#include <map>

#include "common/program_start.h"
#include "platform/runtime/file_reads.h"
#include "tests/support/folder_lists.h"
#include "tests/almgui/backup/restore_rig.h"

namespace tessaly::alm {
namespace {

using namespace test_rig;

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

// The check that each file reads as its layout says reads the bytes that
// are then restored: no file of the backup is read from the disk twice, so
// what was checked is what lands. (The version file is read once more, by
// the version test before any question is asked.)
TEST_F(ScenarioRestore, EachFileOfTheBackupIsReadFromTheDiskOnce) {
    const fs::path from = backup("b1027", "restore/backup_1027");
    std::map<std::string, int> reads;
    rt::watch_file_reads_for_tests([&](const std::string& path) {
        if (fs::path(path).parent_path() == from) ++reads[fs::path(path).filename().string()];
    });
    restore({"backups", "b1027"}, 1);
    rt::watch_file_reads_for_tests({});
    EXPECT_TRUE(shown().empty());
    ASSERT_GT(reads.size(), 10u);
    for (const auto& [name, times] : reads) EXPECT_EQ(times, rt::same_name(name, "version.dat") ? 2 : 1) << name;
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, restored_1027());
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
        for (size_t i = 0; i < c.reminders; ++i)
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

// A name the backup holds in more than one spelling: the set's own spelling
// when the backup has it ("ALMPT1A.RPT", not "Almpt1a.rpt"), else the first
// in name order ("Frbonds.dat" before "frbonds.dat" for "FRBONDS.DAT").
TEST_F(ScenarioRestore, ANameInTwoSpellingsIsTakenInItsOwnSpellingElseTheFirstInNameOrder) {
    backup("b1027", "restore/backup_1027");
    folder.write("backups/b1027/Frbonds.dat", read_bytes(fixture("restore/backup_1027/frbonds.dat")));
    folder.write("backups/b1027/frbonds.dat", "not the bonds\r\n");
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

// ---- What a backup must be before anything is replaced ---------------------------------------

TEST_F(ScenarioRestore, ABackupFileThatWouldNotReadOrIsNoPlainFileOfItsSize_IsRefusedNamingItAndNothingIsReplaced) {
    const std::string sample = read_bytes(fixture("../../defaults/program/ALM01/frbonds.dat"));
    // The head says 7 bonds; the file is cut after the second.
    std::string cut;
    for (size_t at = 0, line = 0; line < 4; ++line) {
        const size_t end = sample.find('\n', at) + 1;
        cut += sample.substr(at, end - at);
        at = end;
    }
    folder.write("outside.txt", "not the backup's\r\n");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {"cut short", [&](const fs::path& b) { test::write_bytes(b / "frbonds.dat", cut); },
         "The backup's file frbonds.dat does not read as its layout says (Input past end of file)."},
        {"a parameter file cut short", [&](const fs::path& b) { test::write_bytes(b / "armcap.dat", " 10 \r\n"); },
         "The backup's file armcap.dat does not read as its layout says (Input past end of file, line 2: the file "
         "ends before all its fields)."},
        {"a screen's file with a value beyond its field",
         [&](const fs::path& b) { test::write_bytes(b / "decay.dat", "1E+400\r\n"); },
         "The backup's file decay.dat does not read as its layout says (value 1 (\"1E+400\") is out of range for its "
         "field)."},
        {"a switch file with a letter among its switches",
         [&](const fs::path& b) { test::write_bytes(b / "alloc.dat", "1   0   X   \r\n"); },
         "The backup's file alloc.dat does not read as its layout says (value 3 (\"X\") is not a number)."},
        {"a switch file short of its screen's boxes",
         [&](const fs::path& b) { test::write_bytes(b / "convswch.dat", " 0 \r\n 1 \r\n"); },
         "The backup's file convswch.dat does not read as its layout says (it has 2 values of the 9 it needs)."},
        {"a yes-or-no switch that is no number",
         [&](const fs::path& b) { test::write_bytes(b / "risk.dat", "Y\r\n"); },
         "The backup's file risk.dat does not read as its layout says (Type mismatch, line 1: \"Y\" is not a "
         "number)."},
        {"a link to outside",
         [&](const fs::path& b) { fs::create_symlink(folder / "outside.txt", b / "strnotes.dat"); },
         "The backup's file strnotes.dat is a symbolic link; a restore takes only the files the backup holds itself."},
        {"a dangling link",
         [&](const fs::path& b) { fs::create_symlink(folder / "gone.txt", b / "strnotes.dat"); },
         "The backup's file strnotes.dat is a symbolic link; a restore takes only the files the backup holds itself."},
        // The backup holds no statement of its own: a folder in its place is
        // never passed over as a file it lacks.
        {"a folder in the statement's place", [&](const fs::path& b) { fs::create_directory(b / "finance.dat"); },
         "The backup's entry finance.dat is a folder, not a file."},
        {"a folder in the place of a file the backup holds",
         [&](const fs::path& b) {
             fs::remove(b / "frbonds.dat");
             fs::create_directory(b / "frbonds.dat");
         },
         "The backup's entry frbonds.dat is a folder, not a file."},
        {"oversized",
         [&](const fs::path& b) { fs::resize_file(b / "frbonds.dat", 32 * 1024 * 1024 + 1); },
         "The backup's file frbonds.dat holds 33554433 bytes, more than a file frbonds.dat can ever hold (33554432)."},
    };
    const auto before = contents(folder / "ALM01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "b1027");
        const fs::path b = backup("b1027", "restore/backup_1027");
        c.damage(b);
        user.answer_when("The backup's", dialogs::Answer::OK);
        FolderPicker& s = restore({"backups", "b1027"}, 1);
        EXPECT_EQ(shown(), std::vector<std::string>{c.message + "\nNothing was restored: the files of scenario "
                                                                 "'Scenario 1' are as they were."});
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
    // The whole sample files read, and are restored: the switch files with
    // as many values as their screens show boxes.
    fs::remove_all(folder / "backups" / "b1027");
    const fs::path b = backup("b1027", "restore/backup_1027");
    test::write_bytes(b / "frbonds.dat", sample);
    const char* const switch_files[] = {"alloc.dat", "convswch.dat", "fmvinvln.dat", "rateshok.dat", "risk.dat"};
    for (const char* name : switch_files)
        test::write_bytes(b / name, read_bytes(fixture(std::string("../../defaults/program/ALM01/") + name)));
    FolderPicker& s = restore({"backups", "b1027"}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    EXPECT_BYTES_EQ(sample, scenario_bytes("frbonds.dat"));
    for (const char* name : switch_files)
        EXPECT_BYTES_EQ(read_bytes(fixture(std::string("../../defaults/program/ALM01/") + name)), scenario_bytes(name));
}

// A backup typed into a folder outside the program folder, the home folder
// and the mounts (a second disk mounted elsewhere, a shared folder): the
// restore opens on it, and the drive and folder lists of this machine reach
// it from the root alone.
TEST_F(ScenarioRestore, ABackupWrittenOutsideEveryPlaceIsFoundWithTheListsAloneAndRestored) {
    test::TempDir elsewhere;
    common::show_drives_of_this_machine();
    const fs::path saved = elsewhere / "bk1";
    if (!test::outside_every_place(saved)) GTEST_SKIP() << saved << " lies in a place the drive list names";
    // The shipped sample, whose every file reads as its layout says.
    fs::remove_all(folder / "ALM01");
    copy_folder(fixture("../../defaults/program/ALM01"), folder / "ALM01");
    ASSERT_TRUE(main->menu().item("back_up").user_click());
    FolderPicker* b = picker_screen("Backup");
    ASSERT_NE(b, nullptr);
    b->form().get<forms::ListBox>("List1").user_select(1);
    b->form().get<forms::EditText>("fpText1").user_replace(saved.string());
    user.answer_when("Create new directory", dialogs::Answer::OK);
    b->form().get<forms::CommandButton>("Command1").user_click();
    ASSERT_TRUE(fs::exists(saved / "frbonds.dat"));
    auto backed_up = contents(folder / "ALM01");
    drop_rebuilt(backed_up);
    folder.write("ALM01/strnotes.dat", "written after the backup\r\n");
    fs::remove(folder / "ALM01" / "frbonds.dat");
    shown();

    ASSERT_TRUE(main->menu().item("restore").user_click());
    FolderPicker* r = picker_screen("Re_store");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->form().get<forms::Label>("Label6").caption(), saved.string()) << "the last backup is offered first";
    test::open_from_the_root(r->drive_list(), r->folder_list(), saved);
    r->form().get<forms::ListBox>("List1").user_select(1);
    r->form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(r->form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, backed_up);
}

// A folder with nothing of a scenario but a current version.dat would
// restore nothing at all: it is told so, and every file stays as it was.
TEST_F(ScenarioRestore, ABackupOfAVersionFileAloneIsToldThatNothingWasRestored) {
    folder.write("backups/only_version/version.dat", read_bytes(fixture("../../defaults/program/ALM01/version.dat")));
    folder.write("backups/only_version/readme.txt", "no scenario here\r\n");
    const auto before = contents(folder / "ALM01");
    user.answer_when("Nothing was restored", dialogs::Answer::OK);
    FolderPicker& s = restore({"backups", "only_version"}, 1);
    const std::vector<std::string> texts = shown();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Nothing was restored: the backup in " + full("backups/only_version") +
                              " holds no file of a scenario's data beyond version.dat. The files of scenario "
                              "'Scenario 1' are as they were.");
    EXPECT_EQ(contents(folder / "ALM01"), before);
    EXPECT_TRUE(s.form().loaded());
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

}  // namespace
}  // namespace tessaly::alm
