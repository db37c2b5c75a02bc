// The key-data upgrade at start-up: the line-count rewrites of keypeer.dat,
// keyratio.ttl and histalm.dat (golden files), version.dat to 1027, nothing
// touched for newer data or on a second start, and all four files as they
// were after a failed write at any point of the step.
#include "keygui/core/key_data_upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// n lines whose kept bytes matter: trailing blanks, commas, a quote.
std::string numbered_lines(const std::string& stem, int n) {
    // Numbering starts at 1, so a line still tells its old place after others are put in before
    // it. With n = 0 the result is empty, which gives a file without lines.
    std::string out;
    for (int i = 1; i <= n; ++i) out += stem + std::to_string(i) + ",  \"a, b\" \r\n";
    return out;
}

class KeyDataUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be there before the check runs, as the upgrade does not create it; the
        // last test of this fixture relies on that.
        fs::create_directory(dir.path() / "keydata");
        common::program_folder = dir.path().string();
        common::data_location = "key";
        user.install();
        // A box that no test scripted becomes a failure, so each test that expects a message must
        // queue its answer first.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    // The write counter is global to the runtime. Zero disarms it here as well, in case a test
    // ends between arming it and its own reset.
    void TearDown() override { rt::fail_nth_write_for_tests(0); }
    void lay(const std::string& name, const std::string& bytes) { dir.write("keydata/" + name, bytes); }
    std::string key(const std::string& name) const { return dir.read("keydata/" + name); }
    // Name and bytes of each file in the folder. Comparing two of these maps finds a changed file,
    // a missing one and a leftover such as a journal alike.
    Files key_files() const {
        Files files;
        for (const auto& e : fs::directory_iterator(dir.path() / "keydata")) files[e.path().filename()] = test::read_bytes(e.path());
        return files;
    }
    // Files of an 800 folder that every rewrite applies to.
    void lay_old_folder() {
        // The counts select the rewrites: 57 lines in the first two files gain two lines each and
        // 6 lines in histalm.dat gain one. Any other count here would change what the tests below
        // cover.
        lay("keypeer.dat", numbered_lines("peer ", 57));
        lay("keyratio.ttl", numbered_lines("title ", 57));
        lay("histalm.dat", numbered_lines("1 2 3 ", 6));
        lay("version.dat", "800\r\n");
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
};

TEST_F(KeyDataUpgradeTest, OldFolderGetsItsLinesAndVersion1027WithoutAMessage) {
    lay_old_folder();
    // Shares its base name with keypeer.dat, so a rewrite that used this name for its temporary
    // copy would destroy it.
    lay("keypeer.tmp", "print copy\r\n");
    check_key_data_version();
    EXPECT_TRUE(user.boxes().empty());
    test::expect_golden("keygui/upgrade/keypeer_57.dat", key("keypeer.dat"));
    test::expect_golden("keygui/upgrade/keyratio_57.ttl", key("keyratio.ttl"));
    test::expect_golden("keygui/upgrade/histalm_6.dat", key("histalm.dat"));
    EXPECT_EQ(key("version.dat"), "1027\r\n");
    // Neither a .tmp of the rewrites nor the journal is left; a print copy
    // of the same name is not touched.
    Files files = key_files();
    // The count of 1 proves that the print copy is still there, and erasing it lets the loop below
    // accept the four data names alone.
    EXPECT_EQ(files.erase("keypeer.tmp"), 1u);
    EXPECT_EQ(key("keypeer.tmp"), "print copy\r\n");
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(name == "keypeer.dat" || name == "keyratio.ttl" || name == "histalm.dat" || name == "version.dat")
            << name;
    }
}

