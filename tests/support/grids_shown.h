#pragma once
// What a user sees of one grid of a real window, for the suites of either
// program: every row and column within the grid's view or within reach of a
// scroll bar, every heading whole, and what a real click on each check box
// leaves in view (one tick per row of a switch grid, drawn in the middle of
// its cell, and no sideways jump).
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

inline std::string grid_name(const grid::Sheet& g) { return g.form().name() + "." + g.name(); }

// The viewport of the table, in the table's coordinates.
inline QRect viewport_rect(const qtui::SheetTable& t) {
    return QRect(t.viewport()->mapTo(&t, QPoint()), t.viewport()->size());
}

inline bool bar_shown(const QScrollBar* b) { return b->isVisible() && b->maximum() > b->minimum(); }

// The height a heading's text takes in a cell `width` wide, as the style
// lays out an item's text (its margins on both sides); 0 for a blank one.
inline int heading_height(const qtui::SheetTable& t, const std::string& text, int width, bool wrap) {
    const QString s = qtui::qs(text);
    if (s.trimmed().isEmpty()) return 0;
    const int margin = t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
    const QFontMetrics fm(t.font());
    const int flags = wrap ? Qt::TextWordWrap : 0;
    const QRect r = fm.boundingRect(QRect(0, 0, width - 2 * margin, 100000), flags, s);
    if (!wrap && r.width() > width - 2 * margin) return 100000;  // one line, wider than its cell
    return r.height();
}

// A heading of blanks is drawn as its background alone (no ellipsis, no
// letter): the pixels inside its grid lines, as they reach the screen.
inline bool blank_heading_drawn_blank(qtui::SheetTable& t, const grid::Sheet& g, int col) {
    QRect cell = t.cell_rect(col, 0);
    if (col == 0 && t.frozen_cols() == 0) {
        // The title column's heading stands in the corner.
        if (auto* corner = t.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            cell = QRect(corner->mapTo(&t, QPoint()), corner->size());
    }
    if (cell.width() < 4 || cell.height() < 4) return true;
    const QImage shot = t.grab(cell.adjusted(1, 1, -2, -2)).toImage();
    const QRgb back = qtui::color(g.cell(col, 0).back_color).rgb();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != back) return false;
    return true;
}

// Every row and column of the grid in view or within reach of a scroll bar
// that is shown; every column heading whole; the grid inside its window.
inline std::vector<std::string> grid_shown_faults(grid::Sheet& g) {
    std::vector<std::string> faults;
    auto* t = qobject_cast<qtui::SheetTable*>(qtui::widget_of(g));
    if (!t || !t->isVisible()) return faults;
    const std::string name = grid_name(g);
    auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
    // Grown into room the window does not have (a window smaller than the
    // place the screen gave the grid is the window's to scroll).
    const QRect placed(qtui::to_px(g.left()), qtui::to_px(g.top()), qtui::to_px(g.width()), qtui::to_px(g.height()));
    if (QWidget* p = t->parentWidget();
        p && !QRect(QPoint(), p->size()).united(placed).contains(t->geometry()))
        fault("grew past its window's edge");
    const QRect view = viewport_rect(*t);
    const bool across = bar_shown(t->horizontalScrollBar()), down = bar_shown(t->verticalScrollBar());
    const int downward = t->verticalScrollBar()->value();
    // (A bar that is shown reaches the last column, by columns or by
    // pixels.)
    for (int c = 1; c <= g.max_cols() && !across; ++c) {
        if (g.col_hidden(c) || c <= g.frozen_cols()) continue;
        const int right = t->columnViewportPosition(c) + t->columnWidth(c);
        if (right > view.width())
            fault("column " + std::to_string(c) + " ends " + std::to_string(right - view.width()) +
                  " px out of view, and no bar reaches it");
    }
    for (int r = 1; r <= g.max_rows(); ++r) {
        if (g.row_hidden(r)) continue;
        const int bottom = t->rowViewportPosition(r) + downward + t->rowHeight(r);
        const int reach = view.height() + (down ? t->verticalScrollBar()->maximum() : 0);
        if (bottom > reach)
            fault("row " + std::to_string(r) + " ends " + std::to_string(bottom - reach) + " px out of reach");
    }
    // The headings, whole: each wrapped into its cell's width and as high as
    // the header row, or on one line as wide as the cell.
    if (g.row_height(0) > 0 && !t->horizontalHeader()->isHidden()) {
        const int header_h = t->horizontalHeader()->height();
        for (int c = 0; c <= g.max_cols(); ++c) {
            if (g.col_hidden(c)) continue;
            int w = 0;
            if (c <= t->frozen_cols()) {
                const auto [left, right] = t->frozen_span(c);
                w = right - left;
            } else {
                w = t->columnWidth(c);
            }
            if (w <= 0) continue;
            const std::string text = g.display_text(c, 0);
            if (qtui::qs(text).trimmed().isEmpty()) {
                if (!blank_heading_drawn_blank(*t, g, c))
                    fault("blank heading of column " + std::to_string(c) + " is drawn with marks in it");
                continue;
            }
            const bool wrap = g.cell(c, 0).word_wrap || text.find('\n') != std::string::npos;
            const int need = heading_height(*t, text, w, wrap);
            if (need > header_h)
                fault("heading of column " + std::to_string(c) + " \"" + text + "\" needs " + std::to_string(need) +
                      " px, has " + std::to_string(header_h));
        }
    }
    return faults;
}

