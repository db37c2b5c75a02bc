#include "almgui/backup/holdings_upgrades.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "almgui/backup/upgrade.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using test::fixture;
using test::golden;
using test::read_bytes;

using Files = std::map<std::string, std::string>;

Files files_of(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = read_bytes(entry.path());
    }
    return files;
}

std::string holdings_fixture(const std::string& name) { return read_bytes(fixture("upgrade/holdings/" + name)); }

std::string converted(Conversion conversion, const std::string& input) {
    rt::TextReader in = rt::TextReader::from_bytes(input, "input");
    UpgradeWriter out;
    conversion(in, out);
    return out.bytes();
}

// The error number a conversion stops with; 0 when it runs through.
int conversion_error(Conversion conversion, const std::string& input) {
    try {
        converted(conversion, input);
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A scenario folder for the conversions that read its prepay.dat, and for
// whole upgrades with the conversions the program installs.
class HoldingsUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        fs::create_directory(dir / "ALM01");
        put("prepay.dat", read_bytes(fixture("upgrade/scenario_936/prepay.dat")));
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
    }
    void TearDown() override { reset_program_state(); }

    void scenario(const std::string& fixture_name, const std::string& version) {
        for (const auto& [name, bytes] : files_of(fixture("upgrade/" + fixture_name))) put(name, bytes);
        put("version.dat", version + "\r\n");
    }
    void put(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string get(const std::string& name) { return dir.read("ALM01/" + name); }
    Files scenario_files() { return files_of(dir / "ALM01"); }

    test::TempDir dir{test::memory_scratch_base()};
    dialogs::ScriptedUser user;
};

// ---- Each conversion, byte for byte ------------------------------------------------

struct GoldenCase {
    const char* name;
    Conversion conversion;
    const char* input;   // tests/fixtures/upgrade/holdings, the old layout
    const char* output;  // tests/golden/upgrade/holdings, the new one
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase golden_cases[] = {
    // Book value after par; a step table only behind a callable step-up.
    {"Frbonds920", upgrade_frbonds_920, "frbonds_910.dat", "frbonds_920.dat"},
    {"Frbonds936", upgrade_frbonds_936, "frbonds_935.dat", "frbonds_936.dat"},
    // Types of call 9 kept, 10 and 11 raised; the step tables follow them.
    {"Frbonds1013", upgrade_frbonds_1013, "frbonds_1012.dat", "frbonds_1013.dat"},
    // A 25th issuer character is lost; the record ends without a blank.
    {"Frmbs920", upgrade_frmbs_920, "frmbs_910.dat", "frmbs_920.dat"},
    // Modes 6 and 13 give a CPR of 0, 7 and 12 the mean of their line.
    {"Frmbs930", upgrade_frmbs_930, "frmbs_920.dat", "frmbs_930.dat"},
    // Average life 0.0 for the types 1 to 3, -99.0 above; fields reordered.
    {"Frmbs932", upgrade_frmbs_932, "frmbs_931.dat", "frmbs_932.dat"},
    {"Frmbs936", upgrade_frmbs_936, "frmbs_935.dat", "frmbs_936.dat"},
    // 2 becomes 14, 13 becomes 12, 14 becomes 4, no type stays none.
    {"Frmbs1010", upgrade_frmbs_1010, "frmbs_936.dat", "frmbs_1010.dat"},
    {"Vrbonds920", upgrade_vrbonds_920, "vrbonds_910.dat", "vrbonds_920.dat"},
    {"Vrbonds936", upgrade_vrbonds_936, "vrbonds_935.dat", "vrbonds_936.dat"},
    // 1 stays, 2 to 5 become 4 to 7; the cap tables stay with their rows.
    {"Vrbonds1013", upgrade_vrbonds_1013, "vrbonds_1012.dat", "vrbonds_1013.dat"},
    // Face values beyond 16 bits.
    {"Vrmbs920", upgrade_vrmbs_920, "vrmbs_910.dat", "vrmbs_920.dat"},
    {"Vrmbs930", upgrade_vrmbs_930, "vrmbs_920.dat", "vrmbs_930.dat"},
    // ARM gets average life 0.0, the others -99.0; index and margin -99; the
    // two further values go.
    {"Vrmbs933", upgrade_vrmbs_933, "vrmbs_932.dat", "vrmbs_933.dat"},
    {"Vrmbs936", upgrade_vrmbs_936, "vrmbs_935.dat", "vrmbs_936.dat"},
    // 13 becomes 2, 10 becomes 15; the reset date moves in front of the floor.
    {"Vrmbs1010", upgrade_vrmbs_1010, "vrmbs_936.dat", "vrmbs_1010.dat"},
    // 0 and 8 stay, 9 and 15 move up.
    {"Vrmbs1017", upgrade_vrmbs_1017, "vrmbs_1016.dat", "vrmbs_1017.dat"},
    // 9 becomes no type at 1011 and is kept at 1012.
    {"Borrow1011", upgrade_borrow_1011, "borrow_1010.dat", "borrow_1011.dat"},
    {"Borrow1012", upgrade_borrow_1012, "borrow_1011.dat", "borrow_1012.dat"},
};

class HoldingsGolden : public HoldingsUpgrade, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(HoldingsGolden, MatchesGoldenByteForByte) {
    const GoldenCase& c = GetParam();
    test::expect_golden(std::string("upgrade/holdings/") + c.output,
                        converted(c.conversion, holdings_fixture(c.input)));
}

INSTANTIATE_TEST_SUITE_P(Upgrade, HoldingsGolden, ::testing::ValuesIn(golden_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldingsUpgrade, EveryConversion_WritesAnEmptyFileBackAsTheSameTwoLines) {
    for (const NamedHoldingsUpgrade& u : holdings_upgrades()) {
        SCOPED_TRACE(std::string(u.name));
        EXPECT_EQ(converted(u.conversion, "0\r\n0\r\n"), " 0 \r\n 0 \r\n");
    }
}

TEST_F(HoldingsUpgrade, EveryConversionTheStepsName_IsInstalledByDefault) {
    ASSERT_EQ(holdings_upgrades().size(), 19u);
    ASSERT_EQ(holdings_conversion_names().size(), 19u);
    for (const NamedHoldingsUpgrade& u : holdings_upgrades()) {
        SCOPED_TRACE(std::string(u.name));
        EXPECT_NE(u.conversion, nullptr);
        EXPECT_EQ(holdings_conversion(u.name), u.conversion);
    }
}

// A file whose rows were kept in the grid's sheet has no records to convert;
// what follows its two lines goes through untouched.
TEST_F(HoldingsUpgrade, FileWithRowsInTheSheet_KeepsWhatFollowsItsTwoLines) {
    EXPECT_EQ(converted(upgrade_frbonds_920, "2\r\n3\r\nnot a record\r\n"), " 2 \r\n 3 \r\nnot a record\r\n");
}

// ---- Files that do not match their layout ---------------------------------------------

std::string replace_first(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The file without its last n lines.
std::string without_last_lines(std::string text, int n) {
    for (int i = 0; i < n; ++i) text.erase(text.rfind("\r\n", text.size() - 3) + 2);
    return text;
}

struct FaultCase {
    const char* name;
    Conversion conversion;
    std::string input;
    int error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::vector<FaultCase> fault_cases() {
    const std::string frbonds = holdings_fixture("frbonds_910.dat");
    const std::string vrbonds = holdings_fixture("vrbonds_1012.dat");
    const std::string frmbs = holdings_fixture("frmbs_936.dat");
    const std::string vrmbs = holdings_fixture("vrmbs_932.dat");
    const std::string borrow = holdings_fixture("borrow_1010.dat");
    return {
        {"FewerRecordsThanTheCount", upgrade_frbonds_920, without_last_lines(frbonds, 1), rt::err::input_past_end},
        {"StepTableCutShort", upgrade_frbonds_920, without_last_lines(frbonds, 2), rt::err::input_past_end},
        {"CapTableCutShort", upgrade_vrbonds_1013, without_last_lines(vrbonds, 1), rt::err::input_past_end},
        {"RecordLineCutShort", upgrade_vrmbs_933, vrmbs.substr(0, vrmbs.size() - 10) + "\r\n",
         rt::err::input_past_end},
        {"LetterInANumber", upgrade_frmbs_1010, replace_first(frmbs, " 980.5 ", " 98O.5 "), rt::err::type_mismatch},
        {"FieldMoreThanTheLayout", upgrade_borrow_1011, replace_first(borrow, " 0  \r\n", " 0   7 \r\n"),
         rt::err::type_mismatch},
        {"MoreRecordsThanTheCount", upgrade_frbonds_920, replace_first(frbonds, "\r\n 4 \r\n", "\r\n 3 \r\n"),
         rt::err::type_mismatch},
        {"NegativeCount", upgrade_borrow_1011, replace_first(borrow, "\r\n 4 \r\n", "\r\n-4 \r\n"),
         rt::err::type_mismatch},
        {"TypeThe932ListLacks", upgrade_vrmbs_933, replace_first(vrmbs, " .75   7 ", " .75   8 "),
         holdings_code_out_of_range},
        {"TypeBeyondThe1BTable", upgrade_frmbs_1010, replace_first(frmbs, " 1   14 ", " 1   15 "),
         holdings_code_out_of_range},
        {"TypeBeyondThe1DTable", upgrade_vrmbs_1017,
         replace_first(holdings_fixture("vrmbs_1016.dat"), " .75   15 ", " .75   16 "), holdings_code_out_of_range},
        {"NegativeLoanType", upgrade_borrow_1011, replace_first(borrow, " 1   0   0 ", " 1  -1   0 "),
         holdings_code_out_of_range},
        {"LoanTypeBeyondTheTable", upgrade_borrow_1012,
         replace_first(holdings_fixture("borrow_1011.dat"), " 1   10 ", " 1   15 "), holdings_code_out_of_range},
    };
}

class HoldingsFault : public HoldingsUpgrade, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HoldingsFault, StopsTheConversionWithItsError) {
    const FaultCase& c = GetParam();
    EXPECT_EQ(conversion_error(c.conversion, c.input), c.error);
}

INSTANTIATE_TEST_SUITE_P(Upgrade, HoldingsFault, ::testing::ValuesIn(fault_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fault fixtures are sound before they are broken.
TEST_F(HoldingsUpgrade, FaultFixtures_ConvertWhenWhole) {
    EXPECT_EQ(conversion_error(upgrade_frbonds_920, holdings_fixture("frbonds_910.dat")), 0);
    EXPECT_EQ(conversion_error(upgrade_vrbonds_1013, holdings_fixture("vrbonds_1012.dat")), 0);
    EXPECT_EQ(conversion_error(upgrade_frmbs_1010, holdings_fixture("frmbs_936.dat")), 0);
    EXPECT_EQ(conversion_error(upgrade_vrmbs_933, holdings_fixture("vrmbs_932.dat")), 0);
    EXPECT_EQ(conversion_error(upgrade_borrow_1011, holdings_fixture("borrow_1010.dat")), 0);
}

// ---- In the upgrade of a scenario -------------------------------------------------------

TEST_F(HoldingsUpgrade, At1016_TruncatedHoldingsFile_StopsNamingItAndTheRedCellResetIsUndone) {
    scenario("scenario_936", "1016");
    put("frbonds.dat", "1\r\n2\r\n");
    put("vrmbs.dat", without_last_lines(holdings_fixture("vrmbs_1016.dat"), 1));
    const Files before = scenario_files();

    const UpgradeResult result = update_scenario_data();

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "vrmbs.dat");
    EXPECT_EQ(result.error_number, rt::err::input_past_end);
    EXPECT_NE(result.message.find("from data version 1016 to 1017"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("The file vrmbs.dat is incomplete"), std::string::npos) << result.message;
    EXPECT_EQ(scenario_files(), before) << "frbonds.dat keeps its rows";
    EXPECT_TRUE(user.boxes().empty()) << "no warning for rows that stay";
}

TEST_F(HoldingsUpgrade, At1016_SoundHoldings_ConvertAfterTheRedCellWarning) {
    scenario("scenario_936", "1016");
    put("frbonds.dat", "1\r\n2\r\n");
    put("vrmbs.dat", holdings_fixture("vrmbs_1016.dat"));
    user.answer_when("Part 1A was saved with red cells", dialogs::Answer::OK);

    const UpgradeResult result = update_scenario_data();

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(get("frbonds.dat"), "0\r\n0\r\n");
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/holdings/vrmbs_1017.dat")), get("vrmbs.dat"));
    EXPECT_EQ(get("vrmbs.tmp"), holdings_fixture("vrmbs_1016.dat"));
    EXPECT_EQ(get("version.dat"), "1027\r\n");
}

// A list code the new layout has no place for stops the scenario's upgrade
// with a message that says so; no row is dropped.
TEST_F(HoldingsUpgrade, CodeOutsideItsTable_StopsTheUpgradeAndChangesNothing) {
    scenario("scenario_936", "1010");
    put("index.dat", read_bytes(fixture("upgrade/index_9.dat")));
    put("borrow.dat", replace_first(holdings_fixture("borrow_1010.dat"), " 1   0   0 ", " 1   15   0 "));
    const Files before = scenario_files();
    const UpgradeResult result = update_scenario_data();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "borrow.dat");
    EXPECT_NE(result.message.find("The file borrow.dat holds a list code that has no place in the new version."),
              std::string::npos)
        << result.message;
    EXPECT_EQ(scenario_files(), before);
}

}  // namespace
}  // namespace tessaly::alm
