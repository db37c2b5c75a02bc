// The nine investment formats through their one parser: each fixture against
// its golden staging files, the staging files read back, and the rules the
// formats differ in.
#include "almgui/import/invest_formats.h"

#include <gtest/gtest.h>

#include "almgui/import/import_run.h"
#include "common/csv_text.h"
#include "platform/runtime/encoding.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using dialogs::Answer;

// Each value is cast to size_t to index ParseOutcome::records, so the enumerators have to stay
// usable as positions 0 to 3, in the order 1A to 1D that records[0] and records[3] rely on further
// down.
constexpr InvestPart kParts[] = {InvestPart::Part1A, InvestPart::Part1B, InvestPart::Part1C, InvestPart::Part1D};

// The fixture's leading lines stay in the result, because stage_invest_lines takes the file from
// its first line and skips them itself.
std::vector<std::string> fixture_lines(const std::string& name) {
    return common::csv_lines(test::read_bytes(test::fixture("import/invest/" + name + ".csv")));
}

// The last record gets its CR LF too, and no records give an empty string. These are the bytes
// compared with the golden files and handed to parse_invest_staging.
std::string file_of(const std::vector<std::string>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += r + "\r\n";
    return bytes;
}

// The staged identifiers of a Part, blanks dropped.
std::vector<std::string> ids(const ParseOutcome& out, InvestPart part) {
    std::vector<std::string> result;
    // The identifier fills the first 12 characters of a record and a blank follows it. Trimming
    // the right end only keeps the leading zeros, so "X" comes back as "00000000X".
    for (const auto& r : out.records[static_cast<size_t>(part)]) result.push_back(rt::rtrim(r.substr(0, 12)));
    return result;
}

// A row of `count` empty columns with the given ones filled.
std::string row_with(int count, const std::vector<std::pair<int, std::string>>& filled) {
    // Column numbers count from 1, as in the formats and their messages, and have to lie in 1 to
    // count because nothing checks them here. When a column is given twice the later value wins,
    // which the number-column test uses to overwrite its marker. Values go in unquoted, so one
    // holding commas has to bring its own quotes.
    std::vector<std::string> cols(static_cast<size_t>(count));
    for (const auto& [c, v] : filled) cols[static_cast<size_t>(c - 1)] = v;
    std::string line;
    // The comma goes before every column but the first, so three columns with only the second
    // filled give ",x,".
    for (size_t i = 0; i < cols.size(); ++i) line += (i ? "," : "") + cols[i];
    return line;
}

// Puts the rows behind as many dummy lines as the format skips, so row n is line leading_lines + n
// of the file. The code has to name a known format, since the result of invest_format is
// dereferenced unchecked.
ParseOutcome stage(Integer code, std::vector<std::string> rows) {
    const InvestFormat& f = *invest_format(code);
    std::vector<std::string> lines(static_cast<size_t>(f.leading_lines), "leading line");
    lines.insert(lines.end(), rows.begin(), rows.end());
    return stage_invest_lines(f, lines);
}

// The name picks the fixture, begins the golden file names and becomes the test's name suffix, so
// it may hold only letters, digits and underscores.
struct FormatCase {
    Integer code;
    const char* name;
};
// gtest finds this through the argument's namespace and prints the format's name in place of the
// struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

const FormatCase kFormats[] = {{1, "finser"},        {2, "raymond_james"}, {3, "alloya"},
                               {4, "vining_sparks"}, {5, "amherst"},       {6, "ftn"},
                               {7, "fimac"},         {8, "first_empire"},  {9, "performance_trust"}};

class InvestFormatGolden : public ::testing::TestWithParam<FormatCase> {};

// Two checks for each Part: the staged bytes equal the golden file, and reading and rewriting them
// changes nothing. The second one fails when writer and reader disagree about a width or a number
// form, even if the golden file matches.
TEST_P(InvestFormatGolden, FixtureStagesItsGoldenFilesAndReadsBack) {
    const FormatCase& c = GetParam();
    const ParseOutcome out = stage_invest_lines(*invest_format(c.code), fixture_lines(c.name));
    ASSERT_FALSE(out.failed()) << out.failure;
    for (InvestPart part : kParts) {
        SCOPED_TRACE(invest_staging_name(part));
        const std::string bytes = file_of(out.records[static_cast<size_t>(part)]);
        test_rig::expect_golden(std::string("invest/") + c.name + "." + invest_staging_name(part), bytes);
        // The screens' reader takes every record back as it was written.
        auto read = parse_invest_staging(bytes, part, invest_staging_name(part));
        ASSERT_TRUE(read.ok()) << read.error().message;
        std::vector<std::string> again;
        // The record is rebuilt from its parsed fields alone, so a digit, blank or sign lost by
        // the reader shows up as a byte difference.
        for (const StagedInvestment& h : read.value()) again.push_back(staged_investment_line(h, part));
        EXPECT_BYTES_EQ(bytes, file_of(again));
    }
}

