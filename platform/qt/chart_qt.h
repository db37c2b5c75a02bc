#pragma once
// Qt side of the chart control: a chart model drawn with Qt Charts, in a
// widget, on a printer's painter, as a picture and on the clipboard. Needs a
// QApplication (Qt Charts draws through the graphics view). The programs
// load this drawing as a module (platform/qt/chart_drawing.h, chart_module.cpp);
// what links it in installs it with install_chart_renderer().
#include <QChartView>

#include "platform/chart/chart.h"
#include "platform/qt/chart_drawing.h"

namespace tessaly::qtui {

// The drawing: its renderer and the widget of a form's chart box.
const ChartDrawing& linked_chart_drawing();

// Registers the drawing linked into the executable with tessaly::chart
// (printing, clipboard, pictures) and as the chart box's view ("Graph").
// Idempotent. Inline: the module holds the drawing only, never the
// program's side of it.
inline void install_chart_renderer() { install_chart_drawing(linked_chart_drawing()); }

// A new QChart drawn as the model says (caller owns it).
QChart* build_qchart(const chart::Chart& model);

// Lays the category labels of a line chart's x axis out for the chart's
// present size: flat when each fits its share of the plot's width, upright
// when it does not, and only every n-th when even upright they would crowd.
// A label is never cut. Call once the chart has its geometry.
void fit_category_labels(QChart* chart);

// Shows a chart model and rebuilds itself on each draw() of the model. Once
// the model is gone (a closed form's widget waiting for its deletion) it is
// never rebuilt and its end leaves the model alone.
class ChartWidget : public QChartView {
    Q_OBJECT
public:
    explicit ChartWidget(chart::Chart& model, QWidget* parent = nullptr);
    ~ChartWidget() override;
    chart::Chart& model() const { return model_; }
    // How many times the widget was rebuilt from its model.
    int rebuilds() const { return rebuilds_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    chart::Chart& model_;
    chart::Chart::Watch watch_;
    int rebuilds_ = 0;
};

}  // namespace tessaly::qtui
