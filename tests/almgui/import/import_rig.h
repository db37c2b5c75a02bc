#pragma once
// A scenario folder (ALM01, data location "alm") for the import tests, with the
// statement date of December 2010, and golden-file comparison of staged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "almgui/core/program_state.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

class ImportRig : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        statement_month = 12;
        statement_year = 2010;
        std::filesystem::create_directory(dir / "ALM01");
    }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        reset_program_state();
    }

    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string scenario_bytes(const std::string& name) { return dir.read("ALM01/" + name); }
    bool scenario_has(const std::string& name) { return std::filesystem::exists(dir / "ALM01" / name); }
    int scenario_file_count() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "ALM01")) ++n;
        return n;
    }

    test::TempDir dir;
};

// Compares with tests/golden/import/<name>; TESSALY_REGENERATE_GOLDEN=1 writes
// the actual bytes there instead (review the diff before committing).
inline void expect_golden(const std::string& name, const std::string& actual) {
    const auto path = test::golden("import/" + name);
    if (std::getenv("TESSALY_REGENERATE_GOLDEN")) {
        std::filesystem::create_directories(path.parent_path());
        test::write_bytes(path, actual);
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_BYTES_EQ(test::read_bytes(path), actual);
}

}  // namespace tessaly::alm::test_rig