TEST_F(KeyDataUpgradeTest, GoldenLinesSitWhereTheLayoutWantsThem) {
    lay_old_folder();
    check_key_data_version();
    // Counts from 1: it reads and drops n - 1 lines and returns the next. The line end is taken
    // off but trailing blanks stay, which is why the expected texts below end in a blank.
    auto line = [](const std::string& bytes, int n) {
        rt::TextReader in = rt::TextReader::from_bytes(bytes);
        for (int i = 1; i < n; ++i) in.line_input();
        return in.line_input();
    };
    EXPECT_EQ(line(key("keypeer.dat"), 47), "peer 47,  \"a, b\" ");
    EXPECT_EQ(line(key("keypeer.dat"), 48), "N/A");
    EXPECT_EQ(line(key("keypeer.dat"), 49), "N/A");
    EXPECT_EQ(line(key("keypeer.dat"), 50), "peer 48,  \"a, b\" ");
    EXPECT_EQ(line(key("keyratio.ttl"), 45), "title 45,  \"a, b\" ");
    EXPECT_EQ(line(key("keyratio.ttl"), 46), "44aNet Rev Growth-Oper Exp Growth,            ,");
    EXPECT_EQ(line(key("keyratio.ttl"), 48), "44cPre-Provision ROA             ,            ,");
    EXPECT_EQ(line(key("keyratio.ttl"), 49), "title 47,  \"a, b\" ");
    // The six old lines keep their places and the line of zeros is added at the end.
    EXPECT_EQ(line(key("histalm.dat"), 7), "0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0");
}

TEST_F(KeyDataUpgradeTest, FiftyEightLineFilesGetOneLine) {
    // With 58 lines one of the two additions is already counted as present, so only the second is
    // made. histalm.dat is not laid at all, and the version must still reach 1027.
    lay("keypeer.dat", numbered_lines("peer ", 58));
    lay("keyratio.ttl", numbered_lines("title ", 58));
    lay("version.dat", "1000\r\n");
    check_key_data_version();
    const std::string peer = numbered_lines("peer ", 58);
    const std::string ttl = numbered_lines("title ", 58);
    const size_t peer_48 = [&] {
        size_t at = 0;
        for (int i = 0; i < 48; ++i) at = peer.find("\r\n", at) + 2;
        return at;
    }();
    const size_t ttl_47 = [&] {
        size_t at = 0;
        for (int i = 0; i < 47; ++i) at = ttl.find("\r\n", at) + 2;
        return at;
    }();
    EXPECT_BYTES_EQ(peer.substr(0, peer_48) + "N/A\r\n" + peer.substr(peer_48), key("keypeer.dat"));
    EXPECT_BYTES_EQ(ttl.substr(0, ttl_47) + "44cPre-Provision ROA             ,            ,\r\n" + ttl.substr(ttl_47),
                    key("keyratio.ttl"));
    EXPECT_EQ(key("version.dat"), "1027\r\n");
}

TEST_F(KeyDataUpgradeTest, OtherLineCountsAndMissingFilesAreLeftAlone) {
    struct Case {
        const char* name;
        int lines;
    };
    // Counts next to the ones that trigger a rewrite, such as 59 and 56 around 57 and 58, or 7 and
    // 5 around 6, plus an empty file.
    const Case cases[] = {{"keypeer.dat", 59}, {"keypeer.dat", 56}, {"keyratio.ttl", 59},
                          {"histalm.dat", 7},  {"histalm.dat", 5},  {"keyratio.ttl", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lines));
        // The cases share one folder. Without this the file of an earlier case would remain and
        // the count of two files below would fail.
        for (const auto& e : fs::directory_iterator(dir.path() / "keydata")) fs::remove(e.path());
        const std::string bytes = numbered_lines("x ", c.lines);
        lay(c.name, bytes);
        lay("version.dat", "910\r\n");
        check_key_data_version();
        EXPECT_EQ(key(c.name), bytes);
        EXPECT_EQ(key("version.dat"), "1027\r\n");
        // The laid file and version.dat only: the upgrade neither creates the absent data files
        // nor leaves working files behind.
        EXPECT_EQ(key_files().size(), 2u);
    }
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(KeyDataUpgradeTest, SecondStartChangesNoByteAndWritesNothing) {
    lay_old_folder();
    check_key_data_version();
    const Files after_first = key_files();
    // Equal bytes alone would not reveal a file written again with the same content; the time
    // stamp is there to catch that.
    const auto stamp = fs::last_write_time(dir.path() / "keydata" / "version.dat");
    // Called directly for its result, which check_key_data_version does not hand back here; the
    // full check then follows on the same folder.
    EXPECT_EQ(upgrade_key_data(), KeyDataUpgrade::Current);
    check_key_data_version();
    EXPECT_EQ(key_files(), after_first);
    EXPECT_EQ(fs::last_write_time(dir.path() / "keydata" / "version.dat"), stamp);
}

