// The scenario backup and the chart-workbook backup and restore, driven
// through their folder-picker screens: what lands in the folder, what is
// asked and refused, and what stays when a copy fails.
#include "almgui/backup/backup_screens.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "almgui/core/screen_writers.h"
#include "common/data_files.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/backup/scenario_restore.h"
#include "almgui/shell/startup.h"
#include "platform/runtime/files.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;
namespace fs = std::filesystem;

namespace {

// A directory iterator gives names in no set order, so they are sorted to let a test compare the
// result with a literal list. The sort is by byte, which puts capitals first: "VERSION.dat" comes
// before "almpt1a.rpt". Subfolders are named too, but not entered.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every file under a folder, by relative path, with its bytes (a link as its
// target's name, a FIFO as such: nothing is opened but plain files).
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Plain folders add no entry of their own, so two trees that differ only by an empty folder
    // compare equal. A test that must notice a new folder checks for it with fs::exists or
    // listing().
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        // The link check has to come before the regular-file check, because is_regular_file
        // follows a link and would take the target's bytes as the entry's own. The FIFO is only
        // marked, since opening one with no writer at the other end would block the test.
        if (e.is_symlink()) files[rel] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_fifo()) files[rel] = "fifo";
        else if (e.is_regular_file()) files[rel] = test::read_bytes(e.path());
    }
    return files;
}

// Base fixture for the folder-picker screens. It adds to the rig a single ready drive C on "/" and
// a scenario 0 called "Default" in ALM00; open() and back_up() then work the screens as a user
// would. BackupUnit and GraphScreens build on it with files of their own.
class BackupScreens : public test::SmallScreenRig {
protected:
    void SetUp() override {
        SmallScreenRig::SetUp();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        scenario_names[0] = "Default";
        scenario_folders[0] = "ALM00";
        fs::create_directory(folder / "ALM00");
    }
    // The free-space hook and the drive list are set through free functions and would outlast the
    // test that changed them, so both go back to their plain state here. The picker screens are
    // destroyed first, and the rig is taken down last.
    void TearDown() override {
        destroy_picker_screens();
        rt::set_free_bytes_for_tests(nullptr);
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        SmallScreenRig::TearDown();
    }

