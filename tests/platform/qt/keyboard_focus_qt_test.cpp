// The keys of the drawn windows: a push button's focus frame, Escape on a
// window with a Cancel button and on the help window, a button's access key
// taking an open cell's entry, and Ctrl+Home and Ctrl+End bringing the
// current cell into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/help/help.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/help_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

namespace tessaly::qtui {
namespace {

// A main window with one child window in front, drawn, active.
class QtKeys : public ::testing::Test, public test::QtEvents {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        forms::app().reset();
        install();
        install_sheet_view();
        user.install();
        user.on_unexpected([](const std::string&) {});
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        main->menu().add("filemenu", "&File").add("exit", "Exit");
        main->move(0, 0, 15000, 10000);
        child = std::make_unique<forms::Form>("Screen", forms::FormKind::MdiChild);
        child->move(0, 0, 12000, 8000);
    }
    void TearDown() override {
        if (child && child->loaded()) child->unload();
        child.reset();
        main.reset();
        settle();
        uninstall();
        forms::app().reset();
    }
    void show() {
        main->show();
        child->show();
        settle();
        ASSERT_TRUE(activate(main_window()));
    }
    static bool activate(QWidget* w) {
        w->activateWindow();
        for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) settle();
        settle();
        return w->isActiveWindow();
    }
    // A key as the keyboard sends it to the widget with the keys: first as
    // a possible shortcut, then pressed and released.
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "no widget has the keys";
        QKeyEvent over(QEvent::ShortcutOverride, k, mods, text);
        QApplication::sendEvent(to, &over);
        QKeyEvent down(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(to, &up);
        settle();
    }
    static void typed(const QString& text) {
        for (QChar ch : text) press(static_cast<Qt::Key>(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
    }
    forms::CommandButton& add_button(const std::string& name, const std::string& caption, int left) {
        auto& b = child->add<forms::CommandButton>(name);
        b.set_caption(caption);
        b.move(left, 6000, 1400, 400);
        return b;
    }

    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main, child;
};

// Two buttons share the letter C: the key only moves the focus, and the
// button it lands on shows the style's focus frame, as after a Tab.
TEST_F(QtKeys, AButtonGivenTheFocusByItsAccessKeyShowsTheFocusFrame) {
    auto& field = child->add<forms::EditText>("Text1");
    field.move(100, 100, 2000, 400);
    field.set_tab_index(0);
    auto& clear = add_button("Command5", "&Clear All Rows", 100);
    clear.set_tab_index(1);
    auto& close = add_button("Command1", "&Close", 2000);
    close.set_tab_index(2);
    int clicks = 0;
    clear.on_click = close.on_click = [&clicks] { ++clicks; };
    show();
    auto* clear_w = qobject_cast<QPushButton*>(widget_of(clear));
    ASSERT_NE(clear_w, nullptr);
    const QImage plain = clear_w->grab().toImage();
    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(clear_w->hasFocus()) << "Alt+C did not move the focus to the first of its buttons";
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(clear_w->grab().toImage(), plain) << "no focus frame";
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(widget_of(close)->hasFocus());
    EXPECT_EQ(clear_w->grab().toImage(), plain) << "the frame stayed on the button that lost the focus";
    EXPECT_EQ(clicks, 0);
}

// Escape presses the Cancel button of a child window (a find dialog) from
// its field, with what was typed taken; in a grid's open editor Escape is
// the grid's (the edit is taken back) and presses nothing.
TEST_F(QtKeys, EscapePressesTheCancelButtonButAnOpenCellEditorKeepsItsEscape) {
    auto& field = child->add<forms::EditText>("fpText1");
    field.move(100, 100, 2000, 400);
    field.set_tab_index(0);
    auto& g = child->add<grid::Sheet>("grid1");
    g.set_max_cols(2);
    g.set_max_rows(2);
    g.move(100, 1000, 6000, 3000);
    auto& cancel = add_button("Command2", "&Cancel", 100);
    cancel.set_cancel(true);
    int cancels = 0;
    cancel.on_click = [&cancels] { ++cancels; };
    show();
    widget_of(field)->setFocus(Qt::TabFocusReason);
    settle();
    typed("AB");
    press(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(field.text(), "AB");

    auto* t = qobject_cast<QTableView*>(widget_of(g));
    ASSERT_NE(t, nullptr);
    click_cell(t, 1, 1);
    press(Qt::Key_5, Qt::NoModifier, "5");
    ASSERT_TRUE(g.edit_mode());
    press(Qt::Key_Escape);
    EXPECT_FALSE(g.edit_mode());
    EXPECT_EQ(g.text(1, 1), "");
    EXPECT_EQ(cancels, 1) << "Escape in the cell editor pressed Cancel";
}

// A button's access key with an entry typed into an open cell editor: the
// cell takes the entry before the button acts, as a click on it would.
TEST_F(QtKeys, AnAccessKeyTakesTheOpenCellsEntryFirst) {
    auto& g = child->add<grid::Sheet>("grid1");
    g.set_max_cols(2);
    g.set_max_rows(2);
    g.move(100, 1000, 6000, 3000);
    auto& add = add_button("Command3", "&Add Row", 100);
    std::string seen;
    add.on_click = [&] { seen = g.text(1, 1); };
    show();
    auto* t = qobject_cast<QTableView*>(widget_of(g));
    ASSERT_NE(t, nullptr);
    click_cell(t, 1, 1);
    typed("LN-1001");
    ASSERT_TRUE(g.edit_mode());
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(seen, "LN-1001");
    EXPECT_FALSE(g.edit_mode());
}

// Ctrl+End shows the last cell; Ctrl+Home after it the first one, with the
// view back at the top left also beside frozen columns.
TEST_F(QtKeys, CtrlHomeAndCtrlEndBringTheCurrentCellIntoView) {
    auto& g = child->add<grid::Sheet>("grid1");
    g.set_max_cols(40);
    g.set_max_rows(200);
    g.set_frozen_cols(1);
    g.move(100, 100, 9000, 5000);
    show();
    auto* t = qobject_cast<QTableView*>(widget_of(g));
    ASSERT_NE(t, nullptr);
    click_cell(t, 2, 3);
    auto shown = [&](int col, int row) {
        const QRect r = t->visualRect(t->model()->index(row, col));
        return r.isValid() && t->viewport()->rect().intersects(r);
    };
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.active_col(), 40);
    EXPECT_EQ(g.active_row(), 200);
    EXPECT_TRUE(shown(40, 200));
    EXPECT_GT(t->verticalScrollBar()->value(), 0);
    EXPECT_GT(t->horizontalScrollBar()->value(), 0);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.active_col(), 1);
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(t->verticalScrollBar()->value(), t->verticalScrollBar()->minimum());
    EXPECT_EQ(t->horizontalScrollBar()->value(), t->horizontalScrollBar()->minimum());
    EXPECT_TRUE(shown(2, 1)) << "the columns beside the frozen one stayed scrolled away";
}

// A list with no row chosen that Tab gives the keys to shows no row chosen:
// Qt's own first current row is no click of the user's, and a folder list
// would offer it as the folder to restore from. A click then chooses the
// row clicked, the first one too, and a key moves from nothing to the first.
TEST_F(QtKeys, AListGivenTheKeysChoosesNoRowUntilTheUserDoes) {
    auto& field = child->add<forms::EditText>("Text1");
    field.move(100, 100, 2000, 400);
    field.set_tab_index(0);
    auto& list = child->add<forms::ListBox>("List1");
    list.move(100, 700, 3000, 1500);
    list.set_tab_index(1);
    for (const char* item : {"ALM00", "ALM01", "backup"}) list.add_item(item);
    int clicks = 0;
    list.on_click = [&clicks] { ++clicks; };
    show();
    widget_of(field)->setFocus(Qt::TabFocusReason);
    settle();
    press(Qt::Key_Tab);
    auto* view = qobject_cast<QListWidget*>(widget_of(list));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hasFocus()) << "Tab did not reach the list";
    EXPECT_EQ(list.list_index(), -1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view->currentRow(), -1);
    const QPoint first = view->visualItemRect(view->item(0)).center();
    QMouseEvent down(QEvent::MouseButtonPress, first, view->viewport()->mapToGlobal(first), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, first, view->viewport()->mapToGlobal(first), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &up);
    settle();
    EXPECT_EQ(list.list_index(), 0) << "a click on the first row did not choose it";
    EXPECT_EQ(clicks, 1);
    press(Qt::Key_Down);
    EXPECT_EQ(list.list_index(), 1);
}

TEST(QtHelpKeys, EscapeClosesTheHelpWindow) {
    test::ensure_qt_app();
    test::TempDir dir;
    std::filesystem::create_directories(dir / "almhelp");
    dir.write("almhelp/10.html", "<html><head><title>Date of Run</title></head><body>Dates</body></html>");
    install_help_viewer({dir.path()});
    ASSERT_TRUE(help::show_help("almhelp.chm", 10));
    QWidget* w = help_window();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) test::QtEvents::settle();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    test::QtEvents::settle();
    EXPECT_FALSE(w->isVisible());
    uninstall_help_viewer();
}

}  // namespace
}  // namespace tessaly::qtui
