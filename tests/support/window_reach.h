#pragma once
// What a user can reach of a window on a small screen, for the suites of
// either program: the window lies inside its room (the MDI area, or the
// screen's work area for a dialog), every control it shows lies inside the
// window's visible area or is brought into it by the window's scroll bars,
// and every row and column of every grid is brought into the grid's view by
// the grid's own scroll bars.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "tests/support/grid_walk.h"
#include "tests/support/qt_app.h"
#include "tests/support/qt_events.h"
#include "tests/support/test_support.h"

namespace tessaly::test {

// The Qt application on an offscreen screen of this size, when this process
// makes it. False when another suite of the process made it on a screen of
// another size (ctest runs every suite in a process of its own).
inline bool ensure_qt_screen(int width, int height) {
    if (!QCoreApplication::instance()) {
        // The screen's file in a folder of this process's own: a suite
        // beside it at -j that writes its own never cuts this one short
        // while Qt reads it, which would leave the default screen.
        static const TempDir folder;
        const std::filesystem::path config = folder / "screen.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": " << width
                              << ", \"height\": " << height << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        const std::string platform = "offscreen:configfile=" + config.string();
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        ensure_qt_app();
    }
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->geometry().size() == QSize(width, height);
}

struct WindowReach {
    std::string window;
    std::vector<std::string> faults;
    int controls = 0;  // the controls checked
    int grids = 0;     // the grids checked
    bool scrolls = false;  // the window shows a scroll bar