TEST_F(KeyDataUpgradeTest, NewerVersionWarnsAndTouchesNothing) {
    // Both are above 1027, and 99999 does not fit in 16 bits, so the number has to be read into
    // something wider.
    for (const char* version : {"2000\r\n", "99999\r\n"}) {
        SCOPED_TRACE(version);
        // The line counts here would qualify for every rewrite, so unchanged bytes show that the
        // version alone held the upgrade back.
        lay_old_folder();
        lay("version.dat", version);
        const Files before = key_files();
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        check_key_data_version();
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, "The Key Ratios is not from a compatible version.");
        EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        EXPECT_EQ(key_files(), before);
    }
}

TEST_F(KeyDataUpgradeTest, MissingVersionFileIsOldData) {
    // No version.dat is laid. Its absence must lead to the upgrade and to a newly written version
    // file, not to a message.
    lay("histalm.dat", numbered_lines("1 ", 6));
    check_key_data_version();
    EXPECT_EQ(key("version.dat"), "1027\r\n");
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(KeyDataUpgradeTest, FailedWriteAnywhereLeavesAllFourFilesAsTheyWere) {
    lay_old_folder();
    const Files before = key_files();
    bool completed = false;
    int failures = 0;
    // Fails the first write, then the second, and so on, until n lies beyond the last write of the
    // upgrade and it goes through. Each pass can start on the same folder because the failed one
    // before it must have restored every file; 200 only bounds the loop.
    for (int n = 1; n < 200 && !completed; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        rt::fail_nth_write_for_tests(n);
        check_key_data_version();
        rt::fail_nth_write_for_tests(0);
        if (user.boxes().empty()) {
            // The OK was queued before it was known whether a box would come, so on the successful
            // pass it has to be withdrawn.
            user.take_back_unused_answers();  // the upgrade went through: no box
            completed = true;
            break;
        }
        ++failures;
        // The message names a file of the step and says nothing changed.
        const std::string text = user.boxes()[0].box.text;
        const bool names_one = text.find("keypeer.dat") != std::string::npos ||
                               text.find("keyratio.ttl") != std::string::npos ||
                               text.find("histalm.dat") != std::string::npos ||
                               text.find("version.dat") != std::string::npos ||
                               text.find("upgrade.jnl") != std::string::npos;
        EXPECT_TRUE(names_one) << text;
        EXPECT_NE(text.find("Disk full"), std::string::npos) << text;
        EXPECT_EQ(key_files(), before);
    }
    EXPECT_TRUE(completed);
    // Four files are written, so fewer than four failing passes would mean that some write escaped
    // the counter.
    EXPECT_GE(failures, 4);
    EXPECT_EQ(key("version.dat"), "1027\r\n");
}

TEST_F(KeyDataUpgradeTest, FailureOnHistalmIsNamedAndUndone) {
    lay_old_folder();
    const Files before = key_files();
    // Find the write that puts histalm.dat in place: the failure names it.
    for (int n = 1; n < 200; ++n) {
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        rt::fail_nth_write_for_tests(n);
        check_key_data_version();
        rt::fail_nth_write_for_tests(0);
        // No box means the upgrade completed, so there is no later write left to try.
        ASSERT_FALSE(user.boxes().empty()) << "no write of histalm.dat failed";
        const std::string text = user.boxes()[0].box.text;
        // An earlier write failed and another file was named. The folder is unchanged after that,
        // so the next n can go on without laying the files again.
        if (text.find("histalm.dat") == std::string::npos) continue;
        EXPECT_EQ(text, "The key data could not be brought up to date (histalm.dat: Disk full). "
                        "No key-data file was changed.");
        EXPECT_EQ(key_files(), before);
        return;
    }
    FAIL() << "histalm.dat was never named";
}

TEST_F(KeyDataUpgradeTest, MissingKeyDataFolderIsNamedAndStartGoesOn) {
    fs::remove_all(dir.path() / "keydata");
    user.answer(dialogs::Answer::OK);
    check_key_data_version();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("keydata"), std::string::npos);
    // The check reports the folder and returns normally, without making an empty one in its place.
    EXPECT_FALSE(fs::exists(dir.path() / "keydata"));
}

}  // namespace
}  // namespace tessaly::key