// The generator names each instance after its format, so a failing test ends in "/finser" and not
// in a bare index.
INSTANTIATE_TEST_SUITE_P(EveryFormat, InvestFormatGolden, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the whole import and not just the parser: a CSV is exported and chosen, the answer is
// queued, and the results are read from the scenario's files and the logged messages.
class InvestImport : public test_rig::ImportRig {};

TEST_F(InvestImport, AFinSerRowLandsInPartOneBInTheStagingLayout) {
    const ImportFormat& finser = *import_format(1);
    // The list order is free, as row_with places each value by its column number. Factor 0.85 in
    // column 67 and rate type 0 in column 80 are what send this row to Part 1B.
    std::vector<std::pair<int, std::string>> cols = {
        {1, "12345"}, {3, "FHLMC"}, {46, "250000"}, {7, "\"1,234,567.89\""}, {16, "6/15/2031"}, {13, "4.5"},
        {14, "4.75"}, {52, "12"}, {56, "5.5"}, {49, "1/1/2025"}, {50, "12/1/2030"}, {15, "3/15/2020"},
        {67, "0.85"}, {80, "0"}};
    export_file("finser.csv", test_rig::header_of(finser) + row_with(94, cols) + "\r\n");
    // The file choice and the answer are set before import_investments runs, because the call goes
    // through to its closing message without returning to the test in between.
    choose("finser.csv");
    user.answer(Answer::OK);
    import_investments(1);
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "REMINDER MESSAGE!\n\nIn order to complete the Investment Import Process,\n"
                                "activate the Enter Data screen for Part 1B\n"
                                "and click the Update with Imported Data Command."}));
    // Each value in its print form and one more blank: par " 250  ", book " 1234.568  ".
    std::string expected = "000012345    " + std::string("FHLMC") + std::string(20, ' ') + " ";
    // The amounts are staged in thousands: 250000 gives 250 and 1,234,567.89 gives 1234.568. The
    // maturity 6/15/2031 becomes the three values 6, 15 and 31, while the dates from columns 49,
    // 50 and 15 keep only month and two-digit year, such as 1 and 25 for 1/1/2025.
    for (const char* v : {"250", "1234.568", "6", "15", "31", "4.5", "4.75", "12", "5.5", "1", "25", "12", "30", "3",
                          "20"})
        expected += std::string(" ") + v + "  ";
    EXPECT_BYTES_EQ(expected + "\r\n",
                    scenario_bytes("Part1BInvest.dat"));
    // One flag a line for Parts 1A to 1D; only the second is 1, as only Part 1B received a record.
    EXPECT_EQ(scenario_bytes("InvestImportStatus.dat"), "0\r\n1\r\n0\r\n0\r\n");
    for (const char* empty : {"Part1AInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat"})
        EXPECT_EQ(scenario_bytes(empty), "") << empty;
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "1\r\n");
}

// Runs all the formats in one scenario, so each pass also has to leave the files of the pass
// before it empty.
TEST_F(InvestImport, AHeaderOnlyFileOfEachFormatStagesNothing) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const ImportFormat& f = *import_format(c.code);
        // The header is line lines_before_header + 1. With five leading lines and one line before
        // the header, the loop would run i from 2 to 4 and add three filler lines, so that no
        // filler is taken for a holding.
        std::string bytes = test_rig::header_of(f);
        // FTN Financial's and Performance Trust's header is not their last leading line.
        for (int i = f.lines_before_header + 1; i < invest_format(c.code)->leading_lines; ++i) bytes += "Totals\r\n";
        export_file("header.csv", bytes);
        choose("header.csv");
        // The log lives as long as the test, so without this the messages of the formats already
        // run would be compared as well.
        user.clear_log();
        user.answer(Answer::OK);
        import_investments(c.code);
        EXPECT_EQ(user.texts(), (std::vector<std::string>{"REMINDER MESSAGE!\n\nNo Investments were Imported."}));
        for (InvestPart part : kParts) EXPECT_EQ(scenario_bytes(invest_staging_name(part)), "");
        EXPECT_EQ(scenario_bytes("InvestImportStatus.dat"), "0\r\n0\r\n0\r\n0\r\n");
        for (const char* p : {"1A", "1B", "1C", "1D"})
            EXPECT_EQ(scenario_bytes(std::string("Part") + p + "_update_status.dat"), "0\r\n");
    }
}

