// A folder name read from scenario.ctl reaches nothing but its own folder:
// opening, running and deleting a scenario whose folder name is ".", "..",
// absolute, has a separator or is a symbolic link refuse it with a message
// and change no file anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/cross_checks.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/scenarios/scenario_store.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace {

// Goes up two levels from the fixtures folder. The macro must carry no trailing slash, because the
// first parent_path would then drop only the slash and the result would be one level too deep.
const fs::path defaults = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// Every file below `root`, without following links; the run log and the list
// itself are the program's own records and may change.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Keyed by relative path and sorted, so two snapshots compare equal whatever order the
    // directory is read in. Folders and links leave no entry of their own, so a test that cares
    // about a link has to check it separately.
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // is_regular_file follows links, so a link to a file would pass it. The is_symlink test
        // has to exclude those as well.
        if (it->is_symlink() || !it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), root).string();
        // The whole relative path is compared, so only the two files directly in the root are
        // skipped. A file of the same name inside a scenario folder still counts.
        if (rel == "vorsklog.log" || rel == "scenario.ctl") continue;
        out[rel] = test::read_bytes(it->path());
    }
    return out;
}

// Builds two sibling folders in a temporary folder: "prog", which acts as the program folder, and
// "outside", which can be reached from it only through the link ALM05. Tests snapshot both,
// because a wrong delete or copy through the link would show up in "outside" and not in "prog".
class ScenarioFolderRule : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clear_screen_registry();
        clear_screen_writers();
        clear_cross_checks();
        forms::app().reset();
        fs::copy(defaults, top / "prog", fs::copy_options::recursive);
        // A full copy of a shipped scenario, so the link made below leads to a folder with proper
        // scenario content. Being a link is then the reason left for refusing it.
        fs::copy(defaults / "ALM00", top / "outside", fs::copy_options::recursive);
        test::write_bytes(top / "outside" / "almexec.rpt", "a report outside\r\n");
        // A data file in the program folder, as a run leaves it.
        test::write_bytes(top / "prog" / "finance.dat", "staged\r\n");
        fs::create_directory_symlink(top / "outside", top / "prog" / "ALM05");
        program_folder = (top / "prog").string();
        data_location = "alm";
        app_title = "CU/Tessaly";
        user.install();
        // Any box without a scripted answer fails the test, so the answers a test queues also
        // limit which boxes may appear.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        set_scenario_upgrade({});
        library::set_loader(&loader);
        // Stands in for the analysis engine and only counts its calls, which shows whether a
        // refused run got as far as starting it.
        loader.add(engine_library, engine_entry, [this](std::string*) { ++engine_calls; });
    }
    void TearDown() override {
        // The loader is a member of the fixture and was registered by address, so it must be
        // unregistered before the fixture is destroyed.
        library::set_loader(nullptr);
        clear_screen_registry();
        forms::app().reset();
        reset_program_state();
    }
    // Leaves the list with the default at index 0 and "Odd" at index 1, and writes it to disk. The
    // last index is set back to 1, so the loops can call this again for the next case and simply
    // replace the entry.
    void list_odd_scenario(const std::string& folder_name) {
        read_scenario_list();
        last_scenario_index = 1;
        scenario_names[1] = "Odd";
        scenario_folders[1] = folder_name;
        write_scenario_list();
    }

    test::TempDir top;
    dialogs::ScriptedUser user;
    library::FakeLoader loader;
    int engine_calls = 0;
};

struct FolderCase {
    const char* what;
    const char* folder_name;
    // Searched for within the message, so the test pins the reason for the refusal and not the
    // full wording.
    const char* refusal_part;
};

// Some names look harmless but are not: "ALM00/.." begins with a real scenario and resolves to the
// program folder itself. ALM05 and finance.dat depend on SetUp, which creates the link and the
// file.
const FolderCase folder_cases[] = {
    {"the program folder itself", ".", "does not name a folder of the program folder"},
    {"the folder above", "..", "does not name a folder of the program folder"},
    {"an absolute path", "/tmp", "does not name a folder of the program folder"},
    {"a path with a separator", "ALM00/..", "does not name a folder of the program folder"},
    {"a symbolic link to a folder outside", "ALM05", "is a symbolic link"},
    {"the program's reports folder", "reports", "one of the program folder's own entries"},
    {"the program's download folder", "Download", "one of the program folder's own entries"},
    {"the identification file", "ident.dat", "one of the program folder's own entries"},
    {"the program's help folder", "help", "one of the program folder's own entries"},
    {"the key-data folder", "KeyData", "one of the program folder's own entries"},
    {"a file of the program folder", "finance.dat", "names a file of the program folder"},
    {"a name with a line feed", "ALM\n01", "holds a control character"},
};

