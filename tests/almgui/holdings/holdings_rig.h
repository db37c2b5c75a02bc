#pragma once
// What every holdings screen's rig starts from: a program folder with
// scenario 1 ("ALM01") current, its statement date, statement titles
// ("Line title n"), the scripted user that fails any box no test scripted,
// a menu enabler that records what it is told, and the screen's modules
// installed as the program installs them. A rig adds its own files and
// records; `open_existing` opens the screen on what the folder holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/grid/sheet.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

inline std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// financex.ttl: line n is titled "Line title n", short "Short n".
inline std::string finance_titles() {
    std::string out;
    for (int n = 1; n <= 119; ++n) {
        char num3[8];
        std::snprintf(num3, sizeof num3, "%3d", n);
        out += std::string(num3) + " " + pad("Line title " + std::to_string(n), 24) + " " +
               pad("Short " + std::to_string(n), 16) + " \r\n";
    }
    return out;
}

// The three files a holdings save replaces as one unit, as they stand.
struct SavedFiles {
    std::string data, finance, fmvinc;
    bool operator==(const SavedFiles&) const = default;
};

// A Part's writer run on its data file as Save runs it; its status.
inline Integer status_of(void (*writer)(const std::string&, Integer&), const std::string& data_file) {
    Integer status = 0;
    writer(data_file, status);
    return status;
}

// What a save refused by a row check shows: status -1, `message` alone in
// one box under "Reminder:", and the refused cell red and, when `active`,
// the grid's active cell.
inline void expect_row_check_refusal(const dialogs::ScriptedUser& user, grid::Sheet& g, Integer status,
                                     const std::string& message, int col, int row, bool active = true) {
    EXPECT_EQ(status, -1);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, message);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(g.back_color(col, row), grid::kRed);
    if (active) {
        EXPECT_EQ(g.active_col(), col);
        EXPECT_EQ(g.active_row(), row);
    }
}

template <class Screen>
class HoldingsRig : public ::testing::Test {
protected:
    // The scenario with the statement date `almdates` (the file's bytes) and
    // `modules` installed; called first by a rig's SetUp.
    void start(const std::vector<ScreenModule>& modules, const std::string& almdates) {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        install_screen_modules(modules);
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        std::filesystem::create_directory(dir / "ALM01");
        scenario_file("almdates.dat", almdates);
        scenario_file("financex.ttl", finance_titles());
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        set_menu_enabler([this](const std::string& item, bool on) { menu[item] = on; });
    }
    void TearDown() override {
        screen.reset();
        set_menu_enabler(nullptr);
        clear_screen_modules();
        reset_program_state();
        forms::app().reset();
    }

    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string scenario_bytes(const std::string& name) { return dir.read("ALM01/" + name); }
    bool scenario_has(const std::string& name) { return std::filesystem::exists(dir / "ALM01" / name); }
    SavedFiles saved_files(const std::string& data_file) {
        return {scenario_bytes(data_file), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")};
    }

    Screen& open_existing() {
        screen.reset();
        screen = std::make_unique<Screen>();
        screen->open();
        return *screen;
    }
    grid::Sheet& g() { return screen->grid(); }
    int bg(int col, int row) { return g().back_color(col, row); }
    int beeps() { return forms::app().beeps(); }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::map<std::string, bool> menu;
    std::unique_ptr<Screen> screen;
};

}  // namespace tessaly::alm::test_rig