TEST_F(InvestImport, ADateOutOfRangeNamesItsLineAndColumn) {
    const ImportFormat& finser = *import_format(1);
    export_file("bad.csv", test_rig::header_of(finser) + row_with(94, {{1, "A1"}}) + "\r\n" +
                               row_with(94, {{1, "A2"}, {16, "40000/1/2030"}}) + "\r\n");
    choose("bad.csv");
    user.answer(Answer::OK);
    import_investments(1);
    EXPECT_EQ(user.texts(),
              (std::vector<std::string>{"Line 3 of the CSV file " + export_path("bad.csv") +
                                        " could not be read: the maturity date \"40000/1/2030\" in column 16 is out "
                                        "of range (Overflow)\nNothing was imported; the data of the last import is "
                                        "kept."}));
    // The row before the bad one read without complaint, yet no staging file appears: the files
    // are written only after the whole CSV has been read.
    EXPECT_FALSE(scenario_has("Part1AInvest.dat"));
}

// A Vining Sparks row of Part 1D: par 3, book 4, coupon 6, yield 7, CPR 8,
// average life 9, spare 14; its mortgage marker (11) only sorts the row.
TEST(InvestFormats, ANumberColumnTakesAWholeNumberAndRefusesAnyOtherText) {
    // Each case overwrites one column of an otherwise good second row. The marker column 11 takes
    // "n/a" because its text only sorts the row, while the same kind of text in a value column is
    // refused.
    const struct {
        int column;
        const char* field;  // as the file holds it
        const char* refused;  // the failure, or nullptr when the row is taken
    } cases[] = {
        {3, "250000", nullptr},
        {3, "\"1,234,567.89\"", nullptr},  // the quoted commas are dropped
        {3, " -1000 ", nullptr},
        {3, "", nullptr},
        {6, "5.25%", nullptr},
        {7, "+4.1", nullptr},
        {8, "1E1", nullptr},
        {4, "99000.", nullptr},  // the point is the number's own
        {11, "n/a", nullptr},
        {3, "$1000", "the par value \"$1000\" in column 3 is not a number"},
        {4, "99000 USD", "the book value \"99000 USD\" in column 4 is not a number"},
        {6, "5.25 %p", "the coupon \"5.25 %p\" in column 6 is not a number"},
        {7, "N/A", "the yield \"N/A\" in column 7 is not a number"},
        {8, "(6)", "the CPR \"(6)\" in column 8 is not a number"},
        {9, "4 yrs", "the average life \"4 yrs\" in column 9 is not a number"},
        {14, "12/31/2030", "the spare value \"12/31/2030\" in column 14 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The first row is good, so a failure has to be pinned on the second. The tested pair
        // stands last in the second row's list so that it replaces the 0.5 when column 11 is under
        // test.
        const ParseOutcome out = stage(4, {row_with(14, {{1, "V1"}, {3, "100000"}, {5, "6/15/2031"}}),
                                           row_with(14, {{1, "V2"},
                                                         {5, "6/15/2031"},
                                                         {11, "0.5"},
                                                         {12, "6/1/2026"},
                                                         {c.column, c.field}})});
        if (!c.refused) {
            EXPECT_FALSE(out.failed()) << out.failure;
            // The records are counted over all the Parts, because changing the marker can move the
            // second row to another Part.
            size_t staged = 0;
            for (const auto& part : out.records) staged += part.size();
            EXPECT_EQ(staged, 2u);
            continue;
        }
        // One leading line plus the second row.
        EXPECT_EQ(out.failed_line, 2 + 1);
        EXPECT_EQ(out.failure, c.refused);
    }
    // The field reads as it always has: thousands, sign and percent.
    const ParseOutcome quoted = stage(4, {row_with(14, {{1, "V1"}, {3, "\"1,234,567.89\""}, {6, "5.25%"}})});
    const auto read = parse_invest_staging(file_of(quoted.records[0]), InvestPart::Part1A, "Part1AInvest.dat");
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read.value().size(), 1u);
    // The record holds three decimals of the thousands, so the value read back may be off by half
    // a unit of the third one.
    EXPECT_NEAR(read.value()[0].par, 1234.568f, 0.0005f);
    // 5.25 has an exact float form, so the exact comparison holds here.
    EXPECT_EQ(read.value()[0].coupon, 5.25f);
}

