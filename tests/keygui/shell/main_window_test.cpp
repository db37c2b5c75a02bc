// Ostrina's main window without a display: its menus as the table gives
// them, where each item leads, start-up's program state, and the two ways
// out (Exit, the close box), which a screen kept open stops.
#include "keygui/shell/main_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/chart_workbooks.h"
#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/key_commands.h"
#include "keygui/core/program_state.h"
#include "keygui/entry/growth_goals.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/process/process.h"
#include "platform/settings/settings.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Runs the main window on the forms platform without a display. Each test gets a window that is
// prepared but not shown, so it can still change the files or globals that start-up reads;
// main->show() then runs start-up. Message boxes, launched programs, settings and help calls go to
// test doubles that the tests inspect afterwards.
class KeyMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        pdf::reset_driver();
        help::stand_in().clear();
        user.install();
        // A box that no test has scripted becomes a failure, so a test that expects silence needs
        // no further check than leaving the answers out.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        // A program folder with current key data and an identification.
        std::filesystem::create_directory(folder.path() / "keydata");
        // 1027 is the version start-up leaves on current data (the upgrade test below sees 800
        // become 1027), so the ordinary tests start with neither an upgrade nor a warning.
        folder.write("keydata/version.dat", "1027\r\n");
        // Lines are found by position: the first is the institution, the fifth the contact and the
        // seventh the phone, shown in Label1, Label2 and Label3. The digits only fill the lines
        // between.
        folder.write("ident.dat", "Lakeside CU\r\n2\r\n3\r\n4\r\nPat Doe\r\n6\r\n555-0100\r\n");
        common::program_folder = folder.path().string();
        // The store and the launcher are members of this fixture handed over as global pointers,
        // so TearDown has to take both back before the members are destroyed.
        settings::set_store(&store);
        process::set_launcher(&launcher);
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(*main);
    }
    void TearDown() override {
        // With its handler gone the screen can be destroyed without putting its closing question,
        // which would have no scripted answer at this point.
        if (screen) screen->on_unload = nullptr;
        screen.reset();
        main.reset();
        forms::app().reset();
        pdf::reset_driver();
        settings::set_store(nullptr);
        process::set_launcher(nullptr);
    }
    // Finds an item by its internal name, whatever menu it is in; user_choose, used elsewhere,
    // goes by the captions a user sees.
    forms::MenuItem& item(const std::string& name) { return main->menu().item(name); }
    // A changed Part 1 screen whose closing question the user answers.
    void open_changed_part1() {
        // A bare form takes the place of the real Part 1 screen. It has just what leaving the
        // program needs: the open flag set on load, the closing question on unload, and a
        // registered closer.
        screen = std::make_unique<forms::Form>("Key_financial", forms::FormKind::MdiChild);
        screen->on_load = [] { part_open[KeyWindow::Key_financial] = true; };
        screen->on_unload = [](bool& cancel) {
            // The save step only reports success, so Yes lets the screen close without a file
            // being written. The answer Cancel comes back through the cancel reference, which
            // keeps the form loaded.
            key_closing_prompt(KeyWindow::Key_financial, "Do you wish to save the changes in\n      Key Ratio Financial Data?",
                               [] { return true; }, cancel);
        };
        forms::Form* f = screen.get();
        // The closer holds a plain pointer to the form, so screen must stay alive for as long as
        // an exit may be tried.
        register_key_closer(KeyWindow::Key_financial, ScreenCloser{{}, [f] { return close_key_form(*f); }});
        screen->show();
        // Set after show(), so that the load is over when the screen becomes a changed one.
        part_changed[KeyWindow::Key_financial] = true;
    }

    test::TempDir folder;
    test::TempDir settings_folder;
    // Members are built in the order they are declared, so settings_folder has to stand above the
    // store that takes its path.
    settings::IniStore store{settings_folder.path()};
    process::RecordingLauncher launcher;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
    std::unique_ptr<forms::Form> screen;
};

TEST_F(KeyMainWindow, MenusCarryTheirCaptionsInOrder) {
    std::vector<std::string> bar;
    // display_caption gives the text as the user reads it, without access-key marks; the key
    // itself is checked apart, through access_key.
    for (const auto& m : main->menu().menus()) bar.push_back(m->display_caption());
    EXPECT_EQ(bar, (std::vector<std::string>{"File", "Enter Data", "Analyze", "Present Results", "Help"}));
    EXPECT_EQ(item("enterLoanSal").display_caption(), "Part 3 YTD Loan Charge Offs, Recoveries & Salaries & Bens");
    EXPECT_EQ(item("key_grow").display_caption(), "Part 6 Asset Growth Goal & Notes for Report");
    EXPECT_EQ(item("view_loansal").display_caption(), "Loan Charge/Recov & Sal/Ben");
    // Compared by address: the parent must be that very item of this menu, not one with an equal
    // caption.
    EXPECT_EQ(item("view_key_ratios").parent(), &item("view_reports"));
    EXPECT_EQ(item("DisplayInput").parent(), &item("DisplayGraphs"));
    EXPECT_TRUE(item("separator3").is_separator());
    EXPECT_EQ(item("analysis").access_key(), 'A');
}

