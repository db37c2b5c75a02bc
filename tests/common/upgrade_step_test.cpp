/*
 * Exercises an upgrade step on a small data folder: the body builds new file contents in a
 * StepFiles, and commit then puts them on disk together with the new version. The tests compare
 * the whole folder, names and bytes, before and after a step that succeeds, stops in its body,
 * fails at a write or is killed during a replacement. After a kill, the stale temporaries are
 * removed and recover_interrupted_step works from the journal left in the folder. Further tests
 * cover refused journals and the reading of version.dat.
 */
#include "common/upgrade_step.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using Files = std::map<std::string, std::string>;

// Reads one level only and skips subfolders. Comparing two such maps finds changed bytes as well
// as files that were added, lost or renamed.
Files files_of(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = read_bytes(entry.path());
    }
    return files;
}

// The data files alone: neither the .tmp record copies nor the temporaries a
// killed writer leaves (a start-up removes those; they are never read as data).
Files data_files_of(const fs::path& folder) {
    Files files = files_of(folder);
    std::erase_if(files, [](const auto& f) { return f.first.ends_with(".tmp") || f.first.starts_with(".~tsy."); });
    return files;
}

// Copies the lines unchanged and appends one, so "a, b" becomes "a, b, N/A". A second run over its
// own output would append another N/A, which makes a repeated conversion visible.
void add_na_line(rt::TextReader& in, UpgradeWriter& out) {
    while (!in.eof()) out.write_line(in.line_input());
    out.write_line("N/A");
}

// The printed number carries a blank on either side, which is why goals.dat is expected to hold "
// 0 " and not "0".
void write_zero_line(UpgradeWriter& out) { out.print(rt::Integer{0}).end_line(); }

// A step of the kind a key-data upgrade is: two files converted, one created,
// and version.dat last.
void toy_step(StepFiles& f) {
    // The order matters to the test that removes hist.dat: peer.dat is already converted when the
    // step stops there, so there is built content to drop.
    f.convert("peer.dat", add_na_line);
    f.convert("hist.dat", add_na_line);
    f.create("goals.dat", write_zero_line);
}

class UpgradeStep : public ::testing::Test {
protected:
    void SetUp() override { lay(); }
    // Clears the folder completely, so the loops below can call it for each round without a
    // journal, record copy or temporary of the round before.
    void lay() {
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        dir.write("peer.dat", "a\r\nb\r\n");
        dir.write("hist.dat", "1 2\r\n");
        dir.write("version.dat", "910\r\n");
        dir.write("other.dat", "untouched\r\n");
    }
    void run_step() {
        StepFiles files(dir.path().string());
        // The body must run before the commit, which writes what the body built and 1027 as the
        // version.
        files.run_body([&] { toy_step(files); });
        files.commit(1027);
    }
    // The data files expected after one step from the state lay() makes. other.dat is not named in
    // the step and must keep its bytes.
    const Files upgraded = {{"peer.dat", "a\r\nb\r\nN/A\r\n"},
                            {"hist.dat", "1 2\r\nN/A\r\n"},
                            {"goals.dat", " 0 \r\n"},
                            {"version.dat", "1027\r\n"},
                            {"other.dat", "untouched\r\n"}};
    // The kill test replaces a hundred files, every one synced.
    test::TempDir dir{test::memory_scratch_base()};
};

TEST_F(UpgradeStep, CommitWritesTheNewFilesTheCopiesAndTheVersion_AndLeavesNoJournal) {
    run_step();
    EXPECT_EQ(data_files_of(dir.path()), upgraded);
    EXPECT_EQ(dir.read("peer.tmp"), "a\r\nb\r\n");
    EXPECT_EQ(dir.read("hist.tmp"), "1 2\r\n");
    EXPECT_FALSE(fs::exists(dir / step_journal_name));
    EXPECT_EQ(read_data_version(dir.path().string()), 1027);
}

