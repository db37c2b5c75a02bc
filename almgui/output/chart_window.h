#pragma once
// Palvera's chart window: the shared "AlmGraph" window fed from the program's
// chart request, statement and printer choice.
#include "almgui/core/screen_module.h"

namespace tessaly::common {
class AlmGraph;
}

namespace tessaly::alm {

// The "AlmGraph" row of the screen list: the Present Results chart items and
// the chart selections open it; the close-all closes it.
ScreenModule chart_window_module();

// Shows the chart window on the current chart request (only brought to the
// front when it is open already). False when there was no chart to show.
bool show_chart_window();
// The window object (built on first use).
common::AlmGraph& chart_window();
// Drops the window object (tests).
void destroy_chart_window();

}  // namespace tessaly::alm
