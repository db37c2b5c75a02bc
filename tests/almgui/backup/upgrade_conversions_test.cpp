/*
 * Runs the data-file conversions of the scenario upgrade one by one on bytes held in memory and
 * compares what they write with stored golden files. Conversions of one file into one file are
 * rows of a table, and each row runs twice: on its whole input, then on the first half of it.
 * Functions that write a new file without reading one have a second table. The split of one file
 * into two has tests of its own, since it fills two writers, and a few small cases at the end pin
 * down a single row and the empty file.
 */
#include "almgui/backup/upgrade_conversions.h"

#include <gtest/gtest.h>

#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using test::fixture;
using test::golden;
using test::read_bytes;

// An error the conversion throws passes through to the caller, and whatever was written to the
// local writer by then is dropped with it.
std::string converted_by(Conversion conversion, const std::string& input) {
    rt::TextReader in = rt::TextReader::from_bytes(input, "input");
    UpgradeWriter out;
    conversion(in, out);
    return out.bytes();
}

// The name ends up in the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
struct ConversionCase {
    const char* name;
    Conversion conversion;
    const char* input;   // under tests/fixtures/upgrade
    const char* output;  // under tests/golden/upgrade
};

// Rows may share an input or a golden file. Both the 930 and the 1012 prepay conversions must give
// prepay_930.dat, and set_total_liabilities_title must reach the same financex_1013.ttl from two
// different inputs.
const ConversionCase conversion_cases[] = {
    {"Prepay930", reset_prepay_speeds_930, "prepay_old.dat", "prepay_930.dat"},
    {"Prepay1012SameSpeedsAs930", reset_prepay_speeds_1012, "prepay_old.dat", "prepay_930.dat"},
    {"Prepay1014", reset_prepay_speeds_1014, "prepay_old.dat", "prepay_1014.dat"},
    {"Prepay1016", reset_prepay_speeds_1016, "prepay_old.dat", "prepay_1016.dat"},
    {"Shock932", add_shock_lines_932, "shock_20.dat", "shock_932.dat"},
    {"Shock936", insert_shock_line_936, "shock_26.dat", "shock_936.dat"},
    {"IndexNames1015", add_index_rate_names, "index_9.dat", "index_1015.dat"},
    {"FmvincOfferRate931", add_offer_rate_field, "fmvinc_930.dat", "fmvinc_931.dat"},
    {"Feeexp2Rows1024", widen_feeexp2_rows, "feeexp2_1023.dat", "feeexp2_1024.dat"},
    {"DecayQuarters920", extend_decay_quarters, "decay_910.dat", "decay_920.dat"},
    {"Convswch1025", add_convexity_switches, "convswch_1024.dat", "convswch_1025.dat"},
    {"Certwith935", duplicate_certwith_rates, "certwith_934.dat", "certwith_935.dat"},
    {"Stress1023", add_stress_other_rows, "stress_1022.dat", "stress_1023.dat"},
    {"TotalLiabilitiesAdded", set_total_liabilities_title, "financex_118.ttl", "financex_1013.ttl"},
    {"TotalLiabilitiesReplaced", set_total_liabilities_title, "financex_119.ttl", "financex_1013.ttl"},
    {"ShareDraftsTitle1027", set_share_drafts_title, "financex_119.ttl", "financex_1027.ttl"},
    {"Part1GStaging1026", widen_part1g_staging, "Part1GMBLS_1025.dat", "Part1GMBLs_1026.dat"},
    {"Part1HStaging1026", widen_part1h_staging, "Part1HMBLS_1025.dat", "Part1HMBLs_1026.dat"},
    {"IncomeGrfTitle920", add_income_grf_title, "income_910.grf", "income_920.grf"},
};

// A row added to the table goes through both tests below, so its input must also fail with "input
// past end" when halved.
class FileConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FileConversion, MatchesGoldenByteForByte) {
    const ConversionCase& c = GetParam();
    EXPECT_BYTES_EQ(read_bytes(golden(std::string("upgrade/") + c.output)),
                    converted_by(c.conversion, read_bytes(fixture(std::string("upgrade/") + c.input))));
}

