// The borrowed-funds title dialog: the word it shows and saves, the word in
// the Part 2 header from the next opening on, the closing question, and its
// closing with the other screens before the scenario changes.
#include "almgui/mbs_borrowed/borr_fund_title.h"

#include <gtest/gtest.h>

#include "almgui/core/screen_registry.h"
#include "platform/forms/forms.h"
#include "tests/almgui/mbs_borrowed/borrowed_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using test_rig::Borrowing;

constexpr const char* kQuestion = "Do you wish to save the changes in\n the Borrowed Funds Title ?";

class TitleDialog : public test_rig::BorrowedRig {
protected:
    forms::Form& open_dialog() {
        open_borr_fund_title();
        return borr_fund_title_form();
    }
    forms::TextBox& word() { return borr_fund_title_form().get<forms::TextBox>("Text", 0); }
    forms::CommandButton& save_button() { return borr_fund_title_form().get<forms::CommandButton>("Command2"); }
    forms::CommandButton& close_button() { return borr_fund_title_form().get<forms::CommandButton>("Command1"); }
    bool dialog_open() { return borr_fund_title_form().loaded(); }
};

TEST_F(TitleDialog, Open_ShowsTheWordAndClosingUntouchedAsksNothing) {
    const forms::Form& f = open_dialog();
    EXPECT_EQ(f.caption(), "Borrowed Funds Title");
    EXPECT_EQ(f.width(), 6200);
    EXPECT_EQ(f.height(), 3600);
    EXPECT_EQ(f.top(), 1000);
    EXPECT_EQ(word().text(), "Advance   ");
    EXPECT_EQ(word().max_length(), 10);
    EXPECT_FALSE(save_button().enabled());
    EXPECT_TRUE(part_open[Screen::BorrFundTitle]);
    EXPECT_FALSE(part_changed[Screen::BorrFundTitle]);
    EXPECT_TRUE(close_button().user_click());
    EXPECT_FALSE(dialog_open());
    EXPECT_FALSE(part_open[Screen::BorrFundTitle]);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(scenario_bytes("borrtit.dat"), "Advance   \r\n");
}

TEST_F(TitleDialog, Save_WritesTheWordWithItsBlanksAndPart2ShowsItFromItsNextOpening) {
    scenario_file("borrtit.dat", "Call\r\n");
    open({Borrowing{}});
    open_dialog();
    word().user_replace("Advance   ");
    EXPECT_TRUE(save_button().enabled());
    EXPECT_TRUE(save_button().user_click());
    EXPECT_BYTES_EQ("Advance   \r\n", scenario_bytes("borrtit.dat"));
    EXPECT_FALSE(save_button().enabled());
    EXPECT_FALSE(part_changed[Screen::BorrFundTitle]);
    // The open screen keeps its header until it is opened again.
    EXPECT_EQ(g().text(part2_col::conversion, 0), "First\nCall\nDate\n(mm-dd-yy)");
    ASSERT_TRUE(screen->close());
    open_existing();
    EXPECT_EQ(g().text(part2_col::conversion, 0), "First\nAdvance   \nDate\n(mm-dd-yy)");
    // An emptied word is saved as an empty line.
    word().user_replace("");
    save_button().user_click();
    EXPECT_BYTES_EQ("\r\n", scenario_bytes("borrtit.dat"));
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(TitleDialog, Edit_AnEleventhCharacterIsRefusedAndFocusSelectsTheWord) {
    open_dialog();
    word().user_replace("ABCDEFGHIJK");
    EXPECT_EQ(word().text(), "ABCDEFGHIJ");
    close_button().set_focus();
    word().set_sel_start(3);
    word().set_focus();
    EXPECT_EQ(word().sel_start(), 0);
    EXPECT_EQ(word().sel_length(), 10);
}

TEST_F(TitleDialog, Close_TheQuestionsAnswersDecideWhatIsWritten) {
    open_dialog();
    // Typing and putting the old word back is still a change.
    word().user_replace("Other");
    word().user_replace("Advance   ");
    ASSERT_TRUE(save_button().enabled());

    user.answer(Answer::Cancel);
    close_button().user_click();
    EXPECT_TRUE(dialog_open());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(save_button().enabled());
    EXPECT_EQ(word().text(), "Advance   ");
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, kQuestion);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");

    word().user_replace("Unsaved");
    user.answer(Answer::No);
    close_button().user_click();
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(scenario_bytes("borrtit.dat"), "Advance   \r\n");

    open_dialog();
    word().user_replace("Kept");
    user.answer(Answer::Yes);
    close_button().user_click();
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(scenario_bytes("borrtit.dat"), "Kept\r\n");
}

// The word belongs to the scenario: before another one becomes current, the
// dialog is closed with the screens, and its Save writes the old scenario's
// file or nothing.
TEST_F(TitleDialog, ScenarioChange_ClosesTheDialogAskingAboutItsChanges) {
    std::filesystem::create_directory(dir / "ALM02");
    dir.write("ALM02/borrtit.dat", "Second\r\n");
    scenario_folders[2] = "ALM02";

    open_dialog();
    word().user_replace("Renamed");
    user.answer(Answer::Cancel);
    unload_input_forms();
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(dialog_open());

    user.answer(Answer::Yes);
    unload_input_forms();
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(scenario_bytes("borrtit.dat"), "Renamed\r\n");
    EXPECT_EQ(dir.read("ALM02/borrtit.dat"), "Second\r\n");
    EXPECT_EQ(user.texts(), (std::vector<std::string>{kQuestion, kQuestion}));

    // Unchanged, it closes without a question; opened again it reads the
    // scenario that is current then.
    open_dialog();
    unload_input_forms();
    EXPECT_FALSE(dialog_open());
    current_scenario = 2;
    open_dialog();
    EXPECT_EQ(word().text(), "Second");
    EXPECT_EQ(user.boxes().size(), 2u);
}

}  // namespace
}  // namespace tessaly::alm
