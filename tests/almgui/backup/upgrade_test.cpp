#include "almgui/backup/upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using test::fixture;
using test::golden;
using test::read_bytes;

using Files = std::map<std::string, std::string>;

Files upgraded_files_of(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = read_bytes(entry.path());
    }
    return files;
}

// The holdings conversions come with their own files; these stand-ins copy a
// holdings file as it is, so the other files of a step can be followed.
void copy_holdings(rt::TextReader& in, UpgradeWriter& out) { out.print(in.rest()); }

const std::vector<std::string> checkpoints = {
    "Checkpoint U.0 => Start Update Data",        "Checkpoint U.1 => Get Alm Dates",
    "Checkpoint U.2 => Check for Invalid Screens", "Checkpoint U.3 => 1024 to 1025",
    "Checkpoint U.4 => 1025 to 1026",             "Checkpoint U.5 => 1026 to 1027",
    "Checkpoint U.6 => End Update Data",
};

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        scenario_names[0] = "Default";
        scenario_names[1] = "Old";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        copy_folder("scenario_1027", "ALM00");
        dir.write("pct30day.ctl", read_bytes(fixture("upgrade/pct30day.ctl")));
        for (const std::string& name : holdings_conversion_names()) {
            saved_conversions[name] = set_holdings_conversion(name, copy_holdings);
        }
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
    }
    void TearDown() override {
        for (const auto& [name, conversion] : saved_conversions) set_holdings_conversion(name, conversion);
        reset_program_state();
    }

    void copy_folder(const std::string& fixture_name, const std::string& folder) {
        fs::create_directory(dir / folder);
        for (const auto& [name, bytes] : upgraded_files_of(fixture("upgrade/" + fixture_name))) dir.write(folder + "/" + name, bytes);
    }
    // Scenario 1 from a fixture, at another version when one is given.
    void scenario(const std::string& fixture_name, const std::string& version = {}) {
        copy_folder(fixture_name, "ALM01");
        if (!version.empty()) put("version.dat", version + "\r\n");
    }
    void put(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string get(const std::string& name) { return dir.read("ALM01/" + name); }
    Files scenario_files() { return upgraded_files_of(dir / "ALM01"); }
    std::vector<std::string> log_lines() {
        std::vector<std::string> lines;
        if (!fs::exists(dir / "vorsklog.log")) return lines;
        rt::TextReader in((dir / "vorsklog.log").string());
        while (!in.eof()) lines.push_back(in.line_input());
        return lines;
    }

    // Whole upgrades replace a hundred files each, every one synced.
    test::TempDir dir{test::memory_scratch_base()};
    dialogs::ScriptedUser user;
    std::map<std::string, Conversion> saved_conversions;
};

// ---- Scenarios that need no step ----------------------------------------------

TEST_F(Upgrade, At1027_LogsSevenCheckpointsAndChangesNoFile) {
    scenario("scenario_1027");
    const Files before = scenario_files();
    const UpgradeResult result = update_scenario_data();
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(log_lines(), checkpoints);
    EXPECT_EQ(scenario_files(), before);
    EXPECT_TRUE(user.boxes().empty());
}

// Versions no step starts from pass through untouched. The holdings files
// carry the red-cell flag to show that nothing is emptied in a scenario that
// will be refused anyway.
class UnknownVersion : public Upgrade, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownVersion, NoStepNoResetNoFileChanged) {
    scenario("scenario_936", GetParam());
    put("frbonds.dat", "1\r\n0\r\n");
    put("borrow.dat", "1\r\n0\r\n");
    const Files before = scenario_files();
    const UpgradeResult result = update_scenario_data();
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(scenario_files(), before);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(log_lines(), checkpoints);
    EXPECT_EQ(read_data_version(), std::stoi(GetParam()));
    EXPECT_FALSE(upgrade_accepts(read_data_version()));
}

INSTANTIATE_TEST_SUITE_P(Upgrade, UnknownVersion, ::testing::Values("900", "909", "925", "1018", "1019", "1028"),
                         [](const auto& info) { return std::string("Version") + info.param; });

