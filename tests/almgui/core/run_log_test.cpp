/*
 * Drives the run log and the bank flag file against a temporary program folder and compares the
 * bytes they leave, CR LF included. Starting a log replaces its old content, while appending adds
 * a line to what is there or begins the file. Both take the folder from the global program_folder,
 * so the fixture sets it before a test body runs.
 */
#include "almgui/core/run_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "almgui/core/program_state.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

class RunLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the folder is assigned, so it cannot undo that assignment.
        reset_program_state();
        program_folder = dir.path().string();
    }
    void TearDown() override { reset_program_state(); }
    test::TempDir dir;
};

TEST_F(RunLog, StartTruncatesAndAppendAddsLines) {
    dir.write("vorsklog.log", "Checkpoint 0 => Enter Program\r\nCheckpoint 11 => Program Opened\r\n");
    start_run_log("Checkpoint 0 => Enter Program");
    EXPECT_TRUE(append_run_log("Checkpoint 1 => Initialization"));
    EXPECT_TRUE(append_run_log("Checkpoint 7.1 => Update Scenario Data"));
    EXPECT_BYTES_EQ(
        "Checkpoint 0 => Enter Program\r\nCheckpoint 1 => Initialization\r\n"
        "Checkpoint 7.1 => Update Scenario Data\r\n",
        dir.read("vorsklog.log"));
}

TEST_F(RunLog, AppendWithoutALogStartsOne) {
    EXPECT_TRUE(append_run_log("U.0"));
    EXPECT_EQ(dir.read("vorsklog.log"), "U.0\r\n");
}

TEST_F(RunLog, UnwritableFolder_StartThrowsAndAppendReportsFalse) {
    // This folder is never created, so no file can be opened in it.
    program_folder = (dir / "missing").string();
    EXPECT_THROW(start_run_log("Checkpoint 0 => Enter Program"), rt::RuntimeError);
    EXPECT_FALSE(append_run_log("Checkpoint 1 => Initialization"));
}

TEST_F(RunLog, BankFlagFollowsTheEdition) {
    // Going back to false shows that the flag file is rewritten, not added to.
    for (bool bank : {false, true, false}) {
        bank_edition = bank;
        write_bank_flag();
        EXPECT_EQ(dir.read("bank.ctl"), bank ? "1\r\n" : "0\r\n");
    }
}

TEST_F(RunLog, FileOfAnotherCaseIsReplacedNotDoubled) {
    dir.write("VORSKLOG.LOG", "old\r\n");
    start_run_log("new");
    EXPECT_EQ(dir.read("VORSKLOG.LOG"), "new\r\n");
    // This needs a file system that tells letter case apart; there, opening the lower-case name
    // directly would leave two logs.
    EXPECT_FALSE(std::filesystem::exists(dir / "vorsklog.log"));
}

}  // namespace
}  // namespace tessaly::alm
