// The Date of Run, identification, monthly NII and print-setting screens as
// the program installs them: reached from their menu items of the real main
// window in both editions, with their help topics, closed by the close-all
// and written by the save-all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "almgui/core/window_registry.h"
#include "almgui/output/print_settings.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/date_of_run.h"
#include "almgui/shell/identification.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/shell/pct30day.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

// Drives the small input screens through a real main window, once for each edition, against data
// files in a temporary program folder. SetUp clears the global program state, fills in one
// scenario and its files, then builds the menu and installs the screens and commands before the
// window is shown. The tests click menu items, labels and controls as a user would, then check the
// open forms, the program's change flags and the bytes on disk. A scripted user answers the
// message boxes, and TearDown destroys the screens before the main window and clears the globals
// again, so no test inherits another's state.
class SmallScreensInProgram : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The resets come first because forms, flags and registrations are global; the assignments
        // below then start from a known state.
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        // The parameter is true for the bank edition; it selects both the title and the menu that
        // is built.
        bank_edition = GetParam();
        app_title = edition_title(bank_edition);
        dialogs::set_default_title(app_title);
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        scenario_names[1] = "Budget";
        last_scenario_index = 1;
        current_scenario = 1;
        data_location = "alm";
        std::filesystem::create_directory(dir / "ALM01");
        // Both lines start equal, so a save shows which one it rewrites.
        dir.write("ALM01/almdates.dat", " 12  31 5\r\n 12  31 5\r\n");
        dir.write("ALM01/pct30day.dat", " 2.5 \r\n");
        // Eight lines matching Text indexes from 0: the first is the name, index 4 the contact and
        // index 6 the phone. The name has trailing blanks on disk.
        dir.write("ident.dat", "Smith & Jones   \r\n\r\n\r\n\r\nPat Doe  \r\nCFO\r\n555-0100\r\n\r\n");
        user.install();
        // A message box that no test has scripted an answer for fails the test.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        destroy_alm_dates();
        destroy_identification();
        destroy_pct30day();
        destroy_print_setting_screens();
        main.reset();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        reset_program_state();
        forms::app().reset();
    }

    forms::MenuItem& item(const char* name) { return main->menu().item(name); }
    // Clears the recorded help calls before the click, so the context returned belongs to this
    // click alone. It returns -1 when the click asked for no help, which matches none of the
    // expected topics.
    int help_context_now() {
        help::stand_in().clear();
        EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        return help::stand_in().calls().empty() ? -1 : help::stand_in().calls().back().context;
    }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

INSTANTIATE_TEST_SUITE_P(Editions, SmallScreensInProgram, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Bank" : "CreditUnion"); });

// The screens are opened one after another without closing the earlier ones, so each click must
// also make its own window the active child.
TEST_P(SmallScreensInProgram, EachMenuItemOpensItsScreenWithItsHelpTopic) {
    const struct {
        const char* item;
        const char* window;
        int context;
    } items[] = {
        {"enter_date_of_run", "ALM_dates", 10},       {"enter_ident", "Identification", 3100},
        {"enter_pct_30_day", "Pct30Day", 3350},       {"enter_pageno", "Page_Number", 3410},
        {"enter_report_width", "Report_Width", 3430}, {"enter_print_shading", "Printer_Shading", 3440},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        ASSERT_TRUE(item(i.item).really_visible());
        ASSERT_TRUE(item(i.item).user_click());
        forms::Form* child = main->active_child();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->name(), i.window);
        EXPECT_TRUE(child->loaded());
        EXPECT_EQ(help_context_now(), i.context);
    }
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(main->get<forms::Label>("Label1").display_text(), "");  // start-up did not run here
}

// SetUp has already run install_screens, so a missing registration here means that no opener was
// installed for these names.
TEST_P(SmallScreensInProgram, ScreensNoMenuReaches_HaveNoOpener) {
    for (const char* window : {"Printer_port", "Underline", "PrinterFont"}) EXPECT_FALSE(is_window_registered(window));
}

