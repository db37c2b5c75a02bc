// What each restore screen takes is the folder the user sees chosen, and
// only when it can be a backup: after a run the program folder holds the
// working copies of a scenario, which pass every test of a backup.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>

#include "almgui/backup/backup_screens.h"
#include "tests/almgui/backup/restore_rig.h"

namespace tessaly::alm {
namespace {

using namespace test_rig;

// Every entry under a folder by relative path: a plain file's bytes, a link
// or a FIFO as such (nothing but plain files is opened).
std::map<std::string, std::string> entries_under(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_symlink()) files[rel] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_fifo()) files[rel] = "fifo";
        else if (e.is_regular_file()) files[rel] = read_bytes(e.path());
    }
    return files;
}

class RestoreSource : public ScenarioRestore {
protected:
    void SetUp() override {
        ScenarioRestore::SetUp();
        // What a run leaves: the working copies of a scenario in the program
        // folder, the key data and the workbooks of both programs.
        copy_folder(fixture("restore/backup_1027"), folder.path());
        folder.write("keydata/version.dat", "1027\r\n");
        folder.write("keydata/histalm.dat", "key history\r\n");
        folder.write("almgraphs/income.xls", "income book");
        folder.write("krgraphs/ratios.xls", "ratio book");
        fs::create_directory(folder / "backups" / "empty");
    }
    // The screen of a window, opened as its menu item opens it.
    FolderPicker& open_screen(const ScreenModule& module) {
        module.open();
        FolderPicker* s = picker_screen(module.window);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // A single click on the row of `name` in the folder list.
    static void click_folder(FolderPicker& s, const std::string& name) {
        forms::DirListBox& dir = s.folder_list();
        for (int i = 0; i < dir.list_count(); ++i)
            if (dir.list(i) == name) {
                dir.user_select(i);
                return;
            }
        ADD_FAILURE() << "no folder " << name << " in the list";
    }
};

const std::vector<ScreenModule>& every_restore_screen() {
    static const std::vector<ScreenModule> modules = {restore_module(), restore_ver_91t20_module(),
                                                      restore_ver_8_module(), restore_ver_7x_module(),
                                                      restore_ver_62_module()};
    return modules;
}

TEST_F(RestoreSource, EveryRestoreScreenPointedAtAFolderThatCannotBeABackupRefusesOrTellsAndChangesNothing) {
    struct Case {
        std::vector<std::string> steps;  // opened in the folder list; {} is where it opens
        const char* says;                // nullptr: whatever the screen's own test says
    };
    const Case cases[] = {
        {{}, "is the program folder itself"},
        {{"keydata"}, "own folder 'keydata'"},
        {{"almgraphs"}, "own folder 'almgraphs'"},
        {{"krgraphs"}, "own folder 'krgraphs'"},
        {{"ALM01"}, nullptr},
        {{"backups", "empty"}, nullptr},
    };
    const auto before = entries_under(folder.path());
    for (const ScreenModule& module : every_restore_screen()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(module.window) + " " + (c.steps.empty() ? "program folder" : c.steps.back()));
            FolderPicker& s = open_screen(module);
            for (const std::string& step : c.steps) s.folder_list().user_open(step);
            s.form().get<forms::ListBox>("List1").user_select(1);
            user.answer(dialogs::Answer::OK);
            s.form().get<forms::CommandButton>("Command1").user_click();
            const std::vector<std::string> texts = shown();
            ASSERT_EQ(texts.size(), 1u);
            if (c.says) {
                EXPECT_NE(texts[0].find(c.says), std::string::npos) << texts[0];
            }
            EXPECT_TRUE(s.form().loaded());
            EXPECT_EQ(entries_under(folder.path()), before);
            s.close();
        }
    }
}

TEST_F(RestoreSource, ASingleClickOnABackupFolderRestoresThatBackupAndNoOther) {
    backup("b1027", "restore/backup_1027");
    FolderPicker& s = open_restore({"backups"}, 1);
    click_folder(s, "b1027");
    EXPECT_EQ(s.form().get<forms::Label>("Label6").caption(), full("backups/b1027"));
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());
    auto restored = contents(folder / "ALM01");
    drop_rebuilt(restored);
    EXPECT_EQ(restored, restored_1027());

    // A click on "..", then on the folder beside it: each shown in turn.
    FolderPicker& again = open_restore({"backups", "b1027"}, 1);
    click_folder(again, "..");
    EXPECT_EQ(again.folder_text(), full("backups"));
}

