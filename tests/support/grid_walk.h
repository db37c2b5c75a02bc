#pragma once
// A keyboard walk over one grid of a real window, for the suites of either
// program: a click on the first cell that takes input, then Tab along the
// row (every column it reaches is noted) and F4 on every list cell reached
// (every list that opens is noted). What a user without a mouse reaches.
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <set>
#include <sstream>
#include <string>

#include "platform/grid/sheet.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

struct GridWalk {
    std::string grid;
    int row = 0;               // the row walked (0: no row to walk)
    std::set<int> shown;       // columns of the row a user sees
    std::set<int> reached;     // columns Tab reached
    std::set<int> lists;       // list cells of the row
    std::set<int> lists_open;  // lists that F4 opened
    bool focus_kept = true;    // the focus stayed in the grid all along

    bool complete() const { return row == 0 || (reached == shown && lists_open == lists); }
    std::string summary() const {
        std::ostringstream o;
        o << grid << ": ";
        if (row == 0) return o.str() + "no rows";
        o << "row " << row << ", " << reached.size() << " of " << shown.size() << " columns, " << lists_open.size()
          << " of " << lists.size() << " lists";
        for (int c : shown)
            if (!reached.count(c)) o << "; column " << c << " not reached";
        for (int c : lists)
            if (!lists_open.count(c)) o << "; list " << c << " not opened";
        if (!focus_kept) o << "; the focus left the grid";
        return o.str();
    }
};

inline void close_stray_boxes() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) w->close();
    QtEvents::settle();
}

inline GridWalk walk_grid(grid::Sheet& g) {
    GridWalk w;
    w.grid = g.form().name() + "." + g.name();
    auto* table = qobject_cast<qtui::SheetTable*>(qtui::widget_of(g));
    if (!table || !table->isVisible() || g.max_rows() < 1) return w;
    // The first row with a cell that takes input.
    for (int r = 1; r <= g.max_rows() && !w.row; ++r) {
        if (g.row_hidden(r)) continue;
        for (int c = 1; c <= g.max_cols(); ++c) {
            if (g.col_hidden(c)) continue;
            const grid::Cell& cell = g.cell(c, r);
            if (!cell.lock && cell.type() != grid::CellType::StaticText) {
                w.row = r;
                break;
            }
        }
    }
    if (!w.row) return w;
    int first = 0;
    for (int c = 1; c <= g.max_cols(); ++c) {
        if (g.col_hidden(c)) continue;
        const grid::Cell& cell = g.cell(c, w.row);
        if (cell.lock || cell.type() == grid::CellType::StaticText) continue;
        w.shown.insert(c);
        if (!first) first = c;
        if (cell.type() == grid::CellType::Combo) w.lists.insert(c);
    }
    QtEvents::click_cell(table, w.row, first);
    close_stray_boxes();
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    QtEvents::settle();
    for (int step = 0; step <= g.max_cols() + 1 && g.active_row() == w.row; ++step) {
        const int c = g.active_col();
        if (w.shown.count(c)) w.reached.insert(c);
        if (w.lists.count(c) && !w.lists_open.count(c)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QtEvents::settle();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                w.lists_open.insert(c);
                QTest::keyClick(menu, Qt::Key_Escape);
                QtEvents::settle();
            }
        }
        if (g.edit_mode()) g.user_cancel_edit();
        QtEvents::settle();
        if (QApplication::focusWidget() != table) w.focus_kept = false;
        if (!QApplication::focusWidget()) break;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        close_stray_boxes();
        if (c == g.active_col() && g.active_row() == w.row) break;
    }
    return w;
}

}  // namespace tessaly::test
