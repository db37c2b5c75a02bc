#include "platform/runtime/save_unit.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/runtime/atomic_file.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace rt = tessaly::rt;
namespace fs = std::filesystem;
using tessaly::test::TempDir;

namespace {

std::map<std::string, std::string> folder(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files[e.path().filename().string()] = dir.read(e.path().filename().string());
    return files;
}

const std::map<std::string, std::string> old_files = {
    {"stepup.ss2", "old steps\r\n"}, {"frbonds.ss2", "old sheet\r\n"}, {"frbonds.dat", "0\r\n 2 \r\n"}};
const std::map<std::string, std::string> new_files = {
    {"stepup.ss2", " 2 \r\n 1 \r\n"}, {"frbonds.ss2", "new sheet\r\n"}, {"frbonds.dat", "1\r\n 3 \r\n"}};

class SaveUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : old_files) dir.write(name, bytes);
    }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        rt::fail_nth_sync_for_tests(0);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The draft of a holdings screen: the step schedules, the sheet, then the
    // data file whose validity line says the other two hold the rows.
    void save_draft(rt::SaveUnit& unit) {
        rt::TextWriter& steps = unit.add(rt::TextWriter(path("stepup.ss2")));
        steps.print(rt::Integer{2}).end_line();
        steps.print(rt::Integer{1}).end_line();
        unit.add(path("frbonds.ss2"), "new sheet\r\n");
        rt::TextWriter& data = unit.add(rt::TextWriter(path("frbonds.dat")));
        data.write_line("1");
        data.print(rt::Integer{3}).end_line();
    }

    TempDir dir;
};

// Every position the failing write can take: none of the files changes and
// no temporary is left; past the last write the whole unit is in place.
TEST_F(SaveUnitTest, AFailedWriteAnywhereLeavesEveryFileAsItWas) {
    bool committed = false;
    for (int failing = 1; !committed && failing < 50; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing));
        rt::SaveUnit unit;
        rt::fail_nth_write_for_tests(failing);
        save_draft(unit);
        try {
            unit.commit();
            committed = true;
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::disk_full);
            EXPECT_EQ(folder(dir), old_files);
        }
        rt::fail_nth_write_for_tests(0);
    }
    ASSERT_TRUE(committed);
    EXPECT_EQ(folder(dir), new_files);
}

// The unit's files are synced together, each by itself: a failed write-back
// of any of them, or of the intent file, stops the unit before its first
// rename, and no temporary, old copy or intent file is left.
TEST_F(SaveUnitTest, AFailedSyncOfAnyOfItsFilesLeavesEveryFileAsItWas) {
    const char* const failing_sync[] = {"stepup.ss2", "frbonds.ss2", "frbonds.dat", "the intent file"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(failing_sync[n - 1]);
        rt::SaveUnit unit;
        save_draft(unit);
        rt::fail_nth_sync_for_tests(n);
        try {
            unit.commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::device_io);
        }
        EXPECT_EQ(folder(dir), old_files);
        rt::fail_nth_sync_for_tests(0);
    }
    rt::SaveUnit alone;
    alone.add(path("frbonds.dat"), "1\r\n");
    rt::fail_nth_sync_for_tests(1);
    EXPECT_THROW(alone.commit(), rt::RuntimeError);
    EXPECT_EQ(folder(dir), old_files);
}

TEST_F(SaveUnitTest, TheErrorNamesTheFileWhoseWriteFailed) {
    rt::SaveUnit unit;
    unit.add(rt::TextWriter(path("stepup.ss2"))).write_line("x");
    rt::fail_nth_write_for_tests(1);
    unit.add(path("frbonds.ss2"), "new sheet\r\n");
    unit.add(rt::TextWriter(path("frbonds.dat"))).write_line("1");
    try {
        unit.commit();
        FAIL() << "the commit went through";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(e.detail().find("frbonds.ss2"), std::string::npos) << e.what();
    }
    EXPECT_EQ(folder(dir), old_files);
}

