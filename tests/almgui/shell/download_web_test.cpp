// The web download screen over the FTP client: the status texts of a
// transfer, adjust.dat in the webdown folder, and the failure texts that
// leave the old file in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/core/window_registry.h"
#include "almgui/shell/download_web.h"
#include "platform/ftp/ftp.h"
#include "platform/settings/settings.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

// Shared by the settings, the fake server's login and the check that no failure text reveals it.
const std::string kPassword = "s3cret-pw";

// The screen drops its client after the transfer: this one leaves its log behind.
class LoggedClient : public ftp::FakeClient {
public:
    // The sink is held by reference and written in the destructor, so it must outlive the client.
    // Copying that late also catches the final "close" entry.
    explicit LoggedClient(std::vector<std::string>& sink) : sink_(sink) {}
    ~LoggedClient() override { sink_ = log(); }

private:
    std::vector<std::string>& sink_;
};

// Ties the screen to a settings store in a temporary folder and to a scripted FTP client. The
// factory runs when the screen asks for a client, so a test can still set fail_command and
// fail_answer after SetUp, as long as it does so before press().
class DownloadWeb : public test::SmallScreenRig {
protected:
    void SetUp() override {
        SmallScreenRig::SetUp();
        settings::set_store(&store);
        store.save("ZometApps", "WebDownload", ftp::kServerKey, "ftp://rates.example.com");
        store.save("ZometApps", "WebDownload", ftp::kFolderKey, "pub/rates");
        store.save("ZometApps", "WebDownload", ftp::kUserKey, "cu123");
        store.save("ZometApps", "WebDownload", ftp::kPasswordKey, kPassword);
        std::filesystem::create_directory(folder / "webdown");
        ftp::set_client_factory([this] {
            auto client = std::make_unique<LoggedClient>(log);
            client->set_login("cu123", kPassword);
            client->add_file("pub/rates", "adjust.dat", "new rates\r\n");
            // An empty command means no scripted failure; the login and the file above then let
            // the transfer succeed.
            if (!fail_command.empty()) client->fail_next(fail_command, fail_answer);
            return client;
        });
    }
    void TearDown() override {
        // The screen goes first, then the factory and the store pointer are cleared, because both
        // refer to members of this fixture that are about to be destroyed.
        destroy_download_web();
        ftp::set_client_factory(nullptr);
        settings::set_store(nullptr);
        SmallScreenRig::TearDown();
    }
    forms::TextBox& status() { return download_web_form().get<forms::TextBox>("Text1"); }
    forms::CommandButton& begin() { return download_web_form().get<forms::CommandButton>("Command2"); }
    // Every status the screen showed while the button was pressed.
    std::vector<std::string> press() {
        std::vector<std::string> seen;
        // Records each status as it is set, since the text box itself keeps just the last one. If
        // the button is enabled at that moment an extra entry is added, which upsets the exact
        // list in the success test and the last entry in the failure tests.
        status().on_change = [this, &seen] {
            seen.push_back(status().text());
            if (begin().enabled()) seen.push_back("(button enabled during the transfer)");
        };
        begin().user_click();
        // The handler refers to the local list, so it must be removed before this function
        // returns.
        status().on_change = nullptr;
        return seen;
    }

    // Declared before the store, so the folder exists when the store is built and is removed after
    // it.
    test::TempDir settings_dir;
    settings::IniStore store{settings_dir.path()};
    std::string fail_command, fail_answer;
    std::vector<std::string> log;  // of the last client
};

