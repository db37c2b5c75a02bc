/*
 * Checks the functions that read and write a scenario's line data, using small files in a
 * temporary folder. A test typically puts a file into the scenario folder ALM02, calls a reader
 * and looks at the global variables it fills. Because that state is shared by the whole program,
 * the fixture resets it before and after every test that uses it. Failing input is covered too:
 * short files, bad numbers and missing files must raise a particular runtime error, and several
 * tests check that the earlier values are still there afterwards.
 */
#include "almgui/statement/line_data.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using test::golden;
using test::read_bytes;

class LineData : public ::testing::Test {
protected:
    // The reset comes first because it would wipe the settings that follow. Scenario 2 is current,
    // so files are looked for in ALM02. ALM00 is named but its folder is not created, which one of
    // the tests below relies on.
    void SetUp() override {
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[2] = "ALM02";
        current_scenario = 2;
        data_location = "alm";
        std::filesystem::create_directory(dir / "ALM02");
    }
    void TearDown() override { reset_program_state(); }
    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM02/" + name, bytes); }

    // Runs f and gives the number of the runtime error it raises, or 0 if it raises none.
    // Exceptions of another type pass through and fail the test.
    template <class F>
    int error_of(F f) {
        try {
            f();
        } catch (const rt::RuntimeError& e) {
            return e.number();
        }
        return 0;
    }

    test::TempDir dir;
};

// Line data whose print forms are easy to state in the golden file.
void fill_line_data() {
    for (int r = 1; r <= 88; ++r) {
        // The fractions here are multiples of a quarter, which a binary float holds exactly, so
        // they print short and read back unchanged. Record 5, for example, gets a yield of 1.25,
        // an offer rate of 2.5 and a rising factor of 0.25.
        part5c_yield[r] = r / 4.0f;
        part5c_offer_rate[r] = (r % 7) / 2.0f;
        part5c_rate_mode[r] = static_cast<Integer>(r % 3);
        part5c_market_rate[r] = (r % 5) * 1.25f;
        part5c_pct_of_par[r] = static_cast<Single>(100 - r);
        part5c_has_floor[r] = static_cast<Integer>(r % 2);
        part5c_floor[r] = (r % 4) / 4.0f;
        part5c_rsf_rising[r] = (r % 9 - 4) / 4.0f;
        // Zero for every third record, and -0.5 or -1 for the others, so the file holds negative
        // values as well as zeros.
        part5c_rsf_falling[r] = r % 3 == 0 ? 0.0f : -(r % 3) / 2.0f;
        part5c_lag_years[r] = static_cast<Integer>(r % 4);
        part5c_lag_months[r] = static_cast<Integer>(r % 12);
    }
}

struct LineDataArrays {
    std::array<Single, 89> yield, offer, market, pct, floor, rising, falling;
    std::array<Integer, 89> mode, has_floor, years, months;
    // The defaulted comparison goes through every array element by element, including the unused
    // element 0.
    bool operator==(const LineDataArrays&) const = default;
};

// The order must follow the members of LineDataArrays, first the seven Single arrays and then the
// four Integer ones. Swapping two of the same type would still compile.
LineDataArrays snapshot() {
    return {part5c_yield,     part5c_offer_rate, part5c_market_rate, part5c_pct_of_par,
            part5c_floor,     part5c_rsf_rising, part5c_rsf_falling, part5c_rate_mode,
            part5c_has_floor, part5c_lag_years,  part5c_lag_months};
}

void clear_line_data() {
    for (auto* a : {&part5c_yield, &part5c_offer_rate, &part5c_market_rate, &part5c_pct_of_par, &part5c_floor,
                    &part5c_rsf_rising, &part5c_rsf_falling})
        a->fill(0);
    for (auto* a : {&part5c_rate_mode, &part5c_has_floor, &part5c_lag_years, &part5c_lag_months}) a->fill(0);
}

TEST_F(LineData, WriteFmvinc_MatchesGoldenAndReadsBackTheSame) {
    fill_line_data();
    write_fmvinc();
    const std::string written = dir.read("ALM02/fmvinc.dat");
    EXPECT_BYTES_EQ(read_bytes(golden("statement/fmvinc.dat")), written);

    const auto before = snapshot();
    // Without this the arrays would still hold the values just written, and the comparison would
    // pass even if the reader did nothing.
    clear_line_data();
    read_fmvinc();
    EXPECT_TRUE(snapshot() == before);
    write_fmvinc();
    EXPECT_BYTES_EQ(written, dir.read("ALM02/fmvinc.dat"));
}