TEST_F(SaveUnitTest, AUnitNeverCommittedChangesNothing) {
    {
        rt::SaveUnit unit;
        save_draft(unit);
    }
    EXPECT_EQ(folder(dir), old_files);
    rt::SaveUnit unit;
    save_draft(unit);
    unit.discard();
    unit.commit();  // after a discard there is nothing left to put in place
    EXPECT_EQ(folder(dir), old_files);
}

TEST_F(SaveUnitTest, NewFilesAppearOnlyWithTheCommit) {
    fs::remove(dir / "stepup.ss2");
    rt::SaveUnit unit;
    save_draft(unit);
    EXPECT_FALSE(fs::exists(dir / "stepup.ss2"));
    unit.commit();
    EXPECT_EQ(folder(dir), new_files);
}

}  // namespace

namespace {

// What a unit costs the disk: a sync of each file and one of each folder,
// not one of the folder after every file.
TEST_F(SaveUnitTest, SyncsEachFileAndEachFolderOnce) {
    TempDir other;
    rt::SaveUnit unit;
    save_draft(unit);
    unit.add((other / "elsewhere.dat").string(), "1\r\n");
    const long before = rt::syncs_so_far();
    unit.commit();
    // Each file, the intent file, each folder before the renames and after.
    EXPECT_EQ(rt::syncs_so_far() - before, 4 + 1 + 2 + 2);
    EXPECT_EQ(folder(dir), new_files);
    EXPECT_EQ(other.read("elsewhere.dat"), "1\r\n");
}

}  // namespace

namespace {

// A staged file goes in place with the others, or not at all, but costs no
// sync of its own.
TEST_F(SaveUnitTest, AStagedFileIsPutInPlaceWithTheUnitWithoutASync) {
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "a failed write" : "committed");
        rt::SaveUnit unit;
        if (fail) rt::fail_nth_write_for_tests(1);  // the staged file's
        unit.add(path("frbonds.tmp"), "old rows\r\n", rt::Durability::Staged);
        save_draft(unit);
        const long before = rt::syncs_so_far();
        if (fail) {
            EXPECT_THROW(unit.commit(), rt::RuntimeError);
            rt::fail_nth_write_for_tests(0);
            EXPECT_EQ(folder(dir), old_files);
            continue;
        }
        unit.commit();
        EXPECT_EQ(rt::syncs_so_far() - before, 3 + 1 + 1 + 1);
        std::map<std::string, std::string> expected = new_files;
        expected["frbonds.tmp"] = "old rows\r\n";
        EXPECT_EQ(folder(dir), expected);
    }
}

}  // namespace

namespace {

// ---- Kills during the renames ------------------------------------------------------

// How a kill left the draft, once the folder was opened again.
enum class Found { AllOld, AllNew, Mixed };

class KilledSaveUnit : public SaveUnitTest {
protected:
    void TearDown() override {
        rt::end_at_nth_replace_for_tests(0, {});
        SaveUnitTest::TearDown();
    }

    // Commits the draft in a child that is ended at the nth rename or remove
    // as a kill would end it (no destructor, no rollback). False when the
    // commit ran through without reaching the nth.
    bool killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            rt::SaveUnit unit;
            save_draft(unit);
            unit.commit();
            ::_exit(20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WEXITSTATUS(status) == 10;
    }

    // The opening after the kill: the units first, then the start-up's sweep.
    rt::InterruptedUnits reopen() {
        const rt::InterruptedUnits units = rt::recover_interrupted_units(dir.path().string());
        rt::remove_stale_temporaries(dir.path().string());
        return units;
    }

    Found found() {
        const auto files = folder(dir);
        if (files == old_files) return Found::AllOld;
        if (files == new_files) return Found::AllNew;
        ADD_FAILURE() << "mixed or left-over files: " << files.size() << " entries";
        return Found::Mixed;
    }

    void reset() {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : old_files) dir.write(name, bytes);
    }
};

