// The one reader of keyratio.ttl behind the peer group grid and the ratio
// charts: number and title cut at 33 characters, the title alone without its
// blanks, and a short file either refused or left empty after its last line.
#include "keygui/core/key_ratio_titles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Two ratio lines as shipped (columns past 33 belong to the engine) and a
// third holding its number only.
constexpr const char* kTitles =
    "1  Cash & Investments/Assets     ,            ,\r\n"
    "12 Net Loans/Total Assets        ,x\r\n"
    "3\r\n";

TEST(KeyRatioTitles, CutsEachLineToNumberAndTitleAndAShortFileIsRefusedOrLeftEmpty) {
    test::TempDir dir;
    dir.write("keyratio.ttl", kTitles);
    const std::string path = (dir / "keyratio.ttl").string();
    {
        rt::TextReader in(path);
        const std::vector<std::string> lines = read_key_ratio_title_lines(in, 5, KeyRatioTitlesShort::LeaveEmpty);
        EXPECT_EQ(lines, (std::vector<std::string>{"1  Cash & Investments/Assets     ",
                                                   "12 Net Loans/Total Assets        ", "3", "", ""}));
        EXPECT_EQ(key_ratio_title_of(lines[0]), "Cash & Investments/Assets");
        EXPECT_EQ(key_ratio_title_of(lines[1]), "Net Loans/Total Assets");
        EXPECT_EQ(key_ratio_title_of(lines[2]), "");
        EXPECT_EQ(key_ratio_title_of("4     "), "");
    }
    {
        rt::TextReader in(path);
        EXPECT_EQ(read_key_ratio_title_lines(in, 3, KeyRatioTitlesShort::Throws).size(), 3u);
    }
    rt::TextReader in(path);
    try {
        read_key_ratio_title_lines(in, 4, KeyRatioTitlesShort::Throws);
        FAIL() << "a file of three lines gave four";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 62);
    }
}

}  // namespace
}  // namespace tessaly::key
