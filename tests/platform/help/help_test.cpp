#include "platform/help/help.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace tessaly::help;
using tessaly::test::TempDir;

TEST(HelpTopics, FileStemIsLowerCaseWithoutFolderOrExtension) {
    // Both slash styles separate folders, so `..\..\evil.chm` gives `evil`, and `..` leaves an
    // empty stem.
    struct Case {
        const char* file;
        const char* stem;
    } cases[] = {
        {"almhelp.chm", "almhelp"}, {"KEYHELP.CHM", "keyhelp"}, {"..\\..\\evil.chm", "evil"},
        {"/etc/passwd", "passwd"},  {"..", ""},                 {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(topic_folder_of(c.file), c.stem) << c.file;
}

TEST(HelpTopics, ContextPageThenFileIndexThenFolderIndex) {
    TempDir a, b;
    a.write("index.html", "root");
    std::filesystem::create_directories(a / "almhelp");
    a.write("almhelp/index.html", "alm index");
    std::filesystem::create_directories(b / "almhelp");
    b.write("almhelp/2300.html", "income lines");
    std::vector<std::filesystem::path> folders{a.path(), b.path()};
    // The topic's own page, even in a later folder, beats an earlier index.
    EXPECT_EQ(find_topic(folders, "almhelp.chm", 2300), b / "almhelp" / "2300.html");
    // Neither folder has a 2200 page, so the topic folder's index is used.
    EXPECT_EQ(find_topic(folders, "ALMHELP.CHM", 2200), a / "almhelp" / "index.html");
    EXPECT_EQ(find_topic(folders, "keyhelp.chm", 1), a / "index.html");
    // Folder b has no index at its root, so the result is an empty path.
    EXPECT_EQ(find_topic({b.path()}, "keyhelp.chm", 1), std::filesystem::path());
}

TEST(HelpTopics, ShippedPagesCoverBothHelpFiles) {
    // The repository's help folder is among the defaults and has both indexes.
    auto folders = default_help_folders({});
    EXPECT_FALSE(find_topic(folders, "almhelp.chm", 10).empty());
    EXPECT_FALSE(find_topic(folders, "keyhelp.chm", 1).empty());
}

TEST(HelpService, RecordsCallsUntilAServiceIsInstalled) {
    stand_in().clear();
    EXPECT_TRUE(show_help("almhelp.chm", 2300));
    RecordingHelp mine;
    set_service(&mine);
    show_help("keyhelp.chm", 2240);
    // The service is held by address, so `mine` must be uninstalled before it goes out of scope.
    set_service(nullptr);
    ASSERT_EQ(stand_in().calls().size(), 1u);
    EXPECT_EQ(stand_in().calls()[0].context, 2300);
    ASSERT_EQ(mine.calls().size(), 1u);
    EXPECT_EQ(mine.calls()[0].help_file, "keyhelp.chm");
}
