#include "platform/runtime/save_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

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
    void TearDown() override { rt::fail_nth_write_for_tests(0); }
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
    EXPECT_EQ(rt::syncs_so_far() - before, 4 + 2);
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
        EXPECT_EQ(rt::syncs_so_far() - before, 3 + 1);
        std::map<std::string, std::string> expected = new_files;
        expected["frbonds.tmp"] = "old rows\r\n";
        EXPECT_EQ(folder(dir), expected);
    }
}

}  // namespace
