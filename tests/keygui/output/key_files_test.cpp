// Ostrina's files table against the files the program really meets: the
// backup list the backup copies, the folders it keeps, and every file its
// writers, its key-ratio engine and its Backup leave in keydata, the
// program folder and a backup, each read back with the reader the table
// gives it.
#include "keygui/files/key_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "keygui/screens/screen_list.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/backup/key_backup.h"
#include "keygui/backup/key_restore.h"
#include "keygui/shell/main_menu.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/files.h"
#include "tests/keygui/output/key_output_rig.h"

namespace tessaly::test {
namespace {

namespace fs = std::filesystem;

TEST(KeyFilesTable, ABackupHoldsTheTwentyEightNamesOfTheBackupListInTheirOrder) {
    const std::vector<std::string> listed = {
        "DONEKEY.RPT",  "HISTALM.RPT",  "KEYPEER.RPT",  "KRPAGE1.RPT",  "KRPAGE2.RPT",    "KRSUMRY.RPT", "LOANSAL.RPT",
        "YTDINC.RPT",   "HISTALM.DAT",  "KEYFINC.DAT",  "KEYGRWTH.DAT", "KEYPEER.DAT",    "KRDATES.DAT", "LOANSAL.DAT",
        "YTDDATE.DAT",  "YTDINC.DAT",   "HISTDATE.DAT", "KRINPUT.GRF",  "KRRATIO.GRF",    "KRINPUT.XGRF", "KRPEER.XGRF",
        "KRRATIO.XGRF", "KRYTDINPUT.XGRF", "VERSION.DAT", "HISTPRT.DAT", "LNSLDATE.DAT", "NOTES.DAT",   "KEYRATIO.XRPT",
    };
    const std::vector<std::string>& table = key::key_backup_file_names();
    ASSERT_EQ(table.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_TRUE(rt::same_name(table[i], listed[i])) << i << ": " << table[i];
    // The title files are no part of a backup.
    for (const char* titles : {"keyratio.ttl", "kr1rowt.ttl"}) EXPECT_EQ(key::key_file(titles)->backup_order, 0);
}

TEST(KeyFilesTable, EveryFileTheOlderVersionsRestoreTakesIsARowOfKeydata) {
    for (const std::string& name : key::v6x_copied_files()) EXPECT_NE(key::key_file(name), nullptr) << name;
    for (const char* written : {"keypeer.dat", "histalm.dat", "loansal.dat"}) EXPECT_NE(key::key_file(written), nullptr);
    EXPECT_NE(key::key_file("keyback.ctl", key::KeyFilePlace::ProgramFolder), nullptr);
}

TEST(KeyFilesTable, EveryFolderOstrinaKeepsAndEveryFolderInOneIsNoBackupTarget) {
    TempDir dir;
    common::program_folder = dir.path().string();
    for (const std::string& folder : key::key_program_folders()) {
        fs::create_directories(dir / folder / "inner");
        for (const fs::path& p : {dir / folder, dir / folder / "inner"}) {
            EXPECT_EQ(key::key_program_folder_of(p.string()), folder);
            EXPECT_NE(key::key_backup_folder_refusal(p.string()), "") << p;
        }
    }
    fs::create_directories(dir / "elsewhere");
    EXPECT_EQ(key::key_program_folder_of((dir / "elsewhere").string()), "");
    EXPECT_EQ(key::key_backup_folder_refusal((dir / "elsewhere").string()), "");
}

struct KeyFilesWalk : KeyOutputRig {
    forms::Form main{"mainkr", forms::FormKind::MdiMain};

    KeyFilesWalk() {
        forms::screen().set_size(1024 * 15, 768 * 15);
        key::install_key_screens();
        key::build_key_main_menu(main.menu());
        main.show();
    }
    ~KeyFilesWalk() {
        key::destroy_key_picker_screens();
        key::destroy_key_growth();
        main.unload();
    }
    bool click(const std::string& item) { return main.menu().item(item).user_click(); }

    // Each file of `dir` that the table must hold at `place`, read with
    // the table's reader.
    static void expect_rows_that_read(const fs::path& dir, key::KeyFilePlace place,
                                      const std::function<bool(const std::string&)>& wanted) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            if (!wanted(name)) continue;
            SCOPED_TRACE(dir.filename().string() + "/" + name);
            const key::KeyFile* row = key::key_file(name, place);
            ASSERT_NE(row, nullptr) << "the files table lacks " << name;
            EXPECT_EQ(key::key_file_problem(e.path().string(), *row), "");
        }
    }
};

bool ends_with(const std::string& name, const char* ending) {
    const std::string e = ending;
    return name.size() >= e.size() && rt::same_name(std::string_view(name).substr(name.size() - e.size()), e);
}

TEST(KeyFilesTable, EveryFileTheWritersTheEngineAndTheBackupLeaveIsARowWhoseReaderReadsIt) {
    KeyFilesWalk t;
    t.lay_shipped_key_data(SHIPPED_DEFAULTS, KEY_ENGINES_FOLDER);
    t.user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });

    // Part 6 typed and saved: its writer writes the rates and the notes.
    ASSERT_TRUE(t.click("key_grow"));
    forms::Form& growth = key::key_growth_form();
    ASSERT_TRUE(growth.get<forms::EditDouble>("G_rate", 0).user_enter("6.5"));
    growth.get<forms::TextBox>("Text2").user_replace("A second note");
    growth.get<forms::CommandButton>("Command3").user_click();
    ASSERT_TRUE(fs::exists(t.folder / "keydata" / "notes.dat"));

    // Analyze with the stand-in engine, as start-ostrina lays it.
    library::DlLoader loader(t.folder.path());
    loader.set_search_folders({t.folder.path()});
    library::set_loader(&loader);
    ASSERT_TRUE(t.click("analysis"));
    library::set_loader(nullptr);
    ASSERT_TRUE(fs::exists(t.folder / "keydata" / "donekey.rpt")) << "the run did not complete";

    // keydata: the shipped files, the screen's, the engine's outputs.
    KeyFilesWalk::expect_rows_that_read(t.folder / "keydata", key::KeyFilePlace::KeyData,
                                        [](const std::string&) { return true; });
    // The program folder: the run's staged copies, each a file the engine
    // reads; ident.dat is the workbench's.
    KeyFilesWalk::expect_rows_that_read(t.folder.path(), key::KeyFilePlace::KeyData, [](const std::string& name) {
        return (ends_with(name, ".dat") || ends_with(name, ".ttl")) && !rt::same_name(name, "ident.dat");
    });
    for (const auto& e : fs::directory_iterator(t.folder.path())) {
        const std::string name = e.path().filename().string();
        if (!(ends_with(name, ".dat") || ends_with(name, ".ttl")) || rt::same_name(name, "ident.dat")) continue;
        const key::KeyFile* row = key::key_file(name);
        EXPECT_TRUE(row && row->engine_reads) << name << " is staged but the table says the engine does not read it";
    }
    // Every file the table says the engine reads that keydata holds was staged.
    for (const key::KeyFile* f : key::key_engine_inputs()) {
        if (fs::exists(t.folder / "keydata" / f->name)) {
            EXPECT_TRUE(fs::exists(t.folder / f->name)) << f->name;
        }
    }

    // Backup into a new folder: every file it writes is a row the backup holds.
    t.user.answer_when("Create new directory", dialogs::Answer::OK);
    ASSERT_TRUE(t.click("back_up"));
    common::FolderPicker* backup = key::key_picker_screen(key::KeyWindow::Backup_key);
    ASSERT_NE(backup, nullptr);
    backup->form().get<forms::EditText>("fpText1").user_replace((t.folder / "saved").string());
    backup->form().get<forms::CommandButton>("Command1").user_click();
    ASSERT_TRUE(fs::exists(t.folder / "saved" / "histalm.dat"));
    KeyFilesWalk::expect_rows_that_read(t.folder / "saved", key::KeyFilePlace::KeyData, [](const std::string& name) {
        const key::KeyFile* row = key::key_file(name);
        EXPECT_TRUE(row && row->backup_order > 0) << name << " is backed up but the table holds no backup of it";
        return true;
    });
}

}  // namespace
}  // namespace tessaly::test