// A refused folder does not make the opening fail as a whole: the call still returns Done, because
// it falls back to scenario 0 after telling the user why.
TEST_F(ScenarioFolderRule, Opening_RefusesWithAMessageAndOpensTheDefault) {
    for (const FolderCase& c : folder_cases) {
        SCOPED_TRACE(c.what);
        list_odd_scenario(c.folder_name);
        const auto prog_before = snapshot(top / "prog");
        const auto outside_before = snapshot(top / "outside");
        // One scripted user serves all cases, so the log is emptied to make the count below cover
        // this case alone.
        user.clear_log();
        user.answer(dialogs::Answer::OK);

        EXPECT_EQ(open_scenario("Odd"), ListChange::Done);

        ASSERT_EQ(user.texts().size(), 1u);
        EXPECT_NE(user.texts()[0].find(c.refusal_part), std::string::npos) << user.texts()[0];
        EXPECT_NE(user.texts()[0].find("The current scenario will be set to the default."), std::string::npos);
        EXPECT_EQ(current_scenario, 0);
        EXPECT_EQ(snapshot(top / "prog"), prog_before);
        EXPECT_EQ(snapshot(top / "outside"), outside_before);
    }
}

TEST_F(ScenarioFolderRule, Running_RefusesWithAMessageBeforeStagingAnything) {
    for (const FolderCase& c : folder_cases) {
        SCOPED_TRACE(c.what);
        list_odd_scenario(c.folder_name);
        // Selects the odd entry directly, without open_scenario, which would refuse it and fall
        // back to the default before the run could meet it.
        current_scenario = 1;
        const auto prog_before = snapshot(top / "prog");
        const auto outside_before = snapshot(top / "outside");
        user.clear_log();
        user.answer(dialogs::Answer::OK);

        analysis_click();

        ASSERT_EQ(user.texts().size(), 1u);
        EXPECT_NE(user.texts()[0].find(run_failed_message), std::string::npos);
        EXPECT_NE(user.texts()[0].find(c.refusal_part), std::string::npos) << user.texts()[0];
        EXPECT_EQ(engine_calls, 0);
        // The staged finance.dat from SetUp is part of this snapshot, so a run that copied
        // scenario files before checking the folder would be noticed here.
        EXPECT_EQ(snapshot(top / "prog"), prog_before);
        EXPECT_EQ(snapshot(top / "outside"), outside_before);
    }
}

TEST_F(ScenarioFolderRule, Deleting_RefusesWithAMessageAndKeepsTheEntry) {
    for (const FolderCase& c : folder_cases) {
        SCOPED_TRACE(c.what);
        list_odd_scenario(c.folder_name);
        const auto prog_before = snapshot(top / "prog");
        const auto outside_before = snapshot(top / "outside");
        user.clear_log();
        // Two boxes are expected in this order: the question whether to delete, then the refusal.
        // The checks below therefore read the reason from the second text.
        user.answer(dialogs::Answer::Yes).answer(dialogs::Answer::OK);

        EXPECT_EQ(delete_scenario("Odd"), ListChange::Refused);

        ASSERT_EQ(user.texts().size(), 2u);
        EXPECT_NE(user.texts()[1].find(c.refusal_part), std::string::npos) << user.texts()[1];
        EXPECT_NE(user.texts()[1].find("Nothing was deleted."), std::string::npos);
        EXPECT_EQ(last_scenario_index, 1);
        EXPECT_EQ(snapshot(top / "prog"), prog_before);
        EXPECT_EQ(snapshot(top / "outside"), outside_before);
        // Needed besides the snapshots, which skip links and would not notice that the link itself
        // had been removed.
        EXPECT_TRUE(fs::is_symlink(top / "prog" / "ALM05"));
    }
}

