// The six key-ratio input-report libraries, each called through the loader
// with its Part's print copy staged as Print Data stages it: temp.out shows
// that copy's figures under the Part's row titles and quarter headers, in the
// key-ratio code set, and a copy that is missing or short is named there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engines/key_ratio_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::test::keyratio {
namespace {

struct LibraryCase {
    const char* library;
    const char* entry;
    const char* copy;       // the .tmp print copy, laid out as the Part's data file
    const char* data_file;  // the fixture file whose layout the copy has
    const char* date_file;  // nullptr: none
    std::vector<const char*> shown;  // the copy's first figures, titles and headers as the report shows them
};
void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.library; }

const LibraryCase kLibraries[] = {
    {"Gorlap", "kr1rpt", "keyfinc.tmp", "keyfinc.dat", "krdates.dat",
     {"PART 1 - FINANCIAL DATA", "Row 1 title", " Dec-24", " Mar-21", "500", "6000", "9500", "Row 32 title"}},
    {"Fennick", "Fennick", "ytdinc.tmp", "ytdinc.dat", "ytddate.dat",
     {"PART 2 - YTD INCOME DATA", "Interest Income", " Dec-24", "1000", "1001", "LAST 12 MONTHS", "2515"}},
    {"Jostab", "Jostab", "loansal.tmp", "loansal.dat", "lnsldate.dat",
     {"PART 3 - YTD LOAN CHARGE-OFFS", "Loan Chargeoffs (000s)", " Sep-24", "200", "201", "N/A", "265"}},
    {"Istrel", "kr3rpt", "keypeer.tmp", "keypeer.dat", nullptr,
     {"PART 4 - PEER GROUP DATA", "Peer group date (quarter): Sep-24", "1 Ratio title 1", "1.25%", "N/A",
      "49.25M"}},
    {"Kelvar", "krhisrpt", "histalm.tmp", "histalm.dat", "histdate.dat",
     {"PART 5 - HISTORICAL ALM RESULTS", "Year 1", " Jun-24", "1.0%", "1.1%", "-100", "Report: Yes"}},
    {"Havrin", "kr2rpt", "keygrwth.tmp", "keygrwth.dat", nullptr,
     {"PART 6 - ASSET GROWTH GOALS", "56a  Target Growth Rate:     G =", "5.50%", "7.25%", "First note, as typed",
      "Second note"}},
};

class EveryInputReport : public ::testing::TestWithParam<LibraryCase> {
protected:
    // Print Data's staging: the two title files, the Part's date file and
    // its print copy in the working folder; Part 6 also has its notes copy.
    void stage(const LibraryCase& c, bool with_copy = true) {
        const auto files = KeyData{}.files();
        folder.write("ident.dat", files.at("ident.dat"));
        folder.write("kr1rowt.ttl", files.at("kr1rowt.ttl"));
        folder.write("keyratio.ttl", files.at("keyratio.ttl"));
        folder.write("histprt.dat", files.at("histprt.dat"));
        if (c.date_file) folder.write(c.date_file, files.at(c.date_file));
        if (with_copy) folder.write(c.copy, files.at(c.data_file));
        if (std::string(c.entry) == "kr2rpt") folder.write("notes.tmp", files.at("notes.dat"));
        // The saved data files are not what the report shows.
        for (const char* saved : {"keyfinc.dat", "ytdinc.dat", "loansal.dat", "keypeer.dat", "histalm.dat"})
            folder.write(saved, "999999 999999\r\n");
    }

    KeyMarkup temp_out() const { return read_key_markup(folder.read("temp.out")); }

    TempDir folder;
};

