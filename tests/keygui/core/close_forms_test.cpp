// Ostrina's close-all: which screens it asks, in which order, where a Cancel
// or a refused save stops it and where it goes on, and the holder that joins
// a screen built at its first opening to the program.
#include "keygui/core/close_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/window_registry.h"
#include "keygui/core/key_held_screen.h"
#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"

namespace tessaly::key {
namespace {

// What the screens' writers were asked to write, in order.
std::vector<std::string> saved;
// Whether a Yes at the closing question writes (false: the check refuses).
bool writes_succeed = true;

// The screens ask with this text and the tests compare against it whole, so the break and the
// question mark count: "Do you wish to save the changes in", a line break, then "Key_financial?".
std::string question_of(KeyWindow w) {
    return std::string("Do you wish to save the changes in\n") + key_window_info(w).name + "?";
}

// A screen with a changed flag whose unload asks Ostrina's closing question.
template <KeyWindow W>
class PromptScreen {
public:
    PromptScreen() : form_(std::make_unique<forms::Form>(key_window_info(W).name, forms::FormKind::MdiChild)) {
        // This class records only the opening and never clears part_open itself. A test that finds
        // the flag false again therefore sees the work of the closing code.
        form_->on_load = [] { part_open[W] = true; };
        form_->on_unload = [](bool& cancel) {
            // The writer runs only if the prompt calls it. A refusal returns before the push_back,
            // so saved lists completed writes only; cancel goes along by reference so that the
            // prompt can hold the unload.
            key_closing_prompt(W, question_of(W), [] {
                if (!writes_succeed) return false;
                saved.push_back(key_window_info(W).name);
                return true;
            }, cancel);
        };
    }
    forms::Form& form() { return *form_; }

private:
    std::unique_ptr<forms::Form> form_;
};

// Each window gives its own holder type, so module(), built() and destroy() act on one screen and
// have to be called window by window.
template <KeyWindow W>
using Held = KeyHeldScreen<PromptScreen<W>, W>;

class CloseKeyForms : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        user.install();
        // saved and writes_succeed live outside the fixture and survive a test; the refused-save
        // test leaves writes_succeed false. part_open and part_changed are not reset here:
        // destroy() in TearDown clears them.
        saved.clear();
        writes_succeed = true;
        install_key_screen_modules({Held<KeyWindow::Key_financial>::module(), Held<KeyWindow::Key_growth>::module(),
                                    Held<KeyWindow::Key_ratios>::module(), Held<KeyWindow::Key_dates>::module(),
                                    Held<KeyWindow::YTDIncome>::module(), Held<KeyWindow::LoanSal>::module(),
                                    Held<KeyWindow::HistoricalALM>::module()});
    }
    void TearDown() override {
        // The holders are reached through their types, not through the fixture, so a built screen
        // would reach the next test. All seven are destroyed whether or not the test opened them,
        // and a new module in SetUp needs its line here too.
        Held<KeyWindow::Key_financial>::destroy();
        Held<KeyWindow::Key_growth>::destroy();
        Held<KeyWindow::Key_ratios>::destroy();
        Held<KeyWindow::Key_dates>::destroy();
        Held<KeyWindow::YTDIncome>::destroy();
        Held<KeyWindow::LoanSal>::destroy();
        Held<KeyWindow::HistoricalALM>::destroy();
        forms::app().reset();
    }
    // Opened as the menus open it (by name), then edited.
    static void open_changed(KeyWindow w) {
        // A failed ASSERT leaves only this helper, not the test that called it; the changed flag
        // then stays unset.
        ASSERT_TRUE(common::show_window(key_window_info(w).name));
        part_changed[w] = true;
    }
    // Texts of the boxes in the order they were shown, so one comparison checks which screens were
    // asked and in which order.
    std::vector<std::string> asked() const {
        std::vector<std::string> out;
        for (const auto& b : user.boxes()) out.push_back(b.box.text);
        return out;
    }
    dialogs::ScriptedUser user;
};

TEST_F(CloseKeyForms, CancelInOneOfTheFirstThreeStopsAtOnce) {
    open_changed(KeyWindow::Key_growth);
    open_changed(KeyWindow::Key_ratios);
    open_changed(KeyWindow::YTDIncome);
    // Only Key_growth gets an answer, because the questions for Key_ratios and YTDIncome must
    // never come up.
    user.answer_when("Key_growth", dialogs::Answer::Cancel);

    close_key_forms();

    EXPECT_TRUE(close_cancelled);
    EXPECT_EQ(asked(), std::vector<std::string>{question_of(KeyWindow::Key_growth)});
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(part_open[KeyWindow::Key_growth]);
    EXPECT_TRUE(part_open[KeyWindow::Key_ratios]);
    EXPECT_TRUE(part_open[KeyWindow::YTDIncome]);
}

