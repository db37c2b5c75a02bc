// The program folder shipped for a fresh machine: its default scenario must
// open and read back as an empty institution through the same readers the
// screens and the analysis run use, without any upgrade step running.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;
using namespace tessaly::test;

namespace {

// From the fixtures' absolute path: __FILE__ is relative when ccache rewrites paths.
const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

class ShippedDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        program_folder = folder.path().string();
        data_location = "alm";
        read_scenario_list();
    }
    fs::path scenario() const { return folder.path() / "ALM00"; }
    std::string bytes(const std::string& name) const { return read_bytes(scenario() / name); }

    // Every number of a file, read value by value as the screens' loaders do.
    std::vector<double> numbers(const std::string& name) const {
        auto in = rt::TextReader((scenario() / name).string());
        std::vector<double> values;
        while (!in.eof()) values.push_back(in.input_number_strict());
        return values;
    }
    std::vector<std::string> lines(const std::string& name) const {
        auto in = rt::TextReader((scenario() / name).string());
        std::vector<std::string> out;
        while (!in.eof()) out.push_back(in.line_input());
        return out;
    }

    TempDir folder;
};

TEST_F(ShippedDefaults, ScenarioListOpensTheDefaultScenarioAtTheCurrentDataVersion) {
    EXPECT_EQ(current_scenario, 0);
    EXPECT_EQ(common::scenario_folder(current_scenario), "ALM00");
    auto in = rt::TextReader((scenario() / "version.dat").string());
    EXPECT_EQ(in.input_integer(), 1027);
}

// Files are written by the old runtime: CR LF after every line, never a bare
// LF or a missing last line end, so the readers that go by line counts agree.
TEST_F(ShippedDefaults, EveryFileEndsEachLineWithCrLf) {
    for (const auto& entry : fs::directory_iterator(scenario())) {
        const std::string data = read_bytes(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(data.substr(data.size() - 2), "\r\n");
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (data[i] == '\n') { EXPECT_TRUE(i > 0 && data[i - 1] == '\r') << "bare LF at byte " << i; }
            if (data[i] == '\r') { EXPECT_TRUE(i + 1 < data.size() && data[i + 1] == '\n') << "lone CR at byte " << i; }
        }
    }
}

TEST_F(ShippedDefaults, SharedReadersLoadAnEmptyInstitution) {
    finance_amount.fill(7);
    read_finance_statement();
    for (int line = 1; line <= 119; ++line) EXPECT_EQ(finance_amount[line], 0) << "line " << line;

    part5c_yield.fill(9);
    read_fmvinc();
    for (int r = 1; r <= 88; ++r) EXPECT_EQ(part5c_yield[r], 0) << "record " << r;

    read_alm_dates();
    EXPECT_GE(statement_month, 1);
    EXPECT_LE(statement_month, 12);
    EXPECT_GT(statement_year, 1900);

    read_mbls_switches();
    read_offer_switches();
    EXPECT_FALSE(any_offer_switch);
    read_other_index_names();
    EXPECT_FALSE(other_index_name_1.empty());
    read_zero_rate_flags();
    read_borr_fund_title();
    EXPECT_FALSE(borrowed_funds_title.empty());
}

TEST_F(ShippedDefaults, ChartOfAccountsNamesEveryLineInFixedRecords) {
    const std::string ttl = bytes("financex.ttl");
    ASSERT_EQ(ttl.size(), 119u * 48u);
    read_finance_titles();
    std::set<std::string> seen;
    for (int line = 1; line <= 119; ++line) {
        SCOPED_TRACE(line);
        const std::string record = ttl.substr((line - 1) * 48, 48);
        char number[4];
        std::snprintf(number, sizeof number, "%3d", line);
        EXPECT_EQ(record.substr(0, 4), std::string(number) + ",");
        EXPECT_EQ(record.substr(28, 1), ",");
        EXPECT_EQ(record.substr(45), ",\r\n");
        ASSERT_EQ(finance_title[line].size(), 24u);
        EXPECT_EQ(finance_title[line].find("LINE "), std::string::npos) << "placeholder title";
        EXPECT_NE(finance_title[line].find_first_not_of(' '), std::string::npos) << "empty title";
        EXPECT_TRUE(seen.insert(finance_title[line]).second) << "duplicate title " << finance_title[line];
    }
    // The records the program writes itself for these lines.
    EXPECT_EQ(ttl.substr(0, 48), "  1,CASH                    ,CASH            ,\r\n");
    EXPECT_EQ(ttl.substr(84 * 48, 48), " 85,  TOTAL SHARE DRAFTS    ,  TOT DRAFTS    ,\r\n");
    EXPECT_EQ(ttl.substr(118 * 48, 48), "119,  TOTAL LIAB & NET WORTH,   TOT LIAB &NW ,\r\n");
}

