#pragma once
// The chart control's drawing lives in a module of its own, loaded the first
// time a chart is shown, printed, copied or drawn as a picture: Qt Charts and
// the OpenGL modules under it cost every start of a program several
// milliseconds of mapping, and most sessions draw no chart. The program side
// (here, linked into the program) registers at start a renderer and the
// chart box's view ("Graph") that load the module on first use and hand on
// to it; the module keeps no state of the forms layer, the printers or the
// chart renderer of its own.
#include <string>

class QWidget;

namespace tessaly::chart {
class Chart;
class Renderer;
}  // namespace tessaly::chart

namespace tessaly::qtui {

// What the chart drawing hands the program.
struct ChartDrawing {
    chart::Renderer* renderer = nullptr;
    // A widget showing the model, rebuilt on each draw() of it; the model
    // must outlive the widget.
    QWidget* (*make_widget)(chart::Chart& model, QWidget* parent) = nullptr;
};

// The module's file, found next to the program's executable, and the C
// function it exports, which returns its ChartDrawing.
inline constexpr char kChartModuleFile[] = "libtessaly-charts.so";
inline constexpr char kChartModuleEntry[] = "tessaly_chart_drawing";
using ChartModuleEntry = const ChartDrawing* (*)();

// The module beside the running executable (the folder of /proc/self/exe),
// never one found through the environment or the working folder; empty when
// the executable's folder cannot be read.
std::string chart_module_path();

struct LoadedChartModule {
    const ChartDrawing* drawing = nullptr;  // nullptr when it did not load
    std::string message;                    // then why, naming the module
};
// Loads the module at `path` and asks it for its drawing. A module that
// loaded stays loaded for the rest of the process.
LoadedChartModule load_chart_module(const std::string& path);

// Registers the chart renderer (printing, the clipboard, pictures) and the
// chart box's view, loading the module at `path` the first time either is
// needed. When it does not load, the chart box shows why, and a print or a
// copy of the chart fails with the same message; the rest of the program is
// untouched.
void install_chart_module(const std::string& path = chart_module_path());

// The same with a drawing already linked into the executable.
void install_chart_drawing(const ChartDrawing& drawing);

}  // namespace tessaly::qtui