// What opening a scenario does with the upgrade: refuse a version other than
// the current one and fall back to the default scenario.
TEST_F(Upgrade, At1018_ChangesNothingAndOpeningFallsBackToTheDefault) {
    scenario("scenario_936", "1018");
    const Files before = scenario_files();
    user.answer_when("not from a compatible version", dialogs::Answer::OK);

    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    if (read_data_version() != current_data_version) {
        dialogs::msgbox("The data in this scenario is not from a compatible version.\n"
                        "The current scenario will be set to the default.",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        current_scenario = 0;
        { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    }
    EXPECT_EQ(current_scenario, 0);
    EXPECT_EQ(read_data_version(), 1027);
    EXPECT_EQ(upgraded_files_of(dir / "ALM01"), before);
    EXPECT_EQ(user.boxes().size(), 1u);
}

// ---- Whole runs -------------------------------------------------------------------

TEST_F(Upgrade, From936_EndsAt1027WithEveryFileAsGolden) {
    scenario("scenario_936");
    const UpgradeResult result = update_scenario_data();
    ASSERT_TRUE(result.ok) << result.message;
    const Files expected = upgraded_files_of(golden("upgrade/from_936"));
    const Files actual = scenario_files();
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(actual.count(name)) << name << " missing";
        SCOPED_TRACE(name);
        EXPECT_BYTES_EQ(bytes, actual.at(name));
    }
    for (const auto& [name, bytes] : actual) EXPECT_TRUE(expected.count(name)) << name << " not expected";
    EXPECT_EQ(log_lines(), checkpoints);
    EXPECT_TRUE(user.boxes().empty()) << "a reminder belongs to data from before 930";
}

class From910 : public Upgrade, public ::testing::WithParamInterface<bool> {};

TEST_P(From910, RunsEveryStepOnceShowsOneReminderAndResetsIndexAndYieldTable) {
    bank_edition = GetParam();
    const std::string text = std::string("Data has been restored from ") + (GetParam() ? "Ver 9.11" : "Ver 9.2") +
                             ". Run an analysis before viewing or printing reports. Report format has changed.";
    user.answer_when(text, dialogs::Answer::OK);
    scenario("scenario_910");

    const UpgradeResult result = update_scenario_data();
    ASSERT_TRUE(result.ok) << result.message;

    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, text);
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(get("version.dat"), "1027\r\n");
    EXPECT_EQ(log_lines(), checkpoints);
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/index_defaults.dat")), get("index.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/frmbsyld_zero.dat")), get("frmbsyld.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/prepay_1016.dat")), get("prepay.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/from_910_shock.dat")), get("shock.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/decay_920.dat")), get("decay.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/income_920.grf")), get("income.grf"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/fmvinc_931.dat")), get("fmvinc.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/offer_934.dat")), get("offer.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/certwith_935.dat")), get("certwith.dat"));
    EXPECT_EQ(get("convswch.dat"), " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n00\r\n00\r\n00\r\n00\r\n");
}

INSTANTIATE_TEST_SUITE_P(Upgrade, From910, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BankEdition" : "CreditUnionEdition"; });

TEST_F(Upgrade, From930_NoReminderAndTheYieldTableKeepsItsDefaults) {
    scenario("scenario_910", "930");
    put("convswch.dat", read_bytes(golden("upgrade/convswch_930.dat")));  // made by the step to 930
    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(get("version.dat"), "1027\r\n");
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/frmbsyld_defaults.dat")), get("frmbsyld.dat"));
    EXPECT_EQ(get("index.dat").substr(0, 28), "Other Rate 1\r\nOther Rate 2\r\n");
    EXPECT_EQ(get("decay.dat"), read_bytes(fixture("upgrade/decay_910.dat"))) << "the step to 920 did not run";
}

// ---- Red-cell reset -------------------------------------------------------------------

TEST_F(Upgrade, At1016_RedCellHoldingsFileIsEmptiedAfterAWarning) {
    scenario("scenario_936", "1016");
    put("frbonds.dat", "1\r\n2\r\n");
    user.answer(dialogs::Answer::OK);
    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "WARNING MESSAGE!\n\nPart 1A was saved with red cells in a previous version.\n\n"
              "The input cannot be converted to the new version.");
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(get("frbonds.dat"), "0\r\n0\r\n");
    EXPECT_EQ(get("version.dat"), "1027\r\n");
}

