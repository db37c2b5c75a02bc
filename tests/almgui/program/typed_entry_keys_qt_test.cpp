// What the user typed survives the keys that take it elsewhere, in
// Palvera's real windows (offscreen) on the shipped sample, keys only after
// a first click: a menu's letter and the Escapes that close it, an access
// key over an entry the screen's rule finds wrong, Cancel at a closing
// prompt, Ctrl+F4 and a list cell's drop-down list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/screens/screen_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/keyboard_walk.h"
#include "tests/support/palvera_windows.h"
#include "tests/support/test_support.h"

using namespace tessaly;

namespace typed_entry_keys_test {

using test::KeyboardWalk;

class TypedEntryKeys : public test::PalveraWindows {
protected:
    // A screen opened as its menu item opens it.
    forms::Form& choose(const char* item) {
        settle();
        QAction* action = qtui::main_window()->menuBar()->findChild<QAction*>(item);
        EXPECT_NE(action, nullptr) << item;
        if (action) action->trigger();
        settle();
        forms::Form* f = forms::app().main_form() ? forms::app().main_form()->active_child() : nullptr;
        EXPECT_NE(f, nullptr) << item << " opened nothing";
        return f ? *f : *main;
    }
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { KeyboardWalk::press(k, mods); }
    // A grid's new row by its own access key.
    static int new_row(grid::Sheet& g) {
        const int rows = g.max_rows();
        press(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(g.max_rows(), rows + 1) << "Alt+A added no row";
        return g.max_rows();
    }
    static bool save_enabled(forms::Form& f) { return KeyboardWalk::button(f, "&Save")->enabled(); }
};

// The typed entry of an open cell is taken when a menu's letter is pressed:
// the Escape that closes the menu and the one after it take nothing back.
struct MenuCase {
    const char* name;
    bool bank;
    const char* item;
    grid::CellType type;  // of the cell typed into on the new row
    const char* typed;
    Qt::Key menu;
};
class MenuLetter : public TypedEntryKeys, public ::testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override { start({.bank = GetParam().bank}); }
};

TEST_P(MenuLetter, TwoEscapesAfterTheMenuKeepTheEntry) {
    const MenuCase& c = GetParam();
    forms::Form& f = choose(c.item);
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    qtui::SheetTable* t = KeyboardWalk::view(*g);
    click_cell(t, std::max(g->max_rows(), 1), 1);
    const int row = new_row(*g);
    int col = 1;
    while (col <= g->max_cols() && !(g->takes_entry(col, row) && g->cell_type(col, row) == c.type)) ++col;
    ASSERT_LE(col, g->max_cols()) << "no such cell on the new row";
    click_cell(t, row, col);
    type(c.typed);
    ASSERT_TRUE(g->edit_mode());
    EXPECT_TRUE(save_enabled(f)) << "typing did not mark the screen changed";

    press(c.menu, Qt::AltModifier);
    EXPECT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "no menu opened";
    EXPECT_FALSE(g->edit_mode()) << "the menu opened over an open editor";
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(g->edit_mode());
    EXPECT_EQ(g->text(col, row), c.typed) << "the entry was taken back";
    EXPECT_TRUE(KeyboardWalk::keys_in(t)) << "the keys did not come back to the grid";
    EXPECT_EQ(g->active_col(), col);
    EXPECT_EQ(g->active_row(), row);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLetter,
                         ::testing::Values(MenuCase{"Part1A_Id", false, "enter_part1a", grid::CellType::Edit, "4201",
                                                    Qt::Key_E},
                                           MenuCase{"Bank1G_Figure", true, "enter_part1g_bank", grid::CellType::Float,
                                                    "300", Qt::Key_O}),
                         [](const auto& info) { return std::string(info.param.name); });

class TypedEntryCreditUnion : public TypedEntryKeys {
protected:
    void SetUp() override { start({}); }
};
class TypedEntryBank : public TypedEntryKeys {
protected:
    void SetUp() override { start({.bank = true}); }
};

// Part 6, line 3: 05-12 typed as the original term and Alt+S (Save) with
// the entry open. The reminder comes, as after Enter; the cell turns red
// and its entry is selected for correcting; nothing is saved, and the
// next digits replace it.
TEST_F(TypedEntryBank, Part6_AltSOverAWrongTermShowsTheReminderAndLeavesTheEntrySelected) {
    forms::Form& f = choose("enter_part6");
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    constexpr int term = 5, line3 = 2;
    ASSERT_EQ(g->cell_type(term, line3), grid::CellType::Picture);
    const std::filesystem::path file = folder.path() / "ALM01" / "frate.dat";
    const std::string before = test::read_bytes(file);
    click_cell(KeyboardWalk::view(*g), line3, term);
    if (!g->edit_mode()) press(Qt::Key_F2);
    type("0512");
    ASSERT_TRUE(g->edit_mode());
    user.answer_when("The Number of months must be less than 12.", dialogs::Answer::OK);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(user.pending_answers(), 0u) << "no reminder";
    EXPECT_EQ(user.boxes().size(), 1u) << "the Save went on to its own refusal";
    EXPECT_EQ(g->back_color(term, line3), grid::kRed);
    EXPECT_TRUE(g->edit_mode() && g->edit_text_selected()) << "the entry is not selected for correcting";
    EXPECT_EQ(test::read_bytes(file), before) << "saved";
    EXPECT_TRUE(save_enabled(f)) << "the typed change was forgotten";
    type("0511");
    EXPECT_EQ(g->edit_text().substr(0, 5), "05-11") << g->edit_text();
}

// Identification: a name typed, the caret moved into it, Escape and Alt+C
// (Cancel) at the closing prompt: the name is as it was, not selected, the
// caret where it stood, so the next letter goes in there.
TEST_F(TypedEntryCreditUnion, Identification_CancelAtTheClosingPromptKeepsTheTextAndCaret) {
    forms::Form& f = choose("enter_ident");
    auto* name = qobject_cast<QLineEdit*>(qtui::widget_of(f.get<forms::TextBox>("Text", 0)));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), name);
    type("Lakeside CU");
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    ASSERT_EQ(name->cursorPosition(), 9);
    {
        KeyboardWalk::RealBoxes boxes(user, Qt::Key_C, Qt::AltModifier);
        press(Qt::Key_Escape);
        EXPECT_GE(boxes.closed, 1);
        EXPECT_NE(boxes.text.find("Do you wish to save the changes"), std::string::npos) << boxes.text;
    }
    settle();
    ASSERT_TRUE(f.loaded()) << "Cancel closed the screen";
    EXPECT_EQ(QApplication::focusWidget(), name) << "the keys did not come back to the name";
    EXPECT_EQ(name->text().toStdString(), "Lakeside CU");
    EXPECT_FALSE(name->hasSelectedText()) << "selected: " << name->selectedText().toStdString();
    EXPECT_EQ(name->cursorPosition(), 9);
    type("X");
    EXPECT_EQ(name->text().toStdString(), "Lakeside XCU");
}

