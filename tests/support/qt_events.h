#pragma once
// Key and mouse events sent to real widgets (offscreen), as a user makes
// them, for the test suites of either program that drive windows through Qt.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QWidget>

#include "platform/grid/sheet.h"
#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"

namespace tessaly::test {

// A fixture takes these as its own by deriving from this.
struct QtEvents {
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static void key(QWidget* w, int qt_key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
        settle();
    }
    // Key presses to whatever widget has the focus (the grid, then its editor).
    static void type(const QString& text) {
        for (QChar ch : text) key(QApplication::focusWidget(), ch.unicode(), QString(ch));
    }
    static void click(QWidget* w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        settle();
    }
    static QTableView* table(const grid::Sheet& g) { return qobject_cast<QTableView*>(qtui::widget_of(g)); }
    static void click_cell(QTableView* t, int row, int col) {
        const QModelIndex i = t->model()->index(row, col);
        t->scrollTo(i);
        settle();
        click(t->viewport(), t->visualRect(i).center());
    }
};

}  // namespace tessaly::test
