// The readers of the other-parameter files over damaged copies.
#include "almgui/other_params/other_param_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/almgui/param_frame/damaged_param_file.h"

namespace tessaly::alm {
namespace {

using test_rig::DamagedParamFile;
// A suite of their own, apart from the shared readers' ParamFileReaders.
class OtherParamFileReaders : public test_rig::ParamFileReaders {};

std::string lines(int count, const std::string& line) { return test_rig::repeated_lines(count, line); }

// A line of ten numbers, as each of armcap.dat's lines of a block holds.
const std::string ten = " 1  2  3  4  5  6  7  8  9  10 \r\n";

// Each case gives the file's bytes, a lambda that reads the copy and returns the damaged field as
// a double, and the fault text expected. The numbers lie just outside their types: 1E+10 and 1E+12
// pass a 32-bit Long's 2,147,483,647, 1E+39 a single's 3.4E+38 and 1E+400 a double's 1.8E+308.
// Value numbers can run across lines: 5000 is value 3, after the switch and the rate.
std::vector<DamagedParamFile> cases() {
    return {
        {"GuidelineShockOfLetters", "5O\r\n" + lines(31, ""),
         [](std::string& p) { return read_nev_guidelines("f.dat", p)[0].shock; }, "line 1 (\"5O\") is not a number"},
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
    };
}

// The checks are in the shared fixture, so these readers are held to the same rules as the others.
TEST_P(OtherParamFileReaders, TheFaultIsToldOnceWithItsPlaceAndNothingIsClampedIntoTheField) {
    expect_told_once_and_nothing_clamped();
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, OtherParamFileReaders, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
