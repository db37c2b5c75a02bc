// The grid screens of the workbench as a user drives them by keyboard, in
// the real windows (offscreen) on the shipped sample scenario: a click, then
// keys, as they come from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "almgui/screens/screen_list.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/grid_walk.h"
#include "tests/support/palvera_windows.h"

using namespace tessaly;

namespace grid_keys_test {

// Palvera's main window with its menus on a copy of the shipped program
// folder, the sample scenario current and every screen installed; a box no
// step scripted fails the test.
class GridKeys : public test::PalveraWindows {
protected:
    void SetUp() override { start({.unscripted_box_fails = true}); }

    // Opens a screen as its menu item does; its form and first grid.
    forms::Form& open(const std::string& window) {
        for (const alm::ScreenModule& m : alm::screen_modules())
            if (m.window == window && m.open) m.open();
        settle();
        for (forms::Form* f : forms::app().forms())
            if (f->name() == window && f->loaded()) return *f;
        ADD_FAILURE() << window << " did not open";
        return *main;
    }
    static grid::Sheet* grid_of(forms::Form& f) {
        for (const auto& c : f.controls())
            if (auto* s = dynamic_cast<grid::Sheet*>(c.get())) return s;
        return nullptr;
    }
    static qtui::SheetTable* view(grid::Sheet& g) { return qobject_cast<qtui::SheetTable*>(qtui::widget_of(g)); }
    static void chord(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        settle();
    }
    static forms::CommandButton* button(forms::Form& f, const std::string& caption) {
        for (const auto& c : f.controls())
            if (auto* b = dynamic_cast<forms::CommandButton*>(c.get()); b && b->caption() == caption) return b;
        return nullptr;
    }
};

// Records the keys that reach a window from the widget with the focus.
struct KeyWitness : QObject {
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Alt && k != Qt::Key_Control && k != Qt::Key_Shift) keys.push_back(k);
        return false;
    }
};

// Alt with a letter on a text cell (the bond's ID, the loan's ID) types
// nothing into it, on the cell or in its open editor (whose entry it takes
// as it goes on); the window gets the key (where no control of it carries
// the letter, it goes on to the menus).
TEST_F(GridKeys, AltLetterOnATextCellOf1Aand1GTypesNothingAndReachesTheWindow) {
    const struct {
        const char* window;
        bool add_row;
    } screens[] = {{"Fixed_Rate_Bonds", false}, {"Ind_Fixed_Rate_MBLs", true}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.window);
        forms::Form& f = open(s.window);
        grid::Sheet* g = grid_of(f);
        ASSERT_NE(g, nullptr);
        if (s.add_row) {
            forms::CommandButton* add = button(f, "&Add Row");
            ASSERT_NE(add, nullptr);
            ASSERT_TRUE(add->user_click());
            settle();
        }
        ASSERT_GE(g->max_rows(), 1);
        qtui::SheetTable* t = view(*g);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(g->cell_type(1, 1), grid::CellType::Edit);
        KeyWitness witness;
        qtui::window_of(f)->installEventFilter(&witness);
        click_cell(t, 1, 1);
        const std::string id = g->text(1, 1);
        for (bool editing : {false, true}) {
            SCOPED_TRACE(editing ? "editor open" : "on the cell");
            if (editing) {
                chord(Qt::Key_F2);
                ASSERT_TRUE(g->edit_mode());
            }
            witness.keys.clear();
            for (Qt::Key k : {Qt::Key_J, Qt::Key_K}) chord(k, Qt::AltModifier);
            // An open editor's entry is taken first, as for any key on its
            // way to the menus; nothing is typed into it.
            EXPECT_FALSE(g->edit_mode());
            EXPECT_EQ(g->text(1, 1), id);
            if (!editing) {
                EXPECT_EQ(witness.keys, (std::vector<int>{Qt::Key_J, Qt::Key_K})) << "the window did not get the keys";
            }
            // Alt+F, the letter of Find ID: typed into the ID nowhere (the
            // window's access key may open the find dialog).
            chord(Qt::Key_F, Qt::AltModifier);
            EXPECT_NE(g->edit_text(), editing ? id + "f" : "f");
            EXPECT_EQ(g->text(1, 1), id);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != qtui::main_window()) w->close();
            settle();
            click_cell(t, 1, 1);
        }
        g->user_cancel_edit();
        qtui::window_of(f)->removeEventFilter(&witness);
        user.answer(dialogs::Answer::No);
        f.unload();
        user.take_back_unused_answers();  // a window without changes asks nothing
        settle();
    }
}

