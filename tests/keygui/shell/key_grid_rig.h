#pragma once
// A program folder of Ostrina in a scratch folder with the shipped keydata
// laid in it, the data location "key" and the scripted user: the key-ratio
// grids open on it as the program opens them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "tests/support/test_support.h"

namespace tessaly::key::test_rig {

namespace fs = std::filesystem;

inline const fs::path shipped_keydata =
    fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program" / "keydata";

class KeyGridRig : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        forms::screen().set_size(1600 * 15, 1200 * 15);
        common::program_folder = dir.path().string();
        fs::create_directory(dir / "keydata");
        for (const auto& entry : fs::directory_iterator(shipped_keydata))
            fs::copy_file(entry.path(), dir / "keydata" / entry.path().filename());
        common::data_location = key_data_location;
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { forms::app().reset(); }

    std::string key_file(const std::string& name) const { return test::read_bytes(dir / "keydata" / name); }
    void put_key_file(const std::string& name, const std::string& bytes) const {
        test::write_bytes(dir / "keydata" / name, bytes);
    }
    void remove_key_file(const std::string& name) const { fs::remove(dir / "keydata" / name); }
    // A date file line as Ostrina writes it: month and day in print zones,
    // the two-digit year from column 29.
    static std::string date_line(int month, int day, int yy) {
        std::string m = " " + std::to_string(month) + " ";
        std::string d = " " + std::to_string(day) + " ";
        m.resize(14, ' ');
        d.resize(14, ' ');
        return m + d + (yy < 10 ? "0" : "") + std::to_string(yy) + "\r\n";
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
};

}  // namespace tessaly::key::test_rig