    bool reached() const { return faults.empty(); }
    std::string summary() const {
        std::ostringstream o;
        o << window << ": " << controls << " controls, " << grids << " grids" << (scrolls ? ", scroll bars" : "");
        for (size_t i = 0; i < faults.size() && i < 8; ++i) o << "; " << faults[i];
        return o.str();
    }
};

namespace window_reach_detail {

// The part of a scrolled extent a scroll bar brings into view: all of it when
// the bar is shown and ranges over what the view lacks.
inline bool bar_covers(const QScrollBar* bar, int extent, int view) {
    if (extent <= view) return true;
    return bar && bar->isVisible() && bar->isEnabled() && bar->maximum() - bar->minimum() >= extent - view;
}

inline std::string rect_text(const QRect& r) {
    std::ostringstream o;
    o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return o.str();
}

// Every row and column of the grid comes into its view with its bars.
inline void reach_grid(const grid::Sheet& g, QTableView& t, WindowReach& out) {
    ++out.grids;
    QAbstractItemModel* m = t.model();
    if (!m) return;
    int last_row = -1, last_col = -1;
    for (int r = m->rowCount() - 1; r >= 0 && last_row < 0; --r)
        if (!t.isRowHidden(r)) last_row = r;
    for (int c = m->columnCount() - 1; c >= 0 && last_col < 0; --c)
        if (!t.isColumnHidden(c)) last_col = c;
    QScrollBar* v = t.verticalScrollBar();
    QScrollBar* h = t.horizontalScrollBar();
    const int v_was = v->value(), h_was = h->value();
    v->setValue(v->maximum());
    h->setValue(h->maximum());
    QApplication::processEvents();
    const QSize view = t.viewport()->size();
    if (const int below = last_row < 0 ? 0 : t.rowViewportPosition(last_row) + t.rowHeight(last_row) - view.height();
        below > 1)
        out.faults.push_back(g.name() + ": its last row stays " + std::to_string(below) + " px below the view");
    // A few pixels of the last column's right edge are its cell border.
    if (const int past = last_col < 0 ? 0 : t.columnViewportPosition(last_col) + t.columnWidth(last_col) - view.width();
        past > 8)
        out.faults.push_back(g.name() + ": its last column stays " + std::to_string(past) + " px past the view");
    v->setValue(v->minimum());
    h->setValue(h->minimum());
    QApplication::processEvents();
    if (last_row >= 0 && t.rowViewportPosition(0) < 0) out.faults.push_back(g.name() + ": its first row stays above the view");
    v->setValue(v_was);
    h->setValue(h_was);
}

}  // namespace window_reach_detail

// The window of a shown form, checked as the user meets it.
inline WindowReach window_reach(forms::Form& f) {
    using namespace window_reach_detail;
    WindowReach out;
    out.window = f.name();
    QWidget* window = qtui::window_of(f);
    if (!window || !window->isVisible()) {
        out.faults.push_back("no window on screen");
        return out;
    }
    // The window inside its room.
    QRect room;
    QRect where = window->geometry();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        if (QMdiArea* mdi = sub->mdiArea()) room = mdi->viewport()->rect();
    } else if (QScreen* s = window->screen()) {
        room = s->availableGeometry();
    }
    if (room.isValid() && !room.contains(where))
        out.faults.push_back("the window (" + rect_text(where) + ") runs past its room (" + rect_text(room) + ")");
    auto* area = window->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* client = area ? area->widget() : nullptr;
    if (!client) {
        out.faults.push_back("no scroll area holds the controls");
        return out;
    }
    const QSize view = area->viewport()->size();
    out.scrolls = area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
    const bool across = bar_covers(area->horizontalScrollBar(), client->width(), view.width());
    const bool down = bar_covers(area->verticalScrollBar(), client->height(), view.height());
    for (const auto& c : f.controls()) {
        if (!c->really_visible()) continue;
        QWidget* w = qtui::widget_of(*c);
        if (!w || !w->isVisibleTo(client) || w->width() <= 0 || w->height() <= 0) continue;
        ++out.controls;
        const std::string name = c->index() >= 0 ? c->name() + "(" + std::to_string(c->index()) + ")" : c->name();
        // Inside each container up to the window's client, and the client
        // inside the view or under a bar that ranges over it.
        QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
        // A label is reached when its text is: a box laid wider or taller
        // than its text shows nothing in the part cut off.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            // One line when it fits (a wrapped label whose text needs no
            // second line is as wide as its text).
            QSize text = label->sizeHint();
            if (label->wordWrap() && !label->text().contains('\n')) {
                const int one_line = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() +
                                     2 * label->frameWidth() + 1;
                if (one_line <= r.width()) text = QSize(one_line, label->fontMetrics().height());
                else text = r.size();
            }
            const Qt::Alignment a = label->alignment();
            if (text.width() < r.width()) {
                if (a & Qt::AlignHCenter) r.setLeft(r.left() + (r.width() - text.width()) / 2);
                else if (a & Qt::AlignRight) r.setLeft(r.right() + 1 - text.width());
                r.setWidth(text.width());
            }
            if ((a & Qt::AlignTop) && text.height() < r.height()) r.setHeight(text.height());
        }
        bool inside = true;
        for (QWidget* p = w->parentWidget(); p && p != client; p = p->parentWidget())
            if (!QRect(p->mapTo(client, QPoint(0, 0)), p->size()).contains(r)) inside = false;
        // A control the program placed partly left of or above the window
        // (the about box's picture) shows as the program laid it; what lies
        // right of or below the view is what the bars must bring in.
        // Up to a window border's width (120 twips) past the right or bottom
        // edge is the frame the program's own layout gives away (Ostrina's
        // Part 1 lays its grid wider than the window's inside, Printed
        // Reports its frame), not a control cut off.
        constexpr int border = 8;
        const QRect scrolled =
            client->rect().adjusted(0, 0, border, border).united(QRect(r.topLeft(), QSize(1, 1)));
        if (!inside || !scrolled.contains(r))
            out.faults.push_back(name + " (" + rect_text(r) + ") lies outside what the window scrolls over (" +
                                 rect_text(client->rect()) + (inside ? "" : ", or its container") + ")");
        else if ((r.right() >= view.width() + border && !across) || (r.bottom() >= view.height() + border && !down))
            out.faults.push_back(name + " (" + rect_text(r) + ") is cut off with no scroll bar to reach it");
        if (auto* g = dynamic_cast<grid::Sheet*>(c.get()))
            if (auto* t = qobject_cast<QTableView*>(w)) reach_grid(*g, *t, out);
    }
    return out;
}

// Opens a window as its menu item does (`open`) and checks every window of
// the program then shown; a modal one is checked, then hidden, from inside
// its own loop.
inline std::vector<WindowReach> reach_windows_opened_by(const std::function<void()>& open) {
    std::vector<WindowReach> seen;
    std::set<const forms::Form*> checked;
    QTimer modal_watch;
    modal_watch.setInterval(20);
    QObject::connect(&modal_watch, &QTimer::timeout, [&] {
        for (forms::Form* f : forms::app().forms())
            if (f->visible() && f->is_modal() && !checked.count(f)) {
                checked.insert(f);
                QtEvents::settle();
                seen.push_back(window_reach(*f));
                f->hide();
            }
    });
    modal_watch.start();
    open();
    QtEvents::settle();
    modal_watch.stop();
    close_stray_boxes();
    for (forms::Form* f : forms::app().forms())
        if (!f->is_mdi_main() && f->visible() && !checked.count(f)) seen.push_back(window_reach(*f));
    return seen;
}

}  // namespace tessaly::test
