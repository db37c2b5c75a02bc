#pragma once
// The chart control as a control of a form: a window of the forms layer holds
// it like any other control, and the Qt layer draws its chart (platform/qt,
// install_chart_renderer). The box owns the chart model; the program works on
// chart() and never on a widget.
//
// Header only: users link platform_forms and platform_chart.
#include <string>
#include <string_view>
#include <utility>

#include "platform/chart/chart.h"
#include "platform/forms/control.h"

namespace tessaly::chart {

class ChartBox : public forms::Control {
public:
    ChartBox(forms::Form& form, std::string name, int index) : forms::Control(form, std::move(name), index) {
        set_back_color(forms::kWhite);
    }
    std::string_view kind() const override { return "Graph"; }
    bool can_focus() const override { return false; }

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

private:
    Chart chart_;
};

}  // namespace tessaly::chart
