#include "platform/qt/form_scroll.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace tessaly::qtui {

FormScroll::FormScroll(QWidget* client, QWidget* frame) : QScrollArea(frame), frame_(frame) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // The client is sized here, never by the area: it keeps the extent of
    // its controls when the window is smaller.
    setWidgetResizable(false);
    setWidget(client);
}

void FormScroll::set_laid_size(QSize outer) {
    if (outer == laid_) return;
    laid_ = outer;
    fit_client();
}

void FormScroll::controls_changed() {
    if (fit_pending_) return;
    fit_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        fit_pending_ = false;
        fit_client();
    });
}

void FormScroll::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    fit_client();
}

void FormScroll::fit_client() {
    QWidget* client = widget();
    if (!client) return;
    // What the window shows of its controls at the laid size: the laid
    // outer size less the window's own frame and caption around this area.
    QSize limit = viewport()->size();
    if (frame_ && laid_.isValid()) {
        const QSize around = frame_->size() - size();
        limit = limit.expandedTo(laid_ - around);
    }
    int right = 0, bottom = 0;
    for (QObject* o : client->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden()) continue;
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    const QSize extent(std::min(right, limit.width()), std::min(bottom, limit.height()));
    const QSize want = extent.expandedTo(viewport()->size());
    if (client->size() != want) client->resize(want);
}

QRect fitted_geometry(QRect wanted, QRect room, int bar) {
    if (!room.isValid()) return wanted;
    int w = std::min(wanted.width(), room.width());
    int h = std::min(wanted.height(), room.height());
    if (h < wanted.height() && w == wanted.width()) w = std::min(w + bar, room.width());
    else if (w < wanted.width() && h == wanted.height()) h = std::min(h + bar, room.height());
    const int x = std::clamp(wanted.x(), room.left(), room.left() + room.width() - w);
    const int y = std::clamp(wanted.y(), room.top(), room.top() + room.height() - h);
    return {x, y, w, h};
}

void install_focus_scrolling() {
    // Once per application object: a test may make a new one.
    static QPointer<QCoreApplication> installed;
    if (!qApp || installed == qApp) return;
    installed = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (!now) return;
        for (QWidget* p = now->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto* area = dynamic_cast<FormScroll*>(p)) {
                area->ensureWidgetVisible(now, 8, 8);
                return;
            }
    });
}

}  // namespace tessaly::qtui
