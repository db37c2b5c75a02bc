/*
 * Checks how programs and documents are started, with real processes through SpawnLauncher and
 * with RecordingLauncher, which notes the requests and starts nothing. Starts are detached, so the
 * real ones are judged by a file the started program writes in a temporary folder. A start that
 * cannot work must be reported in the returned Started, since nobody waits for the process.
 */
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/test_support.h"

using namespace tessaly::process;
using tessaly::test::TempDir;

namespace {

// Waits for a file a started program writes; the start is detached, so the
// file comes some time after start() returned.
bool wait_for(const std::filesystem::path& file) {
    // Gives up after about 5 seconds, 500 rounds of 10 ms. The shell creates the file before it
    // writes to it, so an empty file does not count, and the further 20 ms leave time for the
    // remaining lines.
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(SpawnLauncher, ArgumentsArriveAsSeparateWordsAndAreNeverRunAsCommands) {
    TempDir dir;
    // The script writes each argument it receives on its own line.
    StartRequest r;
    r.program = "/bin/sh";
    // With sh -c, the word after the script becomes $0, so the second "sh" fills that place and
    // "$@" begins with the report file.
    r.arguments = {"-c", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt", "sh",
                   "report file.rpt", "x; touch pwned", "$(touch pwned2)", "\"quoted\""};
    // The script writes to a relative path, so args.txt, and the pwned files if a command did run,
    // would land in this folder.
    r.working_folder = dir.path().string();
    r.minimised = true;
    r.no_focus = true;
    Started s = SpawnLauncher().start(r);
    ASSERT_TRUE(s) << s.message;
    EXPECT_GT(s.pid, 0);
    ASSERT_TRUE(wait_for(dir / "args.txt"));
    EXPECT_EQ(dir.read("args.txt"), "report file.rpt\nx; touch pwned\n$(touch pwned2)\n\"quoted\"\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

TEST(SpawnLauncher, MissingProgramIsAClearFailure) {
    TempDir dir;
    // Covers a full path with no file behind it and a bare name that has to be searched for.
    for (std::string program : {(dir / "VELBRIS").string(), std::string("no-such-program-tessaly")}) {
        SCOPED_TRACE(program);
        StartRequest r;
        r.program = program;
        Started s = SpawnLauncher().start(r);
        EXPECT_FALSE(s);
        EXPECT_NE(s.message.find(program), std::string::npos) << s.message;
    }
    EXPECT_FALSE(SpawnLauncher().start(StartRequest{}));
}

TEST(RecordingLauncher, RecordsRequestsAndCanFail) {
    RecordingLauncher fake;
    set_launcher(&fake);
    StartRequest r{"VELBRIS", {"packet.tmp"}, "", true, true};
    EXPECT_TRUE(start_detached(r));
    EXPECT_TRUE(open_document("almgraphs/default.xls"));
    fake.fail_with("no opener");
    Started s = open_document("x.xls");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message, "no opener");
    // The launcher is a local variable, so it is taken out before the ASSERT below, which would
    // leave the test on failure.
    set_launcher(nullptr);
    // The failed call is recorded as well, which makes three.
    ASSERT_EQ(fake.calls().size(), 3u);
    EXPECT_FALSE(fake.calls()[0].document);
    EXPECT_EQ(fake.calls()[0].request.arguments, std::vector<std::string>{"packet.tmp"});
    EXPECT_TRUE(fake.calls()[0].request.minimised);
    EXPECT_TRUE(fake.calls()[1].document);
    EXPECT_EQ(fake.calls()[1].request.arguments, std::vector<std::string>{"almgraphs/default.xls"});
}

// A workbook is handed to xdg-open only when a program of the desktop takes
// its type: xdg-open would otherwise fail where nobody sees it. The opener
// and the desktop's program folders are the test's own.
TEST(SpawnLauncher, AWorkbookOpensOnlyWhenADesktopProgramTakesItsType) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "data/applications");
    dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$(dirname \"$0\")/../opened.txt\"\n");
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    dir.write("graph.xls", "workbook");
    struct Env {
        std::string name;
        std::string old;
        bool had;
        Env(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr) {
            // Copied before setenv, which may overwrite the text getenv points to. The flag keeps
            // a variable that was unset apart from one that was empty.
            if (had) old = std::getenv(n);
            ::setenv(n, value.c_str(), 1);
        }
        ~Env() {
            if (had) ::setenv(name.c_str(), old.c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    };
    // The test's xdg-open is found first; the system folders stay because its script needs
    // dirname.
    Env path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
    Env data_home("XDG_DATA_HOME", (dir / "data").string());
    // This folder is not created, so desktop programs installed on the machine cannot affect the
    // result.
    Env data_dirs("XDG_DATA_DIRS", (dir / "none").string());
    Env config_home("XDG_CONFIG_HOME", (dir / "config").string());

    Started refused = SpawnLauncher().open_document((dir / "graph.xls").string());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message.find("application/vnd.ms-excel"), std::string::npos) << refused.message;

    dir.write("data/applications/calc.desktop",
              "[Desktop Entry]\nName=Calc\nExec=calc %U\nMimeType=text/csv;application/vnd.ms-excel;\n");
    // The same call now succeeds in the same process, so the earlier refusal was not remembered.
    Started opened = SpawnLauncher().open_document((dir / "graph.xls").string());
    ASSERT_TRUE(opened) << opened.message;
    ASSERT_TRUE(wait_for(dir / "opened.txt"));
    EXPECT_EQ(dir.read("opened.txt"), (dir / "graph.xls").string() + "\n");
}
