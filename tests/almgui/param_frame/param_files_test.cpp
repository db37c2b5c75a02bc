// The readers of the other-parameter files over damaged copies: each fault is
// told once, with its line or value and the text cut short, and no value is
// clamped or rounded into its field - what did not read shows as 0.
#include "almgui/other_params/other_param_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/data_files.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

struct DamagedParamFile {
    const char* name;
    std::string bytes;
    // Reads the file and returns the figure the fault lies in (0 expected).
    std::function<double(std::string& problem)> read;
    const char* told;  // a part of the problem text
};

std::string lines(int count, const std::string& line) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}

const std::string huge_line(10'000'000, '9');
// A line of ten numbers, as each of armcap.dat's lines of a block holds.
const std::string ten = " 1  2  3  4  5  6  7  8  9  10 \r\n";

std::vector<DamagedParamFile> cases() {
    return {
        {"NumberLineBeyondASingle", "1E+39\r\n0\r\n",
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "line 1 (\"1E+39\") is out of range"},
        {"NumberLineOfTenMegabytes", huge_line + "\r\n0\r\n",
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "is out of range"},
        {"NumberLineWithANul", std::string("1\0002\r\n0\r\n", 7),
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "line 1 (\"1?2\") is not a number"},
        {"GuidelineShockOfLetters", "5O\r\n" + lines(31, ""),
         [](std::string& p) { return read_nev_guidelines("f.dat", p)[0].shock; }, "line 1 (\"5O\") is not a number"},
        {"SwitchOfAFraction", "0 1.5 0\r\n",
         [](std::string& p) { return static_cast<double>(read_whole_numbers("f.dat", 3, p)[0]); },
         "value 2 (\"1.5\") is not a whole number"},
        {"SwitchBeyondALong", "1 99999999999 0\r\n",
         [](std::string& p) { return static_cast<double>(read_whole_numbers("f.dat", 3, p)[0]); },
         "value 2 (\"99999999999\") is out of range"},
        {"ArmcapCapBeyondALong", " 10 \r\n 1E+12  2 \r\n 3 \r\n 50 \r\n" + lines(68, " 0 "),
         [](std::string& p) { return static_cast<double>(read_armcap("f.dat", p).caps[0]); },
         "line 2, value 1 (\"1E+12\") is out of range"},
        {"ArmcapShareBeyondASingle", " 10 \r\n" + ten + ten + " 1E+39  2  3  4  5  6  7  8  9  10 \r\n" + lines(68, " 0 "),
         [](std::string& p) { return static_cast<double>(read_armcap("f.dat", p).pcts[0][0]); },
         "line 4, value 1 (\"1E+39\") is out of range"},
        {"StressCapacityBeyondALong", lines(10, "0") + "1E+10\r\n" + lines(44, "0"),
         [](std::string& p) { return static_cast<double>(read_stress("f.dat", p).capacity); },
         "line 11 (\"1E+10\") is out of range"},
        {"NmdDateMonthOfAFraction", " 12.5  31  24 \r\n",
         [](std::string& p) { return static_cast<double>(read_nmd_date("f.dat", p).month); },
         "value 1 (12.5) is not a whole number"},
        {"ValueYearsBeyondTheField", "0\r\n0.00  5000  0  0.00  0.00\r\n" + lines(13, "0 0 0 0 0"),
         [](std::string& p) { return static_cast<double>(read_value_file("f.dat", p).accounts[0].maturity_years); },
         "value 3 (5000) is not a whole number from -999 to 999"},
        {"DecayValueBeyondADouble", "1E+400\r\n",
         [](std::string& p) { return read_decay("f.dat", p)[0].average_quarterly; }, "value 1 (\"1E+400\") is out of range"},
        {"ExactLineOfText", "12 abc\r\n",
         [](std::string& p) { return read_exact_number_lines("f.dat", 1, p)[0]; }, "line 1 (\"12 abc\") is not a number"},
    };
}

class ParamFileReaders : public ::testing::TestWithParam<DamagedParamFile> {
protected:
    void SetUp() override {
        common::reset_data_context();
        common::program_folder = dir.path().string();
        common::data_location = "temp";
    }
    void TearDown() override { common::reset_data_context(); }
    test::TempDir dir;
};

TEST_P(ParamFileReaders, TheFaultIsToldOnceWithItsPlaceAndNothingIsClampedIntoTheField) {
    const DamagedParamFile& c = GetParam();
    dir.write("f.dat", c.bytes);
    std::string problem;
    EXPECT_EQ(c.read(problem), 0.0);
    EXPECT_NE(problem.find(c.told), std::string::npos) << problem.substr(0, 300);
    EXPECT_LT(problem.size(), 200u);
    const std::string message = param_file_message("f.dat", problem);
    EXPECT_NE(message.find("f.dat"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, ParamFileReaders, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
