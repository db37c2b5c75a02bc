// The conversions of version 6 and version 7 files, each from a small
// fixture holding its edge cases to a golden file, and the old files each
// refuses rather than writing a file cut short.
#include "almgui/backup/older_conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using test::fixture;
using test::read_bytes;

// Runs the conversions of ver62 and ver7x on fixture bytes in memory and checks what they return
// or throw. v6 and v7 load the input, and older_lines cuts a result into lines so that single
// records can be checked by index. Whole outputs are compared with golden files first, then chosen
// lines, then empty holdings files, and last damaged inputs, which must end in a
// RestoreConversionError.
std::string v6(const char* name) { return read_bytes(fixture(std::string("restore/v6/") + name)); }
std::string v7(const char* name) { return read_bytes(fixture(std::string("restore/v7/") + name)); }

// Treats CR LF as the end of a line, not as a separator: "a\r\nb\r\n" gives two entries and no
// empty third one. A tail without CR LF records a failure and is left out, but the caller runs on,
// which is why the tests assert the number of converted lines before they index into them.
std::vector<std::string> older_lines(const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF";
            break;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The input member is v6 or v7 itself, so a fixture is read only when the loop reaches its row.
// The unnamed namespace keeps this type apart from the GoldenCase in holdings_upgrades_test.cpp,
// which has other members.
struct GoldenCase {
    const char* golden;
    std::string (*convert)(std::string_view);
    const char* fixture_file;
    std::string (*input)(const char*);
};

TEST(OlderConversions, EachFileTakesItsNextLayout) {
    const GoldenCase cases[] = {
        {"restore/v6/frbonds.dat", ver62::Restore_Pt_1a, "frbonds.dat", v6},
        {"restore/v6/frmbs.dat", ver62::Restore_Pt_1b, "frmbs.dat", v6},
        {"restore/v6/vrbonds.dat", ver62::Restore_Pt_1c, "vrbonds.dat", v6},
        {"restore/v6/vrmbs.dat", ver62::Restore_Pt_1d, "vrmbs.dat", v6},
        {"restore/v6/shock.dat", ver62::Restore_Pt_5a, "shock.dat", v6},
        {"restore/v6/fmvinc.dat", ver62::Restore_Pt_5c, "fmvinc.dat", v6},
        {"restore/v6/vrate.dat", ver62::Restore_Pt_7, "vrate.dat", v6},
        {"restore/v6/armcap.dat", ver62::Restore_Pt_10a, "armcap.dat", v6},
        {"restore/v6/decay.dat", ver62::Restore_Pt_12a, "decay.dat", v6},
        {"restore/v6/value.dat", ver62::Restore_Pt_12b, "value.dat", v6},
        {"restore/v6/financex.ttl", ver62::Restore_Finance_titles, "financex.ttl", v6},
        {"restore/v7/frmbs.dat", ver7x::Restore_Pt_1b, "frmbs.dat", v7},
        {"restore/v7/vrmbls.dat", ver7x::Restore_Pt_1f, "vrmbls.dat", v7},
        {"restore/v7/fmvinc.dat", ver7x::Restore_Pt_5c, "fmvinc.dat", v7},
        {"restore/v7/armcap.dat", ver7x::Restore_Pt_10a, "armcap.dat", v7},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        test::expect_golden(c.golden, c.convert(c.input(c.fixture_file)));
    }
    // These four conversions take no input, so their output is compared without any fixture being
    // read.
    test::expect_golden("restore/v6/frmbls.dat", ver62::Restore_Fixed_Rate_MBLs());
    test::expect_golden("restore/v6/vrmbls.dat", ver62::Restore_Variable_Rate_MBLs());
    test::expect_golden("restore/v6/mbllines.dat", ver62::Restore_MBLs_Switches());
    test::expect_golden("restore/v7/feeexptp.dat", ver7x::Restore_Pt_5b());
}

// The edge cases the golden files hold, read back where a wrong byte would
// hide in a long line.
TEST(OlderConversions, TheEdgeCasesOfTheGoldenFiles) {
    const std::vector<std::string> a = older_lines(ver62::Restore_Pt_1a(v6("frbonds.dat")));
    // Two count lines, four records and the three table lines of the second record: its step count
    // and two steps. The records therefore sit at 2, 3, 7 and 8, and a change to the step table
    // would move the last two.
    ASSERT_EQ(a.size(), 2u + 4u + 3u);
    // Call type 6 not callable: "10", no step table.
    EXPECT_NE(a[2].find("   0  10  0   0   0   20  "), std::string::npos) << a[2];
    EXPECT_EQ(a[3].substr(0, 12), "FRB-0000002 ");
    // Callable with type 6: its two steps follow.
    EXPECT_EQ(a[4], " 2 ");
    EXPECT_EQ(a[5], " 3   1   7   5   5.1  ");
    // Type 7 has no table, and a negative value keeps its sign in place of
    // the sign blank; the issuer keeps its 25 characters.
    EXPECT_EQ(a[7].substr(0, 12), "FRB-0000003 ");
    // The 39 characters are 11 of the identifier, 2 blanks, the 25 of the issuer and 1 blank after
    // it.
    EXPECT_EQ(a[8].substr(0, 39), "FRB-0000004  TENLETTERS                ");
    EXPECT_NE(a[8].find(" 9  -2   3.5   2  -2   0 "), std::string::npos) << a[8];

    const std::vector<std::string> d = older_lines(ver62::Restore_Pt_1d(v6("vrmbs.dat")));
    ASSERT_EQ(d.size(), 4u);
    EXPECT_NE(d[2].find("   0  0.00  2   12.5   7 "), std::string::npos) << d[2];  // type 1 keeps its cap
    EXPECT_NE(d[3].find(" 0.00  2  18.00  8 "), std::string::npos) << d[3];   // type 2 gets 18.00

    // decay.dat: negative changes in quarters 2 and 5 with rates 4 and 6:
    // 5 and 20; no negative change: 0 and 0.
    const std::vector<std::string> decay = older_lines(ver62::Restore_Pt_12a(v6("decay.dat")));
    // Each of the 14 accounts takes eight lines, so index 8 is the first line of the second
    // account, the one without a negative change.
    ASSERT_EQ(decay.size(), 14u * 8u);
    EXPECT_EQ(decay[0], " 5 ");
    EXPECT_EQ(decay[1], " 20 ");
    EXPECT_EQ(decay[8], " 0 ");
    EXPECT_EQ(decay[9], " 0 ");
    // 48 + 48 + 1 = 97 characters; checking the length catches a lost or doubled blank that the
    // values alone would not show.
    EXPECT_EQ(decay[2].size(), 8u * 6u + 24u * 2u + 1u);  // " 1000 " eight times, 24 " 0", " "

    // fmvinc.dat: record 62 keeps its factor, 63 gets 0, 72 gets .33.
    const std::vector<std::string> fm = older_lines(ver62::Restore_Pt_5c(v6("fmvinc.dat")));
    ASSERT_EQ(fm.size(), 88u);
    // Record n is at index n - 1, so 61 and 62 are the two sides of the change between records 62
    // and 63.
    EXPECT_EQ(fm[61], " 5.5  1  6.25  0  0  1  .8  0  0 ");
    EXPECT_EQ(fm[62], " 5.5  1  6.25  0  0  1  0  0  0 ");
    EXPECT_EQ(fm[71], " 5.5  1  6.25  0  0  1  .33  0  0 ");

    // vrate.dat: " A " between the four zeros and the ninth value.
    const std::vector<std::string> vr = older_lines(ver62::Restore_Pt_7(v6("vrate.dat")));
    ASSERT_EQ(vr.size(), 18u);
    EXPECT_NE(vr[0].find(" 8  0  0  0  0  A  1 "), std::string::npos) << vr[0];

    // armcap.dat of version 6: blocks 1, 2, 9, 10 new, lines 9-32 as read.
    const std::string armcap6 = v6("armcap.dat");
    const std::vector<std::string> old_caps = older_lines(armcap6);
    const std::vector<std::string> caps = older_lines(ver62::Restore_Pt_10a(armcap6));
    ASSERT_EQ(caps.size(), 40u);
    // Blocks are four lines long and counted from 0 here, so block 8 starts at index 32. Each new
    // block is the first three lines of the old file followed by a line of zeros.
    for (const size_t block : {0u, 1u, 8u, 9u}) {
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(caps[block * 4 + i], old_caps[i]);
        EXPECT_EQ(caps[block * 4 + 3], " 0 0 0 0 0 0 0 0 0 0");
    }
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(caps[8 + i], old_caps[i]);

    // armcap.dat of version 7: 72 lines; 41-43 repeat 37-39, 44 is zeros.
    const std::vector<std::string> caps8 = older_lines(ver7x::Restore_Pt_10a(v7("armcap.dat")));
    ASSERT_EQ(caps8.size(), 72u);
    // Indexes 40 to 42 open the eleventh block of four and must equal the opening lines of the
    // tenth, at 36 to 38.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(caps8[40 + i], caps8[36 + i]);
    // This zero line starts without a blank, unlike the one the version 6 conversion writes, so
    // the two literals can't be shared.
    EXPECT_EQ(caps8[43], "0 0 0 0 0 0 0 0 0 0");

    // frmbs.dat of version 7: 3 becomes 4, 2 stays, 4 becomes 5; all 9, 9.
    const std::vector<std::string> b = older_lines(ver7x::Restore_Pt_1b(v7("frmbs.dat")));
    ASSERT_EQ(b.size(), 5u);
    // Each fragment starts at a blank and runs on from the type into the term, so a lone 4 or 5
    // elsewhere in the record can't satisfy the check.
    const struct {
        size_t line;
        const char* type_and_term;
    } types[] = {{2, " 1   4   30   0   3   99   9 9  2 "}, {3, " 1   2   15   0   5   98   9 9  1 "}, {4, " 1   5   15 "}};
    for (const auto& t : types) EXPECT_NE(b[t.line].find(t.type_and_term), std::string::npos) << b[t.line];

    // The seven fixed chart lines.
    const std::vector<std::string> titles = older_lines(ver62::Restore_Finance_titles(v6("financex.ttl")));
    ASSERT_EQ(titles.size(), 119u);
    EXPECT_EQ(titles[57], " 58,  TOT  FIXED-RATE INVEST,  TOTAL\\FR INV  ,");
    EXPECT_EQ(titles[118], "119,  TOTAL LIAB & NET WORTH,   TOT LIAB&NET ,");
    EXPECT_EQ(titles[56], older_lines(v6("financex.ttl"))[56]);
}

TEST(OlderConversions, AnEmptyHoldingsFileStaysEmpty) {
    // The list compiles only while its conversions share one function type, because auto deduces a
    // single pointer type from it. The input counts have no blanks around them, yet the result
    // must have them.
    for (auto convert : {ver62::Restore_Pt_1a, ver62::Restore_Pt_1b, ver62::Restore_Pt_1c, ver62::Restore_Pt_1d})
        EXPECT_BYTES_EQ(" 0 \r\n 0 \r\n", convert("0\r\n0\r\n"));
    for (auto convert : {ver7x::Restore_Pt_1b, ver7x::Restore_Pt_1f})
        EXPECT_BYTES_EQ(" 0 \r\n 0 \r\n", convert(" 0 \r\n 0 \r\n"));
}

// A file that is not of its old layout is refused, naming it, rather than
// read into the wrong fields.
TEST(OlderConversions, AFileNotOfItsOldLayoutIsRefusedNamingIt) {
    // Removes the last value together with the blank before it and keeps the line end: " 5 1 \r\n"
    // becomes " 5 \r\n". The conversion thus meets a missing value, not an unfinished line.
    const auto drop_last_value = [](std::string bytes) {
        const size_t last = bytes.find_last_not_of(" \r\n");
        const size_t start = bytes.find_last_of(' ', last);
        return bytes.erase(start, last - start + 1);
    };
    // The altered counts replace the leading bytes of the fixture one for one: "0\r\n5\r\n" is six
    // bytes, hence substr(6), and "0\r\n 2 \r\n" is eight, hence substr(8). A fixture whose count
    // lines change in length needs a new offset here.
    const struct {
        const char* what;
        const char* file;
        std::string (*convert)(std::string_view);
        std::string input;
    } cases[] = {
        {"1A counting a record it lacks", "frbonds.dat", ver62::Restore_Pt_1a, "0\r\n5\r\n" + v6("frbonds.dat").substr(6)},
        {"1B with a letter for a number", "frmbs.dat", ver62::Restore_Pt_1b,
         "0\r\n1\r\nFRMBS-000001|POOL                      14 2000 6 x 15 5.5 5.25 1 3 30 0 3 99 2 1 0 12 30 20\r\n"},
        {"1D short of its last value", "vrmbs.dat", ver62::Restore_Pt_1d, drop_last_value(v6("vrmbs.dat"))},
        {"fmvinc.dat one value short", "fmvinc.dat", ver62::Restore_Pt_5c, drop_last_value(v6("fmvinc.dat"))},
        {"fmvinc.dat with a value too many", "fmvinc.dat", ver62::Restore_Pt_5c, v6("fmvinc.dat") + " 1 \r\n"},
        {"decay.dat of fewer accounts", "decay.dat", ver62::Restore_Pt_12a, v6("decay.dat").substr(0, 2000)},
        {"value.dat one value short", "value.dat", ver62::Restore_Pt_12b, drop_last_value(v6("value.dat"))},
        {"shock.dat of six lines", "shock.dat", ver62::Restore_Pt_5a, " 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n"},
        {"armcap.dat of five blocks", "armcap.dat", ver62::Restore_Pt_10a, v6("armcap.dat").substr(0, 200)},
        {"a chart of 118 lines", "financex.ttl", ver62::Restore_Finance_titles,
         v6("financex.ttl").substr(0, v6("financex.ttl").rfind("119,"))},
        {"7: frmbs.dat with a record short", "frmbs.dat", ver7x::Restore_Pt_1b, drop_last_value(v7("frmbs.dat"))},
        {"7: vrmbls.dat counting two", "vrmbls.dat", ver7x::Restore_Pt_1f, "0\r\n 2 \r\n" + v7("vrmbls.dat").substr(8)},
        {"7: fmvinc.dat line 63 short", "fmvinc.dat", ver7x::Restore_Pt_5c,
         [] {
             std::string s = read_bytes(fixture("restore/v7/fmvinc.dat"));
             // The six characters, blanks included, shrink to one blank, so the neighbouring
             // values stay apart and the line is one value short. If the fixture no longer held
             // this text, replace would throw std::out_of_range instead of passing an intact file
             // on.
             return s.replace(s.find("  3.5 "), 6, " ");
         }()},
        {"7: armcap.dat of nine blocks", "armcap.dat", ver7x::Restore_Pt_10a, v7("armcap.dat").substr(0, 300)},
    };
    // A conversion that returns normally records a failure and the loop goes on to the next case.
    // An exception of another type isn't caught here, so it fails the test and the remaining cases
    // don't run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.convert(c.input);
            ADD_FAILURE() << "converted";
        } catch (const RestoreConversionError& e) {
            EXPECT_EQ(e.file(), c.file);
            // The message must contain the file name too, not just the file() member.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tessaly::alm