TEST_F(Upgrade, RedCellReset_WarnsPerFlaggedFileInPartOrderAndLeavesOtherFlags) {
    scenario("scenario_936", "1013");
    put("index.dat", read_bytes(fixture("upgrade/index_9.dat")));  // split off shock.dat at 1010
    put("borrow.dat", "1\r\n0\r\n");
    put("frmbs.dat", "1\r\n5\r\n");
    put("vrbonds.dat", "-1\r\n0\r\n");
    put("vrmbs.dat", "2\r\n0\r\n");
    put("ivrmbls.dat", " 0 \r\n 1 \r\nrow\r\n");
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);
    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    ASSERT_EQ(user.texts().size(), 2u);
    EXPECT_NE(user.texts()[0].find("\nPart 1B was saved with red cells"), std::string::npos);
    EXPECT_NE(user.texts()[1].find("\nPart 2 was saved with red cells"), std::string::npos);
    EXPECT_EQ(get("frmbs.dat"), "0\r\n0\r\n");
    EXPECT_EQ(get("borrow.dat"), "0\r\n0\r\n");
    EXPECT_EQ(get("vrbonds.dat"), "-1\r\n0\r\n");
    EXPECT_EQ(get("vrmbs.dat"), "2\r\n0\r\n");
    EXPECT_EQ(get("ivrmbls.dat"), " 0 \r\n 1 \r\nrow\r\n");
}

TEST_F(Upgrade, At1017_NoRedCellReset) {
    scenario("scenario_936", "1017");
    put("frbonds.dat", "1\r\n0\r\n");
    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(get("frbonds.dat"), "1\r\n0\r\n");
    EXPECT_EQ(get("version.dat"), "1027\r\n");
}

// ---- Failures leave the scenario as it was ----------------------------------------------

TEST_F(Upgrade, ShortShockFile_LeavesEveryFileByteIdenticalAndNamesTheFile) {
    scenario("scenario_936");
    put("shock.dat", read_bytes(fixture("upgrade/shock_26.dat")));
    const Files before = scenario_files();

    const UpgradeResult result = update_scenario_data();

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "shock.dat");
    EXPECT_EQ(result.error_number, rt::err::input_past_end);
    EXPECT_NE(result.message.find("shock.dat"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("from data version 936 to 1010"), std::string::npos) << result.message;
    EXPECT_EQ(scenario_files(), before) << "the older shock.tmp included";
    EXPECT_TRUE(user.boxes().empty()) << "the caller shows the message";
    // Trying again finds the same untouched scenario and the same fault.
    EXPECT_EQ(update_scenario_data().file, "shock.dat");
    EXPECT_EQ(scenario_files(), before);
}

struct MissingFileCase {
    const char* name;
    const char* version;  // the scenario_936 fixture at this version
    const char* removed;  // from the scenario, or from the program folder when it ends in .ctl
    const char* expected_file;
};

const MissingFileCase missing_cases[] = {
    {"AlmDates", "936", "almdates.dat", "almdates.dat"},
    {"Version", "936", "version.dat", "version.dat"},
    {"HoldingsFileDuringReset", "936", "ivrmbls.dat", "ivrmbls.dat"},
    {"StatusFileAt1025", "1025", "Part1G_update_status.dat", "Part1G_update_status.dat"},
    {"ChartOfAccountsAt1012", "1012", "financex.ttl", "financex.ttl"},
};

void PrintTo(const MissingFileCase& c, std::ostream* os) { *os << c.name; }

