// The backup of the key-data folder and the chart-workbook backup and
// restore on krgraphs, driven through their folder-picker screens: what
// lands in the folder, what is asked and refused, and what stays when a copy
// fails.
#include "keygui/backup/key_backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_lock.h"
#include "tests/keygui/output/key_backup_rig.h"
#include "tests/support/other_process_lock.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::listing;

// Seeds keydata with four files the backup must take and three it must leave, and drives the
// screen through back_up(). A box that no test has scripted an answer for fails the test through
// the rig's on_unexpected handler.
class KeyBackup : public test::KeyBackupRig {
protected:
    void SetUp() override {
        // The base goes first because it creates the keydata folder and installs the scripted
        // user.
        KeyBackupRig::SetUp();
        // Some of the 28, in the spellings found, and files the list leaves out.
        key_file("keyfinc.dat", "part 1\r\n");
        // The mixed spellings matter: a listed file is found whatever its case and keeps the
        // spelling it has on disk, as backed_up expects.
        key_file("KrDates.Dat", "dates\r\n");
        key_file("VERSION.DAT", "1027\r\n");
        key_file("krpage1.rpt", "report\r\n");
        // This file and the two after it must not turn up in any backup.
        key_file("keyratio.ttl", "titles\r\n");
        key_file("kringrf.ctl", "chart choice\r\n");
        key_file("keyfinc.tmp", "print copy\r\n");
    }
    // Types over the folder box and presses Backup. The boxes come up during the click, so answers
    // have to be scripted before this is called. The screen is returned so that a test can check
    // whether it closed or stayed open.
    FolderPicker& back_up(const std::string& typed) {
        FolderPicker& s = open(backup_key_module());
        s.form().get<forms::EditText>("fpText1").user_replace(typed);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    // In the order listing() sorts them, by character code, which puts capitals before small
    // letters: VERSION.DAT comes ahead of keyfinc.dat.
    const std::vector<std::string> backed_up{"KrDates.Dat", "VERSION.DAT", "keyfinc.dat", "krpage1.rpt"};
};

TEST_F(KeyBackup, TheScreenIsItsRowOfTheFrameWithItsTopic) {
    FolderPicker& s = open(backup_key_module());
    forms::Form& f = s.form();
    EXPECT_EQ(f.caption(), "Backup Key Ratios");
    EXPECT_EQ(f.link_topic(), "Backup");
    EXPECT_EQ(f.get<forms::CommandButton>("Command1").caption(), "&Backup");
    EXPECT_EQ(f.get<forms::CommandButton>("Command2").caption(), "&Close");
    EXPECT_EQ(f.top(), 830);
    EXPECT_EQ(f.width(), 8500);
    EXPECT_EQ(f.height(), 5800);
    // Centred across the screen by halving the width the form leaves free, while the top is a
    // fixed 830.
    EXPECT_EQ(f.left(), (forms::screen().width() - 8500) / 2);
    f.get<forms::CommandButton>("Command2").user_click();
    EXPECT_FALSE(f.loaded());
}

TEST_F(KeyBackup, NewFolder_OkCopiesTheListedFilesThatExistUnderTheirNamesAndCloses) {
    // The current directory belongs to the whole process, so a backup that changed it and did not
    // change it back would affect later relative paths.
    const fs::path before = fs::current_path();
    const std::string typed = full("saved");
    user.answer_when("Create new directory  " + typed + " to backup Key Ratio data", dialogs::Answer::OK);
    FolderPicker& s = back_up(typed);
    ASSERT_EQ(user.boxes().size(), 1u);
    // answer_when also accepts just a part of a box's text, as other tests here use it, so the
    // full wording is compared separately.
    EXPECT_EQ(user.boxes()[0].box.text, "Create new directory  " + typed + " to backup Key Ratio data");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OKCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(listing(folder / "saved"), backed_up);
    EXPECT_BYTES_EQ("part 1\r\n", folder.read("saved/keyfinc.dat"));
    EXPECT_BYTES_EQ("dates\r\n", folder.read("saved/KrDates.Dat"));
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    EXPECT_FALSE(fs::exists(folder / common::work_lock_file_name)) << "the work lock is let go";
}

TEST_F(KeyBackup, ATypedFolderIsTakenUnderTheProgramFolderWithoutItsTrailingSeparator) {
    // Three ways to type one folder: a full path with a slash at the end, a bare name, and a bare
    // name with a backslash. The question repeats the text exactly as typed, separator included,
    // although the files land in "saved" each time.
    for (const std::string& typed : {full("saved") + "/", std::string("saved"), std::string("saved\\")}) {
        SCOPED_TRACE(typed);
        user.answer_when("Create new directory  " + typed + " to backup Key Ratio data", dialogs::Answer::OK);
        back_up(typed);
        EXPECT_EQ(listing(folder / "saved"), backed_up);
        EXPECT_FALSE(fs::exists(folder / "keydata" / "saved")) << "a relative name is not taken under keydata";
        // Removed so that the next spelling meets a new folder again; otherwise the question would
        // be the one for an existing directory.
        fs::remove_all(folder / "saved");
    }
}

TEST_F(KeyBackup, ExistingFolder_OkReplacesAnEarlierBackupAndKeepsOtherFiles) {
    // Same file as keydata's keyfinc.dat but in capitals. The backup must put the new bytes under
    // this existing name; a plain copy on a case-sensitive disk would leave both spellings side by
    // side.
    folder.write("saved/KEYFINC.DAT", "older part 1\r\n");
    folder.write("saved/mine.txt", "the user's own\r\n");
    const std::string typed = full("saved");
    user.answer_when("Using existing directory " + typed + " to backup Key-Ratio data", dialogs::Answer::OK);
    back_up(typed);
    EXPECT_EQ(listing(folder / "saved"),
              (std::vector<std::string>{"KEYFINC.DAT", "KrDates.Dat", "VERSION.DAT", "krpage1.rpt", "mine.txt"}));
    EXPECT_BYTES_EQ("part 1\r\n", folder.read("saved/KEYFINC.DAT"));
    EXPECT_BYTES_EQ("the user's own\r\n", folder.read("saved/mine.txt"));
}

// After Cancel the screen stays loaded in every case, so the user can pick another folder.
TEST_F(KeyBackup, CancelRemovesOnlyAFolderThisBackupMade) {
    // A new folder goes again.
    user.answer_when("Create new directory", dialogs::Answer::Cancel);
    FolderPicker& s = back_up(full("saved"));
    EXPECT_FALSE(fs::exists(folder / "saved"));
    EXPECT_TRUE(s.form().loaded());
    // An existing one stays as it was, empty or not.
    fs::create_directory(folder / "empty");
    folder.write("full/KEYFINC.DAT", "older part 1\r\n");
    // The empty folder is the telling case: a cleanup that went by emptiness, and not by whether
    // this backup had created the folder, would delete it.
    for (const char* name : {"empty", "full"}) {
        SCOPED_TRACE(name);
        const auto before = contents(folder / name);
        user.answer_when("Using existing directory", dialogs::Answer::Cancel);
        back_up(full(name));
        EXPECT_TRUE(fs::is_directory(folder / name));
        EXPECT_EQ(contents(folder / name), before);
        EXPECT_TRUE(s.form().loaded());
    }
}

// Only the last level of a typed path is created. Here "no" and "such" are missing too, so nothing
// is made, whereas "saved" in the other tests has an existing parent.
TEST_F(KeyBackup, AMissingParentIsAnIllegalName) {
    const std::string typed = full("no/such/place");
    user.answer_when("Illegal directory name " + typed, dialogs::Answer::OK);
    FolderPicker& s = back_up(typed);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_FALSE(fs::exists(folder / "no"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyBackup, KeyDataTheProgramFolderOrAScenarioFolderIsRefusedBeforeAnythingIsMade) {
    // Registers ALM01 as the folder of scenario 1, which is what makes it a refused target;
    // "alm01" below shows that case does not matter.
    common::last_scenario_index = 1;
    common::scenario_names[1] = "Budget";
    common::scenario_folders[1] = "ALM01";
    folder.write("ALM01/finance.dat", "scenario\r\n");
    const auto keydata_before = contents(folder / "keydata");
    // Refusal goes by the place a path leads to, not by its spelling. "ALM02/../keydata" passes
    // through a folder that does not exist and must still be recognised as keydata, and folders
    // inside a refused one are refused as well.
    for (const std::string& typed : {std::string("keydata"), std::string("KEYDATA"), full("keydata"),
                                    std::string("keydata/inside"), std::string("ALM02/../keydata"),
                                    std::string(""), std::string("."), folder.path().string(), std::string("alm01"),
                                    std::string("ALM01/inside")}) {
        SCOPED_TRACE(typed);
        user.answer_when("Choose another directory.", dialogs::Answer::OK);
        FolderPicker& s = back_up(typed);
        // One box per pass means the refusal came in place of the create question. shown() also
        // clears the log, so the count starts afresh for the next spelling.
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_TRUE(s.form().loaded());
        EXPECT_EQ(contents(folder / "keydata"), keydata_before);
        EXPECT_FALSE(fs::exists(folder / "keydata" / "inside"));
        EXPECT_FALSE(fs::exists(folder / "ALM01" / "inside"));
        EXPECT_EQ(listing(folder / "ALM01"), std::vector<std::string>{"finance.dat"});
    }
}

// The copy is all or nothing. KrDates.Dat and VERSION.DAT could have been written, yet the first
// keeps its older bytes and the second never appears, because keyfinc.dat is blocked.
TEST_F(KeyBackup, ACopyThatCannotBePutInPlace_CopiesNoneNamesThemAllAndTheScreenStays) {
    // A folder of the same name stands where one copy would go.
    fs::create_directories(folder / "saved" / "keyfinc.dat");
    folder.write("saved/KrDates.Dat", "older dates\r\n");
    user.answer_when("Using existing directory", dialogs::Answer::OK);
    user.answer_when("The copy could not be made (", dialogs::Answer::OK);
    FolderPicker& s = back_up(full("saved"));
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_BYTES_EQ("older dates\r\n", folder.read("saved/KrDates.Dat"));
    EXPECT_FALSE(fs::exists(folder / "saved" / "VERSION.DAT"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyBackup, AReadOnlyTarget_NamesEveryFileNotCopied) {
    fs::create_directory(folder / "saved");
    // Without the write permission the folder can still be listed, but no file can be created in
    // it.
    fs::permissions(folder / "saved", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((folder / "saved").c_str(), W_OK) == 0) {
        // The super-user writes anyway.
        fs::permissions(folder / "saved", fs::perms::owner_all);
        GTEST_SKIP() << "read-only folders are writable for this user";
    }
    user.answer_when("Using existing directory", dialogs::Answer::OK);
    user.answer_when("The copy could not be made (", dialogs::Answer::OK);
    FolderPicker& s = back_up(full("saved"));
    // Given back before the assertions, since a failing ASSERT leaves the test at once and would
    // skip it.
    fs::permissions(folder / "saved", fs::perms::owner_all);
    EXPECT_EQ(listing(folder / "saved"), std::vector<std::string>{});
    ASSERT_EQ(user.boxes().size(), 2u);
    // All four names appear, so the first failure does not end the list. They are in the backup's
    // own order, not the sorted order of backed_up, and in their spellings on disk.
    EXPECT_EQ(user.boxes()[1].box.details, "krpage1.rpt\nkeyfinc.dat\nKrDates.Dat\nVERSION.DAT");
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyBackup, AFullDisk_CopiesNoneAndSaysTheDiskIsFull) {
    // The first write is the program folder's note of the copy; the second
    // is the first file's.
    user.answer_when("Create new directory", dialogs::Answer::OK);
    user.answer_when("The disk of " + full("saved") + " is full.", dialogs::Answer::OK);
    rt::fail_nth_write_for_tests(3);
    back_up(full("saved"));
    // Switched off before the checks so that no later write is hit; the rig's TearDown does the
    // same for a test that ends early.
    rt::fail_nth_write_for_tests(0);
    // listing() throws for a folder that is not there, so this also shows that the newly made
    // folder remains, with no copies in it.
    EXPECT_EQ(listing(folder / "saved"), std::vector<std::string>{});
}

TEST_F(KeyBackup, WhileTheOtherProgramWorksInTheProgramFolder_NothingIsMade) {
    // The lock is held for as long as this object lives, here to the end of the test.
    test::OtherProcessHoldsLock other((folder / common::work_lock_file_name).string());
    user.answer_when(common::work_lock_busy_message, dialogs::Answer::OK);
    FolderPicker& s = back_up(full("saved"));
    // The busy message is the only box: the lock is tried before the create question is asked or
    // the folder made.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "saved"));
    EXPECT_TRUE(s.form().loaded());
}

// ---- The chart workbooks ----------------------------------------------------------

class KeyGraphs : public test::KeyBackupRig {
protected:
    // One workbook to copy, one file of another kind to pass over, and a workbook in almgraphs
    // that neither the backup nor the restore may touch.
    void SetUp() override {
        KeyBackupRig::SetUp();
        folder.write("krgraphs/ratios.xls", "ratios book");
        folder.write("krgraphs/notes.txt", "not a workbook");
        folder.write("almgraphs/income.xls", "Palvera's book");
    }
};

TEST_F(KeyGraphs, BackupAndRestoreGoByKrgraphs) {
    FolderPicker& b = open(key_backup_graphs_module());
    EXPECT_EQ(b.form().link_topic(), "BackupGraphs");
    b.form().get<forms::EditText>("fpText1").user_replace(full("charts"));
    user.answer_when("Creating new directory  " + full("charts") + " to backup graphs.", dialogs::Answer::OK);
    b.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(listing(folder / "charts"), std::vector<std::string>{"ratios.xls"});
    EXPECT_FALSE(b.form().loaded());

    // The saved copies are altered after the backup so that restored bytes can be told from those
    // already in krgraphs; extra.xls exists only in the backup.
    folder.write("charts/ratios.xls", "saved ratios");
    folder.write("charts/extra.xls", "saved extra");
    // The restore opens on the folder the backup was just written to.
    FolderPicker& r = open(key_restore_graphs_module());
    EXPECT_EQ(r.form().get<forms::Label>("Label6").caption(), full("charts"));
    // No answer is scripted for this click, so a restore that stopped to ask before replacing
    // ratios.xls would fail the test.
    r.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(r.form().link_topic(), "RestoreGraphs");
    // The restore merges: extra.xls is added, ratios.xls replaced, and notes.txt, which was never
    // backed up, is kept.
    EXPECT_EQ(listing(folder / "krgraphs"), (std::vector<std::string>{"extra.xls", "notes.txt", "ratios.xls"}));
    EXPECT_BYTES_EQ("saved ratios", folder.read("krgraphs/ratios.xls"));
    EXPECT_EQ(listing(folder / "almgraphs"), std::vector<std::string>{"income.xls"});
    EXPECT_FALSE(r.form().loaded());
}

}  // namespace
}  // namespace tessaly::key
