// How a grid takes the pixels its rows and columns need from the free room
// around the place its screen gave it.
#include <QHeaderView>
#include <QScrollBar>
#include <vector>

#include "platform/qt/forms_qt.h"
#include "platform/qt/sheet_view.h"

namespace tessaly::qtui {

void SheetTable::fit_to_room() {
    if (!sheet_) return;
    // The sheet's own place, as the screen set it; what the grid grew by
    // before is measured anew.
    const QRect base(to_px(sheet_->left()), to_px(sheet_->top()), to_px(sheet_->width()), to_px(sheet_->height()));
    if (base.isEmpty()) return;
    const int content_w =
        (verticalHeader()->isHidden() ? 0 : verticalHeader()->width()) + horizontalHeader()->length();
    const int content_h =
        (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height()) + verticalHeader()->length();
    // The room: the window (or the frame holding the grid) less every other
    // control standing in it.
    forms::Control* holder = sheet_->container();
    QRect room = holder ? QRect(0, 0, to_px(holder->width()), to_px(holder->height()))
                        : QRect(0, 0, to_px(sheet_->form().scale_width()), to_px(sheet_->form().scale_height()));
    if (QWidget* p = parentWidget(); p && p->isVisible() && !p->size().isEmpty())
        room = room.intersected(QRect(QPoint(), p->size()));
    std::vector<QRect> others;
    for (const auto& c : sheet_->form().controls()) {
        if (c.get() == sheet_ || c->container() != holder || !c->visible()) continue;
        QRect r(to_px(c->left()), to_px(c->top()), to_px(c->width()), to_px(c->height()));
        if (QWidget* w = widget_of(*c); w && w->parentWidget() == parentWidget() && !w->isHidden())
            r = r.united(w->geometry());
        if (!r.isEmpty()) others.push_back(r);
    }
    auto free = [&](const QRect& strip) {
        if (strip.isEmpty()) return true;
        if (!room.contains(strip)) return false;
        for (const QRect& r : others)
            if (r.intersects(strip)) return false;
        return true;
    };
    QRect fit = base;
    // All the rows, when the room below takes them; else the vertical bar
    // stays and the grid widens by its width, so that the bar never covers
    // the last column and a click there never scrolls the grid sideways.
    bool bar = false;
    if (content_h > fit.height()) {
        if (free(QRect(fit.left(), fit.bottom() + 1, fit.width(), content_h - fit.height())))
            fit.setHeight(content_h);
        else
            bar = true;
    }
    const int want_w = content_w + (bar ? verticalScrollBar()->sizeHint().width() : 0);
    if (want_w > fit.width()) {
        const int more = want_w - fit.width();
        // Evenly on both sides keeps a centred grid centred; else to the
        // right, else to the left.
        const int left_part = more / 2;
        const QRect tries[] = {QRect(fit.left() - left_part, fit.top(), want_w, fit.height()),
                               QRect(fit.left(), fit.top(), want_w, fit.height()),
                               QRect(fit.left() - more, fit.top(), want_w, fit.height())};
        for (const QRect& t : tries) {
            const QRect left_strip(t.left(), t.top(), fit.left() - t.left(), t.height());
            const QRect right_strip(fit.right() + 1, t.top(), t.right() - fit.right(), t.height());
            if (free(left_strip) && free(right_strip)) {
                fit = t;
                break;
            }
        }
    }
    // Where even the room falls short, the columns stay within reach by a
    // bar of their own.
    if (fit.width() < want_w) setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (geometry() != fit) setGeometry(fit);
}

}  // namespace tessaly::qtui
