#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QClipboard>
#include <QHeaderView>
#include <cmath>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/form.h"
#include "platform/grid/sheet.h"
#include "platform/qt/app_qt.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"

namespace tessaly::qtui {
namespace {

void ensure_sheet_app() { test::ensure_qt_app(); }

class QtSheet : public ::testing::Test {
protected:
    QtSheet() {
        ensure_sheet_app();
        install();
        install_sheet_view();
        sheet.set_max_cols(3);
        sheet.set_max_rows(2);
        sheet.set_col_width(0, 0);
        sheet.move(0, 0, 6000, 3000);
        sheet.on_change = [this](int c, int r) { changes.push_back({c, r}); };
        user.install();
        form.show();
        table = qobject_cast<QTableView*>(widget_of(sheet));
    }
    ~QtSheet() override {
        form.unload();
        QApplication::processEvents();
        uninstall();
        forms::app().reset();
    }

    QVariant role(int col, int row, int r) const { return table->model()->data(table->model()->index(row, col), r); }

    void key(QWidget* to, Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }

    // Keys sent with modifiers, to whatever widget has the focus.
    static void chord(Qt::Key k, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QKeyEvent over(QEvent::ShortcutOverride, k, mods, text);
        QApplication::sendEvent(to, &over);
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(to, &release);
        test::QtEvents::settle();
    }
    void activate() {
        QWidget* w = table->window();
        w->show();
        w->activateWindow();
        test::QtEvents::settle();
    }

