/*
 * Writes small scenario.ctl files into a temporary folder and checks what read_scenario_list makes
 * of them. The reader takes no argument and returns nothing: it finds the file through
 * program_folder and leaves its result in shared globals, so the fixture resets those around each
 * test. A good file replaces the whole list, while a damaged one raises a numbered error and
 * changes no entry the test looks at.
 */
#include "common/scenario_list.h"

#include <gtest/gtest.h>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

class ScenarioList : public ::testing::Test {
protected:
    void SetUp() override {
        reset_data_context();
        program_folder = folder.path().string();
    }
    void TearDown() override { reset_data_context(); }
    test::TempDir folder;
};

TEST_F(ScenarioList, ReadsTheCountsAndEveryEntry) {
    folder.write("scenario.ctl", " 1 \r\n 1 \r\nBase Scenario\r\nALM00\r\nQ1\r\nALM01\r\n");
    // Slot 5 lies past the last index of 1, so reading the two entries alone would not clear it.
    scenario_names[5] = "from before";
    read_scenario_list();
    EXPECT_EQ(current_scenario, 1);
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(scenario_names[0], "Base Scenario");
    EXPECT_EQ(scenario_folders[0], "ALM00");
    EXPECT_EQ(scenario_names[1], "Q1");
    EXPECT_EQ(scenario_folders[1], "ALM01");
    EXPECT_EQ(scenario_names[5], "") << "the list is replaced whole";
}

// Written with CR LF, a bare LF belongs to its line: it may not split an entry
// and shift every one after it.
TEST_F(ScenarioList, ABareLineFeedInACrLfFileStaysInItsLine) {
    // Were the bare LF a line end, "X" would become the folder of entry 1 instead of "ALM01".
    folder.write("scenario.ctl", " 0 \r\n 1 \r\nBase\r\nALM00\r\nQ1\nX\r\nALM01\r\n");
    read_scenario_list();
    EXPECT_EQ(scenario_names[1], "Q1\nX");
    EXPECT_EQ(scenario_folders[1], "ALM01");
}

TEST_F(ScenarioList, DamagedFileLeavesTheListAsItWas) {
    const struct {
        const char* name;
        const char* bytes;  // nullptr: no scenario.ctl
        int error;
    } cases[] = {
        {"missing", nullptr, 53},
        {"short", " 0 \r\n 2 \r\nBase\r\nALM00\r\n", 62},
        {"current past the list", " 3 \r\n 1 \r\nBase\r\nALM00\r\nQ1\r\nALM01\r\n", 13},
        {"too many entries", " 0 \r\n 1000 \r\n", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the globals outlive the loop's rounds. The "short" file
        // holds a whole first entry before it runs out, so storing entries while reading would
        // overwrite this name.
        scenario_names[0] = "kept";
        std::filesystem::remove(folder / "scenario.ctl");
        if (c.bytes) folder.write("scenario.ctl", c.bytes);
        try {
            read_scenario_list();
            ADD_FAILURE() << "no error";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(scenario_names[0], "kept");
    }
}

}  // namespace
}  // namespace tessaly::common