// Ctrl+F4 closes 1A as its close box does: the entry still open in a cell
// is taken, the closing prompt asks; Cancel keeps the screen and the entry,
// No closes it.
TEST_F(TypedEntryCreditUnion, Part1A_CtrlF4ClosesAfterThePrompt) {
    forms::Form& f = choose("enter_part1a");
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    ASSERT_GE(g->max_rows(), 1);
    click_cell(KeyboardWalk::view(*g), 1, 1);
    type("4201");
    ASSERT_TRUE(g->edit_mode());
    user.answer_when("Do you wish to save the changes", dialogs::Answer::Cancel);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(user.pending_answers(), 0u) << "no closing prompt";
    ASSERT_TRUE(f.loaded() && f.visible()) << "Cancel closed the screen";
    EXPECT_EQ(g->text(1, 1), "4201");
    user.answer_when("Do you wish to save the changes", dialogs::Answer::No);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(user.pending_answers(), 0u);
    EXPECT_FALSE(f.loaded()) << "Ctrl+F4 left the screen open";
}

// 1G's list cells of a new row, reached by Tab: Alt+Down opens the list on
// an item (the first while none is chosen), Return picks it and the keys
// are the grid's again; Down and Tab pick the next item and go on to the
// next cell.
TEST_F(TypedEntryCreditUnion, Part1G_ListOpensOnAnItemReturnAndTabPickIt) {
    forms::Form& f = choose("enter_part1g");
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    qtui::SheetTable* t = KeyboardWalk::view(*g);
    ASSERT_TRUE(KeyboardWalk::button(f, "&Add Row")->user_click());
    settle();
    click_cell(t, 1, 1);
    int lists = 0;
    for (int tabs = 0; tabs < g->max_cols() && lists < 2; ++tabs) {
        press(Qt::Key_Tab);
        const int col = g->active_col();
        if (g->cell_type(col, 1) != grid::CellType::Combo) continue;
        SCOPED_TRACE(testing::Message() << "column " << col);
        ++lists;
        const bool by_tab = lists == 2;
        press(Qt::Key_Down, Qt::AltModifier);
        auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(list, nullptr) << "Alt+Down opened no list";
        ASSERT_NE(list->activeAction(), nullptr) << "no item highlighted";
        if (by_tab) press(Qt::Key_Down);
        const std::string item = list->activeAction()->text().toStdString();
        press(by_tab ? Qt::Key_Tab : Qt::Key_Return);
        test::close_stray_boxes();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stayed open";
        EXPECT_EQ(g->text(col, 1), item);
        EXPECT_TRUE(KeyboardWalk::keys_in(t)) << "the keys did not come back to the grid";
        EXPECT_EQ(g->active_col() > col, by_tab) << "Tab did not go on, or Return did";
    }
    EXPECT_EQ(lists, 2);
}

// 1G on the sample has no rows, so no current cell to frame: opened from
// the menu, its grid has the keys and shows it by a frame that goes with
// the keys (Tab on to the buttons).
TEST_F(TypedEntryCreditUnion, Part1G_WithoutRowsShowsTheFocusAsItOpens) {
    forms::Form& f = choose("enter_part1g");
    grid::Sheet* g = KeyboardWalk::grid_of(f);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->max_rows(), 0);
    qtui::SheetTable* t = KeyboardWalk::view(*g);
    ASSERT_EQ(QApplication::focusWidget(), t) << "the grid does not have the keys";
    const QImage with_keys = t->viewport()->grab().toImage();
    press(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), t);
    EXPECT_NE(t->viewport()->grab().toImage(), with_keys) << "the grid looks the same with the keys and without";
}

}  // namespace typed_entry_keys_test
