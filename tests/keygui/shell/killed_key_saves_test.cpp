// A save of two key-data files killed at each file it puts in place or
// removes, then a start of the program: no temporary is left in keydata,
// the two files are both old or both new, and a finished save is told once.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/window_registry.h"
#include "common/work_lock.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/backup/key_backup.h"
#include "keygui/backup/key_restore.h"
#include "keygui/shell/main_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"
#include "platform/settings/settings.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace killed_saves {

namespace fs = std::filesystem;

const char* const old_rates = " 5 \r\n 4.5 \r\n";
const char* const old_notes = "old note\r\n\r\n";

class KilledKeySave : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        pdf::reset_driver();
        common::program_folder = folder.path().string();
        common::data_location = key_data_location;
        settings::set_store(&store);
        fs::create_directory(folder.path() / "keydata");
        folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
        install_key_screen_module(key_growth_module());
    }
    void TearDown() override {
        rt::end_at_nth_replace_for_tests(0, {});
        destroy_key_growth();
        forms::app().reset();
        pdf::reset_driver();
        settings::set_store(nullptr);
    }
    void lay_old() {
        for (const auto& e : fs::directory_iterator(folder.path() / "keydata")) fs::remove(e.path());
        folder.write("keydata/version.dat", "1027\r\n");
        folder.write("keydata/keygrwth.dat", old_rates);
        folder.write("keydata/notes.dat", old_notes);
    }
    // Part 6 saved in a child, ended at the nth rename or remove as a kill
    // would end it; false when the save went through first.
    bool killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            dialogs::ScriptedUser quiet;
            quiet.on_unexpected([](const std::string&) { ::_exit(30); });
            quiet.install();
            if (!common::show_window("Key_growth")) ::_exit(31);
            forms::Form& f = key_growth_form();
            if (!f.get<forms::EditDouble>("G_rate", 0).user_enter("7.25")) ::_exit(32);
            f.get<forms::TextBox>("Text1").user_replace("new note");
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            f.get<forms::CommandButton>("Command3").user_click();
            ::_exit(20);
        }
        return ended_by_kill(child);
    }
    // Whether the child was ended at the rename (10), not after its work (20).
    static bool ended_by_kill(pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20))
            << "child ended with " << WEXITSTATUS(status);
        return WIFEXITED(status) && WEXITSTATUS(status) == 10;
    }
    // "old", "new" or "mixed".
    std::string unit_found() const {
        const std::string rates = folder.read("keydata/keygrwth.dat"), notes = folder.read("keydata/notes.dat");
        const bool rates_old = rates == old_rates, notes_old = notes == old_notes;
        const bool rates_new = rates.find("7.25") != std::string::npos, notes_new = notes.rfind("new note", 0) == 0;
        if (rates_old && notes_old) return "old";
        if (rates_new && notes_new) return "new";
        return "mixed";
    }
    // The program's start, as main() makes it.
    void start() {
        forms::Form main("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(main);
        main.show();
        main.unload();
    }

    test::TempDir folder;
    test::TempDir settings_folder;
    settings::IniStore store{settings_folder.path()};
};

TEST_F(KilledKeySave, AKillAtEveryRenameThenAStartLeavesNoTemporaryAndTheUnitWhole) {
    int tried = 0, all_old = 0, all_new = 0, told = 0;
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        lay_old();
        if (!killed_at(n)) break;
        ++tried;
        dialogs::ScriptedUser starting;
        starting.on_unexpected([](const std::string&) {});  // each box takes its default, OK
        starting.install();
        start();
        const std::string found = unit_found();
        EXPECT_NE(found, "mixed");
        (found == "old" ? all_old : all_new)++;
        int settled_boxes = 0;
        for (const std::string& text : starting.texts()) {
            if (text.find("was interrupted") == std::string::npos) continue;
            ++settled_boxes;
            EXPECT_NE(text.find("keydata"), std::string::npos) << text;
            if (text.find("completed") != std::string::npos) {
                EXPECT_EQ(found, "new") << text;
            }
        }
        EXPECT_LE(settled_boxes, 1) << "told once";
        told += settled_boxes;
        for (const auto& e : fs::directory_iterator(folder.path() / "keydata"))
            EXPECT_FALSE(e.path().filename().string().starts_with(".~tsy.")) << e.path().filename();
    }
    std::printf("Part 6 save kills: %d tried, %d all old, %d all new, %d told\n", tried, all_old, all_new, told);
    EXPECT_GT(tried, 0);
    EXPECT_GT(told, 0) << "no start finished an interrupted save";
    EXPECT_GT(all_new, 0) << "no kill was finished by the start";
}