TEST_P(SmallScreensInProgram, ToolbarLabels_OpenIdentificationAtTheirField) {
    main->get<forms::Label>("Label3").user_click();
    forms::Form& ident = identification_form();
    ASSERT_TRUE(ident.loaded());
    auto& phone = ident.get<forms::TextBox>("Text", 6);
    EXPECT_TRUE(phone.has_focus());
    // The whole text must be selected, so the selection length equals the text length.
    EXPECT_EQ(phone.sel_length(), static_cast<int>(phone.text().size()));
    // The form is already open at this click, so the focus has to move from index 6 to index 4
    // within it.
    main->get<forms::Label>("Label2").user_click();
    EXPECT_TRUE(ident.get<forms::TextBox>("Text", 4).has_focus());
}

TEST_P(SmallScreensInProgram, CancelAtPrintShadingStopsTheCloseAll) {
    ASSERT_TRUE(item("enter_ident").user_click());
    ASSERT_TRUE(item("enter_print_shading").user_click());
    forms::Form& shading = print_setting_form(Screen::Printer_Shading);
    // Changes the setting so that the close has something to ask about.
    shading.get<forms::OptionButton>("pageno", 0).user_click();
    user.answer_when(" the Printer Shading?", dialogs::Answer::Cancel);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(shading.loaded());
    // The identification comes before the print shading and is closed.
    EXPECT_FALSE(identification_form().loaded());
    // Cancel must leave no file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "shading.ctl"));

    // The second pass starts with only the shading screen still open, and must also clear the
    // cancelled flag left by the first.
    user.answer_when(" the Printer Shading?", dialogs::Answer::Yes);
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(shading.loaded());
    EXPECT_EQ(dir.read("shading.ctl"), " 1 \r\n");
}

TEST_P(SmallScreensInProgram, SaveAll_WritesTheDatesIdentificationAndPrintSettingsButNotTheNiiAdjustment) {
    ASSERT_TRUE(item("enter_date_of_run").user_click());
    // One step up from 12 31 5 carries through month and year to 1 1 6.
    alm_dates_form().get<forms::SpinButton>("Spin3").user_spin_up();
    ASSERT_TRUE(item("enter_ident").user_click());
    identification_form().get<forms::TextBox>("Text", 0).user_replace("Jones & Co");
    ASSERT_TRUE(item("enter_pageno").user_click());
    print_setting_form(Screen::Page_Number).get<forms::OptionButton>("pageno", 0).user_click();
    ASSERT_TRUE(item("enter_pct_30_day").user_click());
    // Enters 7 over the 2.5 on disk, so a write by the save-all would show.
    pct30day_form().get<forms::EditDouble>("fppct30day").user_enter("7");

    Integer status = 0;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(user.boxes().empty());
    // Only the second line takes the new date; the first keeps 12 31 5.
    EXPECT_EQ(dir.read("ALM01/almdates.dat"), " 12  31 5\r\n 1  1 6\r\n");
    // Twelve characters are the ten of the name plus the line end, so this also proves the name is
    // written without padding.
    EXPECT_EQ(dir.read("ident.dat").substr(0, 12), "Jones & Co\r\n");
    // Start-up did not fill this label, so its text has to come from the edited identification.
    EXPECT_EQ(main->get<forms::Label>("Label1").display_text(), "Jones & Co");
    EXPECT_EQ(dir.read("pageno.ctl"), " 1 \r\n");
    EXPECT_EQ(dir.read("ALM01/pct30day.dat"), " 2.5 \r\n");
    for (Screen s : {Screen::ALM_dates, Screen::Identification, Screen::Page_Number})
        EXPECT_FALSE(part_changed[s]) << screen_info(s).name;
    // The adjustment was neither written nor asked about, so its change flag must stay set and the
    // edit still counts as unsaved.
    EXPECT_TRUE(part_changed[Screen::Pct30Day]);
}

}  // namespace
}  // namespace tessaly::alm