    dialogs::ScriptedUser user;
    forms::Form form{"Fixed_Rate_Bonds", forms::FormKind::Dialog};
    grid::Sheet& sheet = form.add<grid::Sheet>("grid1");
    QTableView* table = nullptr;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(QtSheet, ModelShowsTheCellsTextAndExactColours) {
    ASSERT_NE(table, nullptr);
    sheet.set_text(2, 1, "912828");
    sheet.set_back_color(2, 1, grid::kRed);
    sheet.set_fore_color(2, 1, grid::kDarkGrey);
    EXPECT_EQ(role(2, 1, Qt::DisplayRole).toString(), "912828");
    EXPECT_EQ(role(2, 1, SheetBackColorRole).toInt(), grid::kRed);
    EXPECT_EQ(role(2, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(role(2, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));

    // A later change from code reaches the view.
    sheet.set_back_color(2, 1, grid::kYellow);
    sheet.update(3, 2, [](grid::Cell& c) { c.make_check_box("Yes"); c.set_checked(true); });
    EXPECT_EQ(role(2, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_EQ(role(3, 2, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(role(3, 2, Qt::DisplayRole).toString(), "Yes");

    // Sizes follow the grid units (x122.2 and x22.8 twips, 15 twips a pixel),
    // edge by edge: row 1 ends (12 + 11) x 22.8 = 524 twips = 34 pixels down.
    sheet.set_col_width(1, 16);
    sheet.set_row_height(1, 11);
    EXPECT_EQ(table->columnWidth(1), 130);
    EXPECT_EQ(table->horizontalHeader()->height() + table->rowHeight(1), 34);
    EXPECT_TRUE(table->verticalHeader()->isHidden()) << "column 0 has no width";
    sheet.set_max_rows(4);
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_TRUE(changes.empty());
}

TEST_F(QtSheet, TypingInTheViewEditsThroughTheSheetAndFiresChange) {
    ASSERT_NE(table, nullptr);
    sheet.update(1, 1, [](grid::Cell& c) { c.make_float(0, "0", "999999999"); });
    int clicks = 0;
    sheet.on_click = [&](int, int) { ++clicks; };
    QRect r = table->visualRect(table->model()->index(1, 1));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.center()), QPointF(table->viewport()->mapToGlobal(r.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sheet.active_col(), 1);
    EXPECT_EQ(sheet.active_row(), 1);

    key(table, Qt::Key_1, "1");
    ASSERT_TRUE(sheet.edit_mode());
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    key(editor, Qt::Key_5, "5");
    const int beeps = forms::app().beeps();
    key(editor, Qt::Key_A, "a");  // a float cell takes no letters
    EXPECT_EQ(editor->text(), "15");
    EXPECT_EQ(forms::app().beeps() - beeps, 1) << "a refused letter is heard";
    key(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(1, 1), "15");
    EXPECT_EQ(role(1, 1, Qt::DisplayRole).toString(), "15");
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// The report lists: a wide title column and a narrow "Print?" column that do
// not both fit. The titles and the headings stand still while the cells
// scroll, so no title loses its first letters and no heading scrolls away.
TEST_F(QtSheet, HeaderColumnAndRowStandStillWhileTheCellsScroll) {
    ASSERT_NE(table, nullptr);
    sheet.set_max_cols(6);
    sheet.set_max_rows(60);
    sheet.set_col_width(0, 45);
    for (int c = 1; c <= 6; ++c) sheet.set_col_width(c, 8);
    for (int r = 1; r <= 60; ++r) sheet.set_text(0, r, " Report " + std::to_string(r));
    sheet.set_text(1, 0, "Print?");
    sheet.move(0, 0, 6450, 3000);
    QApplication::processEvents();
    auto* sheet_table = qobject_cast<SheetTable*>(table);
    ASSERT_NE(sheet_table, nullptr);
    const QRect title = sheet_table->cell_rect(0, 1);
    const QRect heading = sheet_table->cell_rect(1, 0);
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_EQ(title.left(), 0);
    EXPECT_EQ(heading.top(), 0);

    sheet.set_active_cell(6, 50);
    QApplication::processEvents();
    const QRect far = sheet_table->cell_rect(6, 50);
    EXPECT_FALSE(far.isEmpty()) << "the active cell is scrolled into view " << table->viewport()->width() << " "
                                << table->verticalHeader()->width() << " " << table->columnWidth(6) << " "
                                << table->horizontalScrollBar()->value() << " " << table->verticalScrollBar()->value()
                                << " " << table->visualRect(table->model()->index(50, 6)).x() << ","
                                << table->visualRect(table->model()->index(50, 6)).y();
    EXPECT_GT(table->horizontalScrollBar()->value(), 0);
    EXPECT_GT(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(sheet_table->cell_rect(0, 50).left(), 0) << "the titles scrolled sideways";
    EXPECT_EQ(sheet_table->cell_rect(6, 0).top(), 0) << "the headings scrolled up";
    EXPECT_TRUE(sheet_table->cell_rect(0, 1).isEmpty()) << "row 1's title stayed while its row scrolled away";

    sheet.set_active_cell(1, 2);
    QApplication::processEvents();
    EXPECT_EQ(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->minimum());
    EXPECT_FALSE(sheet_table->cell_rect(1, 2).isEmpty());
}

// A grid the screen sized to hold its rows exactly holds them all on screen;
// one that cannot hold them gets a vertical bar whatever its ScrollBars say,
// and its last row is reached with the bar while the headers stay on top.
TEST_F(QtSheet, EveryRowIsReachableAndTheHeadersStayOnTop) {
    auto* sheet_table = qobject_cast<SheetTable*>(table);
    ASSERT_NE(sheet_table, nullptr);
    sheet.set_max_cols(2);
    sheet.set_max_rows(12);
    sheet.set_row_height(-1, 11);
    sheet.set_row_height(0, 30);
    sheet.set_col_width(0, 0);
    sheet.set_scroll_bars(grid::ScrollBars::None);
    const int needed = static_cast<int>(std::lround((30 + 12 * 11) * grid::kTwipsPerHeightUnit));
    sheet.move(0, 0, 6000, needed);
    QApplication::processEvents();
    EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "the rows fit";
    const QRect last = sheet_table->cell_rect(1, 12);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.bottom(), table->height() - 1) << "the last row is cut";

    sheet.move(0, 0, 6000, needed / 2);
    QApplication::processEvents();
    ASSERT_TRUE(table->verticalScrollBar()->isVisible()) << "rows out of reach and no bar";
    const QRect header_before = sheet_table->cell_rect(1, 0);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect bottom = sheet_table->cell_rect(1, 12);
    ASSERT_FALSE(bottom.isEmpty());
    // (A cell's rect leaves out the grid line below it.)
    EXPECT_GE(bottom.height(), table->rowHeight(12) - 1) << "the last row is only half shown";
    EXPECT_EQ(sheet_table->cell_rect(1, 0), header_before) << "the headers moved with the rows";

    // A click on a heading is a click on its cell.
    std::vector<std::pair<int, int>> clicks;
    sheet.on_click = [&](int c, int r) { clicks.push_back({c, r}); };
    QWidget* top = table->horizontalHeader()->viewport();
    const QPoint at = top->mapFrom(table, header_before.center());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(top->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &press);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 0}}));
}

TEST_F(QtSheet, CtrlVAndShiftInsertPasteIntoTheCellThroughItsRules) {
    sheet.update(1, 1, [](grid::Cell& c) { c.make_float(2, "0", "100"); });
    sheet.set_active_cell(1, 1);
    table->setFocus();
    QApplication::clipboard()->setText("42.5");
    QKeyEvent ctrl_v(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(table, &ctrl_v);
    ASSERT_TRUE(sheet.edit_mode());
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "42.5");
    QApplication::clipboard()->setText("0");
    QKeyEvent shift_insert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(editor, &shift_insert);
    EXPECT_EQ(editor->text(), "42.50") << "pasted at the end of the entry";
    QApplication::clipboard()->setText("abc");
    user.answer(dialogs::Answer::OK);
    QApplication::sendEvent(editor, &ctrl_v);
    EXPECT_EQ(editor->text(), "42.50") << "letters in a number cell";
    ASSERT_EQ(user.boxes().size(), 1u) << "a refused paste is said, not only beeped";
    EXPECT_EQ(user.boxes()[0].box.text, "This cell takes a number from 0 to 100.");
    key(editor, Qt::Key_Return);
    EXPECT_EQ(sheet.text(1, 1), "42.50");
}

// The screens open a picture cell's editor from its Click; the click road
// through the widget, then digits typed, fills the mask.
TEST_F(QtSheet, ClickedPictureCellTakesTheDigitsTypedNext) {
    sheet.update(2, 1, [](grid::Cell& c) {
        c.make_picture("99-99 to 99-99");
        c.set_text("  -   to   -  ");
    });
    sheet.on_click = [this](int c, int r) {
        if (c == 2 && r == 1) sheet.set_edit_mode(true);
    };
    const QRect r = table->visualRect(table->model()->index(1, 2));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.center()), QPointF(table->viewport()->mapToGlobal(r.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    ASSERT_TRUE(sheet.edit_mode());
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "  -   to   -  ") << "the editor shows the mask it will replace";
    for (QChar ch : QString("03051109")) key(editor, static_cast<Qt::Key>(ch.unicode()), QString(ch));
    EXPECT_EQ(editor->text(), "03-05 to 11-09");
    key(editor, Qt::Key_Return);
    EXPECT_EQ(sheet.text(2, 1), "03-05 to 11-09");
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 1}}));
}

// A picture cell of the header row (a cap heading) is edited where it is
// drawn: a press on its header section opens a line over it, the keys go to
// the sheet, Enter puts the text in the cell and the line goes.
TEST_F(QtSheet, HeaderPictureCellIsEditedOverItsHeaderSection) {
    sheet.set_row_height(0, 12);
    sheet.update(2, 0, [](grid::Cell& c) {
        c.make_picture("9%/99.9%");
        c.set_text("2%/18.0%");
    });
    sheet.on_click = [this](int c, int r) {
        if (r != 0) return;
        sheet.set_active_cell(c, 0);
        sheet.set_edit_mode(true);
    };
    QHeaderView* top = table->horizontalHeader();
    const QPoint at(top->sectionViewportPosition(2) + top->sectionSize(2) / 2, top->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(top->viewport()->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top->viewport(), &press);
    ASSERT_TRUE(sheet.edit_mode());
    QPointer<QLineEdit> editor = table->findChild<QLineEdit*>("headerCellEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), static_cast<SheetTable*>(table)->cell_rect(2, 0));
    EXPECT_EQ(editor->selectedText(), "2%/18.0%");
    for (QChar ch : QString("3125%")) key(editor, static_cast<Qt::Key>(ch.unicode()), QString(ch));
    EXPECT_EQ(editor->text(), "3%/12.5%");
    key(editor, Qt::Key_Return);
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(sheet.text(2, 0), "3%/12.5%");
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 0}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

// An entry the cell refuses at Enter stays in the editor, selected, with
// the focus: the next key replaces it.
TEST_F(QtSheet, RefusedEntryStaysSelectedInTheEditor) {
    sheet.update(1, 1, [](grid::Cell& c) { c.make_float(2, "1", "50"); });
    sheet.set_active_cell(1, 1);
    table->setFocus();
    key(table, Qt::Key_0, "0");
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    key(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(sheet.edit_mode());
    EXPECT_EQ(editor->selectedText(), "0");
    key(editor, Qt::Key_7, "7");
    EXPECT_EQ(editor->text(), "7");
}

// Records the keys that come to a widget from its children.
struct KeyWitness : QObject {
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            keys.push_back({k->key(), k->modifiers()});
        }
        return false;
    }
};

// Alt or Ctrl with a letter is the window's (an access key, a menu), never
// text for the cell: neither the active cell nor its open editor takes it
// (the editor's entry is taken as the key goes on), and the key goes on up
// to the window as any key the grid does not handle.
TEST_F(QtSheet, AltOrCtrlWithALetterIsNotTypedAndGoesOnToTheWindow) {
    sheet.update(1, 1, [](grid::Cell& c) { c.make_edit(12); });
    sheet.set_text(1, 1, "LOAN-1");
    activate();
    KeyWitness window;
    table->window()->installEventFilter(&window);
    test::QtEvents::click_cell(table, 1, 1);
    ASSERT_EQ(QApplication::focusWidget(), table);

    struct Chord {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
    };
    const Chord chords[] = {{Qt::Key_A, Qt::AltModifier, "a"},
                            {Qt::Key_F, Qt::AltModifier, "f"},
                            {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S"},
                            {Qt::Key_Q, Qt::ControlModifier, "\x11"}};
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "with the editor open" : "on the cell");
        if (editing) {
            chord(Qt::Key_F2, Qt::NoModifier);
            ASSERT_TRUE(sheet.edit_mode());
        }
        window.keys.clear();
        for (const Chord& c : chords) chord(c.key, c.mods, QString::fromLatin1(c.text));
        // An open editor's entry is taken by the first key on its way to
        // the menus, as Enter takes it; no key is typed into it.
        EXPECT_FALSE(sheet.edit_mode());
        EXPECT_EQ(sheet.edit_text(), "");
        EXPECT_EQ(sheet.text(1, 1), "LOAN-1");
        if (editing) continue;
        ASSERT_EQ(window.keys.size(), std::size(chords)) << "the window did not get every key";
        for (size_t i = 0; i < std::size(chords); ++i) EXPECT_EQ(window.keys[i].first, chords[i].key);
    }
    // The grid's own keys with Ctrl stay the grid's.
    chord(Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{})) << "an unchanged white cell fires nothing";
    table->window()->removeEventFilter(&window);
}

// A cell one line high shows its text from the start as far as it fits,
// word wrap or not: a line number and a title of 24 letters without a
// blank are drawn as without wrap (wrapped, the title went to a second
// line the cell cannot show, leaving "49" and blanks). A row of two lines
// still wraps.
TEST_F(QtSheet, AOneLineCellShowsItsTextUnwrappedAndATallerOneWraps) {
    sheet.set_col_width(1, 20);
    sheet.set_text(1, 1, "49   CONSUMERLOANSOTHERSECURED");
    sheet.set_text(1, 2, "49   CONSUMERLOANSOTHERSECURED");
    sheet.set_row_height(2, 30);
    table->resize(600, 300);
    auto drawn = [&](int row, bool wrap) {
        sheet.update(1, row, [wrap](grid::Cell& c) { c.word_wrap = wrap; });
        test::QtEvents::settle();
        const QRect r = table->visualRect(table->model()->index(row, 1));
        return table->viewport()->grab(r).toImage();
    };
    EXPECT_EQ(drawn(1, true), drawn(1, false)) << "the one-line cell wrapped its title out of view";
    EXPECT_NE(drawn(2, true), drawn(2, false)) << "the two-line cell no longer wraps";
}

TEST_F(QtSheet, CtrlCCopiesTheActiveCellAsItsEditorShowsIt) {
    sheet.update(2, 1, [](grid::Cell& c) { c.make_float(3, "0", "100"); });
    sheet.set_text(2, 1, "4.25");
    activate();
    test::QtEvents::click_cell(table, 1, 2);
    QApplication::clipboard()->clear();
    chord(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "4.250");
    EXPECT_FALSE(sheet.edit_mode());
    // Within an edit: the entry so far.
    test::QtEvents::type("12");
    ASSERT_TRUE(sheet.edit_mode());
    chord(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "12");
    EXPECT_EQ(sheet.edit_text(), "12") << "copying typed nothing";
}

// A list cell opens its list on a click of the cell even when it is the
// current one, on F4 and on Alt+Down; a letter steps the open list; the pick
// goes into the cell and the keyboard stays in the grid, on that cell.
TEST_F(QtSheet, ListCellOpensOnClickF4AndAltDownAndThePickKeepsTheFocusInTheGrid) {
    sheet.update(2, 1, [](grid::Cell& c) { c.make_combo("D     Daily\tM     Monthly\tQ     Quarterly\tA     Annually"); });
    sheet.update(3, 1, [](grid::Cell& c) { c.make_edit(12); });
    activate();
    auto* sheet_table = static_cast<SheetTable*>(table);
    auto open_menu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };

