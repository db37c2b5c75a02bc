#pragma once
// Qt side of the chart control: a chart model drawn with Qt Charts, in a
// widget, on a printer's painter, as a picture and on the clipboard. Needs a
// QApplication (Qt Charts draws through the graphics view).
#include <QChartView>

#include "platform/chart/chart.h"

namespace tessaly::qtui {

// Registers the Qt Charts renderer with tessaly::chart (printing, clipboard,
// pictures) and the widget of a form's chart box ("Graph"). Idempotent.
void install_chart_renderer();

// A new QChart drawn as the model says (caller owns it).
QChart* build_qchart(const chart::Chart& model);

// Shows a chart model and rebuilds itself on each draw() of the model. The
// model must outlive the widget.
class ChartWidget : public QChartView {
    Q_OBJECT
public:
    explicit ChartWidget(chart::Chart& model, QWidget* parent = nullptr);
    ~ChartWidget() override;
    chart::Chart& model() const { return model_; }
    // How many times the widget was rebuilt from its model.
    int rebuilds() const { return rebuilds_; }

private:
    void rebuild();
    chart::Chart& model_;
    int watch_id_ = 0;
    int rebuilds_ = 0;
};

}  // namespace tessaly::qtui
