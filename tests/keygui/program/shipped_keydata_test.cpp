// The key data shipped in defaults/program/keydata, read as each file's
// screen and the run read it: the layouts and line counts of the current
// key-data version, a Part 1 that balances in every quarter (else the first
// Analyze stops), derived rows that the screens' own derivations leave as
// they are, and dates that match the sample scenario, so the transfers can
// be tried at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/textfile.h"

namespace {

namespace fs = std::filesystem;
using tessaly::rt::TextReader;

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";
const fs::path keydata = shipped / "keydata";

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's lines without their CR LF; every line must end in CR LF.
std::vector<std::string> lines_of(const fs::path& p) {
    const std::string b = bytes_of(p);
    std::vector<std::string> out;
    size_t at = 0;
    while (at < b.size()) {
        const size_t end = b.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << p.filename() << ": a line without CR LF at the end";
            break;
        }
        out.push_back(b.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Values read one after another as the screens read them.
std::vector<double> values_of(const fs::path& p, int count) {
    TextReader in(p.string());
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(in.input_double());
    EXPECT_TRUE(in.rest().find_first_not_of(" \r\n") == std::string::npos) << p.filename() << ": more than " << count;
    return out;
}

// Values of a line of a whole-line layout (16 per line).
std::vector<std::vector<double>> rows_of(const fs::path& p, int rows) {
    const std::vector<double> v = values_of(p, rows * 16);
    std::vector<std::vector<double>> out(rows);
    for (int r = 0; r < rows; ++r) out[r].assign(v.begin() + r * 16, v.begin() + (r + 1) * 16);
    return out;
}

struct FileCase {
    const char* file;
    int lines;
    int values;  // read value by value; 0: not a file of values
};

TEST(ShippedKeyData, EveryFileHasItsLinesAndValues) {
    const FileCase cases[] = {
        {"keyfinc.dat", 32, 32 * 16}, {"ytdinc.dat", 16, 16 * 16}, {"loansal.dat", 6, 6 * 16},
        {"histalm.dat", 7, 7 * 16},   {"histprt.dat", 1, 1},       {"keygrwth.dat", 2, 2},
        {"krdates.dat", 2, 6},        {"ytddate.dat", 1, 3},       {"lnsldate.dat", 1, 3},
        {"histdate.dat", 1, 3},       {"version.dat", 1, 1},       {"keypeer.dat", 59, 0},
        {"keyratio.ttl", 59, 0},      {"kr1rowt.ttl", 32, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::exists(keydata / c.file));
        EXPECT_EQ(lines_of(keydata / c.file).size(), static_cast<size_t>(c.lines));
        if (c.values) values_of(keydata / c.file, c.values);
    }
    EXPECT_TRUE(fs::is_directory(shipped / "krgraphs"));
}

TEST(ShippedKeyData, VersionIsTheCurrentKeyDataVersion) {
    EXPECT_EQ(bytes_of(keydata / "version.dat"), "1027\r\n");
    EXPECT_EQ(TextReader((keydata / "version.dat").string()).input_integer(), 1027);
}

TEST(ShippedKeyData, RatioTitlesAreFiftyNineRecordsOfFortySevenCharacters) {
    const auto lines = lines_of(keydata / "keyratio.ttl");
    ASSERT_EQ(lines.size(), 59u);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        SCOPED_TRACE("line " + std::to_string(k + 1) + ": " + l);
        ASSERT_EQ(l.size(), 47u);
        // The grid tells a ratio row by the number its first three characters read as.
        EXPECT_GT(std::atof(l.substr(0, 3).c_str()), 0.0);
        EXPECT_EQ(l.substr(33), ",            ,");
    }
    // The lines the upgrade inserts, where it inserts them.
    EXPECT_EQ(lines[45], "44aNet Rev Growth-Oper Exp Growth,            ,");
    EXPECT_EQ(lines[46], "44bPre-Provision Income ($000s)  ,            ,");
    EXPECT_EQ(lines[47], "44cPre-Provision ROA             ,            ,");
}

TEST(ShippedKeyData, PeerRatiosCarryTheirDateAndOneValueOrNAEach) {
    const auto lines = lines_of(keydata / "keypeer.dat");
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "12" + std::string(12, ' ') + "24");
    // The unit each ratio is written with: "%" but for these.
    auto unit = [](int k) -> char {
        if (k == 49) return 'M';
        for (int blank : {40, 42, 44, 47, 50, 51, 53, 54, 55, 56, 57})
            if (k == blank) return ' ';
        return '%';
    };
    for (int k = 1; k <= 58; ++k) {
        const std::string& l = lines[static_cast<size_t>(k)];
        SCOPED_TRACE("ratio " + std::to_string(k) + ": '" + l + "'");
        if (l == "N/A") continue;
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), unit(k));
        const std::string number = l.substr(0, l.size() - 1);
        char* end = nullptr;
        std::strtod(number.c_str(), &end);
        EXPECT_EQ(*end, '\0') << "not a plain number before its unit";
    }
}

TEST(ShippedKeyData, FinancialDataBalanceInEveryQuarterAndTotalsAdd) {
    const auto rows = rows_of(keydata / "keyfinc.dat", 32);
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE("column " + std::to_string(c + 1));
        auto at = [&](int line) { return rows[static_cast<size_t>(line - 1)][static_cast<size_t>(c)]; };
        EXPECT_EQ(at(4), at(2) - at(3));                                  // 2c net loans
        EXPECT_EQ(at(8), at(1) + at(4) + at(5) + at(6) + at(7));          // 6 total assets
        EXPECT_EQ(at(16), at(9) + at(10) + at(11) + at(12) + at(13) + at(14) + at(15));  // 14
        EXPECT_EQ(at(8), at(16)) << "an unbalanced column stops Analyze";
        EXPECT_EQ(at(20), at(17) + at(18) + at(19));                      // 18 gross income
        EXPECT_EQ(at(24), at(20) - at(21) - at(22) - at(23));             // 22 net income
        for (int line = 1; line <= 32; ++line) EXPECT_EQ(at(line), std::round(at(line))) << "line " << line;
    }
}