    const struct {
        const char* how;
        std::function<void()> open;
        std::vector<Qt::Key> keys;  // in the open list
        const char* picked;
    } ways[] = {
        // Nothing chosen yet: the list opens on its first item, which
        // Return picks.
        {"a click moving onto the cell", [&] { test::QtEvents::click_cell(table, 1, 2); }, {Qt::Key_Return},
         "D     Daily"},
        {"a click on the current cell", [&] { test::QtEvents::click_cell(table, 1, 2); }, {Qt::Key_Down, Qt::Key_Return},
         "M     Monthly"},
        {"F4", [&] { chord(Qt::Key_F4, Qt::NoModifier); }, {Qt::Key_Q, Qt::Key_Return}, "Q     Quarterly"},
        {"Alt+Down", [&] { chord(Qt::Key_Down, Qt::AltModifier); }, {Qt::Key_A, Qt::Key_Return}, "A     Annually"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        w.open();
        QMenu* menu = open_menu();
        ASSERT_NE(menu, nullptr) << "no list";
        EXPECT_EQ(menu, sheet_table->open_list_menu());
        for (Qt::Key k : w.keys) {
            const QString text = k >= Qt::Key_A && k <= Qt::Key_Z ? QString(QChar(k)).toLower() : QString();
            test::QtEvents::key(menu, k, text);
        }
        test::QtEvents::settle();
        EXPECT_EQ(open_menu(), nullptr);
        EXPECT_EQ(sheet.text(2, 1), w.picked);
        EXPECT_EQ(QApplication::focusWidget(), table) << "the focus left the grid";
        EXPECT_EQ(sheet.active_col(), 2);
    }
    // The keyboard goes on from the cell: Tab and typing reach the next one.
    chord(Qt::Key_Tab, Qt::NoModifier);
    test::QtEvents::type("X1");
    chord(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(sheet.text(3, 1), "X1");

    // A list closed without a pick leaves the cell as it was, the focus too.
    changes.clear();
    test::QtEvents::click_cell(table, 1, 2);
    ASSERT_NE(open_menu(), nullptr);
    test::QtEvents::key(open_menu(), Qt::Key_Escape);
    test::QtEvents::settle();
    EXPECT_EQ(sheet.text(2, 1), "A     Annually");
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_TRUE(changes.empty());
}

// On a grid wider than its view the frozen title column stands still while
// End and Ctrl+End take the active cell to the last column; a click on a
// title is a click on its cell.
TEST_F(QtSheet, EndReachesTheLastColumnWhileTheFrozenTitlesStayInView) {
    sheet.set_max_cols(40);
    sheet.set_max_rows(20);
    sheet.set_col_width(1, 35);
    sheet.set_frozen_cols(1);
    for (int r = 1; r <= 20; ++r) sheet.set_text(1, r, "Account " + std::to_string(r));
    sheet.set_text(1, 0, "Title");
    sheet.move(0, 0, 9000, 3000);
    activate();
    auto* sheet_table = static_cast<SheetTable*>(table);
    const QRect title = sheet_table->cell_rect(1, 2);
    ASSERT_FALSE(title.isEmpty()) << "the frozen column is not drawn";
    EXPECT_EQ(title.left(), 0);
    EXPECT_EQ(table->model()->index(2, 1).data().toString(), "Account 2");

    test::QtEvents::click_cell(table, 2, 3);
    ASSERT_EQ(sheet.active_col(), 3);
    chord(Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(sheet.active_col(), 40);
    EXPECT_EQ(sheet.active_row(), 2);
    EXPECT_FALSE(sheet_table->cell_rect(40, 2).isEmpty()) << "the last column is not scrolled into view";
    EXPECT_GT(table->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(sheet_table->cell_rect(1, 2), title) << "the titles scrolled away with the figures";
    EXPECT_FALSE(sheet_table->cell_rect(1, 0).isEmpty()) << "the title heading went";

    chord(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(sheet.active_col(), 40);
    EXPECT_EQ(sheet.active_row(), 20);
    EXPECT_FALSE(sheet_table->cell_rect(40, 20).isEmpty());
    EXPECT_FALSE(sheet_table->cell_rect(1, 20).isEmpty()) << "the last title is out of view";
    EXPECT_EQ(sheet_table->cell_rect(1, 20).left(), 0);

    // A click on a frozen title is a click on its cell.
    std::vector<std::pair<int, int>> clicks;
    sheet.on_click = [&](int c, int r) { clicks.push_back({c, r}); };
    QWidget* side = table->verticalHeader()->viewport();
    const QRect t = sheet_table->cell_rect(1, 20);
    test::QtEvents::click(side, side->mapFrom(table, t.center()));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 20}}));
    chord(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(sheet.active_col(), 1);
    EXPECT_EQ(sheet.active_row(), 1);
}

// A date that its cell cannot hold turns the cell red at once when Tab
// leaves it, with the reminder, and the keyboard moves on.
TEST_F(QtSheet, ABadDateTurnsItsCellRedOnTab) {
    sheet.update(2, 1, [](grid::Cell& c) { c.make_date("12311959", "01012070"); });
    sheet.set_value(2, 1, "12242026");
    activate();
    test::QtEvents::click_cell(table, 1, 2);
    test::QtEvents::type("13-45-26");
    ASSERT_TRUE(sheet.edit_mode());
    user.answer(dialogs::Answer::OK);
    chord(Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(sheet.edit_mode());
    EXPECT_EQ(role(2, 1, SheetBackColorRole).toInt(), grid::kRed);
    EXPECT_EQ(role(2, 1, Qt::DisplayRole).toString(), "12-24-26") << "the date held before is kept";
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Not a valid date (mm-dd-yy).");
    EXPECT_EQ(sheet.active_col(), 3);
    EXPECT_EQ(QApplication::focusWidget(), table);
}

}  // namespace
}  // namespace tessaly::qtui
