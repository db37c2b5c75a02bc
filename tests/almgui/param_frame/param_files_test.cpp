// The shared readers of the parameter files (number lines, whole numbers,
// exact number lines) over damaged copies.
#include "almgui/param_frame/param_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/almgui/param_frame/damaged_param_file.h"

namespace tessaly::alm {
namespace {

using test_rig::DamagedParamFile;
using test_rig::ParamFileReaders;

// Ten million digits are far beyond any floating-point range, and the fixture allows fewer than
// 200 characters of problem text, so the reader must cut the quoted value short.
const std::string huge_line(10'000'000, '9');

// Each reader returns its first figure, which must be 0. In SwitchBeyondALong the first value is a
// good 1, so a fault later in the line must leave that one at 0 too.
std::vector<DamagedParamFile> cases() {
    // The string with the NUL is given its length, as a plain literal would end at the NUL. The
    // three octal digits of \000 keep the 2 a character of its own, and the message shows the NUL
    // as a question mark.
    return {
        {"NumberLineBeyondASingle", "1E+39\r\n0\r\n",
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "line 1 (\"1E+39\") is out of range"},
        {"NumberLineOfTenMegabytes", huge_line + "\r\n0\r\n",
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "is out of range"},
        {"NumberLineWithANul", std::string("1\0002\r\n0\r\n", 7),
         [](std::string& p) { return read_number_lines("f.dat", 2, p)[0]; }, "line 1 (\"1?2\") is not a number"},
        {"SwitchOfAFraction", "0 1.5 0\r\n",
         [](std::string& p) { return static_cast<double>(read_whole_numbers("f.dat", 3, p)[0]); },
         "value 2 (\"1.5\") is not a whole number"},
        {"SwitchBeyondALong", "1 99999999999 0\r\n",
         [](std::string& p) { return static_cast<double>(read_whole_numbers("f.dat", 3, p)[0]); },
         "value 2 (\"99999999999\") is out of range"},
        {"ExactLineOfText", "12 abc\r\n",
         [](std::string& p) { return read_exact_number_lines("f.dat", 1, p)[0]; }, "line 1 (\"12 abc\") is not a number"},
    };
}

TEST_P(ParamFileReaders, TheFaultIsToldOnceWithItsPlaceAndNothingIsClampedIntoTheField) {
    expect_told_once_and_nothing_clamped();
}

INSTANTIATE_TEST_SUITE_P(Faults, ParamFileReaders, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaly::alm