TEST_P(EveryInputReport, TempOutShowsThePrintCopysFiguresUnderTheirTitles) {
    stage(GetParam());
    call_stand_in(folder.path(), GetParam().library, GetParam().entry);
    const KeyMarkup m = temp_out();
    EXPECT_EQ(faults_of(m), "");
    const std::string text = m.all_text();
    for (const char* expected : GetParam().shown) EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(text.find("Harbor Point Credit Union"), std::string::npos);
    EXPECT_EQ(text.find("999999"), std::string::npos) << "read the saved file, not the print copy";
    EXPECT_EQ(text.find("not supplied"), std::string::npos) << text;
    // Only temp.out is written.
    EXPECT_FALSE(fs::exists(folder / "temp.out.part"));
}

TEST_P(EveryInputReport, AMissingCopyIsNamedAndAnOlderTempOutIsReplaced) {
    stage(GetParam(), false);
    folder.write("temp.out", "the report of an earlier Print Data\r\n");
    call_stand_in(folder.path(), GetParam().library, GetParam().entry);
    const KeyMarkup m = temp_out();
    EXPECT_EQ(faults_of(m), "");
    EXPECT_NE(m.all_text().find(std::string(GetParam().copy) + ": not supplied"), std::string::npos) << m.all_text();
}

TEST_P(EveryInputReport, AShortCopyKeepsItsFiguresAndSaysWhatIsMissing) {
    stage(GetParam());
    const std::string full = KeyData{}.files().at(GetParam().data_file);
    folder.write(GetParam().copy, full.substr(0, full.find("\r\n") + 2));
    call_stand_in(folder.path(), GetParam().library, GetParam().entry);
    const KeyMarkup m = temp_out();
    EXPECT_EQ(faults_of(m), "");
    EXPECT_NE(m.all_text().find(std::string(GetParam().copy) + ": short"), std::string::npos) << m.all_text();
}

INSTANTIATE_TEST_SUITE_P(SixLibraries, EveryInputReport, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.library); });

// A date file that is no date leaves the quarters numbered and says so.
TEST(KeyInputReport, AMalformedDateFileNumbersTheQuarters) {
    TempDir folder;
    const auto files = KeyData{}.files();
    folder.write("keyfinc.tmp", files.at("keyfinc.dat"));
    folder.write("krdates.dat", "13 31 24\r\n");
    call_stand_in(folder.path(), "Gorlap", "kr1rpt");
    const KeyMarkup m = read_key_markup(folder.read("temp.out"));
    EXPECT_EQ(faults_of(m), "");
    for (const char* expected : {"Qtr 1", "Qtr 16", "krdates.dat: not supplied", "Quarter-end date: not supplied",
                                 "Institution name not supplied", "kr1rowt.ttl: not supplied", "1  Cash"})
        EXPECT_NE(m.all_text().find(expected), std::string::npos) << expected;
}

// The shipped row titles, the longest of them 37 characters, print whole
// beside the sixteen quarters.
TEST(KeyInputReport, ShippedPart1RowTitlesPrintWhole) {
    TempDir folder;
    const auto files = KeyData{}.files();
    folder.write("keyfinc.tmp", files.at("keyfinc.dat"));
    folder.write("krdates.dat", files.at("krdates.dat"));
    const std::string shipped = read_bytes(fs::path(SHIPPED_DEFAULTS) / "keydata" / "kr1rowt.ttl");
    folder.write("kr1rowt.ttl", shipped);
    call_stand_in(folder.path(), "Gorlap", "kr1rpt");
    const KeyMarkup m = read_key_markup(folder.read("temp.out"));
    EXPECT_EQ(faults_of(m), "");
    int titles = 0;
    for (std::size_t at = 0; at < shipped.size();) {
        std::size_t end = shipped.find("\r\n", at);
        if (end == std::string::npos) end = shipped.size();
        const std::string title = shipped.substr(at, end - at);
        at = end + 2;
        if (title.empty()) continue;
        ++titles;
        EXPECT_NE(m.all_text().find(title + " "), std::string::npos) << title;
    }
    EXPECT_EQ(titles, 32);
}

}  // namespace
}  // namespace tessaly::test::keyratio