// Ostrina's Backup over an older backup in the same folder, killed at each
// file it puts in place or removes, then Ostrina's own start: the backup
// folder holds the whole old backup or the whole new one, and no temporary.
class KilledKeyBackup : public KilledKeySave {
protected:
    void lay_backups() {
        lay_old();
        fs::remove_all(folder.path() / "bk");
        folder.write("keydata/histalm.dat", "new hist\r\n");
        folder.write("keydata/histprt.dat", "new prt\r\n");
        fs::remove(folder.path() / "keydata" / "notes.dat");
        // The older backup: its own notes, which the new data lack.
        folder.write("bk/histalm.dat", "old hist\r\n");
        folder.write("bk/histprt.dat", "old prt\r\n");
        folder.write("bk/notes.dat", "old notes\r\n");
        folder.write("bk/readme.txt", "not a key-data file\r\n");
    }
    bool backup_killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            dialogs::ScriptedUser quiet;
            quiet.on_unexpected([](const std::string&) { ::_exit(30); });
            quiet.answer_when("Using existing directory", dialogs::Answer::OK);
            quiet.install();
            install_key_screen_module(backup_key_module());
            if (!common::show_window("Backup_key")) ::_exit(31);
            FolderPicker* s = key_picker_screen(KeyWindow::Backup_key);
            if (!s) ::_exit(32);
            s->form().get<forms::EditText>("fpText1").user_replace((folder.path() / "bk").string());
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            s->form().get<forms::CommandButton>("Command1").user_click();
            ::_exit(20);
        }
        return ended_by_kill(child);
    }
    // "old", "new" or "mixed".
    std::string backup_found() const {
        const fs::path bk = folder.path() / "bk";
        const auto read = [&](const char* name) { return fs::exists(bk / name) ? folder.read(std::string("bk/") + name) : "-"; };
        const std::string hist = read("histalm.dat"), prt = read("histprt.dat"), notes = read("notes.dat");
        if (hist == "old hist\r\n" && prt == "old prt\r\n" && notes == "old notes\r\n") return "old";
        if (hist == "new hist\r\n" && prt == "new prt\r\n" && notes == "-") return "new";
        return "mixed: " + hist + prt + notes;
    }
};

TEST_F(KilledKeyBackup, AKillAtEveryRenameAndRemoveThenOstrinasStartLeavesTheBackupWholeAndNoTemporary) {
    int tried = 0, all_old = 0, all_new = 0;
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        lay_backups();
        if (!backup_killed_at(n)) break;
        ++tried;
        dialogs::ScriptedUser starting;
        starting.on_unexpected([](const std::string&) {});
        starting.install();
        start();
        const std::string found = backup_found();
        EXPECT_TRUE(found == "old" || found == "new") << found;
        (found == "old" ? all_old : all_new)++;
        EXPECT_EQ(folder.read("bk/readme.txt"), "not a key-data file\r\n");
        for (const auto& e : fs::directory_iterator(folder.path() / "bk"))
            EXPECT_FALSE(e.path().filename().string().starts_with(".~tsy.")) << e.path().filename();
        EXPECT_FALSE(fs::exists(folder.path() / common::copies_under_way_name)) << "the copy is still listed";
    }
    std::printf("Key-data backup kills: %d tried, %d all old, %d all new\n", tried, all_old, all_new);
    EXPECT_GT(tried, 2);
    EXPECT_GT(all_new, 0) << "no kill was finished by the start";
}


// A restore of a Ver 7.x backup is one unit over keydata and the program
// folder's keyback.ctl. Killed at each file it puts in place or removes,
// then Ostrina's own start: the unit is all old or all new, and neither
// keydata nor the program folder keeps a temporary.
class KilledKeyRestore : public KilledKeySave {
protected:
    static std::string figure_rows(int rows, int v) {
        std::string bytes;
        for (int r = 0; r < rows; ++r) {
            for (int q = 0; q < 16; ++q) bytes += std::to_string(v) + " ";
            bytes += "\r\n";
        }
        return bytes;
    }
    static std::string zero_lines() {
        std::string z;
        for (int i = 0; i < 6; ++i) z += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
        return z;
    }
    void lay_restore() {
        lay_old();
        fs::remove(folder.path() / "keyback.ctl");
        fs::remove_all(folder.path() / "v7");
        folder.write("keydata/keyfinc.dat", figure_rows(32, 1));
        folder.write("keydata/loansal.dat", figure_rows(6, 1));
        std::string peer = "12            25\r\n";
        for (int i = 0; i < 52; ++i) peer += "N/A\r\n";
        folder.write("v7/KEYPEER.DAT", peer);
        folder.write("v7/keyfinc.dat", figure_rows(32, 3));
        folder.write("v7/KRRATIO.GRF", "1 2 3\r\n");
    }
    bool restore_killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            dialogs::ScriptedUser quiet;
            quiet.on_unexpected([](const std::string& what) {
                std::fprintf(stderr, "unexpected: %s\n", what.c_str());
                ::_exit(30);
            });
            quiet.answer_when("Ver 7.x", dialogs::Answer::OK);
            quiet.install();
            install_key_screen_module(restore_key_v6x_module());
            if (!common::show_window("Re_store_key_v6x")) ::_exit(31);
            FolderPicker* s = key_picker_screen(KeyWindow::Re_store_key_v6x);
            if (!s) ::_exit(32);
            // The list opens at the program folder.
            s->folder_list().user_open("v7");
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            s->form().get<forms::CommandButton>("Command1").user_click();
            ::_exit(20);
        }
        return ended_by_kill(child);
    }
    // "old", "new" or "mixed: ...".
    std::string restore_found() const {
        const auto read = [&](const std::string& name) {
            return fs::exists(folder.path() / name) ? folder.read(name) : "-";
        };
        const std::string fin = read("keydata/keyfinc.dat"), sal = read("keydata/loansal.dat"),
                          graph = read("keydata/KRRATIO.GRF"), ctl = read("keyback.ctl");
        if (fin == figure_rows(32, 1) && sal == figure_rows(6, 1) && graph == "-" && ctl == "-") return "old";
        if (fin == figure_rows(32, 3) && sal == zero_lines() && graph == "1 2 3\r\n" && ctl == "1\r\n")
            return "new";
        return "mixed: " + fin + sal + graph + ctl;
    }
    // The hidden temporaries (and intent files) left in `sub` of the folder.
    std::vector<std::string> temporaries(const std::string& sub) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder.path() / sub))
            if (e.path().filename().string().starts_with(".~tsy.")) found.push_back(e.path().filename().string());
        return found;
    }
};