// Part 6, line 3: a first-offered date after the report date is put back
// to it, red, with the reminder; typing that very date over it is the
// correction and turns the cell from red.
TEST_F(GridKeys, Part6_RedFirstOfferedDateRetypedUnchangedTurnsFromRed) {
    forms::Form& f = open("Fixed_rate");
    grid::Sheet* g = grid_of(f);
    ASSERT_NE(g, nullptr);
    qtui::SheetTable* t = view(*g);
    constexpr int offered = 7, line3 = 2;  // row 1 is line 2
    ASSERT_EQ(g->cell_type(offered, line3), grid::CellType::Picture);
    click_cell(t, line3, offered);
    if (!g->edit_mode()) chord(Qt::Key_F2);
    ASSERT_TRUE(g->edit_mode());
    user.answer_when("on or before the ALM Report Date", dialogs::Answer::OK);
    type("0125");
    chord(Qt::Key_Return);
    EXPECT_EQ(g->text(offered, line3), "12-24");
    EXPECT_EQ(g->back_color(offered, line3), grid::kRed);

    click_cell(t, line3, offered);
    if (!g->edit_mode()) chord(Qt::Key_F2);
    type("1224");
    chord(Qt::Key_Return);
    EXPECT_EQ(g->text(offered, line3), "12-24");
    EXPECT_NE(g->back_color(offered, line3), grid::kRed) << "the corrected cell stayed red";
    EXPECT_EQ(user.pending_answers(), 0u);
}

// A maturity that is no date turns the cell red the moment Tab leaves it,
// with the reminder (the date held before stays), and the keyboard goes on
// to the coupon.
TEST_F(GridKeys, Part1A_BadMaturityTurnsRedOnTab) {
    forms::Form& f = open("Fixed_Rate_Bonds");
    grid::Sheet* g = grid_of(f);
    ASSERT_NE(g, nullptr);
    constexpr int maturity = 6;
    const std::string held = g->text(maturity, 1);
    click_cell(view(*g), 1, maturity);
    type("13-45-26");
    ASSERT_TRUE(g->edit_mode());
    user.answer_when("Not a valid date (mm-dd-yy).", dialogs::Answer::OK);
    chord(Qt::Key_Tab);
    EXPECT_FALSE(g->edit_mode());
    EXPECT_EQ(g->back_color(maturity, 1), grid::kRed);
    EXPECT_EQ(g->text(maturity, 1), held) << "the maturity held before is kept";
    EXPECT_EQ(g->active_col(), maturity + 1);
    EXPECT_EQ(user.pending_answers(), 0u);
}

