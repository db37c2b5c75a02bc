#pragma once
// The chart window "AlmGraph" (caption "ALM Graphs"; "Key Ratios Graphs" in
// the key-ratio program): a white child window that draws the chart of the
// chart request (chart_request.h) once, when it loads, and offers Close, Copy
// to Clipboard, the colour/monochrome switch, Print and Print to PDF.
//
// Both programs carry the window; each feeds it what its own state holds
// through a ChartWindowContext.
#include <functional>
#include <optional>
#include <string>

#include "platform/chart/chart_box.h"
#include "platform/forms/forms.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

struct ChartWindowContext {
    // Title of every message box.
    std::function<std::string()> app_title;
    // Reloads the statement (finance.dat) and gives the balance of a line
    // 1-119; the reload throws the runtime's error when it cannot be read.
    std::function<void()> read_finance_statement;
    std::function<rt::Long(int line)> finance_amount;
    // Shows SelectPrinter modally: the chosen printer's name, or nothing when
    // the choice was cancelled.
    std::function<std::optional<std::string>()> select_printer;
    // Shows the PDF dialog of the chart (not modal) and closes it again.
    std::function<void(const chart::Chart&)> show_graph_to_pdf;
    std::function<void()> close_graph_to_pdf;
    // The window's open flag: true from load to unload.
    std::function<void(bool)> set_open;
};

// Every button row stands at the top: five buttons 1800 x 500, 100 apart.
inline constexpr int kChartButtonWidth = 1800;
inline constexpr int kChartButtonHeight = 500;
inline constexpr int kChartButtonGap = 100;

inline constexpr const char* kShowInMonochrome = "&Show in Monochrome";
inline constexpr const char* kShowInColor = "&Show in Color";

// Why the chart could not be built, as the user reads it.
std::string no_chart_data_message(const std::string& file_name);
extern const char* const no_statement_message;

class AlmGraph : public forms::Form {
public:
    explicit AlmGraph(ChartWindowContext context);

    chart::ChartBox& Graph1;
    forms::CommandButton& Command1;  // "&Close"
    forms::CommandButton& Command2;  // "&Copy to Clipboard"
    forms::CommandButton& Command3;  // colour / monochrome
    forms::CommandButton& Command4;  // "&Print"
    forms::CommandButton& Command5;  // "Print to PD&F"

    chart::Chart& chart() { return Graph1.chart(); }

    // How the program shows the window: brought to the front when it is
    // loaded already (with the chart it has); otherwise loaded, and shown
    // only when its chart could be built. False when nothing is shown.
    bool open();
    // The chart of the request was built at the last load.
    bool chart_ready() const { return chart_ready_; }

    // Public members of the load, by chart kind.
    void A_Locate_Controls();
    void load_nii_or_ni_plot();
    void load_income_plot();
    void load_finance_plot();
    void load_kr_pie_plot();
    void load_kr_line_plot();

    // The buttons' actions.
    void copy_to_clipboard();
    void switch_colour();
    void print_chart();
    void print_to_pdf();

private:
    void form_load();
    void form_unload();
    void start_chart();
    void add_line_series(int count);
    std::string title() const;

    ChartWindowContext context_;
    bool chart_ready_ = false;
};

}  // namespace tessaly::common