class MissingFile : public Upgrade, public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(MissingFile, StopsWithAMessageNamingTheFileAndChangesNothing) {
    const MissingFileCase& c = GetParam();
    scenario("scenario_936", c.version);
    if (c.version == std::string("1025")) put("Part1H_update_status.dat", "0\r\n");
    const std::string removed = c.removed;
    if (removed.ends_with(".ctl")) {
        fs::remove(dir / removed);
    } else {
        fs::remove(dir / "ALM01" / removed);
    }
    const Files before = scenario_files();

    const UpgradeResult result = update_scenario_data();

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, c.expected_file);
    EXPECT_EQ(result.error_number, rt::err::file_not_found);
    EXPECT_NE(result.message.find(std::string("The file ") + c.expected_file + " is missing."), std::string::npos)
        << result.message;
    EXPECT_EQ(scenario_files(), before);
}

INSTANTIATE_TEST_SUITE_P(Upgrade, MissingFile, ::testing::ValuesIn(missing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, AStepThatStops_LeavesTheStepsBeforeItUndoneAndTheVersionAsItWas) {
    // 1022 -> 1023 reads stress.dat; the steps from 1017 to 1022 could run,
    // yet a scenario that cannot be brought up keeps every byte.
    scenario("scenario_936", "1017");
    put("stress.dat", get("stress.dat").substr(0, 10));
    const Files before = scenario_files();
    const UpgradeResult result = update_scenario_data();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "stress.dat");
    EXPECT_NE(result.message.find("from data version 1022 to 1023"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("No file of the scenario was changed."), std::string::npos) << result.message;
    EXPECT_EQ(scenario_files(), before);
}

// The shipped program folder has no pct30day.ctl; the step to 1022 takes the
// program folder's value where there is one, else keeps the scenario's own.
TEST_F(Upgrade, StepTo1022_TakesTheMonthlyAdjustmentFromWhereItIs) {
    const struct {
        const char* what;
        bool ctl;
        const char* scenario_file;  // nullptr: the scenario has none
        const char* expected;
    } cases[] = {
        {"the program folder's, over the scenario's", true, " 2.5 \r\n", " .75 \r\n"},
        {"the program folder's, into a scenario without", true, nullptr, " .75 \r\n"},
        {"none in the program folder: the scenario keeps its own", false, " 2.5 \r\n", " 2.5 \r\n"},
        {"none anywhere: no adjustment", false, nullptr, " 0 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "ALM01");
        scenario("scenario_936", "1020");
        if (c.scenario_file) put("pct30day.dat", c.scenario_file);
        if (!c.ctl) fs::remove(dir / "pct30day.ctl");
        const UpgradeResult result = update_scenario_data();
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(get("version.dat"), "1027\r\n");
        EXPECT_EQ(get("pct30day.dat"), c.expected);
        EXPECT_FALSE(fs::exists(dir / "ALM01" / "pct30day.tmp"));
        dir.write("pct30day.ctl", read_bytes(fixture("upgrade/pct30day.ctl")));
    }
}

TEST_F(Upgrade, HoldingsConversionNotInstalled_StopsBeforeTheStepChangesAnything) {
    set_holdings_conversion("upgrade_frmbs_1010", nullptr);
    scenario("scenario_936");
    const Files before = scenario_files();
    const UpgradeResult result = update_scenario_data();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "frmbs.dat");
    EXPECT_EQ(result.error_number, 0);
    EXPECT_NE(result.message.find("The file frmbs.dat cannot be converted by this version of the program."),
              std::string::npos)
        << result.message;
    EXPECT_EQ(scenario_files(), before) << "shock.dat and index.dat of the same step included";
}

TEST_F(Upgrade, EveryHoldingsConversionTheStepsNameIsKnown) {
    EXPECT_EQ(holdings_conversion_names().size(), 19u);
    for (const std::string& name : holdings_conversion_names()) EXPECT_EQ(holdings_conversion(name), copy_holdings);
}

// A write that fails at any point of a step's commit puts back what the step
// had already replaced; the data files and the version are the old ones.
TEST_F(Upgrade, WriteFailingAnywhereInAStep_PutsEveryDataFileBack) {
    scenario("scenario_936");
    const Files before = scenario_files();
    bool completed = false;
    for (int n = 1; n <= 60 && !completed; ++n) {
        SCOPED_TRACE("failing write " + std::to_string(n));
        rt::fail_nth_write_for_tests(n);
        try {
            upgrade_to_1010();
            completed = true;
        } catch (const UpgradeError& e) {
            EXPECT_EQ(e.number(), rt::err::disk_full);
            for (const auto& [name, bytes] : scenario_files()) {
                // The .tmp copies may already hold the old files; the data files must.
                if (name.ends_with(".tmp")) continue;
                ASSERT_TRUE(before.count(name)) << name << " left behind";
                EXPECT_EQ(bytes, before.at(name)) << name;
            }
        }
        rt::fail_nth_write_for_tests(0);
    }
    ASSERT_TRUE(completed);
    EXPECT_EQ(get("version.dat"), "1010\r\n");
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/shock_1010.dat")), get("shock.dat"));
}

// The steps of one opening are one unit: a write failing anywhere in its
// commit leaves every data file of the scenario, version.dat included, as the
// opening found it, and the message names the whole way.
TEST_F(Upgrade, WriteFailingAnywhereInTheOpeningsUnit_LeavesTheScenarioAtItsOldVersion) {
    scenario("scenario_936");
    const Files before = scenario_files();
    bool completed = false;
    int failed_commits = 0;
    for (int n = 1; n <= 300 && !completed; ++n) {
        SCOPED_TRACE("failing write " + std::to_string(n));
        fs::remove_all(dir / "ALM01");
        scenario("scenario_936");
        rt::fail_nth_write_for_tests(n);
        const UpgradeResult result = update_scenario_data();
        rt::fail_nth_write_for_tests(0);
        if (result.ok) {
            // The run log's lines fail without stopping anything; past the
            // unit's last write the upgrade runs through.
            EXPECT_EQ(get("version.dat"), "1027\r\n");
            completed = failed_commits > 0;
            continue;
        }
        EXPECT_NE(result.message.find("from data version 936 to 1027"), std::string::npos) << result.message;
        ++failed_commits;
        for (const auto& [name, bytes] : scenario_files()) {
            if (name.ends_with(".tmp")) continue;
            ASSERT_TRUE(before.count(name)) << name << " left behind";
            EXPECT_EQ(bytes, before.at(name)) << name;
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(failed_commits, 10) << "the failure reached every file of the unit";
}

// A file the steps leave with its bytes (here the holdings, which the
// installed conversions pass through) is not replaced at all.
TEST_F(Upgrade, FilesTheStepsLeaveAsTheyWere_AreNotRewritten) {
    scenario("scenario_936");
    const auto inode = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat((dir / "ALM01" / name).c_str(), &st), 0) << name;
        return st.st_ino;
    };
    const auto frbonds = inode("frbonds.dat"), shock = inode("shock.dat");
    const std::string holdings = get("frbonds.dat");
    ASSERT_TRUE(update_scenario_data().ok);
    EXPECT_EQ(inode("frbonds.dat"), frbonds);
    EXPECT_EQ(get("frbonds.dat"), holdings);
    EXPECT_EQ(get("frbonds.tmp"), holdings) << "its copy is still made";
    EXPECT_NE(inode("shock.dat"), shock);
}

const char* const upgrade_reminder_910 =
    "Data has been restored from Ver 9.2. Run an analysis before viewing or printing reports. Report format has "
    "changed.";

// The opening's one sync phase: each data file its unit replaces, the
// journal and the folder once, and the unit's own intent file with the folder
// once more before its renames. The .tmp copies are made but nothing rests on
// them (the journal holds the old bytes itself), so they cost no sync; the
// resets data from 910 owes are in the same unit (with the record of the
// debt, removed once the reminder is shown), not in units of their own.
TEST_F(Upgrade, TheOpeningsUnit_SyncsWhatItReplacesAndItsJournal_NotItsCopies) {
    const struct {
        const char* fixture;
        long debt_record;  // synced in the unit, gone once the reminder is shown
        bool reminded;
    } cases[] = {{"scenario_936", 0, false}, {"scenario_910", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove_all(dir / "ALM01");
        scenario(c.fixture);
        if (c.reminded) user.answer_when(upgrade_reminder_910, dialogs::Answer::OK);
        const Files before = scenario_files();
        const long syncs = rt::syncs_so_far();
        ASSERT_TRUE(update_scenario_data().ok);
        const long synced = rt::syncs_so_far() - syncs;
        long replaced = 0, copies = 0;
        for (const auto& [name, bytes] : scenario_files()) {
            if (name.ends_with(".tmp")) {
                ++copies;
            } else if (!before.count(name) || before.at(name) != bytes) {
                ++replaced;
            }
        }
        ASSERT_GT(copies, 0);
        ASSERT_GT(replaced, 1);
        const long intent_file_and_folder = 2;
        EXPECT_EQ(synced, replaced + c.debt_record + 1 + 1 + intent_file_and_folder);
    }
}

// ---- Staging files of business loans (step to 1026) ---------------------------------------

TEST_F(Upgrade, At1025_OnlyPendingStagingFilesAreWidened) {
    scenario("scenario_936", "1025");
    put("Part1G_update_status.dat", "0\r\n");
    put("Part1H_update_status.dat", " 1 \r\n");
    const std::string staged_g = read_bytes(fixture("upgrade/Part1GMBLS_1025.dat"));
    put("Part1GMBLS.dat", staged_g);
    put("Part1HMBLS.dat", read_bytes(fixture("upgrade/Part1HMBLS_1025.dat")));
    put("pt1gttl.dat", "MY TITLE\r\nMY SECTION\r\n");

    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }

    EXPECT_EQ(get("Part1GMBLS.dat"), staged_g);
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/Part1HMBLs_1026.dat")), get("Part1HMBLS.dat"));
    EXPECT_FALSE(fs::exists(dir / "ALM01" / "Part1HMBLs.dat")) << "the file keeps its spelling";
    EXPECT_EQ(get("Part1HMBLs.tmp"), read_bytes(fixture("upgrade/Part1HMBLS_1025.dat")));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/pt1gttl.dat")), get("pt1gttl.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/pt1httl.dat")), get("pt1httl.dat"));
}

// ---- Prepayment average ------------------------------------------------------------------

TEST_F(Upgrade, PrepayModeAverage_OutsideSevenToTwelveIsZeroWithoutReadingTheFile) {
    scenario("scenario_936");
    fs::remove(dir / "ALM01" / "prepay.dat");
    for (Integer mode : {Integer{0}, Integer{6}, Integer{13}, Integer{-7}}) EXPECT_EQ(prepay_mode_average(mode), 0.0f);
}

TEST_F(Upgrade, PrepayModeAverage_IsTheMeanOfTheModesLine) {
    scenario("scenario_936");
    // Line 7 of the fixture: 7.0 7.1 ... 7.9 7.0 7.1, and line 12: 12.0 ... 12.9 12.0 12.1.
    EXPECT_NEAR(prepay_mode_average(7), (7.0 * 12 + 4.5 + 0.1) / 12, 1e-5);
    EXPECT_NEAR(prepay_mode_average(12), (12.0 * 12 + 4.5 + 0.1) / 12, 1e-5);
}

// The holdings conversions of the step to 930 read the speeds the same step has
// just put into prepay.dat, before anything is written.
Single average_seen_in_step = -1;
void record_prepay_average(rt::TextReader& in, UpgradeWriter& out) {
    average_seen_in_step = prepay_mode_average(8);
    out.print(in.rest());
}

TEST_F(Upgrade, PrepayModeAverage_InsideTheStepTo930_SeesTheNewSpeeds) {
    set_holdings_conversion("upgrade_frmbs_930", record_prepay_average);
    user.answer_when("Data has been restored from Ver 9.2.", dialogs::Answer::OK);
    scenario("scenario_910", "920");
    { const UpgradeResult r = update_scenario_data(); ASSERT_TRUE(r.ok) << r.message; }
    EXPECT_EQ(average_seen_in_step, 6.0f);
}

}  // namespace
}  // namespace tessaly::alm

