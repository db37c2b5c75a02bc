/*
 * Checks where a bare file name ends up, and the small year, text and key helpers that go with the
 * data files. The file tests work on a temporary program folder: the globals data_location,
 * current_scenario and scenario_folders decide between the scenario's folder, keydata and the
 * program folder, and the tests change them and then look at which file was read or written. Those
 * globals outlive a test, so the fixture resets them before and after each one. The helpers at the
 * end need no folder and are mostly checked from tables.
 */
#include "common/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A program folder with one scenario (ALM01), a keydata folder, and a file of
// the same name in all three places so each test can tell where a name went.
class DataFiles : public ::testing::Test {
protected:
    // The reset comes first, since it would wipe the folder names set after it. Each copy of
    // probe.dat holds the name of its own place, so its content tells which folder was used.
    void SetUp() override {
        reset_data_context();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        dir.write("ALM01/probe.dat", "scenario\r\n");
        dir.write("keydata/probe.dat", "keydata\r\n");
        dir.write("probe.dat", "program\r\n");
    }
    void TearDown() override { reset_data_context(); }

    // Gives the first line of whichever probe.dat the current data_location leads to: "scenario",
    // "keydata" or "program".
    std::string read_probe() {
        auto in = open_data_file_in("probe.dat");
        return in.line_input();
    }

    TempDir dir;
};

