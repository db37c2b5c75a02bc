// The two report-title dialogs of the individual-loan Parts as the program
// reaches them: their Options items open them, they show and save their two
// lines, ask about changes at closing, and close with the other screens
// before the scenario changes.
#include "almgui/business_loans/report_titles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

// One row per dialog: how to reach it, the texts it must show, the file it edits and the key of
// its changed flag. The test bodies read their expectations from the row through d(), so one body
// serves both Parts.
struct Dialog {
    const char* item;
    const char* window;
    const char* caption;
    const char* label1;
    const char* file;
    const char* question;
    const char* default_second;
    Screen screen;
};

// The two rows differ in the default of the second title. The default of the first title is the
// same for both Parts and is written out in the test that needs it.
const Dialog kDialogs[] = {
    {"edit_part_1g_titles", "Part1GTitles", "Edit Part 1G Input Report Titles", "Part 1G Input Report Title 1:",
     "pt1gttl.dat", "Do you wish to save the changes in\n Edit Part 1G Titles ?",
     "G. Fixed-Rate Individual Member Business Loans", Screen::Part1GTitles},
    {"edit_part_1h_titles", "Part1HTitles", "Edit Part 1H Input Report Titles", "Part 1H Input Report Title 1:",
     "pt1httl.dat", "Do you wish to save the changes in\n Edit Part 1H Titles ?",
     "H. Variable-Rate Individual Member Business Loans", Screen::Part1HTitles},
};

// Runs each test once per row of kDialogs on a real main window. The forms application, the
// program state and the list of screen modules are global, so they are reset both before and after
// a test.
class ReportTitles : public ::testing::TestWithParam<Dialog> {
protected:
    void SetUp() override {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        program_folder = dir.path().string();
        // Slots 1 and 2 get folders whose title files differ, so that a read or a write in the
        // wrong scenario shows up in the bytes.
        scenario_folders[1] = "ALM01";
        scenario_folders[2] = "ALM02";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        std::filesystem::create_directory(dir / "ALM01");
        std::filesystem::create_directory(dir / "ALM02");
        dir.write(std::string("ALM01/") + d().file, "Harbor Loans\r\nSecond title\r\n");
        dir.write(std::string("ALM02/") + d().file, "Other scenario\r\nIts line two\r\n");
        user.install();
        // A box that no test has prepared an answer for is a failure, which is how a needless
        // question gets caught.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), false);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        // The dialogs go before the main window and the program state they were opened under.
        destroy_report_titles();
        main.reset();
        set_menu_enabler(nullptr);
        clear_screen_modules();
        reset_program_state();
        forms::app().reset();
    }
    const Dialog& d() const { return GetParam(); }
    forms::Form& dialog() {
        // Every window name but Part1GTitles leads to the 1H form, so a third row in the table
        // would need a branch here.
        return std::string(d().window) == "Part1GTitles" ? part1g_titles_form() : part1h_titles_form();
    }
    forms::Form& open_from_menu() {
        // EXPECT and not ASSERT: an ASSERT returns from the function without a value, which one
        // that gives back a reference cannot do.
        EXPECT_TRUE(main->menu().item(d().item).user_click());
        return dialog();
    }
    forms::TextBox& title(int i) { return dialog().get<forms::TextBox>("Text", i); }
    // The controls go by their form names: Command2 is Save, and Command1 below is Close.
    forms::CommandButton& save() { return dialog().get<forms::CommandButton>("Command2"); }
    forms::CommandButton& close() { return dialog().get<forms::CommandButton>("Command1"); }
    std::string file_bytes(const char* scenario = "ALM01") { return dir.read(std::string(scenario) + "/" + d().file); }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

TEST_P(ReportTitles, OpensFromItsItemWithTheFilesLinesAndClosingUntouchedAsksNothing) {
    forms::Form& f = open_from_menu();
    ASSERT_TRUE(f.loaded());
    EXPECT_EQ(f.caption(), d().caption);
    EXPECT_EQ(f.width(), 10000);
    EXPECT_EQ(f.height(), 4800);
    EXPECT_EQ(f.top(), 1000);
    EXPECT_EQ(f.get<forms::Label>("Label8").caption(), d().label1);
    EXPECT_EQ(title(0).text(), "Harbor Loans");
    EXPECT_EQ(title(1).text(), "Second title");
    EXPECT_EQ(title(0).max_length(), 60);
    EXPECT_FALSE(save().enabled());
    // Filling the boxes from the file must not count as a change, or closing an untouched dialog
    // would ask to save it.
    EXPECT_FALSE(part_changed[d().screen]);

    // Its item again brings it forward without reading the file again.
    dir.write(std::string("ALM01/") + d().file, "Changed behind it\r\n\r\n");
    open_from_menu();
    EXPECT_EQ(title(0).text(), "Harbor Loans");

    EXPECT_TRUE(close().user_click());
    EXPECT_FALSE(dialog().loaded());
    EXPECT_TRUE(user.boxes().empty());
    // The bytes put there behind the dialog are still there, so closing without a change wrote
    // nothing.
    EXPECT_EQ(file_bytes(), "Changed behind it\r\n\r\n");
}

TEST_P(ReportTitles, MissingLinesShowTheDefaultsAndSaveAlwaysWritesTwoLines) {
    // With one line in the file, the first box takes it and the second falls back to its own
    // default.
    dir.write(std::string("ALM01/") + d().file, "Only one line\r\n");
    open_from_menu();
    EXPECT_EQ(title(0).text(), "Only one line");
    EXPECT_EQ(title(1).text(), d().default_second);
    // The file goes while the dialog is open. Closing has nothing to save, and the next opening
    // finds no file and shows the default.
    std::filesystem::remove(dir / "ALM01" / d().file);
    ASSERT_TRUE(close().user_click());
    open_from_menu();
    EXPECT_EQ(title(0).text(), "PART 1: MEMBER BUSINESS LOANS");

    // Entering a box selects its text, so typing replaces it.
    close().set_focus();
    // The focus was moved to Close first, so that this is a real entry into the box.
    title(1).set_focus();
    EXPECT_EQ(title(1).sel_start(), 0);
    EXPECT_EQ(title(1).sel_length(), static_cast<int>(title(1).text().size()));

    // An emptied title is a value of its own: it is saved as an empty line and is not replaced by
    // the default.
    title(1).user_replace("");
    EXPECT_TRUE(save().enabled());
    EXPECT_TRUE(save().user_click());
    EXPECT_EQ(file_bytes(), "PART 1: MEMBER BUSINESS LOANS\r\n\r\n");
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[d().screen]);
    // A 61st character is refused.
    title(0).user_replace(std::string(61, 'x'));
    // Of 61 typed characters 60 remain, the box's max_length, and Save then writes those 60.
    EXPECT_EQ(title(0).text(), std::string(60, 'x'));
    save().user_click();
    EXPECT_EQ(file_bytes(), std::string(60, 'x') + "\r\n\r\n");
    EXPECT_TRUE(close().user_click());
    EXPECT_TRUE(user.boxes().empty());
}