// Every moment at which the folder can change: the draft ends all old or all
// new, without a temporary or an intent file left, and a user is told only
// when the opening finished the unit.
TEST_F(KilledSaveUnit, AKillAtEveryRenameAndRemoveLeavesTheDraftAllOldOrAllNew) {
    int tried = 0, all_old = 0, all_new = 0, mixed = 0;
    for (int n = 1; n < 50; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        reset();
        if (!killed_at(n)) break;
        ++tried;
        const rt::InterruptedUnits units = reopen();
        const Found f = found();
        (f == Found::AllOld ? all_old : f == Found::AllNew ? all_new : mixed)++;
        // Once the intent file is on the disk every temporary is too, so the
        // unit is finished; after the last rename nothing is left to do.
        EXPECT_EQ(units.finished, n <= 3 ? 1 : 0);
        EXPECT_EQ(units.rolled_back + units.stuck, 0);
        EXPECT_EQ(f, Found::AllNew);
    }
    std::printf("draft unit kills: %d tried, %d all old, %d all new, %d mixed\n", tried, all_old, all_new, mixed);
    // Three renames, three old files dropped, the intent file dropped.
    EXPECT_EQ(tried, 7);
    EXPECT_EQ(mixed, 0);
}

// A kill while the opening settles the unit is settled at the next opening.
TEST_F(KilledSaveUnit, AKillDuringTheRecoveryIsSettledByTheNextOpening) {
    for (int n = 1; n <= 7; ++n) {
        for (int m = 1; m < 20; ++m) {
            SCOPED_TRACE("killed at " + std::to_string(n) + ", then in the recovery at " + std::to_string(m));
            reset();
            ASSERT_TRUE(killed_at(n));
            const pid_t child = ::fork();
            if (child == 0) {
                rt::end_at_nth_replace_for_tests(m, [] { ::_exit(10); });
                rt::recover_interrupted_units(dir.path().string());
                ::_exit(20);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            reopen();
            EXPECT_NE(found(), Found::Mixed);
            if (WEXITSTATUS(status) == 20) break;
        }
    }
}

// A temporary gone while its target still holds the old file (a sweep of an
// earlier build, a folder copied half-way): the unit cannot be finished, so
// every file that was already replaced is put back.
TEST_F(KilledSaveUnit, AMissingTemporaryRollsTheUnitBack) {
    ASSERT_TRUE(killed_at(2));  // stepup.ss2 is new, the two others are not
    ASSERT_EQ(dir.read("stepup.ss2"), new_files.at("stepup.ss2"));
    int removed = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string n = e.path().filename().string();
        if (n.starts_with(".~tsy.frbonds.dat.")) removed += fs::remove(e.path()) ? 1 : 0;
    }
    ASSERT_EQ(removed, 1);
    const rt::InterruptedUnits units = reopen();
    EXPECT_EQ(units.rolled_back, 1);
    EXPECT_EQ(units.finished, 0);
    EXPECT_EQ(found(), Found::AllOld);
}

// The sweep of stale temporaries, run alone, leaves an interrupted unit's
// files for the recovery.
TEST_F(KilledSaveUnit, TheSweepKeepsWhatAnIntentFileNames) {
    ASSERT_TRUE(killed_at(2));
    rt::remove_stale_temporaries(dir.path().string());
    EXPECT_EQ(rt::recover_interrupted_units(dir.path().string()).finished, 1);
    EXPECT_EQ(found(), Found::AllNew);
}

// A rename that fails half-way (here the seam throws in its place) puts back
// what was already renamed before the error reaches the caller.
TEST_F(KilledSaveUnit, ARenameThatFailsHalfWayPutsTheOldFilesBack) {
    struct Failed : std::runtime_error {
        Failed() : std::runtime_error("rename failed") {}
    };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("failing rename " + std::to_string(n));
        reset();
        rt::SaveUnit unit;
        save_draft(unit);
        rt::end_at_nth_replace_for_tests(n, [] { throw Failed(); });
        EXPECT_THROW(unit.commit(), Failed);
        rt::end_at_nth_replace_for_tests(0, {});
        EXPECT_EQ(found(), Found::AllOld);
    }
}

}  // namespace