// The rows of the grid that hold check boxes, with the columns of them.
inline std::vector<std::pair<int, std::vector<int>>> check_rows(const grid::Sheet& g) {
    std::vector<std::pair<int, std::vector<int>>> rows;
    for (int r = 1; r <= g.max_rows(); ++r) {
        if (g.row_hidden(r)) continue;
        std::vector<int> cols;
        for (int c = 1; c <= g.max_cols(); ++c)
            if (!g.col_hidden(c) && g.cell_type(c, r) == grid::CellType::CheckBox) cols.push_back(c);
        if (!cols.empty()) rows.emplace_back(r, cols);
    }
    return rows;
}

// A check box in view: the whole box inside the view, in the middle of its
// cell (within a pixel).
inline std::string check_box_seen(const qtui::SheetTable& t, const grid::Sheet& g, int col, int row) {
    const QRect cell = t.cell_rect(col, row);
    const QRect box = t.check_rect(col, row);
    std::ostringstream o;
    o << "row " << row << " column " << col;
    const QRect view = viewport_rect(t);
    if (cell.isEmpty() || box.isEmpty()) return o.str() + ": its box is out of view";
    if (cell.left() < view.left() || cell.right() > view.right())
        return o.str() + ": its cell is cut at the side of the view";
    if (box.width() < box.height() - 1 && cell.height() >= box.height())
        return o.str() + ": its box is cut at the side";
    if (std::abs(box.center().x() - cell.center().x()) > 1)
        return o.str() + ": its box stands " + std::to_string(box.center().x() - cell.left()) + " px into a cell " +
               std::to_string(cell.width()) + " wide";
    (void)g;
    return {};
}

// Scrolls the grid down, as a user does with its bar, until the row is in
// view; never sideways.
inline void bring_row_into_view(qtui::SheetTable& t, int row) {
    QScrollBar* bar = t.verticalScrollBar();
    const int top = t.rowViewportPosition(row) + bar->value();
    const int height = t.viewport()->height();
    if (t.rowViewportPosition(row) < 0 || t.rowViewportPosition(row) + t.rowHeight(row) > height)
        bar->setValue(std::clamp(top + t.rowHeight(row) - height, bar->minimum(), bar->maximum()));
    QtEvents::settle();
}

// A real click on every check box of the grid, row by row. After each: no
// sideways scroll; the clicked row holds exactly one tick, the clicked one
// (or, where the screen refuses the choice, the row stays as it was); no row
// of switches (two boxes or more) holds two; every tick in view, its box
// whole (rows below the view only where the vertical bar reaches them).
// Counts the clicks the screens took.
inline std::vector<std::string> check_click_faults(grid::Sheet& g, int* taken) {
    std::vector<std::string> faults;
    auto* t = qobject_cast<qtui::SheetTable*>(qtui::widget_of(g));
    if (!t || !t->isVisible() || !g.enabled()) return faults;
    const std::string name = grid_name(g);
    const auto rows = check_rows(g);
    auto ticks_of = [&](int r, const std::vector<int>& cs) {
        std::vector<int> on;
        for (int c : cs)
            if (g.cell(c, r).checked()) on.push_back(c);
        return on;
    };
    for (const auto& [row, cols] : rows) {
        for (int col : cols) {
            if (g.locked(col, row)) continue;
            bring_row_into_view(*t, row);
            const std::string seen = check_box_seen(*t, g, col, row);
            if (!seen.empty()) {
                faults.push_back(name + " before the click: " + seen);
                continue;
            }
            const std::vector<int> before = ticks_of(row, cols);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                              t->viewport()->mapFrom(t, t->check_rect(col, row).center()));
            QtEvents::settle();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal()) w->close();
            QtEvents::settle();
            const std::string at = name + " after a click on row " + std::to_string(row) + " column " +
                                   std::to_string(col) + ": ";
            if (t->horizontalScrollBar()->value() != t->horizontalScrollBar()->minimum())
                faults.push_back(at + "scrolled sideways by " + std::to_string(t->horizontalScrollBar()->value()) +
                                 " px");
            const std::vector<int> after = ticks_of(row, cols);
            if (cols.size() >= 2) {
                if (after == std::vector<int>{col})
                    ++*taken;
                else if (after != before)
                    faults.push_back(at + "the row holds " + std::to_string(after.size()) +
                                     " ticks, not the clicked one alone");
            } else if (after != before) {
                ++*taken;
            }
            for (const auto& [r, cs] : rows) {
                const std::vector<int> on = ticks_of(r, cs);
                if (cs.size() >= 2 && on.size() > 1)
                    faults.push_back(at + "row " + std::to_string(r) + " holds " + std::to_string(on.size()) +
                                     " ticks");
                for (int c : on) {
                    const QRect cell = t->cell_rect(c, r);
                    const bool below = cell.isEmpty() || cell.height() < t->rowHeight(r);
                    if (below && bar_shown(t->verticalScrollBar())) continue;  // the bar reaches it
                    const std::string s = check_box_seen(*t, g, c, r);
                    if (!s.empty()) faults.push_back(at + "the tick of " + s);
                }
            }
        }
    }
    return faults;
}

}  // namespace tessaly::test
