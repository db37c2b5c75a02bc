// Part 6 driven from its menu item: the two rates and note lines load and
// save byte for byte, the default note stands in for a missing notes.dat,
// the label of the focused rate turns yellow, the closing prompt, and the
// copies the analysis run and Print Data take of the open screen.
#include "keygui/entry/growth_goals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/data_files.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/program_state.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/textfile.h"
#include "tests/keygui/shell/recording_report_loader.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

constexpr int yellow = forms::rgb(255, 255, 0);

using GrowthLibraryRecorder = test_rig::RecordingReportLoader;

// Each test starts with rates of 2.3 and -1.25 in keydata and no notes.dat, so the default note is
// the normal starting state and a test that wants notes lays them before open. Unscripted boxes
// fail the test.
class KeyGrowthTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        std::filesystem::create_directory(dir.path() / "keydata");
        common::program_folder = dir.path().string();
        common::data_location = "key";
        // The rates are laid just as Save prints them: a blank where a minus would stand, a blank
        // after the figure, one rate to a line. This lets tests compare a saved file with the laid
        // one byte for byte.
        dir.write("keydata/keygrwth.dat", " 2.3 \r\n-1.25 \r\n");
        install_key_screen_module(key_growth_module());
        menu = std::make_unique<forms::Form>("mainkr", forms::FormKind::MdiMain);
        build_key_main_menu(menu->menu());
    }
    void TearDown() override {
        // The screen is destroyed before the menu it was opened from and before the forms are
        // reset.
        destroy_key_growth();
        menu.reset();
        forms::app().reset();
        rt::fail_nth_write_for_tests(0);
    }
    void open() {
        ASSERT_TRUE(menu->menu().user_choose({"Enter Data", "Part 6 Asset Growth Goal & Notes for Report"}));
        ASSERT_TRUE(form().loaded());
    }
    forms::Form& form() { return key_growth_form(); }
    forms::EditDouble& rate(int i) { return form().get<forms::EditDouble>("G_rate", i); }
    forms::TextBox& text(const char* name) { return form().get<forms::TextBox>(name); }
    forms::CommandButton& save() { return form().get<forms::CommandButton>("Command3"); }
    forms::CommandButton& close() { return form().get<forms::CommandButton>("Command1"); }
    // This reads from keydata, where the user's saved files live; dir.read with a bare name reads
    // the program folder, where the copies for a run or a report go. Several tests depend on
    // telling the two apart.
    std::string key(const std::string& name) const { return dir.read("keydata/" + name); }
    bool has_key(const std::string& name) const { return std::filesystem::exists(dir.path() / "keydata" / name); }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> menu;
};

// Showing the default note is not a change: Save stays off and notes.dat is not created until the
// user edits something and saves.
TEST_F(KeyGrowthTest, WithoutNotesTheDefaultNoteShowsAndSavingCreatesTheFile) {
    open();
    EXPECT_EQ(form().caption(), "PART 6 ASSET GROWTH GOAL & NOTES FOR REPORT");
    EXPECT_EQ(rate(0).value(), 2.3);
    EXPECT_EQ(rate(1).value(), -1.25);
    EXPECT_EQ(text("Text1").text(), "NOTE: Income results may exclude one-time, non-recurring items.");
    EXPECT_EQ(text("Text2").text(), "");
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[KeyWindow::Key_growth]);
    EXPECT_EQ(save().caption(), "&Save ");

    // Typing a character and deleting it leaves the note empty as before, yet Save comes on: an
    // edit counts as a change without a comparison with the loaded text.
    text("Text2").user_type("x");
    text("Text2").user_type(std::string(1, '\b'));
    EXPECT_TRUE(save().enabled());
    ASSERT_TRUE(save().user_click());
    EXPECT_EQ(key("notes.dat"), "NOTE: Income results may exclude one-time, non-recurring items.\r\n\r\n");
    // The rates come back as they were read.
    EXPECT_EQ(key("keygrwth.dat"), " 2.3 \r\n-1.25 \r\n");
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[KeyWindow::Key_growth]);
}

