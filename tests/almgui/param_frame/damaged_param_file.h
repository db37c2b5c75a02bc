#pragma once
// A parameter file's reader over a damaged copy: each fault is told once,
// with its line or value and the text cut short, and no value is clamped or
// rounded into its field - what did not read shows as 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "almgui/param_frame/param_files.h"
#include "common/data_files.h"
#include "tests/support/test_support.h"

namespace tessaly::test_rig {

struct DamagedParamFile {
    const char* name;
    std::string bytes;
    // Reads the file and returns the figure the fault lies in (0 expected).
    std::function<double(std::string& problem)> read;
    const char* told;  // a part of the problem text
};

inline std::string repeated_lines(int count, const std::string& line) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}

class ParamFileReaders : public ::testing::TestWithParam<DamagedParamFile> {
protected:
    void SetUp() override {
        common::reset_data_context();
        common::program_folder = dir.path().string();
        common::data_location = "temp";
    }
    void TearDown() override { common::reset_data_context(); }

    void expect_told_once_and_nothing_clamped() {
        const DamagedParamFile& c = GetParam();
        dir.write("f.dat", c.bytes);
        std::string problem;
        EXPECT_EQ(c.read(problem), 0.0);
        EXPECT_NE(problem.find(c.told), std::string::npos) << problem.substr(0, 300);
        EXPECT_LT(problem.size(), 200u);
        const std::string message = alm::param_file_message("f.dat", problem);
        EXPECT_NE(message.find("f.dat"), std::string::npos);
    }

    test::TempDir dir;
};

}  // namespace tessaly::test_rig
