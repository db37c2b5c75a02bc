// The statement notes: five lines of up to 120 characters kept in
// finnotes.dat exactly as typed.
#include "almgui/statement/finance_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "almgui/core/screen_registry.h"
#include "almgui/shell/analysis_run.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::alm {
namespace {

// Reaches the five boxes, the save button and the raw notes file. The controls are looked up anew
// on each call, so a test can close and reopen the form without holding on to a box from before.
class StatementNotes : public test_rig::StatementRig {
protected:
    forms::TextBox& box(int i) { return finance_notes_form().get<forms::TextBox>("Text", i); }
    forms::CommandButton& save() { return finance_notes_form().get<forms::CommandButton>("Command2"); }
    std::string notes_file() const { return dir.read("ALM01/finnotes.dat"); }
    // Lets a test tell a file that was never written from one holding five empty lines.
    bool notes_file_exists() const { return std::filesystem::exists(dir / "ALM01/finnotes.dat"); }
};

TEST_F(StatementNotes, WithoutAFile_TheBoxesAreEmptyAndSaveWritesFiveEmptyLines) {
    open_finance_notes();
    EXPECT_EQ(finance_notes_form().caption(), "Financial Statement Notes");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box(i).text(), "") << i;
    // Save stays off until something is typed, unlike on the chart of accounts, where it is on
    // from the opening.
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[Screen::FinanceNotes]);

    // Typing a letter and rubbing it out leaves the box empty but still counts as a change, which
    // is how five empty notes can be saved.
    box(2).user_type("x\b");
    EXPECT_TRUE(save().enabled());
    ASSERT_TRUE(save().user_click());
    // One line end for each box: an empty note keeps its line, so the notes after it stay in their
    // own boxes.
    EXPECT_EQ(notes_file(), "\r\n\r\n\r\n\r\n\r\n");
    EXPECT_FALSE(save().enabled());
    EXPECT_FALSE(part_changed[Screen::FinanceNotes]);
}

TEST_F(StatementNotes, BlanksAndCommasSurviveASaveAndAReopening) {
    open_finance_notes();
    // Blanks at either end, an empty note, a lone comma and a lone blank are what a reader that
    // trims or splits at commas would lose.
    const std::string notes[5] = {"  Loans, net of allowance, in 000s  ", "", ",", "last line, ", " "};
    for (int i = 0; i < 5; ++i) box(i).user_replace(notes[i]);
    ASSERT_TRUE(save().user_click());
    EXPECT_EQ(notes_file(), "  Loans, net of allowance, in 000s  \r\n\r\n,\r\nlast line, \r\n \r\n");

    // Nothing was changed since the save, so the close goes through without an answer being set
    // up.
    ASSERT_EQ(close_form(finance_notes_form()), CloseResult::Closed);
    open_finance_notes();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box(i).text(), notes[i]) << i;
    // Filling the boxes from the file must not count as typing, or each opening would end in the
    // question about saving.
    EXPECT_FALSE(part_changed[Screen::FinanceNotes]);
}

TEST_F(StatementNotes, ANoteStopsAt120Characters_TypedOrPasted) {
    open_finance_notes();
    const std::string long_text(150, 'n');
    box(0).user_type(long_text);
    EXPECT_EQ(box(0).text(), std::string(120, 'n'));
    box(1).user_replace(long_text);  // a paste replaces the text through the same keys
    EXPECT_EQ(box(1).text().size(), 120u);
    ASSERT_TRUE(save().user_click());
    // Both full notes consist of the same letter, but a line end parts them. A run of 121 could
    // therefore come only from a single note longer than 120.
    EXPECT_EQ(notes_file().find(std::string(121, 'n')), std::string::npos);
}

TEST_F(StatementNotes, AShortFileFillsTheFirstBoxesAndLeavesTheRestEmpty) {
    dir.write("ALM01/finnotes.dat", "first\r\nsecond\r\n");
    open_finance_notes();
    EXPECT_EQ(box(0).text(), "first");
    EXPECT_EQ(box(1).text(), "second");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(box(i).text(), "") << i;
    EXPECT_FALSE(part_changed[Screen::FinanceNotes]);
}

TEST_F(StatementNotes, ClosingWithChanges_AsksCancelStopsTheCloseAllNoKeepsTheFile) {
    dir.write("ALM01/finnotes.dat", "kept\r\n\r\n\r\n\r\n\r\n");
    open_finance_notes();
    box(0).user_replace("changed");

    user.answer(dialogs::Answer::Cancel);
    // Closes by way of the routine for all input forms, so Cancel is seen to stop it through the
    // flag checked below.
    unload_input_forms();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Do you wish to save the changes in\n the Financial Statement Notes?");
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Question);
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(part_open[Screen::FinanceNotes]);
    EXPECT_TRUE(box(0).has_focus());

    user.answer(dialogs::Answer::No);
    unload_input_forms();
    // The flag was left set by the cancelled attempt, so this shows that a new attempt clears it.
    EXPECT_FALSE(close_cancelled);
    EXPECT_FALSE(part_open[Screen::FinanceNotes]);
    EXPECT_EQ(notes_file(), "kept\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(StatementNotes, YesAtTheClosingQuestionSaves_AFailedWriteKeepsItOpen) {
    open_finance_notes();
    box(4).user_replace("note");
    rt::fail_nth_write_for_tests(1);
    // Two boxes come up during the close: the question, then the message that the save failed.
    user.answer(dialogs::Answer::Yes);
    user.answer_when("The Financial Statement Notes could not be saved.", dialogs::Answer::OK);
    // A failed save has a result of its own and leaves the form open with its change, so the
    // second Yes below still has the note to write.
    EXPECT_EQ(close_form(finance_notes_form()), CloseResult::SaveFailed);
    EXPECT_FALSE(notes_file_exists());
    EXPECT_TRUE(part_changed[Screen::FinanceNotes]);

    rt::fail_nth_write_for_tests(0);
    user.answer(dialogs::Answer::Yes);
    EXPECT_EQ(close_form(finance_notes_form()), CloseResult::Closed);
    EXPECT_EQ(notes_file(), "\r\n\r\n\r\n\r\nnote\r\n");
}

TEST_F(StatementNotes, NeitherTheRunNorTheSaveAllWritesTheNotes) {
    open_finance_notes();
    box(0).user_replace("unsaved");
    Integer status = 0;
    // The same call writes a changed chart of accounts, but it passes the notes by: no file
    // appears and the change stays pending.
    save_all_changed(status);
    EXPECT_FALSE(notes_file_exists());
    EXPECT_TRUE(part_changed[Screen::FinanceNotes]);
}

}  // namespace
}  // namespace tessaly::alm