TEST_F(KeyMainWindow, ViewReportsItemsShowTheViewerOnTheirReport) {
    std::vector<std::string> shown;
    common::register_window("TextControl", [&shown] { shown.push_back(report_file_name); });
    for (const char* name : {"view_key_ratios", "view_key_ratio_inputs", "view_ytd_income", "view_loansal", "view_hist_alm"})
        EXPECT_TRUE(item(name).user_click()) << name;
    EXPECT_EQ(shown, (std::vector<std::string>{"KRPAGE2.RPT", "KRPAGE1.RPT", "YTDINC.RPT", "loansal.RPT", "HISTALM.RPT"}));
}

TEST_F(KeyMainWindow, ItemsOfWindowsNotBuiltSayTheyAreNotAvailable) {
    for (const char* name : {"key_finance", "key_ratio_dates", "print_reports", "HelpAbout"}) {
        SCOPED_TRACE(name);
        // Scripted anew for each item, and the log is cleared at the end of each pass, so the
        // count of one box belongs to this click alone.
        user.answer_when("This screen is not available yet.", dialogs::Answer::OK);
        EXPECT_TRUE(item(name).user_click());
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        user.clear_log();
    }
    // A window that is built opens instead.
    int opened = 0;
    // Once an opener is registered under the window's name, the same item calls it. No answer is
    // scripted here, so a leftover message would fail the test.
    common::register_window("Key_financial", [&opened] { ++opened; });
    item("key_finance").user_click();
    EXPECT_EQ(opened, 1);
}

TEST_F(KeyMainWindow, StartUpPutsTheKeyDataLocationAndTheCaptionInPlace) {
    // Starts from another location, so that finding "key" afterwards proves start-up set it.
    common::data_location = "alm";
    main->show();
    EXPECT_EQ(common::data_location, "key");
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2 -- Key Ratios");
    EXPECT_TRUE(pdf::driver_state().connected);
    EXPECT_EQ(pdf::driver_state().handle, pdf_driver_handle);
}

TEST_F(KeyMainWindow, ExitWithAScreenKeptOpenKeepsTheProgramRunning) {
    main->show();
    open_changed_part1();
    // The text given is only the end of the question, its second line; it is enough to match the
    // box.
    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::Cancel);
    item("exit").user_click();
    EXPECT_FALSE(forms::app().ended());
    // The driver is still connected after Cancel: it may be let go only when the screens have
    // agreed to close, or the program would run on without it.
    EXPECT_TRUE(pdf::driver_state().connected);
    EXPECT_TRUE(screen->loaded());

    // The second try answers No: the changes are dropped, the screen unloads and the program ends,
    // which shows that the earlier Cancel left nothing behind to block a later exit.
    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::No);
    item("exit").user_click();
    EXPECT_TRUE(forms::app().ended());
    EXPECT_FALSE(pdf::driver_state().connected);
    EXPECT_FALSE(screen->loaded());
}

TEST_F(KeyMainWindow, CloseBoxWithAScreenKeptOpenKeepsTheWindow) {
    main->show();
    open_changed_part1();
    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::Cancel);
    // The close box asks the same question as Exit, but the outcome is seen in the result: false
    // means the window refused to close.
    EXPECT_FALSE(main->user_close());
    EXPECT_TRUE(main->loaded());
    EXPECT_TRUE(pdf::driver_state().connected);

    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::Yes);
    EXPECT_TRUE(main->user_close());
    EXPECT_FALSE(pdf::driver_state().connected);
}