TEST_F(ScenarioFolderRule, Deleting_AnEntryWhoseFolderIsGoneRemovesTheEntryAndDeletesNothing) {
    list_odd_scenario("ALM77");
    read_scenario_list();
    // Adds a third entry behind "Odd", so the deletion has something to close up: "After" must
    // move from index 2 to index 1 together with its folder.
    ++last_scenario_index;
    scenario_names[2] = "After";
    scenario_folders[2] = "ALM06";
    write_scenario_list();
    const auto prog_before = snapshot(top / "prog");
    user.answer(dialogs::Answer::Yes);

    EXPECT_EQ(delete_scenario("Odd"), ListChange::Done);

    EXPECT_EQ(user.texts().size(), 1u) << "the question only";
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(scenario_names[1], "After");
    // The first line holds the current scenario and the second the last index, which drops from 2
    // to 1. Pairs of name and folder follow.
    EXPECT_EQ(test::read_bytes(top / "prog" / "scenario.ctl"),
              " 0 \r\n 1 \r\nBase Scenario\r\nALM00\r\nAfter\r\nALM06\r\n");
    EXPECT_EQ(snapshot(top / "prog"), prog_before);
}

// A bare LF inside a folder line of the list is kept in its entry, which the
// rule then refuses, instead of splitting the entry and shifting the others.
TEST_F(ScenarioFolderRule, ABareLineFeedInAFolderLineStaysInItsEntry) {
    // Split at the bare LF, entry 1 would get the folder "ALM", and entry 2 would become the name
    // "01" with the folder "Sample".
    test::write_bytes(top / "prog" / "scenario.ctl",
                      " 0 \r\n 2 \r\nBase Scenario\r\nALM00\r\nOdd\r\nALM\n01\r\nSample\r\nALM01\r\n");
    read_scenario_list();
    EXPECT_EQ(last_scenario_index, 2);
    EXPECT_EQ(scenario_folders[1], "ALM\n01");
    EXPECT_EQ(scenario_names[2], "Sample");
    EXPECT_EQ(scenario_folders[2], "ALM01");
    EXPECT_FALSE(common::subfolder_refusal(scenario_folders[1]).empty());
}

TEST_F(ScenarioFolderRule, TheRuleItself) {
    const struct {
        const char* name;
        // True where the name is accepted as a scenario folder, which the rule reports by
        // returning an empty refusal.
        bool taken;
    } cases[] = {
        {"ALM01", true}, {"alm00", true},  {"My Scenario", true}, {"", false},     {".", false},
        {"..", false},   {"/", false},     {"/tmp", false},       {"a/b", false},  {"a\\b", false},
        {"C:x", false},  {"ALM05", false},  {"reports", false},   {"DOWNLOAD", false}, {"ident.dat", false},
        {"keydata", false}, {"scenario.ctl", false}, {"pageno.ctl", false}, {"ALM\n01", false}, {"ALM\t01", false},
        {"krgraphs", false}, {"ALMGRAPHS", false}, {"webdown", false}, {"backup.jobs", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common::subfolder_refusal(c.name).empty(), c.taken) << common::subfolder_refusal(c.name);
        if (c.taken) {
            // The two functions must agree: an accepted name yields a path directly below the
            // program folder, and a refused one throws, so a caller that skips the refusal check
            // still gets no path.
            EXPECT_EQ(fs::path(common::program_subfolder(c.name)).parent_path(), top / "prog");
        } else {
            EXPECT_THROW(common::program_subfolder(c.name), rt::RuntimeError);
        }
    }
}

// Whatever the shipped defaults lay in the program folder, other than the
// scenarios their list names, is the program's own and never a scenario's
// folder, also where this program folder does not hold it (yet).
TEST_F(ScenarioFolderRule, EveryEntryTheDefaultsShipButTheirScenariosIsRefused) {
    const fs::path shipped = test::fixture("../../defaults/program");
    std::vector<std::string> scenarios;
    {
        std::istringstream ctl(test::read_bytes(shipped / "scenario.ctl"));
        std::string line;
        for (int n = 0; std::getline(ctl, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (n >= 3 && n % 2 == 1) scenarios.push_back(line);
        }
    }
    // With no scenarios read, the loop below would count the shipped scenario folders as the
    // program's own and expect them to be refused.
    ASSERT_FALSE(scenarios.empty());
    int own = 0;
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        // The entry must also be a directory: a plain file that shares its name with a listed
        // scenario folder would still count as the program's own.
        const bool scenario =
            e.is_directory() && std::any_of(scenarios.begin(), scenarios.end(),
                                            [&](const std::string& s) { return rt::same_name(s, name); });
        // The rule must not lean on this program folder holding the entry.
        if (!scenario) fs::remove_all(top / "prog" / name);
        EXPECT_EQ(common::subfolder_refusal(name).empty(), scenario) << common::subfolder_refusal(name);
        own += scenario ? 0 : 1;
    }
    // Guards against an almost empty defaults folder, with which the loop would pass having
    // checked next to nothing.
    EXPECT_GE(own, 5);
}

}  // namespace