    // Opens the module and then looks its screen up by window name. The check is an EXPECT because
    // gtest's ASSERT macros return without a value and so cannot stand in a function that returns
    // a reference.
    FolderPicker& open(const ScreenModule& module) {
        module.open();
        FolderPicker* screen = picker_screen(module.window);
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The user picks the scenario's row, types the folder and presses Backup.
    FolderPicker& back_up(int row, const std::string& typed) {
        // The click runs the whole backup before it returns, so the answers to its boxes must be
        // scripted before this is called. The returned screen can still be asked for
        // form().loaded() after a successful backup has closed it, which is how tests tell success
        // from refusal.
        FolderPicker& s = open(backup_module());
        s.form().get<forms::ListBox>("List1").user_select(row);
        s.form().get<forms::EditText>("fpText1").user_replace(typed);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    std::string full(const std::string& name) const { return (folder / name).string(); }
    // A picture of the whole program folder, taken before and after an action to show that a
    // refused one changed no file anywhere, not just in the target.
    std::map<std::string, std::string> test_rig_contents() const { return tree(folder.path()); }
};

// ---- The frame -------------------------------------------------------------------

TEST_F(BackupScreens, Label1CentresTheChosenNameByItsLength) {
    // Expected number of leading blanks for a name length. The rows fit two thirds of (24 -
    // length), rounded to the nearest whole and never below zero: length 2 gives 14.67, so 15
    // blanks, length 3 gives 14, and 25 is already past the width and gives 0.
    struct Case {
        size_t length;
        size_t blanks;
    };
    for (const Case c : {Case{0, 16}, Case{1, 15}, Case{2, 15}, Case{3, 14}, Case{24, 0}, Case{25, 0}}) {
        SCOPED_TRACE(c.length);
        // Scenario 1 is the current one, and no row is clicked, so the label must show its name as
        // soon as the screen opens. Closing the screen at the end of each pass makes the next open
        // build the caption from the new name.
        scenario_names[1] = std::string(c.length, 'n');
        FolderPicker& s = open(backup_module());
        EXPECT_EQ(s.form().get<forms::Label>("Label1").caption(), std::string(c.blanks, ' ') + scenario_names[1]);
        s.close();
    }
}

TEST_F(BackupScreens, EveryMemberTakesItsCaptionButtonsAndSizeFromItsRow) {
    for (const ScreenModule& m : {backup_module(), backup_graphs_module(), restore_graphs_module()}) {
        SCOPED_TRACE(m.window);
        // The expected values come from the same row the screen is built from. The test therefore
        // proves that each value reaches the form; it does not pin the values themselves.
        const PickerMember& row = *picker_member(m.window);
        FolderPicker& s = open(m);
        forms::Form& f = s.form();
        EXPECT_EQ(f.caption(), row.caption);
        EXPECT_EQ(f.get<forms::CommandButton>("Command1").caption(), row.action_caption);
        EXPECT_EQ(f.get<forms::CommandButton>("Command2").caption(), row.close_caption);
        EXPECT_EQ(f.top(), row.top);
        EXPECT_EQ(f.width(), row.width);
        EXPECT_EQ(f.height(), row.height);
        EXPECT_EQ(f.left(), (forms::screen().width() - row.width) / 2);
        // Which controls exist depends on the row's flags: the scenario list only where the member
        // works on scenarios, the editable folder field only on backup screens, and Label6, which
        // shows the folder, only on the others. Code that fetches one of them must know the kind
        // of screen it has.
        EXPECT_EQ(f.find("List1") != nullptr, row.scenarios);
        EXPECT_EQ(f.find("fpText1") != nullptr, row.backup);
        EXPECT_EQ(f.find("Label6") != nullptr, !row.backup);
        // The folder list opens at the program folder and fills its field.
        EXPECT_EQ(s.folder_text(), folder.path().string());
        f.get<forms::CommandButton>("Command2").user_click();
        EXPECT_FALSE(f.loaded());
    }
    EXPECT_EQ(std::string(picker_member("RestoreVer62")->scenario_heading), "Scenario to Recieve Restored  Data");
}

// A backup copied into the program folder while the program runs is there
// to pick the next time the screen opens, not only after a new start.
TEST_F(BackupScreens, OpenedAgainTheFolderListShowsAFolderMadeSinceItLastShowed) {
    // Looks for the entry in the rows the list holds now, without refreshing it, so the answer
    // depends on what the screen itself read when it opened.
    const auto lists_copied = [](FolderPicker& s) {
        const forms::DirListBox& dirs = s.folder_list();
        for (int i = 0; i < dirs.list_count(); ++i)
            if (dirs.list(i) == "copied") return true;
        return false;
    };
    for (const ScreenModule& m : {restore_module(), backup_module()}) {
        SCOPED_TRACE(m.window);
        // The pass for the previous module left this folder behind. Without removing it, the first
        // check of the next pass would find "copied" already listed.
        fs::remove_all(folder / "copied");
        FolderPicker& first = open(m);
        EXPECT_FALSE(lists_copied(first));
        first.form().get<forms::CommandButton>("Command2").user_click();
        fs::create_directory(folder / "copied");
        FolderPicker& again = open(m);
        // Rereading the folder must not move the list elsewhere, so the path is checked as well as
        // the new entry.
        EXPECT_EQ(again.folder_list().path(), folder.path().string());
        EXPECT_TRUE(lists_copied(again));
        again.form().get<forms::CommandButton>("Command2").user_click();
    }
}

TEST_F(BackupScreens, ADriveWithoutAMediumSaysSoAndLeavesTheFolder) {
    // Drive A is listed but marked as having no medium, and its root folder is never made.
    // Selecting row 1 picks it, since C is row 0.
    forms::set_drives({forms::DriveInfo{'c', "/", true, ""}, forms::DriveInfo{'a', full("floppy"), false, ""}});
    FolderPicker& s = open(backup_module());
    user.answer_when("Drive not ready", dialogs::Answer::OK);
    s.drive_list().user_select(1);
    EXPECT_EQ(shown(), std::vector<std::string>{"Drive not ready"});
    // The list and the text field are checked separately: after a failed change of drive, both
    // must still name the folder that was chosen before.
    EXPECT_EQ(s.folder_list().path(), folder.path().string());
    EXPECT_EQ(s.folder_text(), folder.path().string());
}

// ---- The scenario backup -------------------------------------------------------------
// The rows of List1: Default, Scenario 1 (the current one), Scenario 2.

TEST_F(BackupScreens, NewFolder_OkCopiesTheSetUnderTheNamesFoundAndClosesTheScreen) {
    scenario_file("frbonds.dat", "bonds\r\n");
    scenario_file("VERSION.dat", "1027\r\n");
    scenario_file("Part1GMBLS.dat", "staged\r\n");
    scenario_file("almpt1a.rpt", "report\r\n");
    scenario_file("frbonds.prt", "print copy\r\n");  // not in the set
    scenario_file("notes.txt", "other\r\n");
    const std::string typed = full("saved");
    // The question for a new folder is matched with two blanks after "directory", while the one
    // for an existing folder has a single blank. The script must keep the same spacing to match.
    user.answer_when("Create new directory  " + typed + " to backup scenario 'Scenario 1'", dialogs::Answer::OK);
    FolderPicker& s = back_up(1, typed);

    // Six files were laid down and four arrive: frbonds.prt and notes.txt are not names of the
    // set. The others keep the letter case they have in the scenario folder, and capitals sort
    // first in the listing.
    EXPECT_EQ(listing(folder / "saved"),
              (std::vector<std::string>{"Part1GMBLS.dat", "VERSION.dat", "almpt1a.rpt", "frbonds.dat"}));
    EXPECT_BYTES_EQ("bonds\r\n", folder.read("saved/frbonds.dat"));
    EXPECT_BYTES_EQ("staged\r\n", folder.read("saved/Part1GMBLS.dat"));
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

// Most names of the set are not in a scenario: the backup reads the
// scenario's folder and its own a few times in all (the screen's own lists
// after it included), not once per name it looks for, and still takes each
// file under the spelling found.
TEST_F(BackupScreens, ABackupReadsEachFolderAFewTimesWhateverTheSetHolds) {
    // One name in capitals and one in small letters, so that a lookup which only tried a single
    // spelling would miss one of them.
    scenario_file("FRBONDS.DAT", "bonds\r\n");
    scenario_file("version.dat", "1027\r\n");
    const std::string typed = full("saved");
    user.answer_when("Create new directory  " + typed + " to backup scenario 'Scenario 1'", dialogs::Answer::OK);
    FolderPicker& s = open(backup_module());
    s.form().get<forms::ListBox>("List1").user_select(1);
    s.form().get<forms::EditText>("fpText1").user_replace(typed);
    // The steps of back_up() are written out here so that the counter can be read between choosing
    // and pressing. The folder reads made while opening the screen are then left out, and only
    // those of the backup and what follows it count.
    const long before = rt::folder_passes_so_far();
    s.form().get<forms::CommandButton>("Command1").user_click();
    // The ceiling is a fixed number and does not grow with the set. A lookup that read the folder
    // once for every name would pass over it many more times than 12.
    EXPECT_LE(rt::folder_passes_so_far() - before, 12) << "for a set of " << backup_set().size() << " names";
    EXPECT_EQ(listing(folder / "saved"), (std::vector<std::string>{"FRBONDS.DAT", "version.dat"}));
}

TEST_F(BackupScreens, NewFolder_CancelRemovesItAndKeepsTheScreen) {
    scenario_file("frbonds.dat", "bonds\r\n");
    user.answer_when("Create new directory", dialogs::Answer::Cancel);
    FolderPicker& s = back_up(1, full("saved"));
    // After Cancel the folder must not be there, not even empty, and the screen stays open so that
    // the user can choose another one.
    EXPECT_FALSE(fs::exists(folder / "saved"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(BackupScreens, ExistingFolder_TheNewBackupReplacesTheOlderOneWholeAndOtherFilesStay) {
    // The 2 puts the file in scenario 2's folder; without a number, scenario_file() writes to
    // scenario 1's.
    scenario_file("frbonds.dat", "new bonds\r\n", 2);
    scenario_file("version.dat", "1027\r\n", 2);
    // An older backup of another scenario: its reports, notes and workbook
    // charts are files of the set this scenario has none of.
    folder.write("saved/FRBONDS.DAT", "old bonds\r\n");
    folder.write("saved/vrbonds.dat", "older backup\r\n");
    folder.write("saved/ALMPT1A.RPT", "the other scenario's report\r\n");
    folder.write("saved/finnotes.dat", "the other scenario's notes\r\n");
    folder.write("saved/readme.txt", "the user's own file\r\n");
    const std::string typed = full("saved");
    user.answer_when("Using existing directory " + typed + " to backup scenario 'Scenario 2.", dialogs::Answer::OK);
    back_up(2, typed);
    // Of the five files that were in the folder, vrbonds.dat, ALMPT1A.RPT and finnotes.dat go,
    // because they belong to the set and scenario 2 has none of them. readme.txt is outside the
    // set and stays. FRBONDS.DAT keeps the spelling already in the folder and gets the new bytes,
    // so no second frbonds.dat appears beside it.
    EXPECT_EQ(listing(folder / "saved"), (std::vector<std::string>{"FRBONDS.DAT", "readme.txt", "version.dat"}));
    EXPECT_BYTES_EQ("new bonds\r\n", folder.read("saved/FRBONDS.DAT"));
    EXPECT_BYTES_EQ("the user's own file\r\n", folder.read("saved/readme.txt"));
}

TEST_F(BackupScreens, MissingParent_IsAnIllegalNameAndNothingIsMade) {
    scenario_file("frbonds.dat", "bonds\r\n");
    // Two levels above the last folder are missing. Checking for "no" afterwards shows that not
    // even the first of them was made on the way to the refusal.
    const std::string typed = full("no/such/place");
    user.answer_when("Illegal directory name " + typed, dialogs::Answer::OK);
    FolderPicker& s = back_up(1, typed);
    EXPECT_FALSE(fs::exists(folder / "no"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(BackupScreens, NamesDifferingOnlyInCase_TheLaterScenarioIsBackedUp) {
    scenario_names[1] = "Alpha";
    scenario_names[2] = "ALPHA";
    scenario_file("frbonds.dat", "first\r\n", 1);
    scenario_file("frbonds.dat", "second\r\n", 2);
    // The question already names ALPHA although the row clicked reads Alpha. The choice goes by
    // name without regard to case, and where two scenarios match, the one with the higher number
    // is taken.
    user.answer_when("to backup scenario 'ALPHA'", dialogs::Answer::OK);
    back_up(1, full("saved"));  // the row "Alpha" (rows: Default, Alpha, ALPHA)
    EXPECT_BYTES_EQ("second\r\n", folder.read("saved/frbonds.dat"));
}

TEST_F(BackupScreens, CurrentScenarioWhoseOpenScreenFailsItsCheck_MakesNoBackupAndLeavesNoFolder) {
    scenario_file("frbonds.dat", "on disk\r\n");
    // Takes the place of the screen's own save. A writer refuses by showing its own box and
    // setting the status to -1; the caller learns of the refusal only through that status.
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) {
        dialogs::msgbox("Part 1A: a maturity is missing.");
        status = -1;
    });
    // The screen is marked both open and changed, which is the state of one with unsaved edits.
    // Only the current scenario's backup has to write such screens out first.
    part_open[Screen::Fixed_Rate_Bonds] = true;
    part_changed[Screen::Fixed_Rate_Bonds] = true;
    user.answer_when("Create new directory", dialogs::Answer::OK)
        .answer_when("a maturity is missing", dialogs::Answer::OK)
        .answer_when(no_backup_made_message, dialogs::Answer::OK);
    FolderPicker& s = back_up(1, full("saved"));  // row 1: Scenario 1, the current one
    EXPECT_EQ(shown().size(), 3u);
    // The user had agreed to the new folder, yet after the refused save it must not remain, or it
    // would look like a backup with nothing in it.
    EXPECT_FALSE(fs::exists(folder / "saved"));
    EXPECT_TRUE(s.form().loaded());
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
    // The writer was put in a table that outlives this test. A null entry takes it out again, so
    // that a later test does not run into the refusing writer.
    register_screen_writer(Screen::Fixed_Rate_Bonds, nullptr);
}

// A later screen that did write keeps no changed flag (its close would ask
// again, and No would undo nothing), and the message names the screen the
// save stopped at.
TEST_F(BackupScreens, RefusedSaveOfOneScreen_LaterWrittenScreenIsClearedAndMessageNamesTheRefusedOne) {
    register_screen_writer(Screen::Fixed_Rate_Bonds, [](const std::string&, Integer& status) {
        dialogs::msgbox("Part 1A: a maturity is missing.");
        status = -1;
    });
    // This writer does its work only when it is handed a status of 0. The bytes checked at the end
    // therefore also prove that the -1 of the first screen is not passed on to the next one.
    register_screen_writer(Screen::NEV_guidelines, [](const std::string& file, Integer& status) {
        if (status != 0) return;  // a validating writer stops on a failed status
        auto out = common::open_data_file_out(file);
        out.write_line("edited 11A");
        out.close();
    });
    for (Screen s : {Screen::Fixed_Rate_Bonds, Screen::NEV_guidelines}) {
        part_open[s] = true;
        part_changed[s] = true;
    }
    user.answer_when("Create new directory", dialogs::Answer::OK)
        .answer_when("a maturity is missing", dialogs::Answer::OK)
        .answer_when(no_backup_made_message, dialogs::Answer::OK);
    back_up(1, full("saved"));
    const std::vector<std::string> texts = shown();
    // The count must stop the test when it is wrong, since the next line indexes the third text.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[2].find("The save stopped at Part 1A."), std::string::npos) << texts[2];
    EXPECT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]);
    EXPECT_FALSE(part_changed[Screen::NEV_guidelines]) << "written to disk, so nothing is left to ask about";
    // The edit went to the scenario's own folder, not to the backup: a save that succeeded stays
    // on disk even though the backup as a whole was called off. The line end is added by
    // write_line.
    EXPECT_BYTES_EQ("edited 11A\r\n", folder.read("ALM01/almpolcy.dat"));
    register_screen_writer(Screen::Fixed_Rate_Bonds, nullptr);
    register_screen_writer(Screen::NEV_guidelines, nullptr);
}

TEST_F(BackupScreens, AnotherScenario_OpenChangedScreensAreNeitherSavedNorAskedAbout) {
    scenario_file("frbonds.dat", "scenario 2\r\n", 2);
    bool written = false;
    // The writer holds a reference to a local variable, so it must be unregistered before the test
    // function ends.
    register_screen_writer(Screen::Fixed_Rate_Bonds, [&](const std::string&, Integer&) { written = true; });
    part_open[Screen::Fixed_Rate_Bonds] = true;
    part_changed[Screen::Fixed_Rate_Bonds] = true;
    user.answer_when("Create new directory", dialogs::Answer::OK);
    back_up(2, full("saved"));
    EXPECT_FALSE(written);
    EXPECT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]);
    // The one box is the question about the new folder. The unsaved edits belong to scenario 1, so
    // backing up scenario 2 neither writes them nor mentions them, and the changed flag stays as
    // it was.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_BYTES_EQ("scenario 2\r\n", folder.read("saved/frbonds.dat"));
    register_screen_writer(Screen::Fixed_Rate_Bonds, nullptr);
}

// ---- A backup is one unit ------------------------------------------------------------
// An older backup in "saved" and a newer scenario: after a kill or a full
// disk, and the next start, "saved" holds the one or the other whole.

class BackupUnit : public BackupScreens {
protected:
    const std::vector<std::string> names = {"alloc.dat", "almdates.dat", "certs.dat", "frbonds.dat",
                                            "strnotes.dat", "version.dat"};
    void SetUp() override {
        BackupScreens::SetUp();
        // The first word of each file tells which generation it is from, "new" here and "old" in
        // the earlier backup. backup_found() depends on that word and on the blank after it.
        for (const std::string& n : names) scenario_file(n, "new " + n + "\r\n");
    }
    void lay_older_backup() {
        // Clearing the folder first gives every pass of the loops the same starting state,
        // whatever the pass before it left there.
        fs::remove_all(folder / "saved");
        for (const std::string& n : names) folder.write("saved/" + n, "old " + n + "\r\n");
        // A file of the set the new backup lacks: it goes with the unit.
        folder.write("saved/finnotes.dat", "old notes\r\n");
        folder.write("saved/readme.txt", "the user's own\r\n");
    }
    // "old" or "new" when every file of the set agrees, else "mixed".
    std::string backup_found() {
        // Collects the first word of each file in a set, so agreement leaves one element. Five new
        // files and one old give {"new", "old"}, and a file that has vanished adds "gone"; both
        // come out as "mixed".
        std::set<std::string> kinds;
        for (const std::string& n : names) {
            const std::string bytes = fs::exists(folder / "saved" / n) ? folder.read("saved/" + n) : "gone ";
            kinds.insert(bytes.substr(0, bytes.find(' ')));
        }
        // finnotes.dat is judged the other way round, by being there at all. It exists only in the
        // older backup, so six new files beside a remaining finnotes.dat still count as mixed. As
        // this line adds "old" or "new" in either case, "gone" can never be the only word in the
        // set.
        kinds.insert(fs::exists(folder / "saved" / "finnotes.dat") ? "old" : "new");
        return kinds.size() == 1 ? *kinds.begin() : "mixed";
    }
    // Whatever the backup left that is not a file of the backup: temporaries,
    // intent files, kept old files, the program folder's note.
    std::vector<std::string> leftovers() {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder / "saved")) {
            const std::string n = e.path().filename().string();
            // finnotes.dat is passed over here because backup_found() already judges whether it
            // should be there. The result is in directory order, which does not matter as the
            // tests compare it with an empty list.
            if (n != "readme.txt" && n != "finnotes.dat" && std::find(names.begin(), names.end(), n) == names.end())
                found.push_back(n);
        }
        if (fs::exists(folder / "backup.jobs")) found.push_back("backup.jobs");
        return found;
    }
};

TEST_F(BackupUnit, AKillAtEveryRenameAndRemove_LeavesTheOldOrTheNewBackupWholeAfterTheNextStart) {
    int points = 0, all_old = 0, all_new = 0, mixed = 0;
    // Each pass ends the backup at a later point, starting with its first rename or remove. The
    // 200 is only an upper bound; the loop normally stops at the first pass in which the backup
    // runs to its end.
    for (int n = 1; n < 200; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        lay_older_backup();
        // The backup runs in a child process so that it can really be cut off. The child's memory
        // is a copy, so the kill point and scripted answers set in it never reach the parent, but
        // both work on the same folder on disk.
        const pid_t child = ::fork();
        if (child == 0) {
            // The exit codes tell the parent what happened: 10 for a kill at the chosen point, 20
            // for a backup that finished first, 30 for a box nobody expected. _exit is used
            // because it runs no destructors or exit handlers, which could otherwise remove the
            // folder the parent is about to inspect.
            user.on_unexpected([](const std::string&) { ::_exit(30); });
            user.answer_when("Using existing directory", dialogs::Answer::OK);
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            back_up(1, full("saved"));
            ::_exit(20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Code 30 or a death by signal stops the test here, before the state of the folder is
        // judged on a run that went wrong for another reason.
        ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20));
        // Code 20 means that point n lies beyond the last rename or remove, so every earlier point
        // has been tried. This last pass is not counted.
        if (WEXITSTATUS(status) == 20) break;
        ++points;
        delete_stray_temp_files();  // the next start
        const std::string found = backup_found();
        (found == "old" ? all_old : found == "new" ? all_new : mixed)++;
        EXPECT_NE(found, "mixed");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        EXPECT_BYTES_EQ("the user's own\r\n", folder.read("saved/readme.txt"));
    }
    std::printf("backup killed: points %d, all old %d, all new %d, mixed %d\n", points, all_old, all_new, mixed);
    // Once every copy is synced and its intent noted, the start finishes the
    // renames: a kill at any of them ends with the new backup.
    EXPECT_GE(points, 2 * static_cast<int>(names.size()));
    EXPECT_EQ(mixed, 0);
}

TEST_F(BackupUnit, AFullDiskAtAnyWrite_KeepsTheOldBackupWholeAndSaysTheDiskIsFull) {
    // The writes of one backup, counted on a disk with room.
    lay_older_backup();
    user.answer_when("Using existing directory", dialogs::Answer::OK);
    // The difference between two readings of the counter gives the number of writes in one
    // complete backup. The loop below then fails each of them once, from 1 up to that number.
    const std::int64_t before = rt::writes_counted_for_tests();
    back_up(1, full("saved"));
    const int writes = static_cast<int>(rt::writes_counted_for_tests() - before);
    // The count is of use only if this trial run really made the whole new backup, so anything
    // else ends the test.
    ASSERT_EQ(backup_found(), "new");
    int levels = 0, all_old = 0, all_new = 0, mixed = 0;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("disk full at write " + std::to_string(n));
        lay_older_backup();
        // Each pass has its own scripted user, so its list of boxes starts empty and the index of
        // the disk-full box is the same every time. The fixture's user is installed again before
        // this one goes out of scope.
        dialogs::ScriptedUser at_level;
        at_level.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        at_level.answer_when("Using existing directory", dialogs::Answer::OK);
        at_level.answer_when(" is full.", dialogs::Answer::OK);
        at_level.install();
        rt::fail_nth_write_for_tests(n);
        FolderPicker& s = back_up(1, full("saved"));
        // Zero switches the failure off. It has to be off before the next pass lays the older
        // backup again, as those writes must succeed.
        rt::fail_nth_write_for_tests(0);
        user.install();
        ++levels;
        const std::string found = backup_found();
        (found == "old" ? all_old : found == "new" ? all_new : mixed)++;
        EXPECT_NE(found, "mixed");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        if (found == "new") {
            // Only the program folder's note of the copy missed the disk.
            EXPECT_FALSE(s.form().loaded());
            at_level.take_back_unused_answers();  // no disk-full box for that
            continue;
        }
        // Box 0 is the question about the existing folder and box 1 the disk-full message, so
        // exactly two are required before the second is read.
        ASSERT_EQ(at_level.boxes().size(), 2u);
        const dialogs::Box& box = at_level.boxes()[1].box;
        EXPECT_EQ(box.text, "The disk of " + full("saved") + " is full. No file was copied: " + full("saved") +
                                " is as it was before.");
        // The files in set order, one a line, out of the box's own text.
        EXPECT_EQ(box.details, "alloc.dat\nalmdates.dat\ncerts.dat\nfrbonds.dat\nversion.dat\nstrnotes.dat");
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
    std::printf("backup on a full disk: levels %d, all old %d, all new %d, mixed %d\n", levels, all_old, all_new,
                mixed);
    // With six files this asks for at least six writes whose failure leaves the old backup. It
    // guards against a loop that passes because hardly any write was failed.
    EXPECT_GE(all_old, static_cast<int>(names.size()));
}

TEST_F(BackupUnit, AFailedSync_KeepsTheOldBackupAndNamesTheCause) {
    lay_older_backup();
    user.answer_when("Using existing directory", dialogs::Answer::OK);
    user.answer_when("The copy could not be made (", dialogs::Answer::OK);
    // Only the first sync fails, and at that time the old backup must still be complete. The
    // scripted text ends at the opening bracket because the cause that follows it is not fixed by
    // the test.
    rt::fail_nth_sync_for_tests(1);
    FolderPicker& s = back_up(1, full("saved"));
    rt::fail_nth_sync_for_tests(0);
    EXPECT_TRUE(s.form().loaded());
    EXPECT_EQ(backup_found(), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(BackupScreens, AFolderThatIsTheProgramsOrAScenariosIsRefusedBeforeAnythingIsMade) {
    scenario_file("frbonds.dat", "current\r\n");
    folder.write("ALM00/frbonds.dat", "default\r\n");
    for (const char* own : {"keydata", "almgraphs", "krgraphs", "reports", "download", "webdown"})
        fs::create_directories(folder / own);
    folder.write("keydata/version.dat", "keydata's own\r\n");
    // Both listings are taken after the program's own folders were made, so any further entry can
    // only come from a backup that should have been refused.
    const std::vector<std::string> before = listing(folder.path());
    const std::vector<std::string> before_keydata = listing(folder / "keydata");
    // The same few folders are named in several ways: relative and absolute, in another letter
    // case, through "..", and as a folder inside one of them that does not exist yet. The empty
    // text stands for no choice at all. Each must be recognised before a folder is made.
    for (const std::string& typed :
         {std::string("ALM00"), std::string("alm00"), folder.path().string(), full("ALM02/inside"),
          std::string("ALM01/../ALM02"), full("ALM01"), std::string("keydata"), std::string("KeyData"),
          std::string("almgraphs"), std::string("krgraphs"), std::string("reports"), full("download"),
          std::string("webdown"), std::string("keydata/inside"), std::string("")}) {
        SCOPED_TRACE(typed);
        user.answer_when("Choose another directory.", dialogs::Answer::OK);
        FolderPicker& s = back_up(1, typed);
        // shown() gives only the boxes since it was last called, which is why the count is 1 in
        // every pass. That single box is the refusal, so the question about creating or using the
        // folder never came up.
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_TRUE(s.form().loaded());
        EXPECT_EQ(listing(folder.path()), before);
        EXPECT_FALSE(fs::exists(folder / "ALM02" / "inside"));
        EXPECT_EQ(listing(folder / "ALM02"), std::vector<std::string>{});
        EXPECT_BYTES_EQ("default\r\n", folder.read("ALM00/frbonds.dat"));
        EXPECT_EQ(listing(folder / "keydata"), before_keydata);
    }
    EXPECT_BYTES_EQ("keydata's own\r\n", folder.read("keydata/version.dat"));
}

TEST_F(BackupScreens, AScenarioFolderNameThatLeavesItsPlaceIsRefusedAndNothingCopied) {
    scenario_file("frbonds.dat", "bonds\r\n");
    fs::create_directory_symlink(folder / "ALM01", folder / "ALM03");
    // Three names that must not be used as a scenario's folder: "." is the program folder itself,
    // ALM03 is a link to another scenario's folder, and ALM09 does not exist.
    for (const std::string& name : {std::string("."), std::string("ALM03"), std::string("ALM09")}) {
        SCOPED_TRACE(name);
        scenario_folders[2] = name;
        user.answer(dialogs::Answer::OK);
        FolderPicker& s = back_up(2, full("saved"));
        const std::vector<std::string> texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        // A folder that is missing gets a message which only has to name it. The other two must
        // give exactly the shared refusal text for that name.
        if (name == "ALM09") { EXPECT_NE(texts[0].find("ALM09"), std::string::npos) << texts[0]; }
        else { EXPECT_EQ(texts[0], common::subfolder_refusal(name)); }
        EXPECT_FALSE(fs::exists(folder / "saved"));
        EXPECT_TRUE(s.form().loaded());
    }
}

// ---- The chart workbooks ----------------------------------------------------------------

class GraphScreens : public BackupScreens {
protected:
    // Adds a chart folder with two workbooks, whose extensions differ in letter case, and one file
    // that is no workbook. An ordinary folder serves as the root of drive A, which is row 1 of the
    // drive list.
    void SetUp() override {
        BackupScreens::SetUp();
        folder.write("almgraphs/income.xls", "income book");
        folder.write("almgraphs/gap.XLS", "gap book");
        folder.write("almgraphs/notes.txt", "not a workbook");
        fs::create_directory(folder / "floppy");
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}, forms::DriveInfo{'a', full("floppy"), true, ""}});
    }
    FolderPicker& back_up_graphs(bool floppy, const std::string& typed) {
        FolderPicker& s = open(backup_graphs_module());
        // The drive is chosen before the folder is typed, so the typed text is what the field
        // holds when the button is pressed. Only this choice makes it a floppy backup; a typed
        // path under the floppy folder does not.
        if (floppy) s.drive_list().user_select(1);
        s.form().get<forms::EditText>("fpText1").user_replace(typed);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    void free_on_floppy(std::int64_t bytes) {
        const std::string floppy = full("floppy");
        // The hook outlives this call, so it holds its own copies of the path and the number. It
        // answers for paths that start with the floppy folder and reports 1 << 30 bytes, about a
        // thousand million, for every other path. TearDown takes it out again.
        rt::set_free_bytes_for_tests([floppy, bytes](const std::string& path) -> std::int64_t {
            return path.rfind(floppy, 0) == 0 ? bytes : 1 << 30;
        });
    }
};

TEST_F(GraphScreens, BackupCopiesOnlyTheWorkbooks) {
    user.answer_when("Creating new directory  " + full("charts") + " to backup graphs.", dialogs::Answer::OK);
    FolderPicker& s = back_up_graphs(false, full("charts"));
    // notes.txt is left behind, and gap.XLS counts as a workbook despite its capitals and keeps
    // its spelling in the copy.
    EXPECT_EQ(listing(folder / "charts"), (std::vector<std::string>{"gap.XLS", "income.xls"}));
    EXPECT_FALSE(s.form().loaded());
}

TEST_F(GraphScreens, FloppyNeedsTwoHundredThousandFreeBytes) {
    // One byte below the limit is refused and, further down, exactly 200000 is accepted, which
    // fixes the comparison at the boundary itself.
    free_on_floppy(199999);
    user.answer_when("Not enough space on Drive A:", dialogs::Answer::OK);
    FolderPicker& s = back_up_graphs(true, full("floppy/charts"));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "Drive Error");
    EXPECT_FALSE(fs::exists(folder / "floppy" / "charts"));
    EXPECT_TRUE(s.form().loaded());
    s.close();
    // Called only to use up the boxes of the first half, so that they do not count in what
    // follows.
    shown();