// Parameter files without a shared reader: the count of values their screen's
// loader takes, all of them numbers, and the line count where titles or empty
// cells make the line structure matter.
TEST_F(ShippedDefaults, ParameterFilesHoldWhatTheirLoadersRead) {
    struct Case {
        const char* file;
        std::size_t values;  // 0: not read value by value
        std::size_t lines;
    };
    const Case cases[] = {
        {"feeexp.dat", 8, 4},      {"feeexp2.dat", 48, 4},    {"frate.dat", 24 * 16, 24}, {"prepay.dat", 288, 24},
        {"season.dat", 288, 24},   {"armcap.dat", 18 * 31, 72}, {"certwith.dat", 14, 14}, {"alloc.dat", 27, 9},
        {"almpolcy.dat", 32, 32},  {"value.dat", 1 + 14 * 5, 15}, {"decay.dat", 14 * 362, 112},
        {"stress.dat", 0, 55},     {"taxrates.dat", 2, 2},    {"valuaton.dat", 0, 6},     {"adjust.dat", 8, 8},
        {"riskwgt.dat", 9, 9},     {"convswch.dat", 9, 9},    {"frmbsyld.dat", 24, 4},    {"shock.dat", 19, 19},
        {"index.dat", 0, 11},      {"offer.dat", 6, 6},       {"vrate.dat", 0, 18},       {"yldcurve.dat", 14, 6},
        {"nmddate.dat", 3, 1},     {"rateshok.dat", 1, 1},    {"risk.dat", 1, 1},         {"fmvinvln.dat", 38, 19},
        {"pct30day.dat", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(lines(c.file).size(), c.lines);
        if (c.values) { EXPECT_EQ(numbers(c.file).size(), c.values); }
    }
}

// Files whose readers take fields at fixed places or letters among numbers.
TEST_F(ShippedDefaults, FixedPlaceFilesKeepTheirColumns) {
    for (const std::string& line : lines("vrate.dat")) {
        SCOPED_TRACE(line);
        // 23 fields: 22 numbers and the repricing letter after the 14th.
        const std::size_t letter = line.find_first_of("AC");
        ASSERT_NE(letter, std::string::npos);
        EXPECT_EQ(line[letter], 'A') << "anniversary repricing";
        std::string numbers_only = line;
        numbers_only[letter] = ' ';
        auto in = rt::TextReader::from_bytes(numbers_only + "\r\n");
        int count = 0;
        while (!in.eof()) {
            in.input_number_strict();
            ++count;
        }
        EXPECT_EQ(count, 22);
        EXPECT_EQ(line.substr(line.size() - 4), "    ") << "each line ends with four blanks";
    }
    const std::string date = lines("nmddate.dat").at(0);
    EXPECT_EQ(date.substr(1, 2), "12");
    EXPECT_EQ(date.substr(15, 2), "31");
    EXPECT_EQ(date.substr(28, 2), "24");
    for (const std::string& line : lines("fmvinvln.dat")) EXPECT_EQ(line, "1   0    ") << "the default column";
}

// Program-folder settings read at start, at a run or when printing: one
// value each, in the print form their writers use.
TEST_F(ShippedDefaults, ProgramFolderCarriesEverySettingFile) {
    struct Case {
        const char* file;
        const char* bytes;
    };
    const Case cases[] = {
        {"pct30day.ctl", " 0 \r\n"}, {"pageno.ctl", " 1 \r\n"},  {"shading.ctl", " 0 \r\n"},
        {"rptwidth.ctl", " 0 \r\n"}, {"under.ctl", " 1 \r\n"},   {"rptport.ctl", " 1 \r\n"},
        {"rptprntr.ctl", " 0 \r\n"}, {"fontname.ctl", "SansMono\r\n"},
        {"reports.ctl", " 0 \r\n 0 \r\nDefault Report Set\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_bytes(folder.path() / c.file), c.bytes) << c.file;
    // The default report set: the cover, the contents and every primary report
    // ticked, one line per tick box of the credit-union screen.
    std::string ticks;
    for (int i = 1; i <= 57; ++i) ticks += i <= 25 ? "1\r\n" : "0\r\n";
    EXPECT_EQ(read_bytes(folder.path() / "reports" / "rports00.ctl"), ticks);
    // The upgrade step to 1022 copies the program folder's value into a scenario.
    EXPECT_EQ(read_bytes(folder.path() / "pct30day.ctl"), bytes("pct30day.dat"));
}

TEST_F(ShippedDefaults, PrepaymentPresetModesCarryTheShippedSpeeds) {
    const auto speeds = numbers("prepay.dat");
    ASSERT_EQ(speeds.size(), 288u);
    auto average = [&](int mode) {
        double sum = 0;
        for (int m = 0; m < 12; ++m) sum += speeds[(mode - 1) * 12 + m];
        return sum / 12;
    };
    const std::set<int> preset = {2, 3, 4, 8, 9, 10, 14, 15, 16, 20, 21, 22};
    for (int mode = 1; mode <= 24; ++mode) {
        if (preset.count(mode))
            EXPECT_GT(average(mode), 0) << "mode " << mode;
        else
            EXPECT_EQ(average(mode), 0) << "user-estimate mode " << mode;
    }
    EXPECT_DOUBLE_EQ(average(8), 6.0);
    EXPECT_EQ(speeds[3 * 12], 20.0);      // mode 4 January
    EXPECT_EQ(speeds[15 * 12 - 1], 10.0);  // mode 15 December
}

TEST_F(ShippedDefaults, StressTestKeepsItsRowTitlesOnTheirLines) {
    const auto l = lines("stress.dat");
    ASSERT_EQ(l.size(), 55u);
    EXPECT_EQ(l[22], "Other Sources II");
    EXPECT_EQ(l[44], "Other Uses II");
    auto first = rt::TextReader::from_bytes(l[0] + "\r\n");
    EXPECT_EQ(first.input_number_strict(), 0);
    EXPECT_EQ(first.input_number_strict(), 0);
}

}  // namespace