// A folder copied from an older system may spell its names in capitals:
// every file is replaced under its own spelling, never written a second time
// beside it in lower case.
TEST_F(UpgradeStep, NamesSpeltInCapitals_AreReplacedInTheirOwnSpelling) {
    fs::rename(dir / "peer.dat", dir / "PEER.DAT");
    fs::rename(dir / "version.dat", dir / "Version.Dat");
    // A record copy from earlier, also in capitals: the step must overwrite it rather than add
    // hist.tmp next to it.
    dir.write("HIST.TMP", "stale\r\n");
    run_step();
    Files expected = upgraded;
    expected.erase("peer.dat");
    expected.erase("version.dat");
    expected["PEER.DAT"] = "a\r\nb\r\nN/A\r\n";
    expected["Version.Dat"] = "1027\r\n";
    expected["HIST.TMP"] = "1 2\r\n";  // the record copy, in its spelling
    EXPECT_EQ(data_files_of(dir.path()), expected);
    EXPECT_FALSE(fs::exists(dir / "hist.tmp"));
    EXPECT_EQ(read_data_version(dir.path().string()), 1027);
}

TEST_F(UpgradeStep, ABodyThatStops_BuildsNothingAndTheFolderKeepsEveryByte) {
    fs::remove(dir / "hist.dat");
    // Taken after the removal and with files_of, so a stray temporary or record copy would show up
    // in the comparison too.
    const Files before = files_of(dir.path());
    StepFiles files(dir.path().string());
    try {
        files.run_body([&] { toy_step(files); });
        FAIL() << "a missing file stops the step";
    } catch (const UpgradeError& e) {
        EXPECT_EQ(e.file(), "hist.dat");
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
    // What the body had built before it stopped is dropped: the commit has
    // only the version to write.
    EXPECT_EQ(files.current("peer.dat"), "a\r\nb\r\n");
    EXPECT_FALSE(files.has("goals.dat"));
    EXPECT_EQ(files_of(dir.path()), before);
}

TEST_F(UpgradeStep, WriteFailingAnywhere_LeavesEveryDataFileWithItsOldBytes) {
    const Files before = data_files_of(dir.path());
    bool completed = false;
    int failures = 0;
    // Each round lets a later write fail, until n exceeds the number of writes in the step and it
    // completes. The limit of 60 only keeps the loop finite, and the assertion after it reports a
    // step that never got through.
    for (int n = 1; n <= 60 && !completed; ++n) {
        SCOPED_TRACE("failing write " + std::to_string(n));
        lay();
        // Set after lay(), so that laying out the files cannot use up the count.
        rt::fail_nth_write_for_tests(n);
        try {
            run_step();
            completed = true;
        } catch (const UpgradeError& e) {
            ++failures;
            EXPECT_EQ(e.number(), rt::err::disk_full);
            EXPECT_FALSE(e.file().empty());
            EXPECT_EQ(data_files_of(dir.path()), before);
            EXPECT_FALSE(fs::exists(dir / step_journal_name));
        }
        // Zero switches the failure off again, so that it cannot hit a write of a later round or
        // test.
        rt::fail_nth_write_for_tests(0);
    }
    ASSERT_TRUE(completed);
    EXPECT_GT(failures, 4) << "the failure reached every file of the unit";
    EXPECT_EQ(data_files_of(dir.path()), upgraded);
}

// Runs the step in a child that is ended at the nth file it puts in place or
// removes, as a kill would end it: 10 when ended there, 20 when it ran
// through.
int step_killed_at(int n, const fs::path& folder) {
    // The child is a copy of the test process and must leave through _exit on both paths: a normal
    // return would go on running tests in it, and its destructors would work on the parent's
    // folder.
    const pid_t child = ::fork();
    if (child == 0) {
        rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
        StepFiles files(folder.string());
        files.run_body([&] { toy_step(files); });
        files.commit(1027);
        ::_exit(20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by a signal gives -1, which matches neither 10 nor 20 and so fails the
    // caller's assertion.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(UpgradeStep, KilledAtAnyReplacement_TheNextStartPutsTheOldFilesBack_AndTheStepRunsAgain) {
    const Files before = data_files_of(dir.path());
    bool ran_through = false;
    int kills = 0;
    for (int n = 1; n <= 100 && !ran_through; ++n) {
        SCOPED_TRACE("killed at the replacement " + std::to_string(n));
        lay();
        const int child = step_killed_at(n, dir.path());
        if (child == 20) {
            ran_through = true;
            break;
        }
        ASSERT_EQ(child, 10);
        ++kills;
        // The same order as at a start: first the temporaries of the killed writer go, then the
        // journal is used to restore the files.
        rt::remove_stale_temporaries(dir.path().string());
        recover_interrupted_step(dir.path().string());
        EXPECT_FALSE(fs::exists(dir / step_journal_name));
        const Files recovered = data_files_of(dir.path());
        // All old, or (killed after the journal went) all new.
        EXPECT_TRUE(recovered == before || recovered == upgraded);
        run_step();
        EXPECT_EQ(data_files_of(dir.path()), upgraded);
    }
    EXPECT_TRUE(ran_through);
    EXPECT_GE(kills, 5) << "the journal, the three files and version.dat were kill points";
}

TEST_F(UpgradeStep, AJournalNotOfThisData_IsRefusedAndNothingIsPutBack) {
    // Each journal breaks one rule. The second names a path that leaves the folder, the third
    // holds 1012 as the old version while the folder holds 910, and the last announces 50 bytes
    // but ends after the 5 of "910" and its line end.
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"not a journal", "hello\n"},
        {"a file outside the folder", "TESSALY UPGRADE JOURNAL 1\nto 1027\nabsent ../peer.dat\n"
                                      "bytes version.dat 5\n910\r\n\nend\n"},
        {"a version from elsewhere", "TESSALY UPGRADE JOURNAL 1\nto 1013\nbytes version.dat 6\n1012\r\n\nend\n"},
        {"cut short", "TESSALY UPGRADE JOURNAL 1\nto 1027\nbytes version.dat 50\n910\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lay();
        dir.write(step_journal_name, c.journal);
        // Taken with the journal already in place, so the comparison below also requires that a
        // refused journal stays where it is.
        const Files before = files_of(dir.path());
        try {
            recover_interrupted_step(dir.path().string());
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "the journal was taken";
        } catch (const UpgradeError& e) {
            EXPECT_EQ(e.file(), step_journal_name);
        }
        EXPECT_EQ(files_of(dir.path()), before);
    }
}

TEST_F(UpgradeStep, AStepThatChangesNothing_WritesOnlyTheVersion) {
    run_step();
    // The counter runs on through the process, so only the difference from this point tells
    // anything.
    const long syncs = rt::syncs_so_far();
    StepFiles again(dir.path().string());
    // Puts back the bytes the file already has, and the commit below is given no version, so
    // nothing differs from the disk.
    again.put("peer.dat", again.current("peer.dat"));
    again.commit(std::nullopt);
    EXPECT_EQ(rt::syncs_so_far(), syncs) << "no file holds new bytes: nothing is written";
    EXPECT_EQ(data_files_of(dir.path()), upgraded);
}

TEST(ReadDataVersion, TheFirstValueOrTheRuntimesError) {
    test::TempDir dir;
    dir.write("version.dat", "1027\r\n");
    EXPECT_EQ(read_data_version(dir.path().string()), 1027);
    const struct {
        const char* what;
        const char* bytes;  // nullptr: no version.dat
        int number;
    } cases[] = {{"missing", nullptr, rt::err::file_not_found},
                 {"empty", "", rt::err::input_past_end},
                 {"too large", "99999\r\n", rt::err::overflow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous case; without this the missing case would read the 1027
        // written above.
        fs::remove(dir / "version.dat");
        if (c.bytes) dir.write("version.dat", c.bytes);
        try {
            read_data_version(dir.path().string());
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

}  // namespace
}  // namespace tessaly::common
