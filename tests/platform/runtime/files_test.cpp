/*
 * Checks the runtime's file operations on real files: finding names without regard to case,
 * copying, removing, renaming, listing and making folders. The disk tests lay out a temporary
 * folder with the test helpers or std::filesystem, call the runtime, then look at the folder,
 * often directly, because the runtime's own listing hides a writer's temporaries. Failures are
 * compared by runtime error number, drawn from the exception by error_of(). Some state outlives a
 * single call: the armed write failure is disarmed after each fixture test, and the counters of
 * syncs and folder passes are compared as before and after. While a JobListings object is alive,
 * lookups answer from its listing instead of the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace rt = tessaly::rt;
namespace fs = std::filesystem;
using tessaly::test::TempDir;

namespace {

// Gives 0 when f returns normally, so an expected error that is not raised fails the comparison
// instead of passing unseen. Only RuntimeError is caught; another exception goes on to the test
// framework and fails the test.
int error_of(auto&& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// The framework builds a new fixture object for each test, so each one starts with its own
// TempDir.
class FilesTest : public ::testing::Test {
protected:
    // The write failure is armed through a free function and is not part of the fixture. Without
    // this reset, a test that armed it and stopped before the write came could make a later test
    // fail.
    void TearDown() override { rt::fail_nth_write_for_tests(0); }
    std::string root() const { return dir.path().string(); }
    // The spelling of rel is kept as given. The expected paths depend on that, since many tests
    // differ only in the case of a name.
    std::string at(const std::string& rel) const { return (dir / rel).string(); }
    TempDir dir;
};

TEST_F(FilesTest, ResolveFindsANameWithoutRegardToCaseAndKeepsTheDiskSpelling) {
    dir.write("FINANCE.DAT", "");
    fs::create_directory(dir / "ALM01");
    EXPECT_EQ(rt::resolve(root(), "finance.dat"), at("FINANCE.DAT"));
    EXPECT_EQ(rt::resolve(root(), "alm01"), at("ALM01"));
    EXPECT_EQ(rt::resolve(root(), "NewFile.dat"), at("NewFile.dat"));  // new names as given
    // A folder that is not there raises nothing: the two parts are simply joined as given.
    EXPECT_EQ(rt::resolve(root() + "/nofolder", "x.dat"), at("nofolder/x.dat"));
    // From here the folder holds both FINANCE.DAT and finance.dat, which needs a disk that tells
    // case apart.
    dir.write("finance.dat", "");
    EXPECT_EQ(rt::resolve(root(), "finance.dat"), at("finance.dat"));  // an exact match wins
    EXPECT_TRUE(rt::exists_file(at("Finance.Dat")));
    // The name is found in its other case, but what it leads to is a folder, so the file query
    // says no.
    EXPECT_FALSE(rt::exists_file(at("alm01")));
    EXPECT_TRUE(rt::exists_dir(at("alm01")));
    EXPECT_TRUE(rt::exists_entry(at("Alm01")));
}

// Several spellings of one name on a case-sensitive disk: always the same
// one, the first in name order, whatever order the folder lists them in.
TEST_F(FilesTest, ResolveOfANameSpelledSeveralWaysTakesTheFirstInNameOrder) {
    // Capitals sort before small letters, so FRBONDS.dat comes first: its second letter R sorts
    // before the r of Frbonds.DAT. It is written third, so taking the first or last file created
    // would give another answer.
    for (const char* name : {"frbonds.Dat", "Frbonds.DAT", "FRBONDS.dat", "frBonds.dat"}) dir.write(name, "");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rt::resolve(root(), "frbonds.dat"), at("FRBONDS.dat"));
    EXPECT_EQ(rt::resolve(root(), "frbonds.Dat"), at("frbonds.Dat")) << "an exact match wins";
    // One listing of the folder gives every name the spelling resolve() gives it.
    const std::vector<std::string> listing = rt::list(root());
    // Two of these names are on the disk exactly and must come back as they are. The other two,
    // frbonds.dat and FrBonds.dat, match no entry exactly and must both come back as FRBONDS.dat.
    for (const char* name : {"frbonds.dat", "frbonds.Dat", "FRBONDS.dat", "FrBonds.dat"}) {
        SCOPED_TRACE(name);
        const std::string* spelled = rt::spelling_in(listing, name);
        ASSERT_NE(spelled, nullptr);
        EXPECT_EQ(at(*spelled), rt::resolve(root(), name));
    }
    // Only the first letter differs from the files present; no match is told by a null pointer,
    // not by the name given.
    EXPECT_EQ(rt::spelling_in(listing, "vrbonds.dat"), nullptr);
}

// A job's lookups of names its folder lacks read the folder once, and answer
// as a lookup on the disk does: the same spelling, an exact match first.
TEST_F(FilesTest, AJobListsAFolderOnceForEveryNameItLooksUp) {
    for (const char* name : {"frbonds.Dat", "Frbonds.DAT", "FRBONDS.dat", "FINANCE.DAT"}) dir.write(name, "");
    fs::create_directory(dir / "ALM01");
    const char* const names[] = {"frbonds.dat", "frbonds.Dat", "FrBonds.dat", "finance.dat", "alm01",
                                 "new1.dat",    "new2.dat",    "NEW3.DAT"};
    std::vector<std::string> on_disk;
    // The expected spellings are gathered before the job starts, so they come from lookups on the
    // disk and not from the listing under test.
    for (const char* name : names) on_disk.push_back(rt::resolve(root(), name));
    // Read after the lookups above, so that their passes over the folder are not counted against
    // the job.
    const long before = rt::folder_passes_so_far();
    {
        const rt::JobListings job;
        // Three rounds of eight names make 24 lookups. The names that do not exist matter most: a
        // miss must be answered from the listing too, not by reading the folder again.
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < std::size(names); ++i) {
                SCOPED_TRACE(names[i]);
                EXPECT_EQ(on_disk[i], rt::resolve(root(), names[i]));
            }
        }
        EXPECT_TRUE(rt::exists_file(at("finance.dat")));
        EXPECT_TRUE(rt::exists_dir(at("Alm01")));
        EXPECT_FALSE(rt::exists_entry(at("new1.dat")));
    }
    // The existence queries inside the job are covered by this count as well: they must share the
    // same single pass.
    EXPECT_EQ(1, rt::folder_passes_so_far() - before);
}

// What the job itself writes, renames and removes is in its listing; what
// another program does is seen once the job has ended.
TEST_F(FilesTest, AJobsListingIsKeptTrueAsTheJobWrites) {
    dir.write("source.dat", "bytes");
    dir.write("Gone.dat", "");
    dir.write("Old.dat", "");
    const rt::JobListings job;
    // This lookup has to come before the changes below. Were the folder first listed after them,
    // the listing would be right without the job having followed a single change.
    EXPECT_EQ(at("new.dat"), rt::resolve(root(), "new.dat"));  // the folder is listed now
    rt::copy_file(at("source.dat"), at("Copied.dat"));
    rt::write_whole_file(at("Written.dat"), "x");
    {
        // The unit's file reaches the folder through commit(), another way in than the plain write
        // above, and the listing has to learn of it as well.
        rt::SaveUnit unit;
        unit.add(at("Unit.dat"), "y");
        unit.commit();
    }
    rt::append_to_file(at("Log.txt"), "z");
    rt::make_dir(at("Made"));
    // The file is removed under another spelling than its own. The listing has to drop Gone.dat,
    // the name on the disk, and not look for the name it was asked with.
    rt::remove_file(at("gone.dat"));
    rt::rename(at("old.dat"), at("Renamed.dat"));
    // Names that are there come back in their disk spelling. GONE.DAT and OLD.DAT are expected
    // exactly as asked, which is how resolve() answers for a name the folder lacks.
    const std::pair<const char*, std::string> cases[] = {
        {"COPIED.DAT", at("Copied.dat")}, {"written.dat", at("Written.dat")}, {"UNIT.dat", at("Unit.dat")},
        {"log.TXT", at("Log.txt")},       {"made", at("Made")},               {"GONE.DAT", at("GONE.DAT")},
        {"OLD.DAT", at("OLD.DAT")},       {"renamed.dat", at("Renamed.dat")},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(expected, rt::resolve(root(), name));
    }
    // A copy to a name of another case replaces the file there, as always.
    rt::copy_file(at("source.dat"), at("copied.DAT"));
    EXPECT_EQ("bytes", dir.read("Copied.dat"));
    // Asked of the disk directly, since the runtime's own query would find Copied.dat under this
    // spelling too.
    EXPECT_FALSE(fs::exists(dir / "copied.DAT"));
}

// A folder the job renames and makes again under its old name is a folder
// of its own: what the job writes in the new one is never taken for a name
// of the one it renamed.
TEST_F(FilesTest, AJobFollowsAFolderItRenamesAndMakesAgain) {
    fs::create_directory(dir / "Sub");
    dir.write("Sub/Old.dat", "o");
    const rt::JobListings job;
    EXPECT_EQ(at("Sub/Old.dat"), rt::resolve(at("Sub"), "OLD.DAT"));  // Sub is listed now
    // What the job knows of Sub has to move to Kept along with the folder. Left under the old
    // path, it would make Old.dat appear in the new Sub made next.
    rt::rename(at("Sub"), at("Kept"));
    rt::make_dir(at("Sub"));
    rt::write_whole_file(at("Sub/New.dat"), "n");
    EXPECT_EQ(at("Sub/New.dat"), rt::resolve(at("Sub"), "NEW.DAT"));
    // OLD.DAT comes back as asked because the new Sub lacks it, while the same name in Kept below
    // is found as Old.dat. The NEW.DAT lookups prove the reverse.
    EXPECT_EQ(at("Sub/OLD.DAT"), rt::resolve(at("Sub"), "OLD.DAT"));
    EXPECT_EQ(at("Kept/Old.dat"), rt::resolve(at("Kept"), "old.dat"));
    EXPECT_EQ(at("Kept/NEW.DAT"), rt::resolve(at("Kept"), "NEW.DAT"));
    // Sub must be emptied first, since remove_dir() refuses a folder that still holds something.
    // The lookups of OLD.DAT created nothing, so New.dat is all there is to remove.
    rt::remove_file(at("Sub/new.dat"));
    rt::remove_dir(at("Sub"));
    // The same path is made a third time, now after a removal instead of a rename; the listing of
    // the removed folder must not answer for it.
    rt::make_dir(at("Sub"));
    rt::write_whole_file(at("Sub/Again.dat"), "a");
    EXPECT_EQ(at("Sub/Again.dat"), rt::resolve(at("Sub"), "AGAIN.DAT"));
}

TEST_F(FilesTest, WithoutAJobALookupReadsTheDiskAsItIsNow) {
    {
        const rt::JobListings job;
        // Makes the job list the folder while it is still empty.
        EXPECT_EQ(at("Later.dat"), rt::resolve(root(), "Later.dat"));
        dir.write("LATER.DAT", "");  // another program's file, unseen by the job
        // The name comes back as asked, not as LATER.DAT, because the listing was taken before
        // that file came and dir.write() does not go through the runtime.
        EXPECT_EQ(at("later.dat"), rt::resolve(root(), "later.dat"));
    }
    // The same question as inside the block; with the job ended, the answer comes from the disk.
    EXPECT_EQ(at("LATER.DAT"), rt::resolve(root(), "later.dat"));
}

TEST_F(FilesTest, ResolvePathTakesTheOldRelativeNames) {
    fs::create_directories(dir / "Reports");
    dir.write("Reports/RPORTS01.CTL", "x");
    // Both parts of the path are corrected to the disk's spelling, the folder as well as the file,
    // and the backslash becomes a slash.
    EXPECT_EQ(rt::resolve_path(root(), "reports\\rports01.ctl"), at("Reports/RPORTS01.CTL"));
    // The file does not exist, so its name stays as given, yet the folder before it still takes
    // its disk spelling.
    EXPECT_EQ(rt::resolve_path(root(), "reports/rports02.ctl"), at("Reports/rports02.ctl"));
    // The leading step to the current folder is dropped, and a folder that does not exist is no
    // error here.
    EXPECT_EQ(rt::resolve_path(root(), ".\\keydata\\ytdinc.dat"), at("keydata/ytdinc.dat"));
    // Refused are steps to a parent folder, paths from the root with either slash, and a drive
    // letter. In the second name the first step up only returns to the root; the next one leaves
    // it.
    for (const char* bad : {"..\\x.dat", "reports\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(error_of([&] { rt::resolve_path(root(), bad); }), rt::err::path_file_access);
    }
}

TEST_F(FilesTest, CheckedDataNameRefusesNamesThatLeaveTheFolder) {
    for (const char* good : {"finance.dat", "Part1GMBLS.dat", "a.b.c", "TEMP1.tmp"}) {
        SCOPED_TRACE(good);
        // A name that passes is given back unchanged, so the call can stand where the name is
        // used.
        EXPECT_EQ(rt::checked_data_name(good), good);
    }
    // Two points together are refused wherever they stand, even in x..dat, while single points as
    // in a.b.c pass. The list holds std::string because the last name has a zero byte inside: the
    // length 3 keeps what follows it, where a plain literal would end at a.
    for (const std::string& bad : std::vector<std::string>{"", "a/b.dat", "a\\b.dat", "..", "..x", "x..dat", "C:x.dat",
                                  std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rt::is_plain_data_name(bad));
        EXPECT_EQ(error_of([&] { rt::checked_data_name(bad); }), rt::err::path_file_access);
    }
}

TEST_F(FilesTest, CopyReplacesTheTargetWhole) {
    dir.write("a.dat", "new content\r\n");
    dir.write("B.DAT", "old\r\n");
    // Both names are in another case than on the disk: the source has to be found as a.dat and the
    // target as B.DAT.
    rt::copy_file(at("A.dat"), at("b.dat"));
    EXPECT_EQ(dir.read("B.DAT"), "new content\r\n");
    // Holds when there is no b.dat, and also on a disk that ignores case, where b.dat and B.DAT
    // are the same file.
    EXPECT_FALSE(fs::exists(dir / "b.dat") && !fs::equivalent(dir / "b.dat", dir / "B.DAT"));
    rt::copy_file(at("a.dat"), at("a.dat"));  // onto itself: unchanged
    EXPECT_EQ(dir.read("a.dat"), "new content\r\n");
}

TEST_F(FilesTest, AFailedCopyLeavesTheOldTarget) {
    dir.write("a.dat", "new");
    dir.write("b.dat", "old");
    // Arms the next write to fail, which is the copy's own, since the two files are already
    // written.
    rt::fail_nth_write_for_tests(1);
    EXPECT_EQ(error_of([&] { rt::copy_file(at("a.dat"), at("b.dat")); }), rt::err::disk_full);
    EXPECT_EQ(dir.read("b.dat"), "old");
    EXPECT_EQ(rt::list(root(), "*"), (std::vector<std::string>{"a.dat", "b.dat"}));
    // Counts the folder's entries directly. The listing above leaves out temporaries, so it could
    // not show one left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, CopyErrors) {
    dir.write("a.dat", "x");
    fs::create_directory(dir / "sub");
    // A missing source and a missing target folder are told apart by their numbers; a folder given
    // as either end is a third case.
    EXPECT_EQ(error_of([&] { rt::copy_file(at("none.dat"), at("b.dat")); }), rt::err::file_not_found);
    EXPECT_EQ(error_of([&] { rt::copy_file(at("a.dat"), at("nofolder/b.dat")); }), rt::err::path_not_found);
    EXPECT_EQ(error_of([&] { rt::copy_file(at("sub"), at("b.dat")); }), rt::err::path_file_access);
    EXPECT_EQ(error_of([&] { rt::copy_file(at("a.dat"), at("sub")); }), rt::err::path_file_access);
    // The writer holds a.dat open until the test ends, so it comes after the checks that need the
    // file free. The same open file gives different errors: permission denied when copied, a path
    // or file access error when removed.
    rt::TextWriter open(at("a.dat"));
    EXPECT_EQ(error_of([&] { rt::copy_file(at("a.dat"), at("c.dat")); }), rt::err::permission_denied);
    EXPECT_EQ(error_of([&] { rt::remove_file(at("a.dat")); }), rt::err::path_file_access);
}

TEST_F(FilesTest, RemoveAndRename) {
    dir.write("x.rpt", "");
    dir.write("Y.RPT", "");
    dir.write("keep.dat", "k");
    EXPECT_EQ(error_of([&] { rt::remove_file(at("none.dat")); }), rt::err::file_not_found);
    EXPECT_EQ(error_of([&] { rt::remove_file(at("nofolder/none.dat")); }), rt::err::path_not_found);
    // The pattern ignores case, so Y.RPT goes along with x.rpt and only keep.dat is left.
    rt::remove_files(root(), "*.rpt");
    EXPECT_EQ(rt::list(root()), std::vector<std::string>{"keep.dat"});
    // Finding nothing to remove is an error, not a quiet success, so a caller clearing files that
    // may not exist must expect it.
    EXPECT_EQ(error_of([&] { rt::remove_files(root(), "*.rpt"); }), rt::err::file_not_found);

    dir.write("other.dat", "o");
    // The target is looked up without regard to case, so other.dat stands in the way of OTHER.dat;
    // a rename does not overwrite.
    EXPECT_EQ(error_of([&] { rt::rename(at("keep.dat"), at("OTHER.dat")); }), rt::err::file_already_exists);
    EXPECT_EQ(error_of([&] { rt::rename(at("none.dat"), at("n.dat")); }), rt::err::file_not_found);
    EXPECT_EQ(error_of([&] { rt::rename(at("keep.dat"), at("nofolder/n.dat")); }), rt::err::path_not_found);
    rt::rename(at("keep.dat"), at("KEEP.BAK"));
    EXPECT_EQ(dir.read("KEEP.BAK"), "k");
    // Here the lookup of the target finds the source itself, which must not be refused as a file
    // that already exists.
    rt::rename(at("keep.bak"), at("Keep.Bak"));  // a change of case only
    EXPECT_EQ(rt::list(root()), (std::vector<std::string>{"Keep.Bak", "other.dat"}));
}

TEST_F(FilesTest, MakeAndRemoveFolders) {
    rt::make_dir(at("ALM01"));
    EXPECT_TRUE(rt::exists_dir(at("alm01")));
    // Refused although the spelling differs, so that two folders differing only in case do not
    // come to stand side by side.
    EXPECT_EQ(error_of([&] { rt::make_dir(at("alm01")); }), rt::err::path_file_access);
    EXPECT_EQ(error_of([&] { rt::make_dir(at("no/ALM02")); }), rt::err::path_not_found);
    dir.write("ALM01/finance.dat", "");
    // A folder that still holds a file is refused, and the file stays for the next line to remove.
    EXPECT_EQ(error_of([&] { rt::remove_dir(at("alm01")); }), rt::err::path_file_access);
    rt::remove_file(at("alm01/FINANCE.DAT"));
    rt::remove_dir(at("alm01"));
    EXPECT_FALSE(fs::exists(dir / "ALM01"));
    // A folder that is gone gives path not found, where remove_file() gives file not found for a
    // missing file.
    EXPECT_EQ(error_of([&] { rt::remove_dir(at("alm01")); }), rt::err::path_not_found);
}

TEST_F(FilesTest, ListMatchesPatternsWithoutRegardToCase) {
    // Six files, one of them without a point; the counts of six below rest on this list.
    for (const char* n : {"TEMP1.tmp", "temp2.TMP", "TEMP10.tmp", "finance.dat", "README", "b.DAT"})
        dir.write(n, "");
    fs::create_directory(dir / "ALM01");
    fs::create_directory(dir / "keydata");
    EXPECT_EQ(rt::list(root(), "*.dat"), (std::vector<std::string>{"b.DAT", "finance.dat"}));
    // The question mark stands for one character, which leaves out TEMP10.tmp with its two digits.
    EXPECT_EQ(rt::list(root(), "temp?.tmp"), (std::vector<std::string>{"TEMP1.tmp", "temp2.TMP"}));
    EXPECT_EQ(rt::list(root(), "*.*").size(), 6u);  // names without a point too
    EXPECT_EQ(rt::list(root(), "*", rt::EntryKind::Folders), (std::vector<std::string>{"ALM01", "keydata"}));
    EXPECT_EQ(rt::list(root(), "alm*", rt::EntryKind::Both), std::vector<std::string>{"ALM01"});
    // A folder that does not exist lists as empty instead of raising an error.
    EXPECT_TRUE(rt::list(at("nofolder"), "*").empty());
    // A link is listed as what it leads to; one that leads nowhere is no folder.
    fs::create_directory_symlink(dir / "ALM01", dir / "linkdir");
    fs::create_symlink(dir / "finance.dat", dir / "linkfile");
    fs::create_symlink(dir / "gone", dir / "linkgone");
    EXPECT_EQ(rt::list(root(), "link*", rt::EntryKind::Folders), std::vector<std::string>{"linkdir"});
    EXPECT_EQ(rt::list(root(), "link*", rt::EntryKind::Files), (std::vector<std::string>{"linkfile", "linkgone"}));
    // The links are taken away again so that the folder is back to its six files for the count
    // below.
    for (const char* link : {"linkdir", "linkfile", "linkgone"}) fs::remove(dir / link);

    // A writer's temporary is never seen.
    rt::TextWriter w(at("z.dat"));
    w.write_line("x");
    EXPECT_EQ(rt::list(root(), "*.*").size(), 6u);
    // None of the six files has a z in its name, so a match could come only from the open writer:
    // z.dat itself or a temporary named after it.
    EXPECT_EQ(rt::list(root(), "*z*").size(), 0u);
}

TEST(MatchesPattern, Wildcards) {
    EXPECT_TRUE(rt::matches_pattern("abc.rpt", "*.RPT"));
    // The pattern with a point also takes a name that has none.
    EXPECT_TRUE(rt::matches_pattern("abc", "*.*"));
    // The star may run over earlier points: here it takes a.b.
    EXPECT_TRUE(rt::matches_pattern("a.b.c", "*.c"));
    EXPECT_TRUE(rt::matches_pattern("ab", "a?"));
    EXPECT_FALSE(rt::matches_pattern("abc", "a?"));
    // The pattern has to cover the name to its end, so the extra x is enough to refuse it.
    EXPECT_FALSE(rt::matches_pattern("abc.rptx", "*.rpt"));
    EXPECT_TRUE(rt::matches_pattern("x.xgrf", "*.xgrf"));
    EXPECT_FALSE(rt::matches_pattern("x.xgrf", "*.grf"));
}

TEST_F(FilesTest, FreeBytesAndLength) {
    EXPECT_GT(rt::free_bytes(root()), 0);
    // Free space that cannot be told is -1, not an error, unlike file_length() below, which raises
    // for a missing file.
    EXPECT_EQ(rt::free_bytes(at("nofolder/x")), -1);
    EXPECT_EQ(rt::free_bytes(""), -1);
    dir.write("five.dat", "12345");
    EXPECT_EQ(rt::file_length(at("FIVE.dat")), 5);
    EXPECT_EQ(error_of([&] { rt::file_length(at("none.dat")); }), rt::err::file_not_found);
}

TEST(Join, BuildsPathsWithOneSeparator) {
    // A separator is added only where one is needed: none after a folder that already ends in one,
    // and none after an empty folder, which would turn the name into a path from the root.
    EXPECT_EQ(rt::join("/p", "a.dat"), "/p/a.dat");
    EXPECT_EQ(rt::join("/p/", "a.dat"), "/p/a.dat");
    EXPECT_EQ(rt::join("", "a.dat"), "a.dat");
}

}  // namespace

namespace {

TEST_F(FilesTest, AStagedCopyReplacesWholeWithoutSyncingAndFailsCleanly) {
    dir.write("a.dat", "new");
    dir.write("b.dat", "old");
    // Syncs are counted for the whole process, so only the difference across the copy means
    // anything.
    const long syncs = rt::syncs_so_far();
    rt::copy_file(at("a.dat"), at("b.dat"), rt::Durability::Staged);
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_EQ(dir.read("b.dat"), "new");
    dir.write("a.dat", "newer");
    // Armed after the first copy has succeeded, so it strikes the second one. The target must then
    // keep what the first copy put there.
    rt::fail_nth_write_for_tests(1);
    EXPECT_EQ(error_of([&] { rt::copy_file(at("a.dat"), at("b.dat"), rt::Durability::Staged); }),
              rt::err::disk_full);
    EXPECT_EQ(dir.read("b.dat"), "new");
    // Two entries, the source and the target, mean that the failed copy left no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace

namespace {

ino_t inode_of(const fs::path& p) {
    // lstat() looks at a link itself, not at what it leads to, so a link and its target give
    // different numbers. The struct starts zeroed, so a path that cannot be read gives 0.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_ino;
}

// Counts files, folders and temporaries alike, without the runtime's filtering, but does not go
// into subfolders.
std::size_t entries_in(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The working copy takes the old copy's storage whatever the new length, and
// shows nothing of the old bytes beyond the new ones.
TEST_F(FilesTest, AWorkingCopyIsWrittenIntoTheOldCopysStorage) {
    const std::string longer(70000, 'L');  // more than one piece of the copy
    // The new lengths are 7, 70000, 1 and 0 bytes, on both sides of the old copy's length. The
    // shorter ones prove that the old tail is cut off, the empty one that nothing at all is left.
    for (const std::string& bytes : {std::string("short\r\n"), longer, std::string("x"), std::string()}) {
        SCOPED_TRACE(bytes.size());
        dir.write("ALM01/finance.dat", bytes);
        dir.write("finance.dat", "the copy an earlier run left, longer than some\r\n");
        // The same inode afterwards shows that the bytes went into the existing file; a temporary
        // renamed over it would bring an inode of its own.
        const ino_t before = inode_of(dir / "finance.dat");
        const long syncs = rt::syncs_so_far();
        rt::copy_working_copy(at("ALM01/finance.dat"), at("finance.dat"));
        EXPECT_EQ(dir.read("finance.dat"), bytes);
        EXPECT_EQ(inode_of(dir / "finance.dat"), before);
        EXPECT_EQ(rt::syncs_so_far(), syncs);
        // The two entries are the folder ALM01 and the working copy.
        EXPECT_EQ(entries_in(dir.path()), 2u) << "no temporary is left";
    }
}

// What the old copy's name leads to elsewhere is never written through it:
// such a copy is replaced as any staged copy is.
TEST_F(FilesTest, AWorkingCopyNeverWritesThroughALinkOrASecondName) {
    dir.write("ALM01/finance.dat", "new\r\n");
    dir.write("ALM02/finance.dat", "another scenario's\r\n");
    // A write in place would follow this link and overwrite the file of ALM02.
    fs::create_symlink(dir / "ALM02/finance.dat", dir / "finance.dat");
    rt::copy_working_copy(at("ALM01/finance.dat"), at("finance.dat"));
    EXPECT_EQ(dir.read("finance.dat"), "new\r\n");
    // The link itself must have given way to a plain file, with its former target untouched.
    EXPECT_FALSE(fs::is_symlink(dir / "finance.dat"));
    EXPECT_EQ(dir.read("ALM02/finance.dat"), "another scenario's\r\n");

    fs::remove(dir / "finance.dat");
    // A hard link is a second name of the same inode and is no symbolic link, so a check for links
    // alone would miss it. Writing in place would change ALM02's file too.
    fs::create_hard_link(dir / "ALM02/finance.dat", dir / "finance.dat");
    rt::copy_working_copy(at("ALM01/finance.dat"), at("finance.dat"));
    EXPECT_EQ(dir.read("finance.dat"), "new\r\n");
    EXPECT_EQ(dir.read("ALM02/finance.dat"), "another scenario's\r\n");
}

TEST_F(FilesTest, AWorkingCopyKeepsTheSpellingFoundAndCopiesAsCopyFileWhereThereIsNone) {
    dir.write("ALM01/finance.dat", "new\r\n");
    dir.write("FINANCE.DAT", "old\r\n");
    rt::copy_working_copy(at("ALM01/finance.dat"), at("finance.dat"));
    EXPECT_EQ(dir.read("FINANCE.DAT"), "new\r\n");
    EXPECT_FALSE(fs::exists(dir / "finance.dat"));
    // There is no old copy to write into here, so the file is made new under the name given.
    rt::copy_working_copy(at("ALM01/finance.dat"), at("ALM01/fresh.dat"));
    EXPECT_EQ(dir.read("ALM01/fresh.dat"), "new\r\n");
}

// A copy that fails leaves no copy: never the old bytes under the new
// copy's name, nor a temporary.
TEST_F(FilesTest, AFailedWorkingCopyLeavesNoCopy) {
    dir.write("ALM01/finance.dat", "new\r\n");
    dir.write("finance.dat", "old\r\n");
    rt::fail_nth_write_for_tests(1);
    EXPECT_EQ(error_of([&] { rt::copy_working_copy(at("ALM01/finance.dat"), at("finance.dat")); }),
              rt::err::disk_full);
    // This differs from copy_file(), which keeps the old target on failure. Writing in place
    // spoils the old bytes, so the copy is removed and a caller must not count on having one.
    EXPECT_FALSE(fs::exists(dir / "finance.dat"));
    EXPECT_EQ(entries_in(dir.path()), 1u);
    // The armed failure was spent on the copy before, so this error comes from the missing source.
    EXPECT_EQ(error_of([&] { rt::copy_working_copy(at("ALM01/missing.dat"), at("finance.dat")); }),
              rt::err::file_not_found);
    fs::create_directory(dir / "folder.dat");
    EXPECT_EQ(error_of([&] { rt::copy_working_copy(at("ALM01/finance.dat"), at("folder.dat")); }),
              rt::err::path_file_access);
}

}  // namespace