// The Part's Line No. and Method of Repayment lists of 1G: opened on the
// current cell by a click and by F4, picked by keys, the focus kept.
TEST_F(GridKeys, Part1G_ListsOpenOnTheCurrentCellAndKeepTheFocusAfterThePick) {
    forms::Form& f = open("Ind_Fixed_Rate_MBLs");
    grid::Sheet* g = grid_of(f);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(button(f, "&Add Row")->user_click());
    settle();
    qtui::SheetTable* t = view(*g);
    int lists = 0;
    for (int col = 1; col <= g->max_cols(); ++col) {
        if (g->cell_type(col, 1) != grid::CellType::Combo || g->locked(col, 1) || g->col_hidden(col)) continue;
        SCOPED_TRACE(testing::Message() << "column " << col);
        ++lists;
        for (int way = 0; way < 2; ++way) {
            if (way == 0) {
                click_cell(t, 1, col);
                if (QApplication::activePopupWidget()) {
                    QApplication::activePopupWidget()->close();
                    settle();
                }
                click_cell(t, 1, col);  // the current cell
            } else {
                chord(Qt::Key_F4);
            }
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << (way == 0 ? "a click on the current cell" : "F4") << " opened no list";
            user.on_unexpected([](const std::string&) {});  // a rule may remind of the row's other cells
            user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_NE(g->text(col, 1), "");
            EXPECT_EQ(QApplication::focusWidget(), t) << "the focus left the grid after the pick";
            user.take_back_unused_answers();
            user.clear_log();
        }
    }
    EXPECT_EQ(lists, 2);
}

// Part 12A's sixty quarters: Ctrl+End goes to the last column, which
// comes into view while the account titles stand still; End keeps the
// screen's own rule (the last account's row, the latest quarter).
TEST_F(GridKeys, Part12A_CtrlEndReachesTheLastQuarterWithTheTitlesInView) {
    forms::Form& f = open("DecayRates");
    grid::Sheet* g = grid_of(f);
    ASSERT_NE(g, nullptr);
    qtui::SheetTable* t = view(*g);
    click_cell(t, 3, 3);
    const QRect title = t->cell_rect(1, 3);
    ASSERT_FALSE(title.isEmpty());
    chord(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->active_col(), g->max_cols());
    EXPECT_FALSE(t->cell_rect(g->max_cols(), g->active_row()).isEmpty()) << "the last quarter is out of view";
    EXPECT_GT(t->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(t->cell_rect(1, g->active_row()).isEmpty()) << "the titles scrolled away";
    EXPECT_EQ(t->cell_rect(1, g->active_row()).left(), title.left());

    chord(Qt::Key_End);
    EXPECT_EQ(g->active_col(), 3);
    EXPECT_EQ(g->active_row(), g->max_rows() - 7);
    chord(Qt::Key_Right);
    chord(Qt::Key_Right);
    EXPECT_EQ(g->active_col(), 5);
    EXPECT_EQ(t->cell_rect(1, g->active_row()).left(), title.left());
}

// Every grid screen of the workbench, in both editions, by keyboard alone:
// from the first input cell Tab reaches every input cell a user sees, row
// after row, F4 opens every list, and the focus stays in the grid. A grid
// the sample leaves without a row is given one (Add Row), and one its
// screen hides until an option is chosen (the stock figures of a mutual
// bank) is shown by choosing that option with Tab and Space.
class GridKeysWalk : public GridKeys, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { start({.bank = GetParam(), .unscripted_box_fails = true}); }
    // Tab to each option of the window not chosen and Space on it, until the
    // grid shows.
    static void show_by_keys(forms::Form& f, grid::Sheet& g) {
        for (const auto& c : f.controls()) {
            auto* option = dynamic_cast<forms::OptionButton*>(c.get());
            if (!option || option->value() || g.really_visible()) continue;
            QWidget* w = qtui::widget_of(*option);
            for (int tab = 0; tab < 20 && QApplication::focusWidget() != w; ++tab) chord(Qt::Key_Tab);
            if (QApplication::focusWidget() != w) continue;
            chord(Qt::Key_Space);
            test::close_stray_boxes();
        }
    }
};

