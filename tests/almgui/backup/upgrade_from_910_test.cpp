// A scenario of data version 910 with rows in every holdings file, brought to
// the current version in one opening with the conversions the program
// installs, then opened by every holdings grid screen of the program's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "almgui/backup/upgrade.h"
#include "almgui/bonds/bond_tables.h"
#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/screens/screen_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

namespace fs = std::filesystem;
using test::fixture;
using test::read_bytes;

// Two tests share one fixture that assembles a scenario folder on disk and points the program's
// global state at it. The first runs update_scenario_data() and checks the result from outside:
// version.dat, the message boxes, the run log and the bytes of the holdings and loan files. The
// second runs the same upgrade, then opens and closes the grid screens on what it left. A scripted
// user stands in for the person at the dialogs, so its answers have to be registered before the
// upgrade starts.
const char* const reminder_910 =
    "Data has been restored from Ver 9.2. Run an analysis before viewing or printing reports. Report format has "
    "changed.";

// The holdings files of the fixture: each at its layout of 910 (borrow.dat
// had its 1010 layout already).
const std::map<std::string, std::string> holdings_at_910 = {
    {"frbonds.dat", "frbonds_910.dat"}, {"frmbs.dat", "frmbs_910.dat"}, {"vrbonds.dat", "vrbonds_910.dat"},
    {"vrmbs.dat", "vrmbs_910.dat"},     {"borrow.dat", "borrow_1010.dat"},
};

// No conversion touches the business-loan files; they must come out as they went in.
const std::map<std::string, std::string> business_loans = {
    {"frmbls.dat", "0\r\n 1 \r\nCRE FIXED                22  1500  1  0  20  0  0  0  0  0  5.5  .5  3  5  0  0 \r\n"},
    {"vrmbls.dat",
     "0\r\n 1 \r\nCRE VARIABLE             38  900  1  0  20  0  0  0  0  0  0  0  4.25  1  3  5  1  0  1  0  2  18  0  0 "
     " 0 \r\n"},
    {"ifrmbls.dat", "0\r\n 1 \r\nLOAN-7 ACME TOOL AND DIE  23  250  1  0  3  5  20  0  0  0  0  0  6  .5  0  0 \r\n"},
    {"ivrmbls.dat",
     "0\r\n 1 \r\nLOAN-9 ACME TOOL AND DIE  38  125  1   0   3   20   20   0   0   0   0   0   0   0  6 1  3   21 "
     "  1   0  2 18 0 0  0  \r\n"},
};

class ScenarioFrom910 : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        scenario_folders[1] = "ALM01";
        // Index 1 selects ALM01 from scenario_folders, the same folder that put() and get()
        // address. The two must agree, or the checks would look at files the upgrade never
        // touched.
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        fs::create_directory(dir / "ALM01");
        for (const auto& entry : fs::directory_iterator(fixture("upgrade/scenario_910")))
            put(entry.path().filename().string(), read_bytes(entry.path()));
        // Written after the general fixture files, so a holdings file of the same name from that
        // folder gives way to the one with rows.
        for (const auto& [name, source] : holdings_at_910)
            put(name, read_bytes(fixture("upgrade/holdings/" + source)));
        for (const auto& [name, bytes] : business_loans) put(name, bytes);
        // This goes into the program folder, not the scenario: the step to 1022 looks there first
        // for the monthly adjustment.
        dir.write("pct30day.ctl", read_bytes(fixture("upgrade/pct30day.ctl")));
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
    }
    // The program state and the installed modules are global, so they are cleared again here to
    // keep them from reaching the next test.
    void TearDown() override {
        clear_screen_modules();
        reset_program_state();
        forms::app().reset();
    }

    void put(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string get(const std::string& name) { return dir.read("ALM01/" + name); }
    std::vector<std::string> log_lines() {
        std::vector<std::string> lines;
        rt::TextReader in((dir / "vorsklog.log").string());
        while (!in.eof()) lines.push_back(in.line_input());
        return lines;
    }

    test::TempDir dir{test::memory_scratch_base()};
    dialogs::ScriptedUser user;
};