    free_on_floppy(200000);
    user.answer_when("Creating new directory", dialogs::Answer::OK);
    back_up_graphs(true, full("floppy/charts"));
    // The new folder must be the only thing on the disk: the file written to try the disk may not
    // stay behind.
    EXPECT_EQ(listing(folder / "floppy"), std::vector<std::string>{"charts"}) << "the test file is gone";
    EXPECT_EQ(listing(folder / "floppy" / "charts"), (std::vector<std::string>{"gap.XLS", "income.xls"}));
}

TEST_F(GraphScreens, WriteProtectedFloppy_SaysSoWithTheProgramsTitleAndMakesNoFolder) {
    free_on_floppy(1 << 20);
    fs::permissions(folder / "floppy", fs::perms::owner_read | fs::perms::owner_exec);
    // The test user may be allowed to write anyway: the disk refuses the write.
    rt::fail_nth_write_for_tests(1);
    user.answer_when("Remove the write-protection or use another disk.", dialogs::Answer::OK);
    FolderPicker& s = back_up_graphs(true, full("floppy/charts"));
    rt::fail_nth_write_for_tests(0);
    // Full rights are given back before the folder is listed, and so that the rig can clear it
    // away at the end.
    fs::permissions(folder / "floppy", fs::perms::owner_all);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(listing(folder / "floppy"), std::vector<std::string>{});
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(GraphScreens, ABackupToAnotherDriveTakesNoFloppyTest) {
    // With no free bytes at all a floppy backup would be refused. Drive C stays selected here, so
    // the copy goes through although its path lies in the floppy folder: the space test follows
    // the chosen drive, not the path.
    free_on_floppy(0);
    user.answer_when("Creating new directory", dialogs::Answer::OK);
    back_up_graphs(false, full("floppy/charts"));
    EXPECT_EQ(listing(folder / "floppy" / "charts"), (std::vector<std::string>{"gap.XLS", "income.xls"}));
}

TEST_F(GraphScreens, NoChartFolder_SaysSoAndMakesNothing) {
    fs::remove_all(folder / "almgraphs");
    user.answer_when("almgraphs", dialogs::Answer::OK);
    FolderPicker& s = back_up_graphs(false, full("charts"));
    EXPECT_FALSE(fs::exists(folder / "charts"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(GraphScreens, RestoreReplacesASameNamedWorkbookWithoutAskingAndKeepsTheOthers) {
    // The saved workbook differs in case from income.xls in the chart folder. It must replace that
    // file under the name already there, not land beside it as a second one.
    folder.write("saved/INCOME.xls", "saved income");
    folder.write("saved/extra.xls", "saved extra");
    folder.write("saved/readme.txt", "not a workbook");
    FolderPicker& s = open(restore_graphs_module());
    s.folder_list().user_open("saved");
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(listing(folder / "almgraphs"),
              (std::vector<std::string>{"extra.xls", "gap.XLS", "income.xls", "notes.txt"}));
    EXPECT_BYTES_EQ("saved income", folder.read("almgraphs/income.xls"));
    EXPECT_BYTES_EQ("gap book", folder.read("almgraphs/gap.XLS"));
    EXPECT_FALSE(s.form().loaded());
}

TEST_F(GraphScreens, RestoreFromAFolderThatCannotBeEntered_SaysNoBackUpExists) {
    // The folder has to exist while the user opens it in the list; only then is it swapped for a
    // file, as can happen between choosing and pressing.
    fs::create_directory(folder / "saved");
    FolderPicker& s = open(restore_graphs_module());
    s.folder_list().user_open("saved");
    // The folder is a file by the time Restore is pressed.
    fs::remove(folder / "saved");
    folder.write("saved", "a file");
    user.answer_when("No back up exists for Titles.", dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(s.form().loaded());
    EXPECT_BYTES_EQ("income book", folder.read("almgraphs/income.xls"));
}

TEST_F(GraphScreens, RestoreFromAFloppyFolderThatIsGone_AsksForADisk) {
    fs::create_directory(folder / "floppy" / "charts");
    FolderPicker& s = open(restore_graphs_module());
    // The same kind of loss as in the test above, but with drive A selected. There the answer is a
    // request for a disk, not the statement that no backup exists.
    s.drive_list().user_select(1);
    s.folder_list().user_open("charts");
    fs::remove(folder / "floppy" / "charts");
    user.answer_when("Drive not ready.  Put a disk in the floppy drive.", dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(s.form().loaded());
}

// ---- What the user sees chosen is what is taken ------------------------------------------

TEST_F(GraphScreens, ASingleClickOnAFolderMakesItTheOneShownAndTheOneRestoredFrom) {
    folder.write("saved/income.xls", "saved income");
    folder.write("other/income.xls", "another folder's income");
    FolderPicker& s = open(restore_graphs_module());
    forms::DirListBox& dir = s.folder_list();
    const std::vector<std::string> rows = [&] {
        std::vector<std::string> r;
        for (int i = 0; i < dir.list_count(); ++i) r.push_back(dir.list(i));
        return r;
    }();
    const auto row = std::find(rows.begin(), rows.end(), "saved");
    ASSERT_NE(row, rows.end());
    // A single click, unlike user_open, which goes into the folder. It must be enough to change
    // both the folder shown in Label6 and the one the restore reads from.
    dir.user_select(static_cast<int>(row - rows.begin()));
    EXPECT_EQ(s.form().get<forms::Label>("Label6").caption(), full("saved"));
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ("saved income", folder.read("almgraphs/income.xls"));
    EXPECT_FALSE(s.form().loaded());

    // The backup screen takes the clicked folder as its name the same way.
    FolderPicker& b = open(backup_graphs_module());
    // The row number found earlier still fits, because the restore replaced a workbook inside
    // almgraphs and added no folder to the list.
    b.folder_list().user_select(static_cast<int>(row - rows.begin()));
    EXPECT_EQ(b.folder_text(), full("saved"));
}

TEST_F(GraphScreens, RestoreFromAFolderThatCannotBeABackupOrHoldsNoWorkbook_SaysSoAndChangesNothing) {
    // After a run the program folder holds workbooks of its own, as do the
    // key-ratio program's folders.
    folder.write("keyratiorpt.xls", "shipped with the key-ratio program");
    // These folders do hold workbooks, so their refusal must rest on whose folders they are and
    // not on finding nothing to copy. "empty" and "words" cover the other ground.
    folder.write("keydata/kr.xls", "key data");
    folder.write("krgraphs/ratios.xls", "key-ratio book");
    fs::create_directory(folder / "empty");
    folder.write("words/readme.txt", "no workbook");
    const auto before = test_rig_contents();
    // The steps are the folders opened one after another from the program folder. The first case
    // has none, so Restore is pressed on the program folder itself.
    struct Case {
        std::vector<std::string> steps;
        const char* says;
    };
    for (const Case& c : {Case{{}, "is the program folder itself"}, Case{{"keydata"}, "own folder 'keydata'"},
                          Case{{"krgraphs"}, "own folder 'krgraphs'"}, Case{{"almgraphs"}, "own folder 'almgraphs'"},
                          Case{{"empty"}, "holds no chart workbooks"}, Case{{"words"}, "holds no chart workbooks"}}) {
        SCOPED_TRACE(c.says);
        FolderPicker& s = open(restore_graphs_module());
        for (const std::string& step : c.steps) s.folder_list().user_open(step);
        user.answer(dialogs::Answer::OK);
        s.form().get<forms::CommandButton>("Command1").user_click();
        const std::vector<std::string> texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("Nothing was restored"), std::string::npos) << texts[0];
        EXPECT_TRUE(s.form().loaded());
        EXPECT_EQ(test_rig_contents(), before);
        s.close();
    }
}

TEST_F(GraphScreens, ALinkOrASpecialFileAmongTheWorkbooksIsRefusedByNameAndNothingIsReplaced) {
    folder.write("outside/secret.xls", "not the backup's");
    for (const char* odd : {"link", "fifo"}) {
        SCOPED_TRACE(odd);
        // Clears the odd file of the previous pass, as the link and the FIFO use the same name.
        fs::remove_all(folder / "saved");
        folder.write("saved/income.xls", "saved income");
        if (std::string(odd) == "link") fs::create_symlink(folder / "outside" / "secret.xls", folder / "saved" / "q.xls");
        else ASSERT_EQ(::mkfifo((folder / "saved" / "q.xls").c_str(), 0600), 0);
        const auto before = test_rig_contents();
        FolderPicker& s = open(restore_graphs_module());
        s.folder_list().user_open("saved");
        user.answer(dialogs::Answer::OK);
        s.form().get<forms::CommandButton>("Command1").user_click();
        const std::vector<std::string> texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("q.xls is " + std::string(odd == std::string("link") ? "a symbolic link" : "a FIFO")),
                  std::string::npos)
            << texts[0];
        // The valid income.xls next to the odd file must not be restored either: one refused entry
        // stops the whole restore before anything is replaced.
        EXPECT_EQ(test_rig_contents(), before);
        EXPECT_BYTES_EQ("income book", folder.read("almgraphs/income.xls"));
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(GraphScreens, BackupIntoAFolderOfAnOlderOneLeavesOnlyTheNewWorkbooks) {
    folder.write("charts/old.xls", "an older backup's workbook");
    folder.write("charts/readme.txt", "the user's own file");
    user.answer_when("Using existing directory " + full("charts") + " to backup graphs.", dialogs::Answer::OK);
    FolderPicker& s = back_up_graphs(false, full("charts"));
    // old.xls goes because it is a workbook of the earlier backup with no counterpart now;
    // readme.txt is not a workbook and is left alone.
    EXPECT_EQ(listing(folder / "charts"), (std::vector<std::string>{"gap.XLS", "income.xls", "readme.txt"}));
    EXPECT_FALSE(s.form().loaded());
}

TEST_F(GraphScreens, BackupWithNoFolderChosenOrIntoAProgramFolderIsRefused) {
    for (const std::string& typed : {std::string(""), std::string("almgraphs"), std::string("krgraphs"),
                                     std::string("keydata"), folder.path().string()}) {
        SCOPED_TRACE(typed);
        const auto before = test_rig_contents();
        user.answer_when("Choose another directory.", dialogs::Answer::OK);
        FolderPicker& s = back_up_graphs(false, typed);
        EXPECT_EQ(shown().size(), 1u);
        // Comparing the whole tree covers the empty choice too, for which there is no single
        // target folder to look at.
        EXPECT_EQ(test_rig_contents(), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(GraphScreens, ARestoreKilledAtEveryRenameIsSettledByTheNextStartEvenWithoutItsNote) {
    const std::vector<std::string> books = {"gap.XLS", "income.xls", "ratios.xls"};
    int points = 0;
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        // Both folders are laid afresh in each pass, since a restore cut short or settled in the
        // pass before has changed them.
        fs::remove_all(folder / "almgraphs");
        fs::remove_all(folder / "saved");
        for (const std::string& b : books) {
            folder.write("almgraphs/" + b, "old " + b);
            folder.write("saved/" + b, "new " + b);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            // The exit codes are those of the backup test above. No answer is scripted, because a
            // restore asks nothing, and any box at all ends the child with 30.
            user.on_unexpected([](const std::string&) { ::_exit(30); });
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            FolderPicker& s = open(restore_graphs_module());
            s.folder_list().user_open("saved");
            s.form().get<forms::CommandButton>("Command1").user_click();
            ::_exit(20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20));
        if (WEXITSTATUS(status) == 20) break;
        ++points;
        // Without the note, the start has to settle the restore from what it finds in the chart
        // folder. fs::remove only returns false when the file is missing, so a kill that came
        // before the note was written needs no special case.
        fs::remove(folder / "backup.jobs");  // the note never reached the disk
        delete_stray_temp_files();           // the next start
        std::set<std::string> kinds;
        for (const std::string& b : books) {
            const std::string bytes = folder.read("almgraphs/" + b);
            kinds.insert(bytes.substr(0, bytes.find(' ')));
        }
        // One kind means all three workbooks are old or all three are new. Either is accepted, as
        // which one it is depends on how far the restore had come.
        EXPECT_EQ(kinds.size(), 1u);
        // The names in `books` are already in the order listing() returns, so the two can be
        // compared directly.
        EXPECT_EQ(listing(folder / "almgraphs"), books) << "no temporary, intent file or kept old file stays";
    }
    // At least one kill point for each of the three workbooks, so that the test cannot pass on a
    // restore that was never interrupted.
    EXPECT_GE(points, 3);
}

}  // namespace
