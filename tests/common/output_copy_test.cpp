/*
 * Runs copy_outputs_as_one_unit against real files in a temporary program folder and compares the
 * keydata folder's whole contents before and after. The copy reports failure through its return
 * value, which is empty on success, and it must be all or nothing. A countdown that makes the nth
 * write fail drives it into each point of failure in turn. That countdown and program_folder are
 * process-wide, so the fixture resets them around each test.
 */
#include "common/output_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/data_files.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

namespace fs = std::filesystem;
using OutputFiles = std::map<std::string, std::string>;

// Maps file name to bytes, so two folders compare equal whatever order the directory is read in;
// subfolders are left out.
OutputFiles output_files_of(const fs::path& folder) {
    OutputFiles files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::read_bytes(entry.path());
    return files;
}

// A run's outputs in the program folder and a keydata folder holding the
// previous run's, beside inputs the copy must not touch.
class OutputCopy : public ::testing::Test {
protected:
    void SetUp() override {
        reset_data_context();
        program_folder = dir.path().string();
        dir.write("krpage1.rpt", "new report\r\n");
        dir.write("krinput.grf", "new chart\r\n");
        dir.write("keyratio.xrpt", "new list\r\n");
        // Same name as a file in keydata but an extension outside the list, so a copy that ignored
        // the list would show as "staged input" there.
        dir.write("keyfinc.dat", "staged input\r\n");
        dir.write("keydata/krpage1.rpt", "old report\r\n");
        dir.write("keydata/krinput.grf", "old chart\r\n");
        dir.write("keydata/keyfinc.dat", "saved input\r\n");
    }
    void TearDown() override {
        // Disarms the countdown even when a test ends early, or a later test's own writes could
        // fail.
        rt::fail_nth_write_for_tests(0);
        reset_data_context();
    }
    std::string keydata() const { return (dir / "keydata").string(); }
    const std::vector<std::string> extensions = {"rpt", "grf", "xrpt"};
    test::TempDir dir;
};

TEST_F(OutputCopy, CopiesEveryOutputOfTheListedExtensionsAndNothingElse) {
    EXPECT_FALSE(copy_outputs_as_one_unit(keydata(), extensions));
    EXPECT_EQ(output_files_of(dir / "keydata"), (OutputFiles{{"krpage1.rpt", "new report\r\n"},
                                                {"krinput.grf", "new chart\r\n"},
                                                {"keyratio.xrpt", "new list\r\n"},
                                                {"keyfinc.dat", "saved input\r\n"}}));
}

TEST_F(OutputCopy, FailingAtAnyWrite_TheTargetKeepsThePreviousOutputsWhole) {
    const OutputFiles before = output_files_of(dir / "keydata");
    bool completed = false;
    int failures = 0;
    // Each failed round must leave keydata as it was, so every round starts from the same state;
    // 20 only bounds the loop.
    for (int n = 1; n <= 20 && !completed; ++n) {
        SCOPED_TRACE("failing write " + std::to_string(n));
        rt::fail_nth_write_for_tests(n);
        const auto failed = copy_outputs_as_one_unit(keydata(), extensions);
        // Disarmed before the checks, so that a count not used up cannot hit a later write.
        rt::fail_nth_write_for_tests(0);
        if (!failed) {
            completed = true;
            break;
        }
        ++failures;
        EXPECT_FALSE(failed->error.empty());
        EXPECT_EQ(failed->not_restored, "");
        EXPECT_EQ(output_files_of(dir / "keydata"), before) << "none half replaced, none new beside old ones";
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(failures, 3) << "the failure reached each of the three outputs";
    EXPECT_EQ(dir.read("keydata/keyratio.xrpt"), "new list\r\n");
}

TEST_F(OutputCopy, AMissingTarget_IsAFailureNotAThrow) {
    const auto failed = copy_outputs_as_one_unit((dir / "no such folder").string(), extensions);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->error.empty());
}

}  // namespace
}  // namespace tessaly::common
