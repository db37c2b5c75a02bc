#include "platform/qt/window_caption_qt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace tessaly::qtui {

int caption_width_px(const QWidget* window, const QString& caption) {
    if (!window || caption.isEmpty()) return 0;
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    const QStyle* style = window->style();
    const int bar_h = style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);
    // A child window draws its own title bar, in the font Qt gives it; a
    // window manager's bar is taken to be alike.
    const bool child = qobject_cast<const QMdiSubWindow*>(window) != nullptr;
    const QFontMetrics fm(child ? QApplication::font("QMdiSubWindowTitleBar") : QApplication::font());
    const int frame = child ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window) : 4;
    // The icon and three buttons, each about as wide as the bar is high,
    // and a margin at both ends of the text.
    return fm.horizontalAdvance(caption) + 4 * bar_h + 2 * frame + 2 * fm.averageCharWidth();
}

}  // namespace tessaly::qtui