TEST_P(ReportTitles, CloseAsksAndItsAnswersDecideWhatIsWritten) {
    open_from_menu();
    title(1).user_replace("Typed");
    // The answer is queued before the click, because the question comes up and is answered while
    // the click is still running.
    user.answer(Answer::Cancel);
    close().user_click();
    EXPECT_TRUE(dialog().loaded());
    EXPECT_TRUE(close_cancelled);
    EXPECT_EQ(title(1).text(), "Typed");
    // After Cancel the focus is on the first title, although the second was the one edited.
    EXPECT_EQ(dialog().active_control(), &title(0));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, d().question);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");

    user.answer(Answer::No);
    close().user_click();
    EXPECT_FALSE(dialog().loaded());
    // No closes the dialog and leaves both lines as they were, so "Typed" is lost.
    EXPECT_EQ(file_bytes(), "Harbor Loans\r\nSecond title\r\n");

    open_from_menu();
    title(1).user_replace("Kept");
    user.answer(Answer::Yes);
    close().user_click();
    EXPECT_FALSE(dialog().loaded());
    EXPECT_EQ(file_bytes(), "Harbor Loans\r\nKept\r\n");
}

// The titles belong to the scenario: before another one becomes current the
// dialog is closed, asking first, so its Save can never write the old
// scenario's titles into the new one.
TEST_P(ReportTitles, AScenarioChangeClosesItAskingAboutItsChanges) {
    open_from_menu();
    title(0).user_replace("Renamed");
    user.answer(Answer::Cancel);
    // Cancel must keep the dialog loaded and set close_cancelled, which tells the caller that the
    // change of scenario may not go on.
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(dialog().loaded());

    user.answer(Answer::Yes);
    unload_input_forms();
    EXPECT_FALSE(dialog().loaded());
    EXPECT_EQ(file_bytes(), "Renamed\r\nSecond title\r\n");
    // The scenario number moves on once the dialog is gone. By then "Renamed" is in the first
    // scenario's file, and the second one must still show its own titles.
    current_scenario = 2;
    open_from_menu();
    EXPECT_EQ(title(0).text(), "Other scenario");
    EXPECT_EQ(file_bytes("ALM02"), "Other scenario\r\nIts line two\r\n");
}

INSTANTIATE_TEST_SUITE_P(Parts, ReportTitles, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<Dialog>& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace tessaly::alm