TEST_F(KilledKeyRestore, AKillAtEveryRenameAndRemoveThenOstrinasStartLeavesTheUnitWholeAndNoTemporary) {
    int tried = 0, all_old = 0, all_new = 0;
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        lay_restore();
        if (!restore_killed_at(n)) break;
        ++tried;
        dialogs::ScriptedUser starting;
        starting.on_unexpected([](const std::string&) {});
        starting.install();
        start();
        const std::string found = restore_found();
        EXPECT_TRUE(found == "old" || found == "new") << found;
        (found == "old" ? all_old : all_new)++;
        EXPECT_EQ(temporaries("keydata"), std::vector<std::string>{});
        EXPECT_EQ(temporaries("."), std::vector<std::string>{});
    }
    std::printf("Ver 7.x restore kills: %d tried, %d all old, %d all new\n", tried, all_old, all_new);
    EXPECT_GT(tried, 2);
    EXPECT_GT(all_new, 0) << "no kill was finished by the start";
}

// A restore killed while it wrote keyback.ctl leaves that file's temporary
// in the program folder, where no unit names it yet. Ostrina's start sweeps
// it, but never while the other program holds the program folder's work
// lock, and never a temporary whose writer still runs.
TEST_F(KilledKeyRestore, OstrinasStartSweepsTheProgramFolderOnlyUnderTheWorkLockAndLeavesALiveWritersTemporary) {
    struct Case {
        const char* name;
        bool writer_lives;   // the writer is still at work when the program starts
        bool other_holds;    // the other program holds the work lock meanwhile
        bool swept;
    };
    const Case cases[] = {
        {"a killed writer's temporary", false, false, true},
        {"a killed writer's, while the other program works", false, true, false},
        {"a live writer's", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lay_restore();
        int ready[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(done[1]);
            rt::TextWriter out(rt::join(common::program_folder, "keyback.ctl"));
            out.write_line("1");
            if (!c.writer_lives) ::_exit(10);  // killed before its close
            ::close(ready[0]);
            ::close(ready[1]);
            char b;
            (void)!::read(done[0], &b, 1);
            ::_exit(10);
        }
        if (!c.writer_lives) ended_by_kill(writer);
        std::optional<pid_t> other;
        if (c.other_holds) {
            other = ::fork();
            if (*other == 0) {
                ::close(done[1]);
                const auto lock = common::try_work_lock();
                if (!lock) ::_exit(31);
                ::close(ready[1]);
                char b;
                (void)!::read(done[0], &b, 1);
                ::_exit(10);
            }
        }
        ::close(ready[1]);
        char b;
        (void)!::read(ready[0], &b, 1);  // every child at its place
        ::close(ready[0]);
        ASSERT_EQ(temporaries(".").size(), 1u);
        dialogs::ScriptedUser starting;
        starting.on_unexpected([](const std::string&) {});
        starting.install();
        start();
        EXPECT_EQ(temporaries(".").empty(), c.swept);
        EXPECT_EQ(restore_found(), "old");
        ::close(done[1]);
        ::close(done[0]);
        if (c.writer_lives) ended_by_kill(writer);
        if (other) ended_by_kill(*other);
        // Once the other program is done, the next start sweeps it.
        start();
        EXPECT_EQ(temporaries("."), std::vector<std::string>{});
    }
}

}  // namespace killed_saves
}  // namespace tessaly::key