TEST_P(GridKeysWalk, EveryGridScreenIsWalkedByTabAndItsListsOpenWithF4) {
    user.on_unexpected([](const std::string&) {});  // a screen's greeting or a rule's reminder
    int grids = 0;
    for (const alm::ScreenModule& m : alm::screen_modules()) {
        if (!m.open || !(m.grid || m.grid_screen)) continue;
        SCOPED_TRACE(m.window);
        m.open();
        settle();
        test::close_stray_boxes();
        for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms())) {
            if (f->is_mdi_main() || !f->loaded()) continue;
            for (const auto& c : f->controls()) {
                auto* g = dynamic_cast<grid::Sheet*>(c.get());
                if (!g) continue;
                // A holdings grid of the sample with no rows: a new row.
                if (g->max_rows() < 1)
                    if (forms::CommandButton* add = button(*f, "&Add Row")) {
                        add->user_click();
                        settle();
                        test::close_stray_boxes();
                    }
                if (!g->really_visible()) show_by_keys(*f, *g);
                const test::GridWalk w = test::walk_grid(*g);
                ++grids;
                std::cout << (GetParam() ? "[bank] " : "[cu] ") << w.summary() << "\n";
                EXPECT_FALSE(w.cells.empty()) << w.grid << ": nothing to walk";
                EXPECT_TRUE(w.complete() && w.focus_kept) << w.summary();
            }
        }
        close_all();
    }
    EXPECT_GT(grids, 20);
}

// Printed Reports by keyboard alone: Tab from the last tick box of a grid
// goes on to the window's next control, Shift+Tab from the first back to the
// one before, so every button is reached without the mouse; inside a grid Tab
// still goes from box to box.
TEST_P(GridKeysWalk, TabLeavesThePrintedReportsGridsForTheButtons) {
    forms::Form& f = open("Reports");
    grid::Sheet& grid1 = f.get<grid::Sheet>("Grid1");
    grid::Sheet& grid2 = f.get<grid::Sheet>("Grid2");
    QWidget* table1 = qtui::widget_of(grid1);
    QWidget* table2 = qtui::widget_of(grid2);
    ASSERT_TRUE(table1 && table2);
    // The control that has the keys (a grid's open editor is its grid's).
    auto focus_name = [&f] {
        QWidget* w = QApplication::focusWidget();
        for (const auto& c : f.controls())
            if (qtui::widget_of(*c) == w) return c->name();
        for (const auto& c : f.controls())
            if (dynamic_cast<grid::Sheet*>(c.get()) && qtui::widget_of(*c)->isAncestorOf(w)) return c->name();
        return std::string("(none)");
    };
    ASSERT_EQ(QApplication::focusWidget(), table1) << focus_name();
    chord(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table1) << "Tab left Grid1 from its first box";
    EXPECT_EQ(grid1.active_row(), 2);
    chord(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid1.active_row(), grid1.max_rows());
    chord(Qt::Key_Tab);
    EXPECT_EQ(focus_name(), "Grid2");
    chord(Qt::Key_End, Qt::ControlModifier);
    chord(Qt::Key_Tab);
    std::vector<std::string> seen{focus_name()};
    for (int i = 0; i < 12 && seen.back() != "Grid1"; ++i) {
        chord(Qt::Key_Tab);
        seen.push_back(focus_name());
    }
    for (const char* b : {"List1", "Command1", "Command8", "Command2", "Command6"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), b), seen.end()) << b << " never had the focus";
    std::string all;
    for (const auto& n : seen) all += n + " ";
    std::cout << "[reports] Tab: " << all << "\n";
    ASSERT_EQ(seen.back(), "Grid1") << "Tab from the last control never came back to Grid1";
    chord(Qt::Key_Home, Qt::ControlModifier);
    chord(Qt::Key_Backtab);
    EXPECT_NE(focus_name(), "Grid1") << "Shift+Tab did not leave Grid1 from its first box";
    EXPECT_EQ(focus_name(), seen[seen.size() - 2]);
}

std::string edition_name(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Bank" : "CreditUnion";
}

// Each edition walks every grid screen: a suite (a ctest test) of its own,
// so the two run side by side.
INSTANTIATE_TEST_SUITE_P(Editions, GridKeysWalk, ::testing::Values(false), edition_name);
INSTANTIATE_TEST_SUITE_P(BankEdition, GridKeysWalk, ::testing::Values(true), edition_name);

}  // namespace grid_keys_test
