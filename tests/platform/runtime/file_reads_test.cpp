#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace rt = tessaly::rt;
namespace fs = std::filesystem;
using tessaly::test::TempDir;

namespace {

class FileReads : public ::testing::Test {
protected:
    void SetUp() override {
        rt::watch_file_reads_for_tests([this](const std::string& path) { ++from_disk[fs::path(path).filename()]; });
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
    }
    void TearDown() override { rt::watch_file_reads_for_tests({}); }
    std::string at(const std::string& rel) const { return (dir / rel).string(); }
    std::string read(const std::string& rel) const { return rt::TextReader(at(rel)).rest(); }

    TempDir dir;
    std::map<std::string, int> from_disk;
    tessaly::dialogs::ScriptedUser user;
};

// The one look of resolve() gives the same answer as the chain of queries
// it stands in for, for every kind of entry and for a name in another case.
TEST_F(FileReads, EntryTypeAnswersAsTheQueriesItStandsFor) {
    dir.write("finance.dat", "1");
    fs::create_directory(dir / "ALM01");
    fs::create_symlink(dir / "ALM01", dir / "linked");
    fs::create_symlink(dir / "gone", dir / "dangling");
    dir.write("UPPER.DAT", "22");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        rt::EntryType type;
    } cases[] = {
        {"finance.dat", rt::EntryType::File}, {"ALM01", rt::EntryType::Folder}, {"alm01", rt::EntryType::Folder},
        {"linked", rt::EntryType::Link},      {"dangling", rt::EntryType::Link}, {"upper.dat", rt::EntryType::File},
        {"none.dat", rt::EntryType::Missing}, {"pipe", rt::EntryType::File},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::EntryType type = rt::EntryType::Missing;
        const std::string path = rt::resolve(dir.path().string(), c.name, type);
        EXPECT_EQ(path, rt::resolve(dir.path().string(), c.name));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(rt::entry_type(path), c.type);
        EXPECT_EQ(type == rt::EntryType::Link, rt::is_symbolic_link(path));
        EXPECT_EQ(type != rt::EntryType::Missing, rt::exists_entry(path));
        // The one look a road takes before it opens a file.
        const rt::EntryLook look = rt::look_at(at(c.name));
        EXPECT_EQ(look.type, c.type);
        EXPECT_EQ(look.special, rt::is_special_file(path));
        if (c.type == rt::EntryType::File) {
            EXPECT_EQ(look.size, rt::file_length(path));
        }
    }
    // A path whose folder is spelled in another case is found as locate() finds it.
    EXPECT_EQ(rt::entry_type(at("alm01")), rt::EntryType::Folder);
    EXPECT_EQ(rt::entry_type(at("alm01/x.dat")), rt::EntryType::Missing);
}

// A file the scope has read is not read from the disk again; anything this
// program changes on the disk, and any box put up, sends the next reader
// back to the disk.
TEST_F(FileReads, AScopeReadsAFileOnceUntilTheDiskMayHaveChanged) {
    dir.write("finance.dat", "old");
    dir.write("other.dat", "x");
    const std::map<std::string, std::function<void()>> changes = {
        {"a file put in place", [&] { rt::write_whole_file(at("other.dat"), "y"); }},
        {"a unit of files", [&] {
             rt::SaveUnit unit;
             unit.add(rt::TextWriter(at("other.dat"))).write_line("z");
             unit.commit();
         }},
        {"a file removed", [&] { rt::remove_file(at("other.dat")); }},
        {"a folder made", [&] { rt::make_dir(at("sub")); }},
        {"a log appended to", [&] { rt::append_to_file(at("log.txt"), "line"); }},
        {"a box put up", [&] {
             user.answer_when("Note", tessaly::dialogs::Answer::OK);
             tessaly::dialogs::msgbox("Note");
         }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        dir.write("other.dat", "x");
        fs::remove_all(dir / "sub");
        from_disk.clear();
        {
            rt::ReadOnce once;
            EXPECT_EQ(read("finance.dat"), "old");
            EXPECT_EQ(read("finance.dat"), "old");
            EXPECT_EQ(rt::read_whole_file(at("finance.dat")), "old");
            EXPECT_EQ(from_disk["finance.dat"], 1);
            make();
            EXPECT_EQ(read("finance.dat"), "old");
            EXPECT_EQ(from_disk["finance.dat"], 2);
        }
    }
    // Outside any scope every reader goes to the disk, and a scope that has
    // ended keeps nothing.
    from_disk.clear();
    {
        rt::ReadOnce once;
        read("finance.dat");
    }
    dir.write("finance.dat", "new");
    EXPECT_EQ(read("finance.dat"), "new");
    EXPECT_EQ(read("finance.dat"), "new");
    EXPECT_EQ(from_disk["finance.dat"], 3);
}

// What a scope gives again is what the reader would have found: the same
// located name, the same refusal of a file this program is writing, and a
// failed read tried again rather than kept.
TEST_F(FileReads, AScopeKeepsTheReadersAnswers) {
    dir.write("FINANCE.DAT", "figures");
    rt::ReadOnce once;
    EXPECT_EQ(rt::TextReader(at("finance.dat")).name(), at("FINANCE.DAT"));
    EXPECT_EQ(rt::TextReader(at("finance.dat")).name(), at("FINANCE.DAT"));
    EXPECT_EQ(from_disk["FINANCE.DAT"], 1);
    const auto error_of = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const rt::RuntimeError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error_of([&] { (void)rt::TextReader(at("missing.dat")); }), rt::err::file_not_found);
    dir.write("missing.dat", "now here");
    EXPECT_EQ(read("missing.dat"), "now here");
    EXPECT_EQ(error_of([&] { (void)rt::TextReader(at("nofolder/x.dat")); }), rt::err::path_not_found);
    fs::create_directory(dir / "folder.dat");
    EXPECT_EQ(error_of([&] { (void)rt::TextReader(at("folder.dat")); }), rt::err::path_file_access);
}

}  // namespace