TEST(InvestFormats, FtnStopsAtTheRuleLineAndPerformanceTrustSkipsFiveLines) {
    const ParseOutcome ftn = stage_invest_lines(*invest_format(6), fixture_lines("ftn"));
    size_t staged = 0;
    for (const auto& r : ftn.records) staged += r.size();
    EXPECT_EQ(staged, 5u) << "the five holdings before the rule line, nothing after it";

    // Eight "=" are an identifier like any other.
    const ParseOutcome eight = stage(6, {row_with(18, {{1, "========"}}), row_with(18, {{1, "X"}})});
    // Identifiers are filled with zeros to nine characters, one for the eight "=" and eight for
    // "X". That X is staged as well shows that the row before it did not end the file.
    EXPECT_EQ(ids(eight, InvestPart::Part1A), (std::vector<std::string>{"0========", "00000000X"}));

    // Rows in the first five lines of a Performance Trust file are never read.
    const std::string holding = row_with(91, {{3, "PT1"}, {37, "BUL"}, {76, "Fixed Rate"}});
    // The skipped lines are copies of a valid holding, so reading even one of them would add a
    // second PT1 to the result.
    std::vector<std::string> lines(5, holding);
    lines.push_back(holding);
    const ParseOutcome trust = stage_invest_lines(*invest_format(9), lines);
    EXPECT_EQ(ids(trust, InvestPart::Part1A), (std::vector<std::string>{"000000PT1"}));
}

