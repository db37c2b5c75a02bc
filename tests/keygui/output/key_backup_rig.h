#pragma once
// A program folder with its keydata folder and Ostrina's main window, for
// the backup and restore screens of the key data, driven as the user does:
// a folder typed or opened in the folder list, then the screen's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "keygui/backup/key_backup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

class KeyBackupRig : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        common::program_folder = folder.path().string();
        common::data_location = "key";
        dialogs::set_default_title(key::app_title);
        forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
        std::filesystem::create_directory(folder / "keydata");
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        main->show();
    }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        key::destroy_key_picker_screens();
        main.reset();
        forms::app().reset();
    }

    void key_file(const std::string& name, const std::string& bytes) const { folder.write("keydata/" + name, bytes); }
    std::string key_bytes(const std::string& name) const { return folder.read("keydata/" + name); }
    std::string full(const std::string& name) const { return (folder / name).string(); }

    key::FolderPicker& open(const key::KeyScreenModule& module) {
        module.open();
        key::FolderPicker* screen = key::key_picker_screen(module.window);
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The folder list opened at the program folder, then into `sub`, then the
    // screen's button.
    key::FolderPicker& press_in(const key::KeyScreenModule& module, const std::string& sub) {
        key::FolderPicker& s = open(module);
        s.folder_list().user_open(sub);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> shown() {
        auto texts = user.texts();
        user.clear_log();
        return texts;
    }

    TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

inline std::vector<std::string> listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every file of a folder with its bytes, to show a folder left as it was.
inline std::vector<std::pair<std::string, std::string>> contents(const std::filesystem::path& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : listing(dir))
        if (std::filesystem::is_regular_file(dir / name)) out.emplace_back(name, read_bytes(dir / name));
    return out;
}

}  // namespace tessaly::test
