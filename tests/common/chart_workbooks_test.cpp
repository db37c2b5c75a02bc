// "Select Excel Graph" over the graphs folder and title a program gives it:
// here a key-ratio style krgraphs beside a Palvera almgraphs that must stay
// out of sight. Palvera's own window is tested through its menu in
// tests/almgui/screens/chart_workbooks_test.cpp.
#include "common/chart_workbooks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/process/process.h"
#include "platform/settings/settings.h"
#include "tests/support/test_support.h"

namespace tessaly::test {
namespace {

constexpr const char* kWorkbookTitle = "KR/Tessaly";

// Stands in for the surroundings of the window: settings go to a temporary folder and program
// starts are recorded instead of carried out. Members are built in the order declared, so
// settings_dir has to stay ahead of store, which takes its path.
struct WorkbookRig : ::testing::Test {
    TempDir folder;
    TempDir settings_dir;
    settings::IniStore store{settings_dir.path()};
    process::RecordingLauncher launcher;
    dialogs::ScriptedUser user;
    std::unique_ptr<common::GetExcelGraphs> window;

    // The store and the launcher are handed over as plain pointers to members of this rig. The
    // window is made last, when everything it may turn to is in place.
    WorkbookRig() {
        forms::app().reset();
        common::reset_data_context();
        common::program_folder = folder.path().string();
        settings::set_store(&store);
        process::set_launcher(&launcher);
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        window = std::make_unique<common::GetExcelGraphs>(
            common::ChartWorkbookContext{"krgraphs", "KRExcelGraphs", [] { return std::string(kWorkbookTitle); }});
    }
    // The window goes first, while the launcher and store are still installed. The two global
    // pointers are then cleared before the members they point to are destroyed, so nothing is left
    // pointing into a finished test.
    ~WorkbookRig() override {
        window.reset();
        process::set_launcher(nullptr);
        settings::set_store(nullptr);
        common::reset_data_context();
        forms::app().reset();
    }
    // Makes the folder when needed and writes a short text under the workbook's name. The tests go
    // by names and never need a real workbook inside.
    void workbook(const std::string& sub, const std::string& name) {
        std::filesystem::create_directories(folder / sub);
        folder.write(sub + "/" + name, "workbook " + name);
    }
    // Keeps the order of the list box, so a comparison with the result checks the order of the
    // entries as well as their names.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int i = 0; i < window->List1().list_count(); ++i) out.push_back(window->List1().list(i));
        return out;
    }
    // A name that is not in the list selects nothing and reports nothing, so the workbook has to
    // be written before the window is shown.
    void select(const std::string& name) {
        for (int i = 0; i < window->List1().list_count(); ++i)
            if (window->List1().list(i) == name) window->List1().user_select(i);
    }
};

TEST_F(WorkbookRig, ListsAndOpensTheWorkbooksOfTheGivenFolderOnly) {
    workbook("krgraphs", "default.xls");
    workbook("krgraphs", "ratios.xls");
    workbook("almgraphs", "palvera.xls");
    window->form().show();

    EXPECT_EQ(window->form().link_topic(), "KRExcelGraphs");
    EXPECT_EQ(listed(), (std::vector<std::string>{"default.xls", "ratios.xls"}));
    select("ratios.xls");
    ASSERT_TRUE(window->Command1().user_click());
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_TRUE(launcher.calls()[0].document);
    // Compares the files and not the spelling of their paths, so a relative or differently written
    // path to the same workbook passes. The at(0) throws, and so fails the test, if the launcher
    // was given no argument.
    EXPECT_TRUE(std::filesystem::equivalent(launcher.calls()[0].request.arguments.at(0),
                                            folder / "krgraphs" / "ratios.xls"));
    // "(none)" is the default handed in, so it comes back if opening the workbook stored no
    // folder.
    EXPECT_EQ(settings::get_setting("ZometApps", "VORSK8", "CurrentDirectory", "(none)"), common::program_folder);
}

// Start on a computer where no program opens workbooks says so and what to
// install, under the program's title, and the window stays as it was.
TEST_F(WorkbookRig, StartWithNoWorkbookOpenerSaysWhatToInstall) {
    workbook("krgraphs", "ratios.xls");
    window->form().show();
    select("ratios.xls");
    // From here on the recording launcher reports a failed start with this reason.
    launcher.fail_with("The program xdg-open could not be started: No such file or directory.");
    // The expected text is the advice for this workbook, then the launcher's own reason on a new
    // line.
    const std::string told = common::no_workbook_opener_message("ratios.xls") +
                             "\nThe program xdg-open could not be started: No such file or directory.";
    user.answer_when(told, dialogs::Answer::OK);
    ASSERT_TRUE(window->Command1().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.title, kWorkbookTitle);
    // The box was answered by this text, so searching it shows that the message names the workbook
    // and both packages to install.
    for (const char* named : {"ratios.xls", "xdg-utils", "libreoffice-calc"})
        EXPECT_NE(told.find(named), std::string::npos) << named;
    EXPECT_EQ(listed(), std::vector<std::string>{"ratios.xls"});
    EXPECT_TRUE(window->form().visible());
}

TEST_F(WorkbookRig, DeleteAsksAndRefusesUnderTheGivenTitleAndNamesTheGivenFolder) {
    workbook("krgraphs", "default.xls");
    workbook("krgraphs", "gone.xls");
    window->form().show();

    // The default workbook is refused straight away, with no question first; that is one of the
    // three boxes counted below.
    select("default.xls");
    user.answer_when(common::cannot_delete_default_workbook, dialogs::Answer::OK);
    ASSERT_TRUE(window->Command3().user_click());
    EXPECT_TRUE(std::filesystem::exists(folder / "krgraphs" / "default.xls"));

    select("gone.xls");
    // Removed behind the window's back after it was listed and selected. The question is still
    // asked, and only after the Yes does the window find the file missing and say so.
    std::filesystem::remove(folder / "krgraphs" / "gone.xls");
    user.answer_when("Are you sure you want to delete gone.xls?", dialogs::Answer::Yes);
    user.answer_when("The Excel graph gone.xls is no longer in the krgraphs folder.", dialogs::Answer::OK);
    ASSERT_TRUE(window->Command3().user_click());

    ASSERT_EQ(user.boxes().size(), 3u);
    for (const auto& box : user.boxes()) EXPECT_EQ(box.box.title, kWorkbookTitle) << box.box.text;
    // The entry of the missing file has left the list although there was nothing to delete, while
    // default.xls is still there.
    EXPECT_EQ(listed(), std::vector<std::string>{"default.xls"});
}

}  // namespace
}  // namespace tessaly::test