TEST_F(KeyGrowthTest, RatesAndNotesSaveInTheirPrintForms) {
    dir.write("keydata/notes.dat", "first, \"quoted\" note\r\nsecond\r\n");
    open();
    EXPECT_EQ(text("Text1").text(), "first, \"quoted\" note");
    EXPECT_EQ(text("Text2").text(), "second");
    ASSERT_TRUE(rate(0).user_enter("0.5"));
    ASSERT_TRUE(rate(1).user_enter("-12"));
    text("Text2").user_replace("Peer data: 2005, Q3 ");
    ASSERT_TRUE(save().user_click());
    EXPECT_BYTES_EQ(" .5 \r\n-12 \r\n", key("keygrwth.dat"));
    EXPECT_BYTES_EQ("first, \"quoted\" note\r\nPeer data: 2005, Q3 \r\n", key("notes.dat"));
}

TEST_F(KeyGrowthTest, FocusedRateLightsItsLabelAndANoteLeavesTheLight) {
    open();
    auto& label_a = form().get<forms::Label>("Label2");
    auto& label_b = form().get<forms::Label>("Label3");
    rate(0).set_focus();
    EXPECT_EQ(label_a.back_color(), yellow);
    EXPECT_EQ(label_b.back_color(), forms::kWhite);
    rate(1).set_focus();
    EXPECT_EQ(label_a.back_color(), forms::kWhite);
    EXPECT_EQ(label_b.back_color(), yellow);
    // Moving to a note does not put the light out; only the other rate's getting the focus turns
    // this label white again. Moving the focus around does not mark the screen as changed either.
    text("Text1").set_focus();
    EXPECT_EQ(label_b.back_color(), yellow);
    EXPECT_FALSE(part_changed[KeyWindow::Key_growth]);
}

TEST_F(KeyGrowthTest, ClosingPromptAnswers) {
    open();
    const std::string rates = key("keygrwth.dat");
    // Cancel: open, still changed, the focus on the first rate.
    rate(1).user_enter("7");
    // The focus is moved off the rates first, so that finding it on the first rate after Cancel
    // shows that the prompt put it there.
    text("Text1").set_focus();
    user.answer(dialogs::Answer::Cancel);
    close_cancelled = false;
    close().user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Do you wish to save the changes in\nKey Ratio Growth Rates & Net Worth Goals?");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_TRUE(form().loaded());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(save().enabled());
    EXPECT_EQ(form().active_control(), &rate(0));

    // No: closed, nothing written.
    user.answer(dialogs::Answer::No);
    // The 7 typed before Cancel is still pending, and No drops it. The default note on screen is
    // dropped too, so notes.dat still does not exist.
    close().user_click();
    EXPECT_FALSE(form().loaded());
    EXPECT_EQ(key("keygrwth.dat"), rates);
    EXPECT_FALSE(has_key("notes.dat"));

    // Yes: both files.
    open();
    // Only a rate is changed, but a save writes both files, so notes.dat comes into being with the
    // default note.
    rate(1).user_enter("7");
    user.answer(dialogs::Answer::Yes);
    close().user_click();
    EXPECT_FALSE(form().loaded());
    EXPECT_EQ(key("keygrwth.dat"), " 2.3 \r\n 7 \r\n");
    EXPECT_TRUE(has_key("notes.dat"));
}

// The two files are saved as one: when a write fails, even one for the notes after the rates have
// been dealt with, both must keep their old contents.
TEST_F(KeyGrowthTest, FailedSaveOfEitherFileKeepsBothAndTheChanges) {
    dir.write("keydata/notes.dat", "old\r\n\r\n");
    open();
    rate(0).user_enter("4");
    text("Text1").user_replace("new");
    // Every write of the save in turn: the rates first, then the notes.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // The end of the loop is recognised by an empty list of boxes, so those of the pass before
        // must be gone.
        user.clear_log();
        user.answer_when("could not be saved", dialogs::Answer::OK);
        rt::fail_nth_write_for_tests(n);
        save().user_click();
        rt::fail_nth_write_for_tests(0);
        if (user.boxes().empty()) {
            user.take_back_unused_answers();  // the save went through: no box
            break;
        }
        EXPECT_EQ(key("keygrwth.dat"), " 2.3 \r\n-1.25 \r\n");
        EXPECT_EQ(key("notes.dat"), "old\r\n\r\n");
        EXPECT_TRUE(part_changed[KeyWindow::Key_growth]);
        // A bound for the loop, in case the save never goes through.
        ASSERT_LT(n, 50);
    }
    EXPECT_EQ(key("keygrwth.dat"), " 4 \r\n-1.25 \r\n");
    EXPECT_EQ(key("notes.dat"), "new\r\n\r\n");
}

