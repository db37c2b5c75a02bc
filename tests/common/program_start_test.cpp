// A program started outside a program folder says where it looked and how
// to start it in one; in a program folder it says nothing.
#include "common/program_start.h"

#include <gtest/gtest.h>

#include "common/data_files.h"
#include "tests/support/test_support.h"

namespace tessaly::common {
namespace {

TEST(ProgramStart, OutsideAProgramFolderTheMessageNamesTheFolderAndBothWaysToNameOne) {
    test::TempDir dir;
    program_folder = dir.path().string();
    const std::string text = no_program_folder_message("Palvera", "scripts/start-palvera");
    EXPECT_NE(text.find("No program folder was found in " + dir.path().string() + ":\nit holds no version.ctl."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    bash scripts/start-palvera\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TESSALY_PROGRAM_FOLDER=/path/to/folder bash scripts/start-palvera"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Install the program from the CD"), std::string::npos);

    // A folder named version.ctl is no version file.
    dir.write("version.ctl/x", "");
    EXPECT_FALSE(no_program_folder_message("Ostrina", "scripts/start-ostrina").empty());

    test::TempDir laid;
    laid.write("version.ctl", "1022\r\n");
    program_folder = laid.path().string();
    EXPECT_EQ(no_program_folder_message("Ostrina", "scripts/start-ostrina"), "");
    program_folder.clear();
}

}  // namespace
}  // namespace tessaly::common