// Half a file is what a write cut short leaves; the conversion must stop on it
// (the step then keeps the old file) rather than write a short new one.
TEST_P(FileConversion, InputCutInHalf_StopsWithInputPastEnd) {
    const ConversionCase& c = GetParam();
    const std::string input = read_bytes(fixture(std::string("upgrade/") + c.input));
    try {
        // The half is counted in bytes and rounded down, so the cut may fall inside a line. The
        // result is ignored: reaching the next line at all is the failure.
        converted_by(c.conversion, input.substr(0, input.size() / 2));
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::input_past_end);
    }
}

// The row's name replaces the default index, giving for example
// Upgrade/FileConversion.MatchesGoldenByteForByte/Prepay930.
INSTANTIATE_TEST_SUITE_P(Upgrade, FileConversion, ::testing::ValuesIn(conversion_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fill function takes a writer and no reader, so these cases have no input to cut short.
struct CreatedFileCase {
    const char* name;
    void (*fill)(UpgradeWriter&);
    const char* output;
};

const CreatedFileCase created_cases[] = {
    {"Convswch930", write_convswch_zeros, "convswch_930.dat"},
    {"Offer931", write_offer_switch_zero, "offer_931.dat"},
    {"Offer934", write_offer_switches_zero, "offer_934.dat"},
    {"FrmbsyldDefaults932", write_frmbsyld_defaults, "frmbsyld_defaults.dat"},
    {"FrmbsyldZeroTable", write_frmbsyld_zero_table, "frmbsyld_zero.dat"},
    {"IndexDefaults", write_index_rate_defaults, "index_defaults.dat"},
    {"Part1GTitles", write_part1g_titles, "pt1gttl.dat"},
    {"Part1HTitles", write_part1h_titles, "pt1httl.dat"},
};

class CreatedFile : public ::testing::TestWithParam<CreatedFileCase> {};

TEST_P(CreatedFile, MatchesGoldenByteForByte) {
    UpgradeWriter out;
    GetParam().fill(out);
    EXPECT_BYTES_EQ(read_bytes(golden(std::string("upgrade/") + GetParam().output)), out.bytes());
}

INSTANTIATE_TEST_SUITE_P(Upgrade, CreatedFile, ::testing::ValuesIn(created_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitShockIndex, SendsLinesToShockAndIndexAsTheOldLayoutHeldThem) {
    rt::TextReader in = rt::TextReader::from_bytes(read_bytes(fixture("upgrade/shock_27.dat")));
    UpgradeWriter shock;
    UpgradeWriter index;
    split_shock_index(in, shock, index);
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/shock_1010.dat")), shock.bytes());
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/index_1010.dat")), index.bytes());
}

// The same shock_26.dat is a complete input for insert_shock_line_936 in the table above; for the
// split it ends too early.
TEST(SplitShockIndex, TwentySixLines_StopsWithInputPastEnd) {
    rt::TextReader in = rt::TextReader::from_bytes(read_bytes(fixture("upgrade/shock_26.dat")));
    UpgradeWriter shock;
    UpgradeWriter index;
    try {
        split_shock_index(in, shock, index);
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::input_past_end);
    }
}

TEST(Feeexp2Rows, FirstPairIsWrittenTwiceAndTheOthersOnce) {
    // The row of the worked example: (1, 2.5), (0, 3), (1, 4), (0, 5), (1, 6).
    const std::string zeros = " 0  0  0  0  0  0  0  0  0  0 \r\n";
    const std::string out = converted_by(widen_feeexp2_rows, " 1  2.5  0  3  1  4  0  5  1  6 \r\n" + zeros + zeros + zeros);
    // Only the first output row is compared, spacing included: ten values become twelve, because
    // the pair 1, 2.5 appears twice.
    EXPECT_EQ(out.substr(0, out.find("\r\n")), " 1   2.5   1   2.5   0   3   1   4   0   5   1   6   ");
}

// Zero bytes count as a valid staging file, not as one cut short: an "input past end" error here
// would escape converted_by and fail the test.
TEST(StagingFiles, EmptyStagingFileStaysEmpty) {
    EXPECT_EQ(converted_by(widen_part1g_staging, ""), "");
    EXPECT_EQ(converted_by(widen_part1h_staging, ""), "");
}

}  // namespace
}  // namespace tessaly::alm