TEST_F(KeyMainWindow, ExitCancelledInPart6KeepsTheProgramTheDriverAndTheFocus) {
    folder.write("keydata/keygrwth.dat", " 1 \r\n 2 \r\n");
    // Uses the real Part 6 screen. Without its module the menu item would only say that the screen
    // is not available.
    install_key_screen_module(key_growth_module());
    main->show();
    ASSERT_TRUE(main->menu().user_choose({"Enter Data", "Part 6 Asset Growth Goal & Notes for Report"}));
    forms::Form& part6 = key_growth_form();
    // Changing the second rate is what makes the closing question come up; the focus then moves to
    // Text2, so that its place after Cancel can be told from both.
    ASSERT_TRUE(part6.get<forms::EditDouble>("G_rate", 1).user_enter("3"));
    part6.get<forms::TextBox>("Text2").set_focus();
    user.answer_when(key_growth_question, dialogs::Answer::Cancel);
    ASSERT_TRUE(main->menu().user_choose({"File", "Exit"}));
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(pdf::driver_state().connected);
    EXPECT_TRUE(part6.loaded());
    // After Cancel the active control is the first G_rate box, neither Text2, where the focus was,
    // nor the box that was changed.
    EXPECT_EQ(part6.active_control(), &part6.get<forms::EditDouble>("G_rate", 0));
    // The 3 typed above must not have reached the file: Cancel neither saves nor drops the entry.
    EXPECT_EQ(folder.read("keydata/keygrwth.dat"), " 1 \r\n 2 \r\n");
    // This fixture's TearDown does not destroy Part 6, so the test does it itself.
    destroy_key_growth();
}

// ---- Start-up --------------------------------------------------------------

TEST_F(KeyMainWindow, IdentificationLinesFollowTheAmpersandRules) {
    // The padding tells the lines' rules apart: trailing blanks are cut from the institution and
    // the contact, while the phone keeps its blanks on both sides.
    folder.write("ident.dat", "Smith & Jones CU   \r\n2\r\n3\r\n4\r\nPat &Doe  \r\n6\r\n 555-0100 \r\n");
    main->show();
    const auto& name = main->get<forms::Label>("Label1");
    // In a caption a single ampersand marks an access key and is not drawn. The institution's is
    // therefore doubled: "Smith & Jones CU" is stored with "&&" and shown with one.
    EXPECT_EQ(name.caption(), "Smith && Jones CU");
    EXPECT_EQ(name.display_text(), "Smith & Jones CU");
    const auto& contact = main->get<forms::Label>("Label2");
    // The contact's ampersand is left as it is, so "Pat &Doe" shows as "Pat Doe" and D becomes its
    // access key.
    EXPECT_EQ(contact.caption(), "Pat &Doe");
    EXPECT_EQ(contact.display_text(), "Pat Doe");
    EXPECT_EQ(forms::access_key_of(contact.caption()), 'D');
    EXPECT_EQ(main->get<forms::Label>("Label3").caption(), " 555-0100 ");
    for (const char* label : {"Label1", "Label2", "Label3"}) {
        EXPECT_EQ(main->get<forms::Label>(label).container(), &main->get<forms::PictureBox>("Picture1")) << label;
        EXPECT_TRUE(main->get<forms::Label>(label).font().bold) << label;
    }
}

TEST_F(KeyMainWindow, MissingIdentificationIsNamedAndTheStartGoesOn) {
    // The missing file costs one box naming it and an empty label; the caption and the splash
    // still come, so the start is not broken off.
    std::filesystem::remove(folder.path() / "ident.dat");
    user.answer_when("ident.dat", dialogs::Answer::OK);
    main->show();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(main->get<forms::Label>("Label1").caption(), "");
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2 -- Key Ratios");
    ASSERT_NE(key_about_box(), nullptr);
    EXPECT_TRUE(key_about_box()->visible());
}

