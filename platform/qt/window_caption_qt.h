#pragma once
// The width a window needs for its caption to read whole in its title bar.
#include <QString>

class QWidget;

namespace tessaly::qtui {

// Pixels: the caption in the title bar's font, beside the window's icon and
// its buttons. A window narrower than that shows its caption cut off with
// an ellipsis.
int caption_width_px(const QWidget* window, const QString& caption);

}  // namespace tessaly::qtui