namespace {

// ---- A file removed with the unit ------------------------------------------------------
// The restore's draft: two files replaced and notes.dat removed, all or none.

const std::map<std::string, std::string> with_notes = {
    {"frbonds.dat", "0\r\n 2 \r\n"}, {"frbonds.ss2", "old sheet\r\n"}, {"notes.dat", "old notes\r\n"}};
const std::map<std::string, std::string> without_notes = {{"frbonds.dat", "1\r\n 3 \r\n"},
                                                          {"frbonds.ss2", "new sheet\r\n"}};

class RemovingSaveUnit : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        rt::fail_nth_write_for_tests(0);
        rt::end_at_nth_replace_for_tests(0, {});
    }
    void reset() {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : with_notes) dir.write(name, bytes);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void draft(rt::SaveUnit& unit) {
        unit.add(path("frbonds.ss2"), "new sheet\r\n");
        unit.add(path("frbonds.dat"), "1\r\n 3 \r\n");
        unit.remove(path("notes.dat"));
        unit.remove(path("absent.dat"));  // not there: nothing to do
    }
    bool killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            rt::SaveUnit unit;
            draft(unit);
            unit.commit();
            ::_exit(20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 10;
    }
    TempDir dir;
};

TEST_F(RemovingSaveUnit, TheFileGoesWithTheCommitAndStaysWithoutIt) {
    {
        rt::SaveUnit unit;
        draft(unit);
        EXPECT_TRUE(fs::exists(dir / "notes.dat"));
    }
    EXPECT_EQ(folder(dir), with_notes);

    rt::fail_nth_write_for_tests(2);
    {
        rt::SaveUnit unit;
        draft(unit);
        EXPECT_THROW(unit.commit(), rt::RuntimeError);
    }
    EXPECT_EQ(folder(dir), with_notes);
    rt::fail_nth_write_for_tests(0);

    rt::SaveUnit unit;
    draft(unit);
    unit.commit();
    EXPECT_EQ(folder(dir), without_notes);
}

TEST_F(RemovingSaveUnit, ARemovalAloneIsMadeAtOnce) {
    rt::SaveUnit unit;
    unit.remove(path("notes.dat"));
    unit.commit();
    EXPECT_FALSE(fs::exists(dir / "notes.dat"));
    EXPECT_EQ(folder(dir).size(), 2u);
}

// A kill at every moment the folder changes, then the next opening: the
// removal is made only with the renames, never without them.
TEST_F(RemovingSaveUnit, AKillAnywhereEndsAllOldOrAllNew) {
    int tried = 0;
    for (int n = 1; n < 50; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        reset();
        if (!killed_at(n)) break;
        ++tried;
        rt::recover_interrupted_units(dir.path().string());
        rt::remove_stale_temporaries(dir.path().string());
        const auto files = folder(dir);
        EXPECT_TRUE(files == with_notes || files == without_notes) << files.size() << " entries";
    }
    // Two renames and a removal, three old files dropped, the intent file.
    EXPECT_EQ(tried, 7);
}

TEST_F(RemovingSaveUnit, AFailingRenameOrRemovalPutsEveryFileBack) {
    struct Failed : std::runtime_error {
        Failed() : std::runtime_error("failed") {}
    };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("failing at " + std::to_string(n));
        reset();
        rt::SaveUnit unit;
        draft(unit);
        rt::end_at_nth_replace_for_tests(n, [] { throw Failed(); });
        EXPECT_THROW(unit.commit(), Failed);
        rt::end_at_nth_replace_for_tests(0, {});
        EXPECT_EQ(folder(dir), with_notes);
    }
}

}  // namespace

namespace {

// ---- Units wide enough to wait on the disk side by side ---------------------------

TEST(SideBySide, RunsEveryStepOnceWhateverTheCount) {
    for (const size_t n : {size_t{0}, size_t{1}, size_t{8}, size_t{9}, size_t{100}, size_t{5000}}) {
        SCOPED_TRACE(n);
        std::vector<std::atomic<int>> runs(n);
        rt::detail::side_by_side(n, [&](size_t i) { runs[i].fetch_add(1); });
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& r) { return r.load() == 1; }));
    }
}

