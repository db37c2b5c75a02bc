// The focus of a grid that has no current cell to show it: a grid without
// rows (a holdings screen of a scenario without holdings) frames its cells'
// area while it has the keys, so that a window opened on it shows where the
// keys are before the first Tab.
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/qt/sheet_view.h"

namespace tessaly::qtui {

void SheetTable::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    viewport()->update();
}

void SheetTable::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (!sheet_ || sheet_->max_rows() >= 1 || !hasFocus()) return;
    QPainter p(viewport());
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    frame.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
}

}  // namespace tessaly::qtui
