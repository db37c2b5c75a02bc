#pragma once
// A program folder with the scenario ALM01 (data location "alm", statement
// date December 2010), a folder "exports" for the files the user chooses, the
// scripted user with the file choice scripted by name, and golden-file
// comparison of staged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/import/import_formats.h"
#include "almgui/import/select_csv_file.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/help/help.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

class ImportRig : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        forms::app().on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        statement_month = 12;
        statement_year = 2010;
        std::filesystem::create_directory(dir / "ALM01");
        std::filesystem::create_directory(dir / "exports");
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        help::stand_in().clear();
    }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        EXPECT_EQ(forms::app().pending_modal_scripts(), 0u) << "a scripted file choice was never shown";
        reset_program_state();
        forms::app().reset();
    }

    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string scenario_bytes(const std::string& name) { return dir.read("ALM01/" + name); }
    bool scenario_has(const std::string& name) { return std::filesystem::exists(dir / "ALM01" / name); }
    int scenario_file_count() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "ALM01")) ++n;
        return n;
    }
    // Every file of the scenario folder with its bytes.
    std::map<std::string, std::string> scenario_snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir / "ALM01"))
            files[e.path().filename().string()] = test::read_bytes(e.path());
        return files;
    }

    std::string exports() const { return (dir / "exports").string(); }
    std::string export_path(const std::string& name) const { return (dir / "exports" / name).string(); }
    void export_file(const std::string& name, const std::string& bytes) { dir.write("exports/" + name, bytes); }

    // The user opens the exports folder, clicks `name` and presses Select.
    void choose(const std::string& name) {
        forms::app().script_modal("SelectCSVFile", [this, name](forms::Form& f) {
            auto& d = dynamic_cast<import::SelectCSVFile&>(f);
            d.Dir1.set_path(exports());
            for (int i = 0; i < d.File1.list_count(); ++i)
                if (d.File1.list(i) == name) d.File1.user_select(i);
            d.Command1.user_click();
        });
    }
    void cancel_choice() {
        forms::app().script_modal("SelectCSVFile", [](forms::Form& f) {
            dynamic_cast<import::SelectCSVFile&>(f).Command2.user_click();
        });
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
};

// The format's leading lines, its expected header and a few more columns.
inline std::string header_of(const import::ImportFormat& format) {
    std::string out;
    for (int i = 0; i < format.lines_before_header; ++i) out += "Report line " + std::to_string(i + 1) + "\r\n";
    return out + format.expected_header + "More,Columns\r\n";
}

// Compares with tests/golden/import/<name> (test::expect_golden).
inline void expect_golden(const std::string& name, const std::string& actual) {
    test::expect_golden("import/" + name, actual);
}

}  // namespace tessaly::alm::test_rig
