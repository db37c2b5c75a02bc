// The chart drawing as a module the programs load the first time they draw a
// chart (platform/qt/chart_drawing.h). It exports this one function; what it
// calls of the program's own code (the chart model, the text conversion, the
// picture's pixels) it takes from the executable that loads it.
#include "platform/qt/chart_qt.h"

extern "C" __attribute__((visibility("default"))) const tessaly::qtui::ChartDrawing* tessaly_chart_drawing() {
    return &tessaly::qtui::linked_chart_drawing();
}