TEST_F(KeyGrowthTest, RunAndPrintDataTakeCopiesAndLeaveTheScreenChanged) {
    open();
    rate(0).user_enter("0.5");
    const KeyScreenModule* module = installed_key_module(KeyWindow::Key_growth);
    ASSERT_NE(module, nullptr);
    {
        // The run writes the rates alone, into the program folder.
        common::LocationScope run("temp");
        Integer status = 0;
        module->run_writer("keygrwth.dat", status);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(dir.read("keygrwth.dat"), " .5 \r\n-1.25 \r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "notes.dat"));

    ASSERT_TRUE(module->print_data);
    GrowthLibraryRecorder loader;
    library::set_loader(&loader);
    user.answer(dialogs::Answer::OK);  // no printer to choose here
    module->print_data();
    // The recorder is a local object, and TearDown does not reset the loader, so it must be taken
    // out before the test ends.
    library::set_loader(nullptr);
    EXPECT_EQ(loader.calls, std::vector<std::string>{"Havrin.kr2rpt"});
    ASSERT_EQ(user.boxes().size(), 1u);
    // Print Data leaves its two copies both in keydata and in the program folder, under .tmp names
    // that keep them apart from the saved files.
    for (const char* copy : {"keygrwth.tmp", "notes.tmp"}) {
        SCOPED_TRACE(copy);
        EXPECT_TRUE(has_key(copy));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / copy));
    }
    EXPECT_EQ(key("keygrwth.tmp"), " .5 \r\n-1.25 \r\n");
    // The default note is printed although it was never saved.
    EXPECT_EQ(dir.read("notes.tmp"), std::string(default_report_note) + "\r\n\r\n");
    EXPECT_EQ(key("keygrwth.dat"), " 2.3 \r\n-1.25 \r\n");
    EXPECT_FALSE(has_key("notes.dat"));
    EXPECT_TRUE(part_changed[KeyWindow::Key_growth]);
    EXPECT_EQ(common::data_location, "key");
}

// A missing rates file keeps the screen shut, whereas a missing notes.dat is made good by the
// default note. The menu item still counts as chosen.
TEST_F(KeyGrowthTest, MissingRatesFileIsNamedAndTheScreenStaysClosed) {
    std::filesystem::remove(dir.path() / "keydata" / "keygrwth.dat");
    user.answer_when("the file keygrwth.dat in keydata cannot be read", dialogs::Answer::OK);
    ASSERT_TRUE(menu->menu().user_choose({"Enter Data", "Part 6 Asset Growth Goal & Notes for Report"}));
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_FALSE(form().loaded());
    EXPECT_FALSE(part_open[KeyWindow::Key_growth]);
}


// The rates show in their shortest form, as the file holds them, and a typed
// entry is shown the same way once taken.
TEST_F(KeyGrowthTest, RatesShowInTheirShortestForm) {
    struct Case {
        const char* file;
        const char* first;
        const char* second;
    };
    // The screen adds the zero that the file leaves out: .25 in the file shows as 0.25.
    for (const Case& c : {Case{" 5 \r\n 4.5 \r\n", "5", "4.5"}, Case{"-2.5 \r\n .25 \r\n", "-2.5", "0.25"},
                          Case{" 0 \r\n-12.75 \r\n", "0", "-12.75"}}) {
        SCOPED_TRACE(c.file);
        dir.write("keydata/keygrwth.dat", c.file);
        open();
        EXPECT_EQ(rate(0).text(), c.first);
        EXPECT_EQ(rate(1).text(), c.second);
        // No answer is scripted, so this also shows that displaying a rate in another form than
        // the file's does not count as a change.
        close().user_click();
    }
    open();
    ASSERT_TRUE(rate(0).user_enter("7.50"));
    EXPECT_EQ(rate(0).text(), "7.5");
    // The typed 7.50 is a real change, so this time closing asks, and No leaves the file alone.
    user.answer(dialogs::Answer::No);
    close().user_click();
}

}  // namespace
}  // namespace tessaly::key