TEST(InvestFormats, MarkersSendARowToItsPartOrNowhere) {
    struct Case {
        const char* name;
        Integer code;
        std::vector<std::pair<int, std::string>> cols;
        int part;  // 0..3 for 1A..1D, -1 nowhere
    };
    // Text markers are compared by exact case. The numbers do not mean the same in every format:
    // with a rate marker alone FIMAC goes to Part 1C, while Alloya's Variable and Amherst's reset
    // date go to Part 1D. A change to one format's rule cannot simply be carried over to another.
    const Case cases[] = {
        {"FinSer half factor, no rate type", 1, {{67, "0.5"}}, 1},
        {"FinSer negative rate type", 1, {{67, "0.5"}, {80, "-1"}}, -1},
        {"FinSer both numbers above zero", 1, {{67, "1"}, {80, "3"}}, 3},
        {"Raymond James F and 1", 2, {{175, "F"}, {47, "1"}}, 0},
        {"Raymond James F and .85", 2, {{175, "F"}, {47, "0.85"}}, 1},
        {"Raymond James lower-case f", 2, {{175, "f"}, {47, "1"}}, -1},
        {"Alloya Fixed among blanks", 3, {{34, "  Fixed  "}, {48, "2"}}, 0},
        {"Alloya FIXED", 3, {{34, "FIXED"}, {48, "2"}}, -1},
        {"Alloya Variable, no factor", 3, {{34, "Variable"}}, 3},
        {"Vining Sparks factor and reset", 4, {{11, "0.734"}, {12, "06/01/2026"}}, 3},
        {"Vining Sparks negative factor", 4, {{11, "-0.1"}}, -1},
        {"Amherst empty factor, reset", 5, {{23, "6/1/2026"}}, 3},
        {"Amherst factor 1", 5, {{45, "1"}}, 0},
        {"FTN factor, no rate", 6, {{1, "F1"}, {12, "0.9"}}, 1},
        {"FIMAC rate only", 7, {{1, "F2"}, {11, "VR"}}, 2},
        {"First Empire Fixed", 8, {{54, "X"}, {7, "Fixed"}}, 1},
        {"First Empire fixed", 8, {{54, "X"}, {7, "fixed"}}, -1},
        {"First Empire no marker", 8, {{7, "Variable"}}, -1},
        {"Performance Trust BUL floating", 9, {{37, "BUL"}, {76, "Floating Rate"}}, 2},
        {"Performance Trust other floating", 9, {{37, "ABS"}, {76, "Floating Rate"}}, 3},
        {"Performance Trust Fixed", 9, {{37, "BUL"}, {76, "Fixed"}}, -1},
        {"Raymond James short row", 2, {{1, "RJ"}, {47, "1"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InvestFormat& f = *invest_format(c.code);
        const ParseOutcome out = stage(c.code, {row_with(f.columns, c.cols)});
        // A row that belongs nowhere is dropped silently and is no parse failure.
        ASSERT_FALSE(out.failed()) << out.failure;
        // The row has to be in its own Part and in no other; with part -1 the comparison is false
        // for each p, so all four lists have to be empty.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(out.records[static_cast<size_t>(p)].size(), p == c.part ? 1u : 0u) << p;
    }
    // A Raymond James row cut short of its 175 columns has no rate type.
    const ParseOutcome short_row = stage(2, {"RJ1,F,F,F"});
    for (const auto& r : short_row.records) EXPECT_TRUE(r.empty());
}

TEST(InvestFormats, ValuesAFormatDoesNotCarryAreItsConstants) {
    // FIMAC: CPR -1 whatever column 8 holds; no payment window, spare 0.
    const ParseOutcome fimac =
        stage(7, {row_with(12, {{1, "F1"}, {8, "12.5"}, {9, "4"}, {10, "CMO"}, {11, "11/01/2026"}})});
    // The reset date in column 11 makes this a Part 1D record; reading the staged text back checks
    // the constants as the screens would receive them.
    auto read = parse_invest_staging(file_of(fimac.records[3]), InvestPart::Part1D, "Part1DInvest.dat");
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read.value().size(), 1u);
    const StagedInvestment& h = read.value()[0];
    EXPECT_EQ(h.cpr, -1);
    EXPECT_EQ(h.average_life, 4);
    EXPECT_EQ(h.window_start, MonthYear{});
    EXPECT_EQ(h.window_end, MonthYear{});
    // The day is dropped and the year cut to two digits, so 11/01/2026 gives 11 and 26.
    EXPECT_EQ(h.dated, (MonthYear{11, 26}));
    EXPECT_EQ(h.spare, 0);

    // Vining Sparks: the reset date is its rate-type column.
    const ParseOutcome vining = stage(4, {row_with(14, {{1, "V1"}, {11, "0.734"}, {12, "06/01/2026"}, {14, "2.5"}})});
    read = parse_invest_staging(file_of(vining.records[3]), InvestPart::Part1D, "Part1DInvest.dat");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value()[0].dated, (MonthYear{6, 26}));
    EXPECT_EQ(read.value()[0].window_start, MonthYear{});
    EXPECT_EQ(read.value()[0].spare, 2.5f);
}

TEST(InvestStaging, TheReaderRefusesWhatIsNoRecordOfThePart) {
    // A Part 1A record: a 12-character identifier and a 25-character description, each followed by
    // a blank, then seven values: par, book, maturity month, day and year, coupon, yield.
    const std::string good = "000012345    FHLMC                      250  1234.568  6  15  31  4.5  4.75  \r\n";
    auto ok = parse_invest_staging(good, InvestPart::Part1A, "Part1AInvest.dat");
    ASSERT_TRUE(ok.ok()) << ok.error().message;
    EXPECT_EQ(ok.value()[0].id, "000012345");
    EXPECT_EQ(ok.value()[0].description, "FHLMC");
    EXPECT_FLOAT_EQ(ok.value()[0].book, 1234.568f);

    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // The 1B case cuts the CR LF off the good record and adds three values, making 10. In the
    // letter case the first line is good, yet the whole file is refused. The overflow text is
    // taken from the runtime error itself, so the two wordings cannot drift apart.
    const Case cases[] = {
        {"short", "000012345    FHLMC\r\n", "Part1AInvest.dat, line 1: the record is too short."},
        {"a 1B record", good.substr(0, good.size() - 2) + "1 2 3 \r\n",
         "Part1AInvest.dat, line 1: the record holds 10 values instead of 7."},
        {"a letter", good + "000012345    FHLMC                      250  x  6  15  31  4.5  4.75  \r\n",
         "Part1AInvest.dat, line 2: \"x\" is not a number."},
        // Named by the runtime's own words, where the loan staging files say
        // "a value is out of range.".
        {"a month beyond 16 bits",
         "000012345    FHLMC                      250  1234.568  99999  15  31  4.5  4.75  \r\n",
         "Part1AInvest.dat, line 1: " + std::string(rt::RuntimeError(rt::err::overflow).what())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = parse_invest_staging(c.bytes, InvestPart::Part1A, "Part1AInvest.dat");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.message);
    }
}

class InvestStagingFile : public test_rig::ImportRig {};

// A missing file is an empty result and no error. The second call sees the file put there in
// between, so the reader goes back to the disk each time. The record's values 1 to 7 equal their
// positions, which makes the yield the seventh.
TEST_F(InvestStagingFile, AMissingFileHoldsNoRecords) {
    auto r = read_invest_staging(InvestPart::Part1C);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().empty());
    scenario_file("Part1CInvest.dat", "000000001    X                          1  2  3  4  5  6  7  \r\n");
    r = read_invest_staging(InvestPart::Part1C);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.value().size(), 1u);
    EXPECT_EQ(r.value()[0].yield, 7);
}

}  // namespace
}  // namespace tessaly::alm::import
