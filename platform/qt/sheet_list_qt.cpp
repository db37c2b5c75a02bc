// The drop-down list of a list cell: opened on the cell's entry, picked by
// a click, Return or Tab, and the keys back in the grid however it closes.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"

namespace tessaly::qtui {

bool SheetTable::list_opens_at(int col, int row) const {
    if (!sheet_ || !sheet_->valid(col, row) || row < 1 || col < 1) return false;
    const grid::Cell& c = sheet_->cell(col, row);
    return c.type() == grid::CellType::Combo && !c.lock && !c.items().empty() && sheet_->enabled();
}

void SheetTable::open_list() {
    if (!sheet_) return;
    const int col = sheet_->active_col(), row = sheet_->active_row();
    if (!list_opens_at(col, row) || list_) return;
    const grid::Cell& c = sheet_->cell(col, row);
    // A drop-down list, as the grid's combo cells show it: the entries alone,
    // the current one highlighted, no check boxes. Not modal: the pick comes
    // as an event of its own, and the focus comes back to the grid, on the
    // cell, however the list closes.
    auto* menu = new QMenu(this);
    menu->setObjectName("cellList");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* current = nullptr;
    for (size_t k = 0; k < c.items().size(); ++k) {
        QAction* a = menu->addAction(qs(c.items()[k]));
        a->setData(static_cast<int>(k));
        if (static_cast<int>(k) == c.combo_index()) current = a;
    }
    // A cell with no item chosen yet opens on its first, so that Return
    // always has an item to pick.
    if (!current) current = menu->actions().value(0);
    menu->installEventFilter(this);
    QPointer<SheetTable> self(this);
    connect(menu, &QMenu::triggered, this, [self, col, row](QAction* a) {
        const int k = a->data().toInt();
        if (!self || !self->sheet_) return;
        forms::run_event("cell list", [&] { self->sheet_->user_pick(col, row, k); });
    });
    connect(menu, &QMenu::aboutToHide, this, [self] {
        QTimer::singleShot(0, self, [self] {
            if (self && self->isVisible() && !QApplication::activeModalWidget()) self->setFocus(Qt::PopupFocusReason);
        });
    });
    list_ = menu;
    const QRect r = cell_rect(col, row);
    menu->popup(mapToGlobal(r.isEmpty() ? QPoint() : r.bottomLeft()), current);
    // Highlighted once shown: the popup starts with none.
    menu->setActiveAction(current);
}

bool SheetTable::eventFilter(QObject* o, QEvent* e) {
    // A letter typed into an open list moves to the next entry that starts
    // with it, as in the closed list.
    // (The type first: a list being destroyed is no QMenu any more.)
    if (e->type() == QEvent::KeyPress && list_ && o == list_.data()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab picks the highlighted entry and goes on to the next cell, as
        // it leaves a drop-down list for the next field.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            QAction* a = list_->activeAction();
            const int pick = a ? a->data().toInt() : -1;
            const int col = sheet_->active_col(), row = sheet_->active_row();
            const int shift = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? forms::kShiftMask : 0;
            list_->close();
            setFocus(Qt::PopupFocusReason);
            if (pick >= 0) forms::run_event("cell list", [&] { sheet_->user_pick(col, row, pick); });
            if (sheet_ && !QApplication::activeModalWidget()) focusNextPrevChild(shift == 0);
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && t[0].isLetterOrNumber() && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            const QList<QAction*> actions = list_->actions();
            const int n = static_cast<int>(actions.size());
            const int from = static_cast<int>(actions.indexOf(list_->activeAction()));
            for (int step = 1; step <= n; ++step) {
                QAction* a = actions[(std::max(from, -1) + step) % n];
                if (a->text().trimmed().startsWith(t, Qt::CaseInsensitive)) {
                    list_->setActiveAction(a);
                    return true;
                }
            }
            forms::beep();
            return true;
        }
    }
    return QTableView::eventFilter(o, e);
}


}  // namespace tessaly::qtui