TEST_F(DataFiles, DataLocation_PlacesBareNames) {
    struct Case {
        const char* location;
        const char* expected;
    };
    // Only the whole words alm and key, in any case, lead away from the program folder. "almx" and
    // the empty text both stay there.
    const Case cases[] = {
        {"alm", "scenario"}, {"ALM", "scenario"}, {"Alm", "scenario"}, {"key", "keydata"},
        {"KEY", "keydata"},  {"temp", "program"}, {"", "program"},     {"almx", "program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        data_location = c.location;
        EXPECT_EQ(read_probe(), c.expected);
        EXPECT_TRUE(data_file_exists("probe.dat"));
    }
}

TEST_F(DataFiles, OpenDataFileOut_WritesIntoTheScenarioAndKeepsOtherFolders) {
    data_location = "ALM";
    auto out = open_data_file_out("probe.dat");
    out.write_line("new");
    // Closed before the file is read back, so that everything written is on disk.
    out.close();
    EXPECT_EQ(dir.read("ALM01/probe.dat"), "new\r\n");
    EXPECT_EQ(dir.read("probe.dat"), "program\r\n");
    EXPECT_EQ(dir.read("keydata/probe.dat"), "keydata\r\n");
}

// The file on disk is in capitals and is asked for in two other spellings, which matters on file
// systems that tell them apart.
TEST_F(DataFiles, NamesAreFoundWithoutRegardToCase) {
    dir.write("ALM01/FINANCE.DAT", " 1 \r\n");
    data_location = "alm";
    EXPECT_TRUE(data_file_exists("finance.dat"));
    auto in = open_data_file_in("Finance.Dat");
    EXPECT_EQ(in.input_long(), 1);
}

TEST_F(DataFiles, MissingFile_FailsWithFileNotFound) {
    data_location = "alm";
    EXPECT_FALSE(data_file_exists("absent.dat"));
    try {
        open_data_file_in("absent.dat");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

TEST_F(DataFiles, NameReachingOutsideItsFolder_IsRefused) {
    // Data files are named without a path. A name with a slash, a backslash or just ".." is
    // reported as absent and refused on opening, and the program folder's probe.dat, which
    // "../probe.dat" would reach, must stay unchanged.
    data_location = "alm";
    for (const char* name : {"../probe.dat", "sub/probe.dat", "..\\probe.dat", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(data_file_exists(name));
        try {
            open_data_file_out(name);
            FAIL() << "no error";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::path_file_access);
        }
    }
    EXPECT_EQ(dir.read("probe.dat"), "program\r\n");
}

// Scenario 7 has no entry in scenario_folders. An empty folder name joined to the program folder
// would give the program folder itself, so the open must fail before it can overwrite the
// probe.dat there.
TEST_F(DataFiles, ScenarioWithoutFolderName_NeverFallsBackToTheProgramFolder) {
    current_scenario = 7;  // no folder name
    data_location = "alm";
    try {
        open_data_file_out("probe.dat");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::path_not_found);
    }
    EXPECT_EQ(dir.read("probe.dat"), "program\r\n");
}

// Fetching copies into the program folder and differs from opening: everything but alm is taken
// from keydata, so "temp" and the empty location fetch the keydata copy although they open the
// program folder's.
TEST_F(DataFiles, FetchDataFile_CopiesFromScenarioOnlyForAlm) {
    struct Case {
        const char* location;
        const char* expected;
    };
    for (const Case& c : {Case{"alm", "scenario\r\n"}, Case{"ALM", "scenario\r\n"}, Case{"temp", "keydata\r\n"},
                          Case{"", "keydata\r\n"}, Case{"key", "keydata\r\n"}}) {
        SCOPED_TRACE(c.location);
        // Written afresh for each case; otherwise the copy left by the case before could hide a
        // fetch that did nothing.
        dir.write("probe.dat", "program\r\n");
        data_location = c.location;
        fetch_data_file("probe.dat");
        EXPECT_EQ(dir.read("probe.dat"), c.expected);
    }
}

// The copy goes into the existing RATES.dat and keeps that spelling. A second file, Rates.DAT,
// beside it would leave two matches for one name, one of them stale.
TEST_F(DataFiles, FetchDataFile_ReplacesAFileThatDiffersOnlyInCase) {
    dir.write("ALM01/Rates.DAT", "fresh\r\n");
    dir.write("RATES.dat", "stale\r\n");
    data_location = "alm";
    fetch_data_file("rates.dat");
    EXPECT_EQ(dir.read("RATES.dat"), "fresh\r\n");
    EXPECT_FALSE(fs::exists(dir / "Rates.DAT"));
}

TEST_F(DataFiles, FetchDataFile_MissingSource_FailsWithFileNotFound) {
    data_location = "alm";
    try {
        fetch_data_file("absent.dat");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

// With "temp" fetch_data_file would take the keydata copy, so the "scenario" content shows that
// the location was ignored. Unlike fetch_data_file, this one passes over a missing source without
// an error and leaves no empty file behind.
TEST_F(DataFiles, FetchScenarioFile_IgnoresDataLocationAndIsSilentWhenMissing) {
    data_location = "temp";
    fetch_scenario_file("probe.dat");
    EXPECT_EQ(dir.read("probe.dat"), "scenario\r\n");
    EXPECT_NO_THROW(fetch_scenario_file("absent.dat"));
    EXPECT_FALSE(fs::exists(dir / "absent.dat"));
}

// An entry without a name and an index outside the list both give an empty text, so callers have
// to test for that and not wait for an error.
TEST_F(DataFiles, ScenarioFolder_GivesTheListEntry) {
    EXPECT_EQ(scenario_folder(1), "ALM01");
    EXPECT_EQ(scenario_folder(5), "");
    EXPECT_EQ(scenario_folder(-1), "");
    EXPECT_EQ(scenario_folder(1000), "");
}

TEST_F(DataFiles, OpenInFolder_ModeChoosesReaderWriterOrNothing) {
    auto in = open_in_folder(".", "probe.dat", "R");
    ASSERT_TRUE(in.in.has_value());
    EXPECT_FALSE(in.out.has_value());
    EXPECT_EQ(in.in->line_input(), "program");

    auto out = open_in_folder("alm01", "new.ctl", "W");
    ASSERT_TRUE(out.out.has_value());
    out.out->write_line("1");
    out.out->close();
    EXPECT_EQ(dir.read("ALM01/new.ctl"), "1\r\n");

    // A mode that is neither R nor W opens nothing and raises no error, so a caller has to look at
    // both members before using one.
    auto none = open_in_folder(".", "probe.dat", "a");
    EXPECT_FALSE(none.in.has_value());
    EXPECT_FALSE(none.out.has_value());
}

// The probe.dat written by SetUp has the same extension, so it is copied too and replaces the
// program folder's own copy.
TEST_F(DataFiles, CopyFilesByExtension_CopiesOnlyThatExtension) {
    dir.write("ALM01/finance.dat", "f\r\n");
    dir.write("ALM01/financex.ttl", "t\r\n");
    dir.write("ALM01/income.rpt", "r\r\n");
    copy_files_by_extension("ALM01", ".", "dat");
    EXPECT_EQ(dir.read("finance.dat"), "f\r\n");
    EXPECT_EQ(dir.read("probe.dat"), "scenario\r\n");
    EXPECT_FALSE(fs::exists(dir / "financex.ttl"));
    EXPECT_FALSE(fs::exists(dir / "income.rpt"));
}

// As with a single fetch, the target keeps the spelling it has, and no second file in small
// letters may appear.
TEST_F(DataFiles, CopyFilesByExtension_ReplacesATargetSpeltInCapitals) {
    dir.write("ALM01/finance.dat", "new\r\n");
    dir.write("FINANCE.DAT", "old\r\n");
    copy_files_by_extension("ALM01", ".", "dat");
    EXPECT_EQ(dir.read("FINANCE.DAT"), "new\r\n");
    EXPECT_FALSE(fs::exists(dir / "finance.dat"));
}

// Takes a path from the program folder with either slash, and a pattern in its last part.
// folder.tmp matches *.tmp by name but is a folder, so only TEMP3.tmp can satisfy the first check.
TEST_F(DataFiles, FileExists_MatchesFilesNotFolders) {
    dir.write("TEMP3.tmp", "");
    fs::create_directory(dir / "old.tmp.d");
    fs::create_directory(dir / "folder.tmp");
    EXPECT_TRUE(file_exists("*.tmp"));
    EXPECT_TRUE(file_exists("temp3.TMP"));
    EXPECT_TRUE(file_exists("alm01/PROBE.dat"));
    EXPECT_TRUE(file_exists("ALM01\\*.dat"));
    EXPECT_FALSE(file_exists("folder.tmp"));
    EXPECT_FALSE(file_exists("*.rpt"));
    EXPECT_FALSE(file_exists("missing/*.dat"));
    EXPECT_FALSE(file_exists(""));
}

// Looks for a name directly in the program folder, whatever its kind: the plain file alm03 counts,
// while ALM01/probe.dat does not although it exists.
TEST_F(DataFiles, FolderExists_TakesFilesAndFoldersWithoutRegardToCase) {
    fs::create_directory(dir / "ALM02");
    dir.write("alm03", "");
    EXPECT_TRUE(folder_exists("alm01"));
    EXPECT_TRUE(folder_exists("alm02"));
    EXPECT_TRUE(folder_exists("ALM03"));
    EXPECT_FALSE(folder_exists("ALM04"));
    EXPECT_FALSE(folder_exists("ALM01/probe.dat"));
}

// A taken name counts in any spelling, so temp3.TMP blocks number 3. Gaps are filled first: with 1
// and 3 taken the answer is 2, and with 1 to 3 taken it is 4.
TEST_F(DataFiles, NextTempFileName_TakesTheFirstFreeNumber) {
    EXPECT_EQ(next_temp_file_name(), "TEMP1.tmp");
    dir.write("TEMP1.tmp", "");
    dir.write("temp3.TMP", "");
    EXPECT_EQ(next_temp_file_name(), "TEMP2.tmp");
    dir.write("TEMP2.tmp", "");
    EXPECT_EQ(next_temp_file_name(), "TEMP4.tmp");
}

// The search ends at 1000. The name returned then belongs to an existing file, so getting a name
// does not prove that it is free.
TEST_F(DataFiles, NextTempFileName_AllTakenGivesTheLastName) {
    for (int n = 1; n <= 1000; ++n) dir.write("TEMP" + std::to_string(n) + ".tmp", "");
    EXPECT_EQ(next_temp_file_name(), "TEMP1000.tmp");
}

// A disk can have more free bytes than a signed 32-bit number holds, and a count that wrapped
// round to a negative value would fail the first check. -1 is kept for a path that cannot be
// measured, here an empty one and a missing folder.
TEST_F(DataFiles, FreeDiskSpace_IsAThirtyTwoBitCountOrMinusOne) {
    const Long free = free_disk_space(dir.path().string());
    EXPECT_GT(free, 0);
    EXPECT_LE(free, std::numeric_limits<Long>::max());
    EXPECT_GT(free_disk_space("."), 0);  // relative to the program folder
    EXPECT_EQ(free_disk_space(""), -1);
    EXPECT_EQ(free_disk_space((dir / "no" / "such" / "folder").string()), -1);
}

TEST(YearHelpers, ExpandAndShorten) {
    struct Case {
        Long two_digits, full;
    };
    // The split lies between 69, read as 2069, and 70, read as 1970. Each pair is checked in both
    // directions.
    for (const Case& c : {Case{0, 2000}, Case{5, 2005}, Case{69, 2069}, Case{70, 1970}, Case{99, 1999}}) {
        SCOPED_TRACE(c.two_digits);
        EXPECT_EQ(expand_year(c.two_digits), c.full);
        EXPECT_EQ(two_digit_year(c.full), c.two_digits);
    }
    // A four-digit year is not recognised.
    EXPECT_EQ(expand_year(2005), 3905);
    // From 2000 on the result is the year less 2000, not its last two digits, so 2100 gives the
    // three-digit 100.
    EXPECT_EQ(two_digit_year(2100), 100);
}

TEST(YearHelpers, KeyRatioWindowEnds) {
    // Reading: the window's ends and the two years either side of its split.
    struct Read {
        Long two_digits, full;
    };
    for (const Read& c : {Read{0, 2000}, Read{5, 2005}, Read{49, 2049}, Read{50, 1950}, Read{69, 1969},
                          Read{70, 1970}, Read{99, 1999}}) {
        SCOPED_TRACE(c.two_digits);
        EXPECT_EQ(expand_key_year(c.two_digits), c.full);
    }
    // Writing: 1950-2049 come back as written; the years outside fold into the
    // window a century off, as the date files have always held them.
    struct Write {
        Long full, two_digits, read_back;
    };
    // Only years from 1950 to 2049 survive the round trip. 2050 is written as 50 and read back as
    // 1950, and 1949 is written as 49 and read back as 2049.
    for (const Write& c : {Write{1950, 50, 1950}, Write{1999, 99, 1999}, Write{2000, 0, 2000},
                           Write{2005, 5, 2005}, Write{2049, 49, 2049}, Write{2050, 50, 1950},
                           Write{2099, 99, 1999}, Write{1900, 0, 2000}, Write{1949, 49, 2049}}) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(key_two_digit_year(c.full), c.two_digits);
        EXPECT_EQ(expand_key_year(key_two_digit_year(c.full)), c.read_back);
    }
    // Palvera's window is another: 69 is 2069 there and 1969 here.
    EXPECT_EQ(expand_year(69), 2069);
}

TEST(TextHelpers, FormatsOfTermAndPercentCells) {
    EXPECT_EQ(format_pair_00(5, 3), "05-03");
    EXPECT_EQ(format_pair_00(12, 0), "12-00");
    EXPECT_EQ(format_pair_00(123, 45), "123-45");
    // Two-digit numbers take a road of their own: on both sides of its
    // edges the pair is what the "00" format makes of each number.
    for (Integer a : {-10, -1, 0, 9, 10, 99, 100, 999})
        for (Integer b : {-1, 0, 7, 99, 100}) {
            SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
            EXPECT_EQ(format_pair_00(a, b), rt::format(a, "00") + "-" + rt::format(b, "00"));
        }
    // The second number is filled to two digits before the point and rounded to one after it.
    // 12.25 is held exactly in binary, so 12.3 shows that a half is rounded up here and not to the
    // even digit.
    EXPECT_EQ(format_pct_pair(5, 2.5f), "5%/02.5%");
    EXPECT_EQ(format_pct_pair(10, 12.25f), "10%/12.3%");
    EXPECT_EQ(format_pct_pair(0, 0.0f), "0%/00.0%");
}

// Each ampersand of the added text is doubled, so "&&" turns into four, while the text already in
// the caption stays as it is.
TEST(TextHelpers, DoubleAmpersandsAppends) {
    std::string caption = "Bank: ";
    double_ampersands(caption, "A&B && C");
    EXPECT_EQ(caption, "Bank: A&&B &&&& C");
}

TEST(TextHelpers, ParseAmount) {
    struct Case {
        const char* text;
        Single value;
    };
    // Dollar signs, percent signs and blanks are dropped, so "$ 1 000" is 1000. A comma is passed
    // over only when it follows a digit and stands before a group of exactly three: "1,23" and
    // "1,2345" both stop at 1, and ",123" gives 0.
    const Case cases[] = {
        {"$1,234.50", 1234.5f}, {"$1,234,567.89", 1234567.89f}, {"1,23", 1.0f}, {"1,2345", 1.0f},
        {",123", 0.0f},         {" 12.5% ", 12.5f}, {"$ 1 000", 1000.0f}, {"-$42.25", -42.25f},
        {"abc", 0.0f},          {"", 0.0f},         {"%$", 0.0f},         {"3.5e2", 350.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(parse_amount(c.text), c.value);
    }
}

TEST(TextHelpers, HeaderFieldsMatch) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Only the first five fields are compared, without regard to case or outer blanks, so Extra
    // against Other in sixth place still matches. A field missing from one line counts as a
    // difference when the other has text there: "A,B" does not match "A,B,C".
    const Case cases[] = {
        {"CUSIP,Description,Par,Coupon,Maturity,Extra", "cusip , DESCRIPTION,par ,  Coupon,maturity,Other", true},
        {"CUSIP,Description,Par,Coupon,Maturity", "CUSIP,Description,Par,Coupon,Call Date", false},
        {"A,B", "a , b", true},
        {"A,B", "A,B,C", false},
        {"\"Name, Inc\",B,C,D,E", "Name, Inc,B,C,D,E", false},
        // A comma inside quotes is dropped, as the import parsers drop it.
        {"\"Name, Inc\",B,C,D,E", "Name Inc,B,C,D,E", true},
        {"\"Name, Inc\",B,C,D,E", "\"name, inc\",b,c,d,e,f", true},
        {"\"CUSIP\",\"Par\",C,D,E", "CUSIP,Par,C,D,E", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(header_fields_match(c.a, c.b), c.equal);
        // Asked again with the two lines exchanged, because the answer must not depend on which of
        // them comes first.
        EXPECT_EQ(header_fields_match(c.b, c.a), c.equal);
    }
}

TEST(KeyHelpers, SpecialAndPlainKeys) {
    struct Case {
        int code;
        bool special, plain;
    };
    // The two tests are not opposites: 33 and 34 are both special and plain, so a caller cannot
    // work out one answer from the other.
    const Case cases[] = {
        {9, false, true},  {10, true, false}, {13, true, false}, {32, false, true}, {33, true, true},
        {34, true, true},  {35, true, false}, {36, true, false}, {40, true, false}, {41, false, true},
        {65, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(is_grid_special_key(c.code), c.special);
        EXPECT_EQ(is_grid_plain_key(c.code), c.plain);
    }
}

TEST(CheckFileNameChar, StripsAForbiddenLastCharacterWithAMessage) {
    dialogs::ScriptedUser user;
    user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    user.install();
    dialogs::set_default_title("CU/Tessaly");
    for (const char* name : {"backup:", "a\\", "a/", "a*", "a?", "a<", "a>", "a|"}) {
        SCOPED_TRACE(name);
        // One answer is set up per name, and the loop is expected to show one box each time, which
        // makes the eight counted below.
        user.answer(dialogs::Answer::OK);
        std::string expected = name;
        expected.pop_back();
        EXPECT_EQ(check_file_name_char(name), expected);
    }
    ASSERT_EQ(user.boxes().size(), 8u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "A filename cannot contain any of the following characters:\r\n\\ / : * ? < > |");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
    // The call passes on no title of its own here, so the box shows the default title set above.
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");

    // Removing the only character leaves an empty name, which callers have to be ready for.
    user.answer(dialogs::Answer::OK);
    EXPECT_EQ(check_file_name_char("?"), "");
    EXPECT_EQ(user.boxes().size(), 9u);

    // Only the last character is tested; nothing to say otherwise.
    EXPECT_EQ(check_file_name_char(""), "");
    EXPECT_EQ(check_file_name_char("a:b"), "a:b");
    EXPECT_EQ(check_file_name_char("report.rpt"), "report.rpt");
    EXPECT_EQ(user.boxes().size(), 9u);
    // The default title is shared by the whole process, so it is cleared again for the tests that
    // run afterwards.
    dialogs::set_default_title("");
}

}  // namespace
}  // namespace tessaly::common