// ---- Killed upgrades -----------------------------------------------------------------------

namespace tessaly::alm {
namespace {

// The scenario's files without the temporaries a killed writer leaves (the
// start-up removes those, and they are never read as data).
Files data_files_of(const fs::path& folder) {
    Files files = upgraded_files_of(folder);
    std::erase_if(files, [](const auto& f) { return f.first.starts_with(".~tsy."); });
    return files;
}

// Runs the upgrade in a child process that is ended at the nth file it puts
// in place or removes, as a kill would end it. Returns 10 or 11 when it was
// ended there (11 once the reminder had been shown), 20 or 21 when it ran
// through, anything else on a fault of the child.
int upgrade_killed_at(int n, dialogs::ScriptedUser& user) {
    const pid_t child = ::fork();
    if (child == 0) {
        user.clear_log();
        user.on_unexpected([](const std::string&) { ::_exit(40); });
        user.answer_when(upgrade_reminder_910, dialogs::Answer::OK);
        rt::end_at_nth_replace_for_tests(n, [&user] { ::_exit(user.boxes().empty() ? 10 : 11); });
        const UpgradeResult result = update_scenario_data();
        ::_exit(!result.ok ? 30 : user.boxes().empty() ? 20 : 21);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KilledUpgrade : public Upgrade {
protected:
    // The folder an upgrade that nothing interrupted leaves.
    Files upgraded_from(const std::string& fixture_name) {
        scenario(fixture_name);
        user.answer_when(upgrade_reminder_910, dialogs::Answer::OK);
        const UpgradeResult result = update_scenario_data();
        EXPECT_TRUE(result.ok) << result.message;
        Files files = data_files_of(dir / "ALM01");
        fs::remove_all(dir / "ALM01");
        return files;
    }
    void fresh(const std::string& fixture_name) {
        fs::remove_all(dir / "ALM01");
        scenario(fixture_name);
    }
    // The opening after the kill, with the start-up's clean-up before it.
    int reopen_counting_reminders() {
        rt::remove_stale_temporaries((dir / "ALM01").string());
        dialogs::ScriptedUser reopening;
        reopening.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        reopening.answer_when(upgrade_reminder_910, dialogs::Answer::OK);
        reopening.install();
        const UpgradeResult result = update_scenario_data();
        EXPECT_TRUE(result.ok) << result.message;
        user.install();
        return static_cast<int>(reopening.boxes().size());
    }
};

// Every step of the table runs between 910 and 1027; a kill at any moment of
// it, then an opening, ends as the upgrade that was not killed, with the
// resets and the reminder exactly once.
TEST_F(KilledUpgrade, AtEveryFileReplaced_ReopeningEndsAsTheUninterruptedUpgrade) {
    fresh("scenario_910");
    const Files original = data_files_of(dir / "ALM01");
    const Files upgraded = upgraded_from("scenario_910");
    ASSERT_EQ(upgraded.at("version.dat"), "1027\r\n");
    // Each file the upgrade changes is put in place at least once.
    const auto changed = std::count_if(upgraded.begin(), upgraded.end(), [&](const auto& f) {
        return !original.count(f.first) || original.at(f.first) != f.second;
    });
    bool ran_through = false;
    int kills = 0;
    for (int n = 1; n <= 2000 && !ran_through; ++n) {
        SCOPED_TRACE("killed at the replacement " + std::to_string(n));
        fresh("scenario_910");
        const int child = upgrade_killed_at(n, user);
        if (child == 20 || child == 21) {
            EXPECT_EQ(child, 21) << "the reminder of an upgrade from 910";
            ran_through = true;
            break;
        }
        ASSERT_TRUE(child == 10 || child == 11) << "the child ended with " << child;
        ++kills;
        const int reminders = (child == 11 ? 1 : 0) + reopen_counting_reminders();
        EXPECT_EQ(reminders, 1);
        const Files reopened = upgraded_files_of(dir / "ALM01");
        if (reopened != upgraded) {
            for (const auto& [name, bytes] : upgraded) {
                SCOPED_TRACE(name);
                EXPECT_BYTES_EQ(bytes, reopened.count(name) ? reopened.at(name) : std::string("<missing>"));
            }
            for (const auto& [name, bytes] : reopened) EXPECT_TRUE(upgraded.count(name)) << name << " left behind";
            FAIL();
        }
    }
    EXPECT_TRUE(ran_through);
    EXPECT_GT(kills, changed) << "every file the upgrade changes, and its journal, were among the kill points";
}

TEST_F(KilledUpgrade, JournalThatIsNotThisDatas_RefusesTheScenarioAndChangesNothing) {
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"not a journal", "hello\n"},
        {"a file outside the folder", "TESSALY UPGRADE JOURNAL 1\nto 1010\nabsent ../finance.dat\nend\n"},
        {"a version from elsewhere",
         "TESSALY UPGRADE JOURNAL 1\nto 1013\nbytes version.dat 6\n1012\r\n\nend\n"},
        {"a copy that changed since", "TESSALY UPGRADE JOURNAL 1\nto 1010\ncopy shock.dat shock.tmp 3:1\n"
                                      "bytes version.dat 5\n936\r\n\nend\n"},
        {"cut short", "TESSALY UPGRADE JOURNAL 1\nto 1010\nbytes version.dat 50\n936\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh("scenario_936");
        put(step_journal_name, c.journal);
        const Files before = upgraded_files_of(dir / "ALM01");
        const UpgradeResult result = update_scenario_data();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("was interrupted"), std::string::npos) << result.message;
        EXPECT_EQ(upgraded_files_of(dir / "ALM01"), before);
    }
}

// The resets after the step from 920 are owed by the scenario, not by one
// call: an upgrade that stopped after that step still pays them when it is
// completed later, and only once.
TEST_F(KilledUpgrade, ResetsOwedFromAnEarlierOpening_ArePaidOnceWhenTheUpgradeCompletes) {
    // What an opening ended after the steps from 920 leaves: the scenario at a
    // later version with the resets still owed.
    scenario("scenario_936", "1020");
    put(resets_pending_name, "920\r\n");
    user.answer_when(upgrade_reminder_910, dialogs::Answer::OK);
    ASSERT_TRUE(update_scenario_data().ok);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/index_defaults.dat")), get("index.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("upgrade/frmbsyld_zero.dat")), get("frmbsyld.dat"));
    EXPECT_FALSE(fs::exists(dir / "ALM01" / resets_pending_name));

    user.clear_log();
    ASSERT_TRUE(update_scenario_data().ok);
    EXPECT_TRUE(user.boxes().empty());
}

// The opening takes the version from the upgrade instead of reading
// version.dat again; it must be what the file holds.
TEST_F(Upgrade, ReportsTheVersionItLeftTheScenarioAt) {
    struct Case {
        const char* fixture;
        const char* version;
        Integer reported;
    };
    for (const Case& c : {Case{"scenario_1027", "", 1027}, Case{"scenario_936", "", 1027},
                          Case{"scenario_936", "1018", 1018}, Case{"scenario_910", "930", 1027}}) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.version);
        scenario(c.fixture, c.version);
        const UpgradeResult result = update_scenario_data();
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.version, c.reported);
        EXPECT_EQ(read_data_version(), c.reported);
    }
}

}  // namespace
}  // namespace tessaly::alm
