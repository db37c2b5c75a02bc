/*
 * Builds a fresh program state around a temporary folder for each test, with a scripted user in
 * place of real boxes, and clears it again afterwards. A test writes a scenario's file, works a
 * screen, then reads the bytes back and collects the box texts. The state is global, so a derived
 * fixture that overrides SetUp or TearDown must call the ones here.
 */
#pragma once
// A program folder with two scenarios (ALM01 current, ALM02) and a main
// window, for the screens of the shell that edit one small file each.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "almgui/shell/main_window_commands.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

class SmallScreenRig : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come first, as they would undo the values set below.
        alm::reset_program_state();
        alm::clear_screen_registry();
        forms::app().reset();
        alm::program_folder = folder.path().string();
        alm::bank_edition = false;
        alm::app_title = "CU/Tessaly";
        dialogs::set_default_title(alm::app_title);
        alm::data_location = "alm";
        alm::last_scenario_index = 2;
        // Scenarios are numbered from 1, and the folders must exist before a test writes into
        // them.
        for (int i = 1; i <= 2; ++i) {
            alm::scenario_names[static_cast<size_t>(i)] = "Scenario " + std::to_string(i);
            alm::scenario_folders[static_cast<size_t>(i)] = "ALM0" + std::to_string(i);
            std::filesystem::create_directory(folder / ("ALM0" + std::to_string(i)));
        }
        alm::current_scenario = 1;
        user.install();
        // A box no answer was queued for is recorded as a failure, and the test goes on.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        alm::build_main_toolbar(*main);
        main->show();
    }
    void TearDown() override {
        // Set back to 0 so that a write failure asked for by one test does not reach the next.
        rt::fail_nth_write_for_tests(0);
        // The window goes before the registry and the forms application are cleared.
        main.reset();
        alm::clear_screen_registry();
        forms::app().reset();
        alm::reset_program_state();
    }

    void scenario_file(const std::string& name, const std::string& bytes, int scenario = 1) const {
        folder.write("ALM0" + std::to_string(scenario) + "/" + name, bytes);
    }
    std::string scenario_bytes(const std::string& name, int scenario = 1) const {
        return folder.read("ALM0" + std::to_string(scenario) + "/" + name);
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> shown() {
        // Copied before the log is cleared, or the texts would be lost.
        auto texts = user.texts();
        user.clear_log();
        return texts;
    }

    TempDir folder;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

}  // namespace tessaly::test