TEST_F(KeyMainWindow, StartUpUpgradesTheKeyDataBeforeTheDriverAndTheSplash) {
    // Version 800 is older than 1027, so start-up upgrades the data: the six lines of histalm.dat
    // stay as they are and a seventh with sixteen zeros is added.
    folder.write("keydata/version.dat", "800\r\n");
    folder.write("keydata/histalm.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    main->show();
    EXPECT_EQ(folder.read("keydata/version.dat"), "1027\r\n");
    EXPECT_EQ(folder.read("keydata/histalm.dat"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0\r\n");
    // The upgrade is silent, while the newer data below gives a warning.
    EXPECT_TRUE(user.boxes().empty());
    // Newer key data: the warning, and the program still starts.
    main.reset();
    forms::app().reset();
    // A second start within one test needs the old window gone, the application reset and the key
    // commands cleared before the new window is prepared.
    clear_key_commands();
    // 2000 is above 1027: the program warns but neither changes the file nor stops.
    folder.write("keydata/version.dat", "2000\r\n");
    user.answer_when("The Key Ratios is not from a compatible version.", dialogs::Answer::OK);
    main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    prepare_key_main_window(*main);
    main->show();
    EXPECT_EQ(folder.read("keydata/version.dat"), "2000\r\n");
    EXPECT_TRUE(pdf::driver_state().connected);
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2 -- Key Ratios");
}

// The splash draws Ostrina's own picture into a file of its own: Palvera's
// picture in the same folder is never taken or changed, and a file left
// under Ostrina's name with another picture in it is drawn again.
TEST_F(KeyMainWindow, SplashShowsItsOwnPictureAndLeavesPalverasAlone) {
    folder.write("vorsk102.bmp", "Palvera's picture");
    folder.write("ostrina102.bmp", "Palvera's picture");
    main->show();
    EXPECT_EQ(folder.read("vorsk102.bmp"), "Palvera's picture");
    const std::string own = folder.read("ostrina102.bmp");
    // "BM" are the two letters every Windows bitmap file begins with, so the text left under this
    // name has been replaced by a drawn picture.
    EXPECT_EQ(own.substr(0, 2), "BM");
    ASSERT_NE(key_about_box(), nullptr);
    EXPECT_GT(key_about_box()->get<forms::PictureBox>("Picture1").picture().width, 0);
    // A second start finds its picture as it drew it and writes nothing.
    const auto drawn_at = std::filesystem::last_write_time(folder.path() / "ostrina102.bmp");
    main.reset();
    forms::app().reset();
    clear_key_commands();
    main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
    prepare_key_main_window(*main);
    main->show();
    EXPECT_EQ(folder.read("ostrina102.bmp"), own);
    // Equal bytes alone would not show a rewrite, since drawing again gives the same picture; the
    // unchanged write time does.
    EXPECT_EQ(std::filesystem::last_write_time(folder.path() / "ostrina102.bmp"), drawn_at);
}

TEST_F(KeyMainWindow, SplashClosesAfterFifteenSecondsButAboutStaysUntilClosed) {
    main->show();
    forms::Form* about = key_about_box();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->visible());
    EXPECT_EQ(about->caption(), "CU/Tessaly Ver 10.2 -- Key Ratios");
    // The clock is moved by hand, so the limit is tested to the millisecond: one short of the
    // interval the splash is still loaded, and the next one closes it.
    forms::app().advance(common::splash_interval_ms - 1);
    EXPECT_TRUE(about->loaded());
    forms::app().advance(1);
    EXPECT_FALSE(about->loaded());

    install_key_screen_module(key_about_module());
    ASSERT_TRUE(item("HelpAbout").user_click());
    // The pointer taken before the splash closed is still good: unloading leaves the form object
    // in place, and About shows that same form again.
    EXPECT_TRUE(about->visible());
    // Twice the interval, so that a splash timer still running or started again would be caught.
    forms::app().advance(2 * common::splash_interval_ms);
    EXPECT_TRUE(about->loaded());
}

// ---- Toolbar and Help ----------------------------------------------------------

TEST_F(KeyMainWindow, HelpWithNoScreenOpenGivesTheGeneralContextOfKeyhelp) {
    main->show();
    ASSERT_TRUE(main->menu().user_choose({"Help", "Contents"}));
    EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
    // One call from the menu and one from the toolbar button; both must ask for the same topic.
    ASSERT_EQ(help::stand_in().calls().size(), 2u);
    for (const auto& call : help::stand_in().calls()) {
        EXPECT_EQ(call.help_file, "keyhelp.chm");
        EXPECT_EQ(call.context, 1);
    }
}

TEST_F(KeyMainWindow, BalloonOfTheHoveredButtonAndEveryClickHidesIt) {
    main->show();
    auto& print = main->get<forms::ThreeDButton>("print_icon");
    auto& balloon = main->get<forms::PictureBox>("pctHelpBalloon");
    print.user_mouse_move(100, 100);
    // The balloon waits for a delay after the mouse enters, so the clock has to move on before it
    // can be seen.
    forms::app().advance(common::help_balloon_delay_ms);
    EXPECT_TRUE(balloon.visible());
    EXPECT_EQ(common::toolbar_tip_text, "Print Data");
    // Print Data with no screen open prints nothing and says nothing; the
    // balloon has gone.
    EXPECT_TRUE(print.user_click());
    EXPECT_FALSE(balloon.visible());
    EXPECT_TRUE(user.boxes().empty());

    auto& exit = main->get<forms::ThreeDButton>("exit_icon");
    // Leaving the print button (it holds the mouse), then into Exit.
    print.user_mouse_move(-10, -10);
    exit.user_mouse_move(10, 10);
    forms::app().advance(common::help_balloon_delay_ms);
    EXPECT_EQ(common::toolbar_tip_text, "Exit Program");
    EXPECT_TRUE(exit.user_click());
    EXPECT_FALSE(balloon.visible());
    // With no changed screen open, nothing is asked and the click ends the program at once.
    EXPECT_TRUE(forms::app().ended());
}

// ---- Pre-defined Key Ratios Graphs -----------------------------------------------

class KeyRatioWorkbook : public KeyMainWindow {
protected:
    void SetUp() override {
        KeyMainWindow::SetUp();
        // These tests begin after start-up, with the window already shown.
        main->show();
    }
    std::string setting() const {
        return store.find("ZometApps", "OSTRINA10", "KeyRatioRpt").value_or("<none>");
    }
    std::string report_path() const { return (folder.path() / "keydata" / "keyratio.xrpt").string(); }
};

TEST_F(KeyRatioWorkbook, BeforeAnyRunSaysSoAndStillWritesTheSetting) {
    // No keyratio.xrpt has been written here, and its presence is what counts as an analysis
    // having been run. The setting is written even so, but no copy is made and nothing is
    // launched.
    user.answer_when("An analysis must be run before this function can be used.", dialogs::Answer::OK);
    ASSERT_TRUE(item("DisplayKeyRatioReport").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(setting(), report_path());
    EXPECT_TRUE(launcher.calls().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "keyratiorptt.xls"));
}

TEST_F(KeyRatioWorkbook, MissingWorkbookIsNamedAndNothingOpens) {
    // The report now exists, so the check for a run passes and the missing workbook is the next
    // thing to stop the item.
    folder.write("keydata/keyratio.xrpt", "report\r\n");
    user.answer_when("keyratiorpt.xls", dialogs::Answer::OK);
    ASSERT_TRUE(item("DisplayKeyRatioReport").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(setting(), report_path());
    EXPECT_TRUE(launcher.calls().empty());
}

TEST_F(KeyRatioWorkbook, CopyIsReplacedAndOpenedByItsAbsolutePathWithoutAShell) {
    folder.write("keydata/keyratio.xrpt", "report\r\n");
    folder.write("keyratiorpt.xls", "new workbook");
    // An older copy is already there, so the test shows that it is overwritten and not opened as
    // it stands.
    folder.write("keyratiorptt.xls", "old copy");
    ASSERT_TRUE(item("DisplayKeyRatioReport").user_click());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(folder.read("keyratiorptt.xls"), "new workbook");
    EXPECT_EQ(folder.read("keyratiorpt.xls"), "new workbook");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_TRUE(launcher.calls()[0].document);
    // The whole path is one argument, so blanks in a folder name cannot split it.
    EXPECT_EQ(launcher.calls()[0].request.arguments,
              std::vector<std::string>{(folder.path() / "keyratiorptt.xls").string()});
}

// A computer where nothing opens workbooks is told what to install, in the
// words Select Excel Graph uses, and why the opener failed.
TEST_F(KeyRatioWorkbook, NoWorkbookOpenerSaysWhatToInstall) {
    folder.write("keydata/keyratio.xrpt", "report\r\n");
    folder.write("keyratiorpt.xls", "new workbook");
    launcher.fail_with("The program xdg-open could not be started: No such file or directory.");
    const std::string told =
        common::no_workbook_opener_message("The workbook keyratiorptt.xls", "choose Pre-defined Key Ratios Graphs again") +
        "\nThe program xdg-open could not be started: No such file or directory.";
    user.answer_when(told, dialogs::Answer::OK);
    ASSERT_TRUE(item("DisplayKeyRatioReport").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    // The scripted answer may match on part of a text, so the whole message is compared here.
    EXPECT_EQ(user.boxes()[0].box.text, told);
    // The expected text is built with the program's own helper, so equality alone would not notice
    // a name missing from it; the names are looked for one by one.
    for (const char* named : {"keyratiorptt.xls", "xdg-utils", "libreoffice-calc"})
        EXPECT_NE(told.find(named), std::string::npos) << named;
}

TEST_F(KeyRatioWorkbook, CopyThatCannotBeReplacedIsNamedAndNothingOpens) {
    folder.write("keydata/keyratio.xrpt", "report\r\n");
    folder.write("keyratiorpt.xls", "new workbook");
    // A folder under the copy's name makes the replacement fail on any machine, even for a user
    // whose rights override file permissions.
    std::filesystem::create_directory(folder.path() / "keyratiorptt.xls");
    user.answer_when("keyratiorptt.xls cannot be replaced", dialogs::Answer::OK);
    ASSERT_TRUE(item("DisplayKeyRatioReport").user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(launcher.calls().empty());
}

}  // namespace
}  // namespace tessaly::key
