#pragma once
// A program folder with two scenarios laid from the shipped one and a
// backups folder beside them, the restore screens reached through the File
// menu, and the helpers that read and compare what a restore leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "almgui/backup/scenario_restore.h"
#include "almgui/backup/upgrade.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/shell/main_menu.h"
#include "almgui/backup/older_conversions.h"
#include "almgui/backup/older_restores.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/backup/restore_conversions.h"
#include "almgui/statement/screen_rules.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/shell/small_screen_rig.h"

namespace tessaly::alm::test_rig {

namespace fs = std::filesystem;
using test::fixture;
using test::golden;
using test::read_bytes;

// Every file of a folder, name to bytes.
inline std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

inline void copy_folder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// A scenario as the program ships it, with the target fixture's files over
// it: a chart of accounts, holdings files and notes of its own.
inline void lay_target(const fs::path& to) {
    fs::remove_all(to);
    copy_folder(fixture("../../defaults/program/ALM01"), to);
    for (const auto& e : fs::directory_iterator(fixture("restore/target_1027")))
        fs::remove(rt::resolve(to.string(), e.path().filename().string()));
    copy_folder(fixture("restore/target_1027"), to);
}

// The reopen rebuilds the statement lines that Part 1 feeds.
inline void drop_rebuilt(std::map<std::string, std::string>& files) {
    files.erase("finance.dat");
    files.erase("fmvinc.dat");
}

// The target after a restore of backup_1027: the golden files over the
// shipped ones, and no notes.
inline std::map<std::string, std::string> restored_1027() {
    std::map<std::string, std::string> files = contents(fixture("../../defaults/program/ALM01"));
    for (auto it = files.begin(); it != files.end();) {
        const bool replaced = rt::exists_file(rt::resolve(golden("restore/scenario_1027").string(), it->first));
        it = replaced ? files.erase(it) : std::next(it);
    }
    for (auto& [name, bytes] : contents(golden("restore/scenario_1027"))) files[name] = bytes;
    drop_rebuilt(files);
    return files;
}

inline std::string lines(int count, const std::string& stem) {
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
        set_caption_windows(nullptr, nullptr);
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

// The values of a line after its first `texts` characters.
inline std::vector<std::string> values_of(const std::string& line, size_t texts = 0) {
    std::vector<std::string> v;
    std::string word;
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
inline std::vector<std::string> split(const std::string& words) { return values_of(words); }
inline std::vector<std::string> lines_out(const std::string& bytes) {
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
inline std::string repeated(const std::string& line, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}
inline const std::string bond_texts = "VRB-0000001 |VARIABLE ISSUER         |";
inline const std::string loan_text = "CRE LOANS               ";  // 24 characters

}  // namespace tessaly::alm::test_rig