TEST_F(DownloadWeb, Success_ShowsEachStepAndPutsAdjustDatInWebdown) {
    folder.write("webdown/adjust.dat", "old rates\r\n");
    open_download_web();
    EXPECT_EQ(status().text(), "Ready for Download.");
    EXPECT_EQ(download_web_form().caption(), "Download Data from Web");
    // "Ready for Download." is missing from this list because recording starts in press(), after
    // the screen has opened.
    EXPECT_EQ(press(), (std::vector<std::string>{"Connecting to Server.", "Downloading Files.",
                                                 "Updating Market Rates and Prepayment Rates.",
                                                 "Download Successful."}));
    EXPECT_BYTES_EQ(std::string("new rates\r\n"), folder.read("webdown/adjust.dat"));
    EXPECT_TRUE(begin().enabled());
    ASSERT_GE(log.size(), 2U);
    // The connect entry holds the user and the server, and the folder change has to follow it
    // before the file is fetched.
    EXPECT_EQ(log[0], "connect cu123 ftp://rates.example.com");
    EXPECT_EQ(log[1], "cd pub/rates");
    EXPECT_EQ(log.back(), "close");
    EXPECT_TRUE(shown().empty());
}

// One way for a transfer to break: at login through the stored password, or at a scripted command
// with the server's answer to it.
struct Failure {
    const char* name;
    const char* password;   // as the settings hold it
    const char* command;    // scripted to fail ("" none)
    const char* answer;
    const char* expected;   // the status after the failure text
};

class DownloadWebFailure : public DownloadWeb, public ::testing::WithParamInterface<Failure> {};

TEST_P(DownloadWebFailure, EndsWithTheServersAnswerAndKeepsTheOldFile) {
    const Failure& c = GetParam();
    // Replaces the password from SetUp, while the fake server goes on expecting kPassword. The
    // wrong one is thus refused at login without any scripted command.
    store.save("ZometApps", "WebDownload", ftp::kPasswordKey, c.password);
    fail_command = c.command;
    fail_answer = c.answer;
    folder.write("webdown/adjust.dat", "old rates\r\n");
    open_download_web();
    const std::vector<std::string> seen = press();
    ASSERT_FALSE(seen.empty());
    // The screen adds its own full stop after the server's answer, so an answer that already ends
    // in one shows two.
    EXPECT_EQ(seen.back(), std::string("Not able to download data at this time.\r\n") + c.expected + ".");
    EXPECT_EQ(seen.back().find(kPassword), std::string::npos);
    // The old rates must survive a transfer that breaks off during the get as well as one that
    // never reaches it.
    EXPECT_BYTES_EQ(std::string("old rates\r\n"), folder.read("webdown/adjust.dat"));
    EXPECT_TRUE(begin().enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DownloadWebFailure,
    ::testing::Values(Failure{"WrongPassword", "wrong", "", "", "530 Login incorrect."},
                      Failure{"MissingFolder", "s3cret-pw", "cd", "550 Failed to change directory.",
                              "550 Failed to change directory."},
                      Failure{"BrokenTransfer", "s3cret-pw", "get", "426 Connection closed; transfer aborted.",
                              "426 Connection closed; transfer aborted."}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(DownloadWeb, NoWebdownFolder_EndsInTheFailureText) {
    std::filesystem::remove_all(folder / "webdown");
    open_download_web();
    const std::vector<std::string> seen = press();
    ASSERT_FALSE(seen.empty());
    // Searching backwards from position 0 tests that the text starts this way; the reason that
    // follows is left open. The missing folder must not be created on the way.
    EXPECT_EQ(seen.back().rfind("Not able to download data at this time.\r\n", 0), 0U) << seen.back();
    EXPECT_FALSE(std::filesystem::exists(folder / "webdown"));
}

TEST_F(DownloadWeb, TheProgramsModuleOpensItByName) {
    // The module has to be installed before show_window can find the screen by its name, and is
    // cleared at the end so that it does not stay registered for later tests.
    install_screen_module(download_web_module());
    EXPECT_TRUE(show_window("DownloadWeb"));
    EXPECT_TRUE(download_web_form().visible());
    download_web_form().get<forms::CommandButton>("Command3").user_click();
    EXPECT_FALSE(download_web_form().loaded());
    clear_screen_modules();
}

}  // namespace
