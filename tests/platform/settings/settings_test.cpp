/*
 * Checks that settings saved by application, section and key come back unchanged from one INI file
 * per application. Most tests use the free functions, which work on whichever store set_store
 * installed last; the fixture installs one over a temporary folder and removes it afterwards. Some
 * tests build a second IniStore or read the raw file, so that the result on disk is checked apart
 * from the store that wrote it. The last test covers the default folder, which depends on
 * environment variables.
 */
#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/support/test_support.h"

using namespace tessaly::settings;
using tessaly::test::TempDir;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay declared after dir, since members are built in order of declaration and this path
    // comes from dir.
    IniStore ini{dir.path() / "tessaly"};
    void SetUp() override { set_store(&ini); }
    // Uninstalls the store before the fixture is destroyed; the installed pointer would otherwise
    // refer to a dead object in later tests.
    void TearDown() override { set_store(nullptr); }
};

// The value is a std::string, not a C string, so that it can hold a NUL byte. The name serves both
// as the key and as the trace label.
struct ValueCase {
    const char* name;
    std::string value;
};

}  // namespace

TEST_F(SettingsStore, ValuesReadBackByteForByte) {
    const ValueCase cases[] = {
        {"windows path", "C:\\Tessaly\\download"},
        {"equals and brackets", "a=b [c] ]"},
        {"line ends", "one\r\ntwo\nthree"},
        {"blanks kept", "  padded  "},
        {"empty", ""},
        {"high bytes", "Caf\xE9 \x93quoted\x94"},
        {"nul inside", std::string("a\0b", 3)},
        {"trailing backslash", "folder\\"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(save_setting("ZometApps", "VORSK10", c.name, c.value));
        // The fallback "missing" differs from every value, so a lost empty value cannot pass for a
        // stored one.
        EXPECT_EQ(get_setting("ZometApps", "VORSK10", c.name, "missing"), c.value);
    }
    // Every value survives the later rewrites too.
    IniStore reread(dir.path() / "tessaly");
    // All cases share one section, so each save rewrote the file around the earlier values. Line
    // ends have to be encoded somehow, as a raw one would break the line-based format.
    for (const ValueCase& c : cases) EXPECT_EQ(reread.find("ZometApps", "VORSK10", c.name), c.value) << c.name;
}

TEST_F(SettingsStore, SectionAndKeyIgnoreCaseAndOverwriteInPlace) {
    ASSERT_TRUE(save_setting("ZometApps", "VORSK10", "DownloadDirectory", "/old"));
    ASSERT_TRUE(save_setting("ZometApps", "vorsk10", "DOWNLOADDIRECTORY", "/new"));
    ASSERT_TRUE(save_setting("ZometApps", "VORSK8", "CurrentDirectory", "/prog"));
    EXPECT_EQ(get_setting("ZometApps", "Vorsk10", "downloaddirectory"), "/new");
    EXPECT_EQ(get_setting("ZometApps", "VORSK8", "CurrentDirectory"), "/prog");
    EXPECT_EQ(get_setting("OtherApp", "VORSK10", "DownloadDirectory", "dflt"), "dflt");
    EXPECT_EQ(get_setting("ZometApps", "VORSK10", "NoSuchKey", "dflt"), "dflt");
    // One entry, under its first spelling.
    EXPECT_EQ(dir.read("tessaly/ZometApps.ini"),
              "[VORSK10]\nDownloadDirectory=/new\n\n[VORSK8]\nCurrentDirectory=/prog\n");
}

TEST_F(SettingsStore, DeleteRemovesKeyOrSectionAndToleratesAbsence) {
    save_setting("ZometApps", "VORSK10", "A", "1");
    save_setting("ZometApps", "VORSK10", "B", "2");
    save_setting("ZometApps", "OSTRINA10", "KeyRatioRpt", "x");
    ASSERT_TRUE(delete_setting("ZometApps", "vorsk10", "a"));
    EXPECT_EQ(get_setting("ZometApps", "VORSK10", "A", "gone"), "gone");
    EXPECT_EQ(get_setting("ZometApps", "VORSK10", "B"), "2");
    // Without a key the whole section goes, while the other section stays.
    ASSERT_TRUE(delete_setting("ZometApps", "VORSK10"));
    EXPECT_EQ(get_setting("ZometApps", "VORSK10", "B", "gone"), "gone");
    EXPECT_EQ(get_setting("ZometApps", "OSTRINA10", "KeyRatioRpt"), "x");
    // Deleting what is not there counts as success, even for an application that has no file.
    EXPECT_TRUE(delete_setting("ZometApps", "NoSection", "NoKey"));
    EXPECT_TRUE(delete_setting("NeverSaved", "S", "K"));
}

TEST_F(SettingsStore, WrittenWholeWithPrivateModeAndNoTemporaryLeft) {
    ASSERT_TRUE(save_setting("ZometApps", "Web", "Password", "s3cret"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "tessaly" / "ZometApps.ini").c_str(), &st), 0);
    // The mask leaves the permission bits, which must allow the owner alone to read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "tessaly")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(SettingsStore, UnreadableFileIsNeverOverwritten) {
    // A folder where the file should be: it cannot be read, so it must not be replaced.
    std::filesystem::create_directories(dir.path() / "tessaly" / "ZometApps.ini");
    // A save rewrites the whole file, so treating an unreadable one as empty would lose the
    // settings in it. The save has to fail instead, whereas a read falls back to the default.
    Status s = save_setting("ZometApps", "VORSK10", "K", "v");
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find("cannot be read"), std::string::npos) << s.message;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "tessaly" / "ZometApps.ini"));
    EXPECT_EQ(get_setting("ZometApps", "VORSK10", "K", "dflt"), "dflt");
}

TEST_F(SettingsStore, FolderThatCannotBeMadeGivesMessage) {
    dir.write("blocker", "a file, not a folder");
    // The parent is a regular file, so no folder can be created under it. This store is called
    // directly and the installed one is not involved.
    IniStore blocked(dir.path() / "blocker" / "tessaly");
    Status s = blocked.save("ZometApps", "S", "K", "v");
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.message.empty());
}

TEST_F(SettingsStore, ApplicationNameMustBeAPlainFileName) {
    // The name becomes part of a path: "../escape" would put escape.ini beside the store's folder,
    // which is where the check after the loop looks.
    for (const char* bad : {"../escape", "a/b", "", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(save_setting(bad, "S", "K", "v"));
        EXPECT_EQ(get_setting(bad, "S", "K", "dflt"), "dflt");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.ini"));
}

TEST(SettingsFolder, FollowsXdgConfigHomeThenHome) {
    const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later setenv may invalidate what getenv returned. Afterwards the old
    // pointer is only tested for null, which tells an unset variable from an empty one.
    std::string saved = old_xdg ? old_xdg : "";
    const char* old_home = std::getenv("HOME");
    std::string saved_home = old_home ? old_home : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(default_folder(), std::filesystem::path("/tmp/cfg/tessaly"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/analyst", 1);
    // A relative XDG_CONFIG_HOME is ignored, so the folder comes from HOME.
    EXPECT_EQ(default_folder(), std::filesystem::path("/home/analyst/.config/tessaly"));
    // The checks above do not stop the test on failure, so the environment is restored even then.
    if (old_xdg) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (old_home) ::setenv("HOME", saved_home.c_str(), 1); else ::unsetenv("HOME");
}