TEST_F(ScenarioFrom910, ReachesTheCurrentVersionInOneOpeningWithEveryHoldingsFileInItsCurrentLayout) {
    // The wording with Ver 9.2 is the one shown when bank_edition is false; with it true the text
    // says Ver 9.11 and this answer would not match.
    user.answer_when(reminder_910, dialogs::Answer::OK);

    const UpgradeResult result = update_scenario_data();

    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(get("version.dat"), "1027\r\n");
    EXPECT_EQ(user.boxes().size(), 1u) << "the reminder alone";
    // The log names no step before 1024, and a scenario already at 1027 logs the same seven lines.
    // It therefore proves order and completion, while the golden files prove the conversions.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               "Checkpoint U.0 => Start Update Data",
                               "Checkpoint U.1 => Get Alm Dates",
                               "Checkpoint U.2 => Check for Invalid Screens",
                               "Checkpoint U.3 => 1024 to 1025",
                               "Checkpoint U.4 => 1025 to 1026",
                               "Checkpoint U.5 => 1026 to 1027",
                               "Checkpoint U.6 => End Update Data",
                           }));
    // Each file went through every conversion of its own, in turn.
    for (const auto& [name, source] : holdings_at_910) {
        SCOPED_TRACE(name);
        // Goldens go by the scenario's file name, not the fixture's: frbonds_910.dat goes in as
        // frbonds.dat and is compared with from_910/frbonds.dat.
        test::expect_golden("upgrade/holdings/from_910/" + name, get(name));
    }
    for (const auto& [name, bytes] : business_loans) EXPECT_EQ(get(name), bytes) << name;

    // The records read back with the description every holdings screen
    // loads them by.
    const struct {
        const char* file;
        const HoldingsLayout& layout;
        size_t rows;
    } described[] = {
        {"frmbs.dat", frmbs_layout(), 2},
        {"vrmbs.dat", vrmbs_layout(), 2},
        {"borrow.dat", borrow_layout(), 4},
    };
    for (const auto& d : described) {
        SCOPED_TRACE(d.file);
        rt::TextReader in = rt::TextReader::from_bytes(get(d.file), d.file);
        const HoldingsFile file = read_holdings_file(in, d.layout, 1000);
        EXPECT_EQ(file.head.validity, 0);
        EXPECT_EQ(file.records.size(), d.rows);
        // Only blanks and line ends may remain. Leftover text would mean the layout and the
        // converted records disagree on length, even if the row count matched.
        EXPECT_TRUE(in.eof() || in.rest().find_first_not_of(" \r\n") == std::string::npos);
    }
}

TEST_F(ScenarioFrom910, EveryHoldingsScreenOfTheProgramOpensTheUpgradedScenarioWithoutAMessage) {
    user.answer_when(reminder_910, dialogs::Answer::OK);
    ASSERT_TRUE(update_scenario_data().ok);
    // Drops the reminder from the record, so the check for no boxes below sees just what the
    // screens raise.
    user.clear_log();

    int opened = 0;
    for (const ScreenModule& module : screen_modules()) {
        if (!module.grid_screen) continue;
        SCOPED_TRACE(module.window);
        // Leaves the module under test as the sole one installed, so a screen cannot lean on what
        // an earlier pass installed.
        clear_screen_modules();
        install_screen_module(module);
        std::unique_ptr<GridScreen> screen = module.grid_screen();
        screen->open();
        EXPECT_TRUE(screen->is_open());
        EXPECT_GT(screen->row_count(), 0) << "its rows came through";
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(user.boxes().empty()) << user.boxes().front().box.text;
        user.clear_log();
        EXPECT_TRUE(screen->close());
        ++opened;
    }
    // Without this floor the test would pass having opened nothing, should no module offer a grid
    // screen.
    EXPECT_GE(opened, 2) << "Parts 1A and 1C at least";
}

}  // namespace
}  // namespace tessaly::alm