TEST(ShippedKeyData, Part1ColumnOneIsTheSampleScenariosStatement) {
    const auto rows = rows_of(keydata / "keyfinc.dat", 32);
    const std::vector<double> finance = values_of(shipped / "ALM01" / "finance.dat", 119);
    auto line = [&](int l) { return finance[static_cast<size_t>(l - 1)]; };
    // The balance-sheet transfer's rows: file line, statement line(s).
    const std::vector<std::pair<int, double>> transfer{
        {1, line(1)},   {2, line(26) + line(45)}, {3, line(46)},  {5, line(69)},  {6, line(79)},
        {7, line(78)},  {9, line(85)},            {10, line(91)}, {11, line(97)}, {12, line(104)},
        {13, line(111)}, {14, line(114)},         {15, line(118)}};
    for (const auto& [file_line, value] : transfer)
        EXPECT_EQ(rows[static_cast<size_t>(file_line - 1)][0], value) << "keyfinc.dat line " << file_line;
}

// The twelve-month figures of Parts 2 and 3 as their screens derive them for
// a December quarter: a December column takes its own year to date, another
// adds the preceding December and takes off the same quarter a year before;
// columns 13 to 16 hold 0.
void expect_twelve_months(const std::vector<std::vector<double>>& ytd, const std::vector<std::vector<double>>& ltm) {
    for (size_t s = 0; s < ytd.size(); ++s) {
        for (int t = 1; t <= 16; ++t) {
            SCOPED_TRACE("row " + std::to_string(s + 1) + " column " + std::to_string(t));
            const int quarter = ((4 - t) % 4 + 4) % 4 + 1;
            double expected = 0;
            if (t <= 12) {
                auto y = [&](int col) { return ytd[s][static_cast<size_t>(col - 1)]; };
                expected = quarter == 4 ? y(t) : y(t) + y(t + quarter) - y(t + 4);
            }
            EXPECT_EQ(ltm[s][static_cast<size_t>(t - 1)], expected);
        }
    }
}

TEST(ShippedKeyData, YearToDateFilesHoldTheirOwnDerivations) {
    const auto ytdinc = rows_of(keydata / "ytdinc.dat", 16);
    for (int c = 0; c < 16; ++c) {
        auto at = [&](int r) { return ytdinc[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
        EXPECT_EQ(at(3), at(0) + at(1) + at(2)) << "gross income, column " << c + 1;
        EXPECT_EQ(at(7), at(3) - at(4) - at(5) - at(6)) << "net income, column " << c + 1;
    }
    expect_twelve_months({ytdinc.begin(), ytdinc.begin() + 8}, {ytdinc.begin() + 8, ytdinc.end()});

    const auto loansal = rows_of(keydata / "loansal.dat", 6);
    expect_twelve_months({loansal.begin(), loansal.begin() + 3}, {loansal.begin() + 3, loansal.end()});

    // Part 1's income and charge-off lines are what its transfers take over.
    const auto keyfinc = rows_of(keydata / "keyfinc.dat", 32);
    const int income_lines[] = {17, 18, 19, 20, 21, 22, 23, 24};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(keyfinc[income_lines[i] - 1], ytdinc[8 + i]) << "keyfinc line " << income_lines[i];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keyfinc[29 + i], loansal[3 + i]) << "keyfinc line " << 30 + i;
}

TEST(ShippedKeyData, HistoricalResultsAndGrowthGoals) {
    const auto lines = lines_of(keydata / "histalm.dat");
    ASSERT_EQ(lines.size(), 7u);
    const auto hist = rows_of(keydata / "histalm.dat", 7);
    for (double bp : hist[6]) EXPECT_EQ(bp, std::round(bp)) << "basis points are whole numbers";
    EXPECT_EQ(TextReader((keydata / "histprt.dat").string()).input_integer(), 1);
    EXPECT_EQ(bytes_of(keydata / "keygrwth.dat"), " 5 \r\n 4.5 \r\n");
}

TEST(ShippedKeyData, EveryQuarterDateIsTheSampleScenariosStatementDate) {
    const std::vector<double> scenario = values_of(shipped / "ALM01" / "almdates.dat", 6);
    const std::vector<double> quarter_end{scenario[0], scenario[1], scenario[2]};
    EXPECT_EQ(quarter_end, (std::vector<double>{12, 31, 24}));
    // Month and day in print form, each filling its 14-column zone, then the year.
    const std::string line = " 12" + std::string(11, ' ') + " 31" + std::string(11, ' ') + "24\r\n";
    EXPECT_EQ(bytes_of(keydata / "krdates.dat").substr(0, line.size()), line);
    for (const char* file : {"ytddate.dat", "lnsldate.dat", "histdate.dat"}) EXPECT_EQ(bytes_of(keydata / file), line) << file;
    // The run date is on or after the statement date.
    const std::vector<double> run = values_of(keydata / "krdates.dat", 6);
    EXPECT_EQ((std::vector<double>{run[3], run[4], run[5]}), (std::vector<double>{1, 15, 25}));
}

}  // namespace
