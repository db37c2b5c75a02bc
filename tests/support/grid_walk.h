#pragma once
// A keyboard walk over one grid of a real window, for the suites of either
// program: a click on the first cell that takes input, then Tab from cell to
// cell to the end of the grid (every input cell it lands on is noted) and F4
// on every list cell reached (every list that opens is noted). What a user
// without a mouse reaches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QMenu>
#include <QTest>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/grid/sheet.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

struct GridWalk {
    using At = std::pair<int, int>;  // row, column
    std::string grid;
    std::set<At> cells;       // the input cells a user sees
    std::set<At> reached;     // those Tab reached
    std::set<At> lists;       // the list cells among them
    std::set<At> lists_open;  // the lists F4 opened
    bool focus_kept = true;   // the focus stayed in the grid all along

    bool complete() const { return reached == cells && lists_open == lists; }
    std::string summary() const {
        std::ostringstream o;
        o << grid << ": ";
        if (cells.empty()) return o.str() + "no input cells";
        o << reached.size() << " of " << cells.size() << " cells, " << lists_open.size() << " of " << lists.size()
          << " lists";
        int told = 0;
        for (const At& a : cells)
            if (!reached.count(a) && told++ < 5) o << "; row " << a.first << " column " << a.second << " not reached";
        for (const At& a : lists)
            if (!lists_open.count(a) && told++ < 10) o << "; list at row " << a.first << " column " << a.second
                                                       << " not opened";
        if (!focus_kept) o << "; the focus left the grid";
        return o.str();
    }
};

// A modal window that came up on the way is one the walk did not expect: it
// fails the test, naming the window, and goes so that the walk can go on.
inline void close_stray_boxes() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal()) continue;
        ADD_FAILURE() << "a modal window came up: " << w->windowTitle().toStdString() << " ("
                      << w->objectName().toStdString() << ")";
        w->close();
    }
    QtEvents::settle();
}

inline GridWalk walk_grid(grid::Sheet& g) {
    GridWalk w;
    w.grid = g.form().name() + "." + g.name();
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(g));
    if (!table || !table->isVisible()) return w;
    for (int r = 1; r <= g.max_rows(); ++r) {
        if (g.row_hidden(r)) continue;
        for (int c = 1; c <= g.max_cols(); ++c) {
            if (g.col_hidden(c)) continue;
            const grid::Cell& cell = g.cell(c, r);
            if (cell.lock || cell.type() == grid::CellType::StaticText) continue;
            w.cells.insert({r, c});
            if (cell.type() == grid::CellType::Combo) w.lists.insert({r, c});
        }
    }
    if (w.cells.empty()) return w;
    const GridWalk::At first = *w.cells.begin();
    QtEvents::click_cell(table, first.first, first.second);
    close_stray_boxes();
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    QtEvents::settle();
    // Every cell is a step at most; a cell met again ends the walk.
    std::set<GridWalk::At> met;
    const int most = (g.max_rows() + 1) * (g.max_cols() + 1);
    for (int step = 0; step <= most; ++step) {
        const GridWalk::At at{g.active_row(), g.active_col()};
        if (!met.insert(at).second) break;
        if (w.cells.count(at)) w.reached.insert(at);
        if (w.lists.count(at)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QtEvents::settle();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                w.lists_open.insert(at);
                QTest::keyClick(menu, Qt::Key_Escape);
                QtEvents::settle();
            }
        }
        if (g.edit_mode()) g.user_cancel_edit();
        if (QApplication::focusWidget() != table) w.focus_kept = false;
        if (!QApplication::focusWidget()) break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        close_stray_boxes();
    }
    return w;
}

}  // namespace tessaly::test