TEST_F(CloseKeyForms, CancelInALaterPlaceKeepsThatScreenAndClosesTheRest) {
    // Opened in the reverse of the order in which the close-all should ask, so an order taken from
    // the openings would show up in asked().
    open_changed(KeyWindow::HistoricalALM);
    open_changed(KeyWindow::LoanSal);
    open_changed(KeyWindow::Key_dates);
    open_changed(KeyWindow::Key_financial);
    user.answer_when("Key_financial", dialogs::Answer::Yes)
        .answer_when("Key_dates", dialogs::Answer::Cancel)
        .answer_when("LoanSal", dialogs::Answer::No)
        .answer_when("HistoricalALM", dialogs::Answer::Yes);

    close_key_forms();

    // Asked in the close-all's order, not the order they were opened in.
    EXPECT_EQ(asked(), (std::vector<std::string>{question_of(KeyWindow::Key_financial), question_of(KeyWindow::Key_dates),
                                                 question_of(KeyWindow::LoanSal),
                                                 question_of(KeyWindow::HistoricalALM)}));
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(part_open[KeyWindow::Key_dates]);
    EXPECT_TRUE(part_changed[KeyWindow::Key_dates]);
    EXPECT_FALSE(part_open[KeyWindow::LoanSal]);
    EXPECT_FALSE(part_open[KeyWindow::HistoricalALM]);
    // Only the two Yes answers write. LoanSal closes on No without an entry, and Key_dates stays
    // open with its change unsaved.
    EXPECT_EQ(saved, (std::vector<std::string>{"Key_financial", "HistoricalALM"}));
}

TEST_F(CloseKeyForms, RefusedSaveStopsAsACancelDoes) {
    struct Case {
        const char* name;
        KeyWindow refused;
        // Tells the two kinds of stop apart: false means HistoricalALM is never reached and stays
        // open, true means it is still asked and closed.
        bool later_screen_closed;
    };
    for (const Case& c : {Case{"first three", KeyWindow::Key_ratios, false}, Case{"later place", KeyWindow::YTDIncome, true}}) {
        SCOPED_TRACE(c.name);
        open_changed(c.refused);
        open_changed(KeyWindow::HistoricalALM);
        writes_succeed = false;
        user.answer_when(key_window_info(c.refused).name, dialogs::Answer::Yes);
        // HistoricalALM gets an answer only in the case where it is reached. It is No because
        // writes_succeed is still false and a Yes would be refused as well.
        if (c.later_screen_closed) user.answer_when("HistoricalALM", dialogs::Answer::No);

        close_key_forms();

        EXPECT_TRUE(close_cancelled);
        EXPECT_TRUE(part_open[c.refused]);
        EXPECT_TRUE(part_changed[c.refused]);
        EXPECT_EQ(part_open[KeyWindow::HistoricalALM], !c.later_screen_closed);
        // Both cases share one fixture, so the screens and their flags go here; otherwise the
        // screen kept open by the first case would take part in the second close-all.
        Held<KeyWindow::Key_ratios>::destroy();
        Held<KeyWindow::YTDIncome>::destroy();
        Held<KeyWindow::HistoricalALM>::destroy();
        user.clear_log();
    }
}

TEST_F(CloseKeyForms, UnchangedScreensCloseWithoutAskingAndClearTheFlag) {
    close_cancelled = true;  // left by an earlier Exit that was cancelled
    ASSERT_TRUE(common::show_window("Key_ratios"));
    ASSERT_TRUE(common::show_window("LoanSal"));

    close_key_forms();

    EXPECT_FALSE(close_cancelled);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_FALSE(part_open[KeyWindow::Key_ratios]);
    EXPECT_FALSE(part_open[KeyWindow::LoanSal]);
    EXPECT_FALSE(Held<KeyWindow::LoanSal>::form().loaded());
}

TEST_F(CloseKeyForms, HolderBuildsAtTheFirstOpeningAndComesToTheFrontAfter) {
    EXPECT_EQ(Held<KeyWindow::Key_growth>::built(), nullptr);
    ASSERT_TRUE(common::show_window("Key_growth"));
    PromptScreen<KeyWindow::Key_growth>* first = Held<KeyWindow::Key_growth>::built();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(common::show_window("Key_growth"));
    // The same address shows that the second opening reused the built screen and did not make
    // another.
    EXPECT_EQ(Held<KeyWindow::Key_growth>::built(), first);

    // A changed screen is the harder case for destroy(): both flags must fall although no closing
    // question was answered. TearDown depends on this.
    part_changed[KeyWindow::Key_growth] = true;
    Held<KeyWindow::Key_growth>::destroy();
    EXPECT_FALSE(part_open[KeyWindow::Key_growth]);
    EXPECT_FALSE(part_changed[KeyWindow::Key_growth]);
}

}  // namespace
}  // namespace tessaly::key