TEST_F(LineData, ShortOrDamagedFmvinc_FailsAndKeepsTheArrays) {
    fill_line_data();
    write_fmvinc();
    std::string bytes = dir.read("ALM02/fmvinc.dat");
    const auto before = snapshot();

    // Half a file runs out before the last record, while a letter in place of the first byte
    // spoils the first number. The two give different error numbers.
    scenario_file("fmvinc.dat", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(error_of([] { read_fmvinc(); }), rt::err::input_past_end);
    scenario_file("fmvinc.dat", "x" + bytes.substr(1));
    EXPECT_EQ(error_of([] { read_fmvinc(); }), rt::err::type_mismatch);
    EXPECT_TRUE(snapshot() == before);
}

TEST(FmvincRecords, RecordToLineMap) {
    struct Case {
        int record, line;
    };
    const Case cases[] = {{1, 1},   {2, 2},   {25, 25}, {26, 27}, {43, 44}, {44, 48},  {53, 57},
                          {54, 59}, {62, 67}, {63, 81}, {66, 84}, {67, 86}, {71, 90},  {72, 92},
                          {76, 96}, {77, 98}, {82, 103}, {83, 105}, {88, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(fmvinc_line_of_record(c.record), c.line);
        EXPECT_EQ(fmvinc_record_of_line(c.line), c.record);
    }
    EXPECT_EQ(fmvinc_line_of_record(0), 0);
    EXPECT_EQ(fmvinc_line_of_record(89), 0);

    // Goes the other way, from every line to its record and back. The count of 88 also catches a
    // line wrongly given a record that the list below does not name, such as 71.
    int lines_with_record = 0;
    for (int line = 1; line <= 119; ++line) {
        const int record = fmvinc_record_of_line(line);
        if (record == 0) continue;
        ++lines_with_record;
        EXPECT_EQ(fmvinc_line_of_record(record), line);
    }
    EXPECT_EQ(lines_with_record, 88);
    for (int line : {26, 45, 46, 47, 58, 68, 69, 70, 76, 77, 78, 79, 80, 85, 91, 97, 104, 111, 112, 118, 119}) {
        EXPECT_EQ(fmvinc_record_of_line(line), 0) << line;
    }
}

TEST_F(LineData, ZeroRateFlags) {
    struct Case {
        const char* shock;
        const char* index;
        std::array<bool, 11> zero;
    };
    // Flag 1 comes from the first number of shock.dat, and flags 2 to 10 from the nine numbers
    // after the two name lines of index.dat. A flag is set when its rate is zero or below: in the
    // second case 0, -.5 and the last 0 set flags 3, 5 and 10. Element 0 is unused.
    const Case cases[] = {
        {" 0 \r\n 1 \r\n", "LIBOR\r\n\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 9 \r\n",
         {false, true, false, false, false, false, false, false, false, false, false}},
        {" .01 \r\n", "A\r\nB\r\n 1 \r\n 0 \r\n 3 \r\n-.5 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 0 \r\n",
         {false, false, false, true, false, true, false, false, false, false, true}},
        {"-2.5\r\n", "A, Inc.\r\nB\r\n1,2,3,4,5,6,7,8,9\r\n",
         {false, true, false, false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        scenario_file("shock.dat", c.shock);
        scenario_file("index.dat", c.index);
        // Set beforehand so that the checks below show the reader clearing these flags.
        index_rate_referenced.fill(true);
        read_zero_rate_flags();
        EXPECT_EQ(index_rate_zero, c.zero);
        for (int flag = 1; flag <= 10; ++flag) EXPECT_FALSE(index_rate_referenced[flag]) << flag;
    }
}

TEST_F(LineData, OtherIndexNamesAreWholeLines) {
    // The comma belongs to the name. The empty second line is a name as well, and it must replace
    // the stale one set below.
    scenario_file("index.dat", "SOFR, 30-day average\r\n\r\n 1 \r\n");
    other_index_name_2 = "stale";
    read_other_index_names();
    EXPECT_EQ(other_index_name_1, "SOFR, 30-day average");
    EXPECT_EQ(other_index_name_2, "");
}

TEST_F(LineData, MblsSwitches) {
    // Records for lines 22, 23, 24, 25, 37, 38, 39, 40, 44, as the switches screen writes them.
    scenario_file("mbllines.dat",
                  "1   0   0   \r\n0   0   1   \r\n0   0   0   \r\n0   0   0   \r\n0   1   0   \r\n"
                  "2   0   0   \r\n0   0   0   \r\n0   0   0   \r\n1   1   0   \r\n");
    line_switch[21][1] = true;  // left over from an earlier scenario
    read_mbls_switches();
    struct Case {
        int line;
        bool portfolio, individual, editable;
    };
    const Case cases[] = {{21, false, false, true}, {22, true, false, false}, {23, false, false, true},
                          {37, false, true, false}, {38, false, false, true}, {44, true, true, false},
                          {1, false, false, true},  {119, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(line_switch[c.line][1], c.portfolio);
        EXPECT_EQ(line_switch[c.line][2], c.individual);
        EXPECT_EQ(line_switch[c.line][3], c.editable);
    }
}

TEST_F(LineData, OfferSwitches) {
    // The six values fill elements 1 to 6, and here too a 2 does not count as on. The three files
    // in this test separate the values by commas, line ends and spaces, and all of them must read
    // alike.
    scenario_file("offer.dat", "1,0,0,0,0,2\r\n");
    read_offer_switches();
    EXPECT_EQ(offer_switch, (std::array<bool, 7>{false, true, false, false, false, false, false}));
    EXPECT_TRUE(any_offer_switch);

    scenario_file("offer.dat", " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 2 \r\n");
    read_offer_switches();
    EXPECT_FALSE(any_offer_switch);
    scenario_file("offer.dat", "0 0 0 0 0 1\r\n");
    read_offer_switches();
    EXPECT_TRUE(offer_switch[6]);
    EXPECT_TRUE(any_offer_switch);
}

TEST_F(LineData, AlmDates) {
    struct Case {
        const char* bytes;
        Long year, key;
    };
    // Two-digit years up to 69 fall in the 2000s and those from 70 in the 1900s. The key is year
    // times 10000 plus month times 100 plus day, so 31 December 2069 gives 20691231.
    const Case cases[] = {{" 12 \r\n 31 \r\n69\r\n 1 \r\n 15 \r\n2070\r\n", 2069, 20691231},
                          {" 6 \r\n 30 \r\n70\r\n", 1970, 19700630},
                          {" 3 \r\n 31 \r\n5\r\n", 2005, 20050331}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        scenario_file("almdates.dat", c.bytes);
        read_alm_dates();
        EXPECT_EQ(statement_year, c.year);
        EXPECT_EQ(statement_date_key, c.key);
        EXPECT_EQ(statement_year_2digit, c.year % 100);
    }
    EXPECT_EQ(statement_month, 3);
    EXPECT_EQ(statement_day, 31);
}

// A value out of its range is refused before it reaches the date key (a year
// of 2000000000 overflowed it) and the statement date stays as it was.
TEST_F(LineData, AlmDates_OutOfRangeIsRefusedAndNamed) {
    const struct {
        const char* bytes;
        const char* named;
    } cases[] = {
        {" 12 \r\n 31 \r\n2000000000\r\n", "year 2000000000"},
        {" 12 \r\n 31 \r\n-1\r\n", "year -1"},
        {" 12 \r\n 31 \r\n100\r\n", "year 100"},
        {" 13 \r\n 31 \r\n5\r\n", "month 13"},
        {" 0 \r\n 31 \r\n5\r\n", "month 0"},
        {" 12 \r\n 32 \r\n5\r\n", "day 32"},
        {" 12 \r\n -2147483648 \r\n5\r\n", "day -2147483648"},
    };
    // A good date is read first, so that there is a known key, 20050331, that every refused file
    // must leave alone.
    scenario_file("almdates.dat", " 3 \r\n 31 \r\n5\r\n");
    read_alm_dates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        scenario_file("almdates.dat", c.bytes);
        try {
            read_alm_dates();
            // Reached only if the reader accepted the bad value.
            ADD_FAILURE() << "taken";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::type_mismatch);
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_EQ(statement_date_key, 20050331);
    }
}

// Builds one record of 48 bytes: 3 for the number, 24 for the title, 16 for the short title, 3
// commas and the line end. Text that is too long is cut and shorter text is padded with spaces.
std::string title_record(int line, const std::string& title, const std::string& short_title) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", line);
    std::string full = title, brief = short_title;
    full.resize(24, ' ');
    brief.resize(16, ' ');
    return std::string(number) + "," + full + "," + brief + ",\r\n";
}

TEST_F(LineData, FinanceTitles_ReadByWidthsFromTheScenarioFolder) {
    std::string file;
    for (int line = 1; line <= 119; ++line) {
        // This title and its short title contain a comma or slash and the title fills all 24
        // characters, so splitting the record at commas would cut it at "*New Autos".
        if (line == 2) file += title_record(2, "*New Autos, 60 mos, Used", "Autos, new/used");
        else if (line == 119) file += title_record(119, "TOTAL LIAB. & NET WORTH", "Tot Liab & NW");
        else file += title_record(line, "Line " + std::to_string(line), "L" + std::to_string(line));
    }
    ASSERT_EQ(file.size(), 119u * 48u);
    scenario_file("financex.ttl", file);
    // An empty file would fail to read, so picking this copy by mistake could not go unnoticed.
    dir.write("financex.ttl", "");  // the program folder's copy is not the one read
    data_location = "temp";
    read_finance_titles();
    EXPECT_EQ(finance_title[2], "*New Autos, 60 mos, Used");
    EXPECT_EQ(finance_short_title[2], "Autos, new/used ");
    EXPECT_EQ(finance_line_label[2], "   2 ");
    EXPECT_EQ(finance_title[1], "Line 1                  ");
    EXPECT_EQ(finance_line_label[119], " 119 ");
    EXPECT_EQ(finance_title[119], "TOTAL LIAB. & NET WORTH ");
    EXPECT_EQ(finance_short_title[119], "Tot Liab & NW   ");
}

TEST_F(LineData, FinanceTitles_ShortFileFailsAndKeepsTheTitles) {
    finance_title[5] = "kept";
    // The file stops after two of the 119 records.
    scenario_file("financex.ttl", title_record(1, "Cash", "Cash") + title_record(2, "Autos", "Autos"));
    EXPECT_EQ(error_of([] { read_finance_titles(); }), rt::err::input_past_end);
    EXPECT_EQ(finance_title[5], "kept");
}

TEST_F(LineData, BorrowedFundsTitle) {
    // The title is the first line alone, and what follows it is left unread.
    scenario_file("BORRTIT.DAT", "Advances\r\nignored\r\n");
    read_borr_fund_title();
    EXPECT_EQ(borrowed_funds_title, "Advances");
}

TEST_F(LineData, ScenarioFileExists_UsesTheScenarioFolderAndWildcards) {
    // The case of this name differs from the names asked for below, so the match must ignore case,
    // with and without wildcards.
    scenario_file("FRBONDS.ss2", "");
    dir.write("frmbs.ss2", "");
    data_location = "temp";
    EXPECT_TRUE(scenario_file_exists("frbonds.ss2"));
    EXPECT_TRUE(scenario_file_exists("*.SS2"));
    EXPECT_TRUE(scenario_file_exists("fr?onds.ss2"));
    EXPECT_FALSE(scenario_file_exists("frmbs.ss2"));
    // A scenario folder that is missing gives false and not an error.
    current_scenario = 0;  // ALM00 does not exist
    EXPECT_FALSE(scenario_file_exists("*.ss2"));
}

TEST_F(LineData, MissingFile_FailsWithFileNotFound) {
    // ALM02 exists but this test has put nothing in it, so each reader fails on opening its file.
    EXPECT_EQ(error_of([] { read_alm_dates(); }), rt::err::file_not_found);
    EXPECT_EQ(error_of([] { read_mbls_switches(); }), rt::err::file_not_found);
    EXPECT_EQ(error_of([] { read_borr_fund_title(); }), rt::err::file_not_found);
}

}  // namespace
}  // namespace tessaly::alm