TEST_F(RestoreSource, AnotherScenariosOwnFolderIsTakenOnlyWhenTheUserSaysSo) {
    fs::remove_all(folder / "ALM02");
    copy_folder(fixture("restore/backup_1027"), folder / "ALM02");
    const auto before = entries_under(folder.path());
    user.answer_when("Restore scenario 'Scenario 1' from the folder of scenario 'Scenario 2'?", dialogs::Answer::No);
    FolderPicker& s = restore({"ALM02"}, 1);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(s.form().loaded());
    EXPECT_EQ(entries_under(folder.path()), before);

    user.answer_when("Restore scenario 'Scenario 1' from the folder of scenario 'Scenario 2'?", dialogs::Answer::Yes);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_BYTES_EQ(read_bytes(folder / "ALM02" / "frbonds.dat"), scenario_bytes("frbonds.dat"));
}

TEST_F(RestoreSource, ASpecialFileInABackupIsRefusedByNameBeforeAnythingIsOpened) {
    for (const char* name : {"version.dat", "frbonds.dat", "other.fifo"}) {
        for (const ScreenModule& module : every_restore_screen()) {
            SCOPED_TRACE(std::string(module.window) + " " + name);
            fs::remove_all(folder / "backups" / "odd");
            backup("odd", "restore/backup_1027");
            fs::remove(rt::resolve((folder / "backups" / "odd").string(), name));
            ASSERT_EQ(::mkfifo((folder / "backups" / "odd" / name).c_str(), 0600), 0);
            const auto before = entries_under(folder.path());
            FolderPicker& s = open_screen(module);
            s.folder_list().user_open("backups");
            s.folder_list().user_open("odd");
            s.form().get<forms::ListBox>("List1").user_select(1);
            user.answer(dialogs::Answer::OK);
            s.form().get<forms::CommandButton>("Command1").user_click();
            const std::vector<std::string> texts = shown();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts[0].find(std::string(name) + " is a FIFO"), std::string::npos) << texts[0];
            EXPECT_TRUE(s.form().loaded());
            EXPECT_EQ(entries_under(folder.path()), before);
            s.close();
        }
    }
}

// A backup written over an older backup of another scenario holds only the
// new set, and a restore of it gives exactly that.
TEST_F(RestoreSource, ABackupOverAnOlderOneOfAnotherScenarioRestoresAsTheNewSetAlone) {
    fs::remove_all(folder / "ALM02");
    copy_folder(fixture("restore/backup_1027"), folder / "ALM02");
    // The older backup: scenario 1's own files, with its notes and a report
    // scenario 2 has none of.
    copy_folder(folder / "ALM01", folder / "backups" / "saved");
    folder.write("backups/saved/strnotes.dat", "the other scenario's stress notes\r\n");
    folder.write("backups/saved/readme.txt", "the user's own file\r\n");

    ASSERT_TRUE(main->menu().item("back_up").user_click());
    FolderPicker* b = picker_screen("Backup");
    ASSERT_NE(b, nullptr);
    b->form().get<forms::ListBox>("List1").user_select(2);
    b->form().get<forms::EditText>("fpText1").user_replace(full("backups/saved"));
    user.answer_when("Using existing directory", dialogs::Answer::OK);
    b->form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_EQ(shown().size(), 1u);
    auto backed_up = contents(folder / "backups" / "saved");
    EXPECT_BYTES_EQ("the user's own file\r\n", backed_up.at("readme.txt")) << "a file of no backup stays";
    auto scenario_2 = contents(folder / "ALM02");
    // Print copies and the user's own files are of no backup.
    const auto of_the_set = [](std::map<std::string, std::string> files) {
        std::erase_if(files, [](const auto& file) {
            const auto set = backup_set();
            return std::none_of(set.begin(), set.end(), [&](const char* n) { return rt::same_name(n, file.first); });
        });
        return files;
    };
    backed_up = of_the_set(backed_up);
    scenario_2 = of_the_set(scenario_2);
    const auto by_upper_name = [](const std::map<std::string, std::string>& files) {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : files) {
            std::string upper = name;
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            out[upper] = bytes;
        }
        return out;
    };
    EXPECT_EQ(by_upper_name(backed_up), by_upper_name(scenario_2));

    // Scenario 1 gets no notes, stress notes or report of the older backup.
    // The restore opens on the folder the backup was just written to.
    fs::remove(folder / "ALM01" / "strnotes.dat");
    restore({}, 1);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(fs::exists(folder / "ALM01" / "finnotes.dat"));
    EXPECT_FALSE(fs::exists(folder / "ALM01" / "strnotes.dat"));
    EXPECT_BYTES_EQ(read_bytes(folder / "ALM02" / "frbonds.dat"), scenario_bytes("frbonds.dat"));
}

}  // namespace
}  // namespace tessaly::alm