// Twenty files: their syncs and the drops of their old copies run on
// several threads.
class WideSaveUnit : public KilledSaveUnit {
protected:
    static constexpr int count = 20;
    static std::string name(int i) { return "file" + std::to_string(i) + ".dat"; }
    void SetUp() override { lay(old_wide()); }
    static std::map<std::string, std::string> wide(const std::string& what) {
        std::map<std::string, std::string> files;
        for (int i = 0; i < count; ++i) files[name(i)] = what + " " + std::to_string(i) + "\r\n";
        return files;
    }
    static std::map<std::string, std::string> old_wide() { return wide("old"); }
    static std::map<std::string, std::string> new_wide() { return wide("new"); }
    void lay(const std::map<std::string, std::string>& files) {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [n, bytes] : files) dir.write(n, bytes);
    }
    void stage(rt::SaveUnit& unit) {
        for (const auto& [n, bytes] : new_wide()) unit.add(path(n), bytes);
    }
    // Commits in a child ended at the nth change of the folder; with
    // `ended_after_commit`, the child instead ends as soon as commit()
    // returns, inside a DropsInBackground scope whose drops may be under
    // way. False when the commit ran through without reaching the nth.
    bool killed(int n, bool ended_after_commit) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!ended_after_commit) rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            rt::DropsInBackground drops;
            rt::SaveUnit unit;
            stage(unit);
            unit.commit();
            ::_exit(ended_after_commit ? 10 : 20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WEXITSTATUS(status) == 10;
    }
};

TEST_F(WideSaveUnit, AFailedSyncOfAnyFileLeavesEveryFileAsItWasAndSaysSo) {
    std::vector<std::string> staged;  // in the order of their syncs
    for (const auto& file : new_wide()) staged.push_back(file.first);
    // The first file, one in the middle, the last, the intent file.
    for (const int n : {1, 11, count, count + 1}) {
        SCOPED_TRACE("failing sync " + std::to_string(n));
        rt::SaveUnit unit;
        stage(unit);
        rt::fail_nth_sync_for_tests(n);
        try {
            unit.commit();
            ADD_FAILURE() << "the commit went through";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::device_io);
            if (n <= count) {
                EXPECT_NE(e.detail().find(staged[static_cast<size_t>(n - 1)]), std::string::npos) << e.detail();
            }
        }
        rt::fail_nth_sync_for_tests(0);
        EXPECT_EQ(folder(dir), old_wide());
    }
}

TEST_F(WideSaveUnit, InABackgroundScopeTheFilesAreInPlaceAtTheCommitAndNothingIsLeftAtItsEnd) {
    {
        rt::DropsInBackground drops;
        rt::SaveUnit unit;
        stage(unit);
        const long before = rt::syncs_so_far();
        unit.commit();
        // Each file, the intent file, the folder before the renames and after.
        EXPECT_EQ(rt::syncs_so_far() - before, count + 1 + 1 + 1);
        for (const auto& [n, bytes] : new_wide()) EXPECT_EQ(dir.read(n), bytes) << n;
    }
    EXPECT_EQ(folder(dir), new_wide());
    // Without a scope the commit itself leaves nothing behind.
    rt::SaveUnit again;
    for (const auto& [n, bytes] : old_wide()) again.add(path(n), bytes);
    again.commit();
    EXPECT_EQ(folder(dir), old_wide());
}

// A kill at any change of the folder, or just after the commit while the
// drops are under way: the next opening finds every file new and nothing
// left over.
TEST_F(WideSaveUnit, AKillAnywhereOrWhileTheDropsRunEndsAllNew) {
    int tried = 0;
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        lay(old_wide());
        if (!killed(n, false)) break;
        ++tried;
        reopen();
        EXPECT_EQ(folder(dir), new_wide());
    }
    // The renames, the old files dropped, the intent file dropped.
    EXPECT_EQ(tried, count + count + 1);
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("ended after the commit, run " + std::to_string(run));
        lay(old_wide());
        ASSERT_TRUE(killed(0, true));
        reopen();
        EXPECT_EQ(folder(dir), new_wide());
    }
}

}  // namespace
