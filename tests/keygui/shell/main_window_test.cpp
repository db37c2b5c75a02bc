// Ostrina's main window without a display: its menus as the table gives
// them, where each item leads, start-up's program state, and the two ways
// out (Exit, the close box), which a screen kept open stops.
#include "keygui/shell/main_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/program_state.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"

namespace tessaly::key {
namespace {

class KeyMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        pdf::reset_driver();
        user.install();
        main = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        prepare_key_main_window(*main);
    }
    void TearDown() override {
        if (screen) screen->on_unload = nullptr;
        screen.reset();
        main.reset();
        forms::app().reset();
        pdf::reset_driver();
    }
    forms::MenuItem& item(const std::string& name) { return main->menu().item(name); }
    // A changed Part 1 screen whose closing question the user answers.
    void open_changed_part1() {
        screen = std::make_unique<forms::Form>("Key_financial", forms::FormKind::MdiChild);
        screen->on_load = [] { part_open[KeyWindow::Key_financial] = true; };
        screen->on_unload = [](bool& cancel) {
            key_closing_prompt(KeyWindow::Key_financial, "Do you wish to save the changes in\n      Key Ratio Financial Data?",
                               [] { return true; }, cancel);
        };
        forms::Form* f = screen.get();
        register_key_closer(KeyWindow::Key_financial, ScreenCloser{{}, [f] { return close_key_form(*f); }});
        screen->show();
        part_changed[KeyWindow::Key_financial] = true;
    }

    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
    std::unique_ptr<forms::Form> screen;
};

TEST_F(KeyMainWindow, MenusCarryTheirCaptionsInOrder) {
    std::vector<std::string> bar;
    for (const auto& m : main->menu().menus()) bar.push_back(m->display_caption());
    EXPECT_EQ(bar, (std::vector<std::string>{"File", "Enter Data", "Analyze", "Present Results", "Help"}));
    EXPECT_EQ(item("enterLoanSal").display_caption(), "Part 3 YTD Loan Charge Offs, Recoveries & Salaries & Bens");
    EXPECT_EQ(item("key_grow").display_caption(), "Part 6 Asset Growth Goal & Notes for Report");
    EXPECT_EQ(item("view_loansal").display_caption(), "Loan Charge/Recov & Sal/Ben");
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
    for (const char* name : {"key_finance", "key_ratio_dates", "print_reports", "HelpAbout", "analysis"}) {
        SCOPED_TRACE(name);
        user.answer_when("This screen is not available yet.", dialogs::Answer::OK);
        EXPECT_TRUE(item(name).user_click());
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        user.clear_log();
    }
    // A window that is built opens instead.
    int opened = 0;
    common::register_window("Key_financial", [&opened] { ++opened; });
    item("key_finance").user_click();
    EXPECT_EQ(opened, 1);
}

TEST_F(KeyMainWindow, StartUpPutsTheKeyDataLocationAndTheCaptionInPlace) {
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
    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::Cancel);
    item("exit").user_click();
    EXPECT_FALSE(forms::app().ended());
    EXPECT_TRUE(pdf::driver_state().connected);
    EXPECT_TRUE(screen->loaded());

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
    EXPECT_FALSE(main->user_close());
    EXPECT_TRUE(main->loaded());
    EXPECT_TRUE(pdf::driver_state().connected);

    user.answer_when("Key Ratio Financial Data?", dialogs::Answer::Yes);
    EXPECT_TRUE(main->user_close());
    EXPECT_FALSE(pdf::driver_state().connected);
}

}  // namespace
}  // namespace tessaly::key
