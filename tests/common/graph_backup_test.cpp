// The chart-workbook backup and restore over the graphs folder and title a
// program gives them: here a key-ratio style krgraphs beside a Palvera
// almgraphs that neither window may touch. Palvera's screens are tested
// through its modules in tests/almgui/backup/backup_screens_test.cpp.
#include "common/graph_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/files.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGraphBackupTitle = "KR/Tessaly";

// Sorted, since a directory iterator promises no order and the tests compare whole vectors.
// Subdirectories are listed along with files.
std::vector<std::string> graph_listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a temporary program folder holding two graphs folders, and a scripted user who
// answers the message boxes. The forms and the data context are global, so they are reset on the
// way in and on the way out.
struct GraphBackup : ::testing::Test {
    TempDir folder;
    dialogs::ScriptedUser user;

    GraphBackup() {
        forms::app().reset();
        common::reset_data_context();
        common::program_folder = folder.path().string();
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        folder.write("krgraphs/ratios.xls", "ratio book");
        // The copy must pick out workbooks only, and this file shows it: it may not turn up in a
        // backup, and it must still be here after a restore.
        folder.write("krgraphs/notes.txt", "not a workbook");
        folder.write("almgraphs/income.xls", "palvera book");
        user.install();
        // A box no test has scripted an answer for is a failure, so a test without answer_when
        // also proves that no question was asked.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    // The body runs before the members are destroyed, so the global state lets go of the folder
    // while the folder and the scripted user still exist.
    ~GraphBackup() override {
        common::reset_data_context();
        forms::app().reset();
    }
    // A screen of the program's own, as its module would make it.
    std::unique_ptr<common::FolderPicker> screen(const common::PickerMember& member, bool backup) {
        // The flag is captured by value because the picker keeps the action and runs it on the
        // button click, long after this call has returned.
        return std::make_unique<common::FolderPicker>(
            member,
            [backup](common::FolderPicker& s) {
                backup ? common::backup_graphs(s, "krgraphs") : common::restore_graphs(s, "krgraphs");
            },
            common::PickerContext{[] { return std::string(kGraphBackupTitle); }, "KRBackupGraphs", {}});
    }
    std::string full(const std::string& name) const { return (folder / name).string(); }
    // Passes when no box was shown, so a test that needs a box has to check for it separately.
    void expect_titles() {
        for (const auto& box : user.boxes()) EXPECT_EQ(box.box.title, kGraphBackupTitle) << box.box.text;
    }
};

TEST_F(GraphBackup, BackupCopiesTheWorkbooksOfTheGivenFolderAndClosesTheWindow) {
    auto s = screen(common::backup_graphs_member(), true);
    s->show();
    EXPECT_EQ(s->form().caption(), "Backup Graphs");
    EXPECT_EQ(s->form().link_topic(), "KRBackupGraphs");
    // A relative name is taken from the program folder, as the listing of charts below shows. The
    // question repeats the text as typed, slash included.
    s->form().get<forms::EditText>("fpText1").user_replace("charts/");
    user.answer_when("Creating new directory  charts/ to backup graphs.", dialogs::Answer::OK);
    s->form().get<forms::CommandButton>("Command1").user_click();

    EXPECT_EQ(graph_listing(folder / "charts"), std::vector<std::string>{"ratios.xls"});
    EXPECT_FALSE(s->form().loaded());
    expect_titles();
}

TEST_F(GraphBackup, RestoreCopiesIntoTheGivenFolderAsOneUnit) {
    folder.write("saved/ratios.xls", "saved ratios");
    folder.write("saved/growth.xls", "saved growth");
    auto s = screen(common::restore_graphs_member(), false);
    s->show();
    s->folder_list().user_open("saved");
    s->form().get<forms::CommandButton>("Command1").user_click();
    // The two workbooks cover both ways in: ratios.xls replaces a file already there, growth.xls
    // is new to the folder.
    EXPECT_BYTES_EQ("saved ratios", folder.read("krgraphs/ratios.xls"));
    EXPECT_BYTES_EQ("saved growth", folder.read("krgraphs/growth.xls"));
    EXPECT_BYTES_EQ("palvera book", folder.read("almgraphs/income.xls"));
    EXPECT_FALSE(s->form().loaded());
}

TEST_F(GraphBackup, RestoreThatCannotPutOneWorkbookInPlace_RestoresNoneAndNamesThemAll) {
    folder.write("saved/ratios.xls", "saved ratios");
    folder.write("saved/growth.xls", "saved growth");
    auto s = screen(common::restore_graphs_member(), false);
    s->show();
    s->folder_list().user_open("saved");
    // A directory where a workbook would go: that copy fails, so none is made.
    fs::create_directory(folder / "krgraphs" / "growth.xls");
    // Scripted only as far as the parenthesis, so the reason that follows it is not pinned down
    // here.
    user.answer_when("The copy could not be made (", dialogs::Answer::OK);
    s->form().get<forms::CommandButton>("Command1").user_click();

    // Nothing stood in the way of ratios.xls itself, so its old content shows that one failed
    // workbook holds back the others too.
    EXPECT_BYTES_EQ("ratio book", folder.read("krgraphs/ratios.xls"));
    // The growth.xls listed here is the directory made above, not a restored workbook.
    EXPECT_EQ(graph_listing(folder / "krgraphs"), (std::vector<std::string>{"growth.xls", "notes.txt", "ratios.xls"}));
    EXPECT_TRUE(s->form().loaded()) << "the window stays open after a failed copy";
    ASSERT_EQ(user.boxes().size(), 1u);
    // Both workbooks of the unit are named, one to a line, and not just the one that was blocked.
    EXPECT_EQ(user.boxes()[0].box.details, "growth.xls\nratios.xls");
    expect_titles();
}

TEST_F(GraphBackup, WithoutTheGivenFolderNothingIsCopiedFromAnotherProgramsFolder) {
    fs::remove_all(folder / "krgraphs");
    auto s = screen(common::backup_graphs_member(), true);
    s->show();
    s->form().get<forms::EditText>("fpText1").user_replace(full("charts"));
    // The message gives the full path of the missing source folder, not the short name the screen
    // was built with.
    user.answer_when("The chart folder " + full("krgraphs") + " does not exist. Nothing was copied.",
                     dialogs::Answer::OK);
    s->form().get<forms::CommandButton>("Command1").user_click();
    // The source has to be checked before the target is made. Asking to create charts first would
    // leave a folder behind, and its box has no scripted answer.
    EXPECT_FALSE(fs::exists(folder / "charts"));
    EXPECT_TRUE(s->form().loaded());
    expect_titles();
}

// The key-ratio program's Restore Graphs takes the folder clicked, and
// refuses a folder that cannot be a backup: its graphs folder stays as it was.
TEST_F(GraphBackup, RestoreTakesTheFolderClickedAndRefusesTheProgramsOwnFolders) {
    // The program folder and keydata each get a workbook, so their refusal cannot be put down to
    // there being nothing to restore.
    folder.write("keyratiorpt.xls", "shipped workbook");
    folder.write("keydata/data.xls", "key data");
    folder.write("saved/ratios.xls", "saved ratios");
    for (const char* own : {"", "keydata", "krgraphs", "almgraphs"}) {
        SCOPED_TRACE(own);
        auto s = screen(common::restore_graphs_member(), false);
        s->show();
        // In the first round no folder is opened, so the restore is tried from the folder the
        // screen starts in.
        if (*own) s->folder_list().user_open(own);
        user.answer_when("Nothing was restored", dialogs::Answer::OK);
        s->form().get<forms::CommandButton>("Command1").user_click();
        ASSERT_EQ(user.boxes().size(), 1u);
        // The log is emptied in each round, so the count of one above speaks for this folder
        // alone.
        user.clear_log();
        EXPECT_TRUE(s->form().loaded());
        EXPECT_BYTES_EQ("ratio book", folder.read("krgraphs/ratios.xls"));
        EXPECT_EQ(graph_listing(folder / "krgraphs"), (std::vector<std::string>{"notes.txt", "ratios.xls"}));
    }
    auto s = screen(common::restore_graphs_member(), false);
    s->show();
    // The folder is found by its name and only selected, not opened as in the rounds above. The
    // picker must take the highlighted entry as its folder.
    forms::DirListBox& dir = s->folder_list();
    for (int i = 0; i < dir.list_count(); ++i)
        if (dir.list(i) == "saved") dir.user_select(i);
    EXPECT_EQ(s->folder_text(), full("saved"));
    s->form().get<forms::CommandButton>("Command1").user_click();
    // A good folder is restored without any question, and the window closes by itself.
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_BYTES_EQ("saved ratios", folder.read("krgraphs/ratios.xls"));
    EXPECT_FALSE(s->form().loaded());
}

}  // namespace
}  // namespace tessaly::test
