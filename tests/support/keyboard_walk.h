#pragma once
// The keyboard never gets stuck, walked on a grid screen of either program
// in the real windows (offscreen), keys only. A menu opened with Alt and its
// letter and closed with Escape gives the keys back to the grid; the
// screen's own access key then acts on the screen (never on a menu of the
// bar, also while the bar holds the keys); digits typed then land in the
// current cell; and so after each message box and dialog of the walk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/grid_walk.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

struct KeyboardWalk : QtEvents {
    static grid::Sheet* grid_of(forms::Form& f) {
        for (const auto& c : f.controls())
            if (auto* s = dynamic_cast<grid::Sheet*>(c.get()); s && s->visible()) return s;
        return nullptr;
    }
    static qtui::SheetTable* view(grid::Sheet& g) { return qobject_cast<qtui::SheetTable*>(qtui::widget_of(g)); }
    static forms::CommandButton* button(forms::Form& f, const std::string& caption) {
        for (const auto& c : f.controls())
            if (auto* b = dynamic_cast<forms::CommandButton*>(c.get()); b && b->caption() == caption) return b;
        return nullptr;
    }
    // A key as the keyboard sends it: to the widget with the keys (an open
    // menu while one is up).
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = QApplication::activePopupWidget();
        if (!to) to = QApplication::focusWidget();
        if (!to) to = QApplication::activeWindow();
        ASSERT_NE(to, nullptr) << "no widget has the keys";
        QTest::keyClick(to, k, mods);
        settle();
    }
    // The keys are in the grid (its table or its open editor).
    static bool keys_in(qtui::SheetTable* t) {
        QWidget* w = QApplication::focusWidget();
        return w && (w == t || t->isAncestorOf(w));
    }
    // The first cell of the grid that takes a typed digit.
    static bool digit_cell(grid::Sheet& g, int& col, int& row) {
        for (int r = 1; r <= g.max_rows(); ++r)
            for (int c = 1; c <= g.max_cols(); ++c) {
                const grid::CellType type = g.cell_type(c, r);
                if (g.takes_entry(c, r) && (type == grid::CellType::Float || type == grid::CellType::Integer ||
                                            type == grid::CellType::Edit)) {
                    col = c;
                    row = r;
                    return true;
                }
            }
        return false;
    }
    // A digit typed lands in the current cell, whose edit it starts; Escape
    // takes it back.
    static void digit_lands(grid::Sheet& g, qtui::SheetTable* t, const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(keys_in(t)) << "the grid does not have the keys";
        const grid::CellType type = g.cell_type(g.active_col(), g.active_row());
        if (!g.edit_mode() && type != grid::CellType::Float && type != grid::CellType::Integer &&
            type != grid::CellType::Edit)
            return;
        press(Qt::Key_7);
        EXPECT_TRUE(g.edit_mode());
        EXPECT_NE(g.edit_text().find('7'), std::string::npos) << "typed: " << g.edit_text();
        press(Qt::Key_Escape);
    }
    // A menu of the bar opened from the keyboard and closed with Escape.
    static void menu_and_escape(qtui::SheetTable* t, Qt::Key letter) {
        press(letter, Qt::AltModifier);
        EXPECT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "no menu opened";
        press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_NE(QApplication::focusWidget(), qtui::main_window()->menuBar()) << "the menu bar kept the keys";
        EXPECT_TRUE(keys_in(t)) << "the grid did not get the keys back";
    }
    // Real message boxes for one step, closed from the keyboard with `key`
    // once they are up.
    struct RealBoxes {
        RealBoxes(dialogs::ScriptedUser& scripted, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
            : scripted_(scripted) {
            dialogs::set_service(&qt_);
            timer_.setInterval(20);
            QObject::connect(&timer_, &QTimer::timeout, [this, key, mods] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++closed;
                    text = box->text().toStdString();
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key, mods);
                }
            });
            timer_.start();
        }
        ~RealBoxes() { scripted_.install(); }
        RealBoxes(const RealBoxes&) = delete;
        RealBoxes& operator=(const RealBoxes&) = delete;
        int closed = 0;
        std::string text;

    private:
        dialogs::ScriptedUser& scripted_;
        qtui::QtDialogs qt_;
        QTimer timer_;
    };

    struct Walk {
        // The screen's own access key and what shows it acted (asked once
        // before the key too).
        Qt::Key key;
        std::function<bool(forms::Form&, grid::Sheet&)> acted;
        // A change typed first, for a key (Save) that acts on one.
        bool change_first;
        // The boxes and dialogs met after the menus, in this order: the
        // screen's Find with an ID no row has (its box, then the dialog
        // cancelled); a change and Close (the closing prompt, cancelled);
        // the first item of File from the keyboard (Date of Run, or the
        // workbench's New Scenario while a data screen holds Date of Run
        // back), left with Escape.
        enum Step { FindMiss, ClosePrompt, FileDialog };
        std::vector<Step> after;
    };

    // The whole walk on a screen just opened; `user` is the rig's scripted
    // user, put back after each step of real boxes.
    static void walk(const Walk& w, forms::Form& f, dialogs::ScriptedUser& user) {
        SCOPED_TRACE(f.name());
        grid::Sheet* g = grid_of(f);
        ASSERT_NE(g, nullptr);
        qtui::SheetTable* t = view(*g);
        ASSERT_NE(t, nullptr);
        if (g->max_rows() < 1)
            if (forms::CommandButton* add = button(f, "&Add Row")) {
                add->user_click();
                settle();
            }
        int col = 0, row = 0;
        ASSERT_TRUE(digit_cell(*g, col, row));
        click_cell(t, row, col);
        ASSERT_TRUE(keys_in(t));
        // Each change types another digit, so that it is one.
        Qt::Key digit = Qt::Key_1;
        const auto change = [&](bool always = false) {
            if (!w.change_first && !always) return;
            click_cell(t, row, col);
            press(digit);
            digit = digit == Qt::Key_1 ? Qt::Key_2 : Qt::Key_1;
            press(Qt::Key_Return);
            close_stray_boxes();
            click_cell(t, row, col);
            EXPECT_FALSE(w.acted(f, *g)) << "the change was none";
        };
        w.acted(f, *g);
        change();

        // Alt+E (Enter Data), Escape, Alt+P (Present Results), Escape; then
        // the screen's key acts on the screen and the digits land.
        menu_and_escape(t, Qt::Key_E);
        menu_and_escape(t, Qt::Key_P);
        press(w.key, Qt::AltModifier);
        EXPECT_TRUE(w.acted(f, *g)) << "the screen's access key did not act";
        EXPECT_FALSE(QApplication::activePopupWidget());
        digit_lands(*g, t, "after the menus and the screen's key");

        // The bar in its keyboard mode (Alt alone): the screen's key still
        // acts on the screen, and the keys come back to the grid.
        change();
        press(Qt::Key_Alt);
        const bool bar_had_keys = QApplication::focusWidget() == qtui::main_window()->menuBar();
        press(w.key, Qt::AltModifier);
        EXPECT_TRUE(w.acted(f, *g)) << "bar in keyboard mode: " << bar_had_keys;
        EXPECT_NE(QApplication::focusWidget(), qtui::main_window()->menuBar());
        digit_lands(*g, t, "after Alt alone and the screen's key");

        // A menu open: the screen's key closes it and acts on the screen.
        change();
        press(Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "no menu opened";
        press(w.key, Qt::AltModifier);
        EXPECT_TRUE(w.acted(f, *g)) << "with a menu open";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
        digit_lands(*g, t, "after the screen's key with a menu open");

        for (const Walk::Step step : w.after) {
            click_cell(t, row, col);
            if (step == Walk::ClosePrompt) {
                // A change, then Close: the closing prompt, cancelled by Escape.
                change(true);
                forms::CommandButton* close = button(f, "&Close");
                ASSERT_NE(close, nullptr);
                RealBoxes boxes(user, Qt::Key_Escape);
                // Where another button shares the letter (Clear All Rows),
                // Alt+C moves the keys from one to the next and Space
                // presses the Close reached.
                QWidget* had_keys = QApplication::focusWidget();
                press(Qt::Key_C, Qt::AltModifier);
                for (int i = 0; i < 3 && boxes.closed == 0 && QApplication::focusWidget() != qtui::widget_of(*close); ++i)
                    press(Qt::Key_C, Qt::AltModifier);
                if (boxes.closed == 0 && QApplication::focusWidget() == qtui::widget_of(*close)) {
                    had_keys = QApplication::focusWidget();
                    press(Qt::Key_Space);
                }
                EXPECT_EQ(boxes.closed, 1);
                ASSERT_TRUE(f.loaded()) << "Cancel closed the screen";
                // Back where they were, or in the grid the screen gives them to.
                EXPECT_TRUE(QApplication::focusWidget() == had_keys || keys_in(t))
                    << "the keys did not come back after the prompt";
                if (!keys_in(t)) click_cell(t, row, col);
                menu_and_escape(t, Qt::Key_H);
                digit_lands(*g, t, "after the closing prompt");
            } else if (step == Walk::FindMiss) {
                // Find with an ID no row has: the box, then the dialog closed
                // with Escape.
                press(Qt::Key_F, Qt::AltModifier);
                forms::Form* find = nullptr;
                for (forms::Form* d : forms::app().forms())
                    if (d->loaded() && d->visible() && d->name().rfind("Find", 0) == 0) find = d;
                ASSERT_NE(find, nullptr) << "the find dialog did not open";
                QTest::keyClicks(QApplication::focusWidget(), "NOSUCHID");
                {
                    RealBoxes boxes(user, Qt::Key_Return);
                    press(Qt::Key_O, Qt::AltModifier);
                    EXPECT_EQ(boxes.closed, 1);
                    EXPECT_NE(boxes.text.find("was not found"), std::string::npos) << boxes.text;
                }
                settle();
                ASSERT_TRUE(find->loaded());
                EXPECT_TRUE(QApplication::focusWidget() && qtui::form_of(QApplication::focusWidget()) == find)
                    << "the find dialog did not get the keys back after its box";
                press(Qt::Key_Escape);
                EXPECT_FALSE(find->loaded()) << "Escape did not cancel the find dialog";
                digit_lands(*g, t, "after the find dialog");
            } else {
                // Alt alone gives the bar the keys at File (Alt+F may be the
                // screen's own, Find ID); Down opens it at its first item on,
                // Enter opens that item's dialog and Escape leaves it.
                press(Qt::Key_Alt);
                press(Qt::Key_Down);
                ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "no menu opened";
                press(Qt::Key_Return);
                forms::Form* dialog = qtui::form_of(QApplication::focusWidget());
                ASSERT_TRUE(dialog && dialog != &f && !dialog->is_mdi_main()) << "the dialog did not get the keys";
                SCOPED_TRACE(dialog->caption());
                press(Qt::Key_Escape);
                EXPECT_FALSE(dialog->loaded() && dialog->visible()) << "Escape did not leave the dialog";
                digit_lands(*g, t, "after the dialog of File");
            }
        }
        g->user_cancel_edit();
    }

    // A row added: the grid has one more than the last time it was asked.
    static std::function<bool(forms::Form&, grid::Sheet&)> adds_a_row() {
        auto rows = std::make_shared<int>(-1);
        return [rows](forms::Form&, grid::Sheet& g) {
            const bool added = *rows >= 0 && g.max_rows() == *rows + 1;
            *rows = g.max_rows();
            return added;
        };
    }
    // Save took the change: it turns itself off.
    static bool saved(forms::Form& f, grid::Sheet&) {
        forms::CommandButton* save = button(f, "&Save");
        return save && !save->enabled();
    }
};

}  // namespace tessaly::test
