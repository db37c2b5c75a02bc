#pragma once
// The chart selections: a grid of tick boxes over the lines a chart can show,
// a chart title and buttons that open the chart window on the ticked lines.
// The statement pie selection (FinancePlots) lists the 119 statement lines
// under their group titles; the income line selection (IncomePlots) the six
// lines of the income simulation. The ticks are kept per scenario in a selection
// file that closing the window writes and opening it reads back.
#include <memory>
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

inline constexpr const char* no_graphs_selected_message = "No graphs selected.";
inline constexpr const char* graph_limit_message = "Graph limit is 13.";
inline constexpr int graph_title_max_length = 40;

// What one member of the family is made of.
struct ChartSelectionKind {
    Screen screen;
    const char* window;
    const char* caption;
    const char* corner_text;
    const char* first_title;
    const char* selection_file;
    int rows;
    grid::ScrollBars scroll_bars;
};

class ChartSelection {
public:
    explicit ChartSelection(const ChartSelectionKind& kind);
    virtual ~ChartSelection() = default;
    ChartSelection(const ChartSelection&) = delete;
    ChartSelection& operator=(const ChartSelection&) = delete;

    forms::Form& form() { return *form_; }
    grid::Sheet& vaSpread1() { return *grid_; }
    forms::TextBox& Text1() { return *text1_; }
    forms::Label& Label1() { return *label1_; }
    forms::CommandButton& Command1() { return *command1_; }
    forms::CommandButton& Command2() { return *command2_; }
    forms::CommandButton& Command3() { return *command3_; }

    void B_set_cell_properties();
    void D_set_headers();
    void set_title_row(const std::string& title);
    void set_next_plot_rows(Integer count);
    void get_last_set_of_graphs(const std::string& file_name);
    void define_plots_requested(Integer& cancel);
    void save_plots_selected(const std::string& file_name);

    // The series number of a tick-box row (0 on a title row).
    int series_of_row(int row) const;
    bool ticked(int row) const;

protected:
    virtual void A_Locate_Controls() = 0;
    virtual void fill_titles() = 0;
    virtual void fill_rows() = 0;
    // Collects the ticks; false when none (or too many) were ticked.
    bool request_chart(Integer mode, const char* axis_title);

    const ChartSelectionKind& kind_;
    int next_row_ = 1;
    int next_series_ = 1;

private:
    void load();
    void unload();
    // Walks the tick boxes into graph_series; a limit above 13 keeps counting
    // past the 13th (to refuse the request), otherwise the walk stops at 13.
    void collect_ticks(bool stop_at_limit);
    bool is_tick_box(int row) const;

    std::unique_ptr<forms::Form> form_;
    grid::Sheet* grid_ = nullptr;
    forms::TextBox* text1_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::CommandButton* command1_ = nullptr;
    forms::CommandButton* command2_ = nullptr;
    forms::CommandButton* command3_ = nullptr;
};

// The statement pie selection (window FinancePlots).
class FinancePlots : public ChartSelection {
public:
    FinancePlots();
    void A_Locate_Controls() override;
    void C_get_financial_plot_titles();
    void load_finance_selections();
    void clear_selections();

protected:
    void fill_titles() override { C_get_financial_plot_titles(); }
    void fill_rows() override { load_finance_selections(); }
};

inline constexpr int finance_plot_rows = 137;

// The income line selection (window IncomePlots): up to six lines of the
// engine's income.grf over 3 or 5 years.
class IncomePlots : public ChartSelection {
public:
    IncomePlots();
    void A_Locate_Controls() override;
    void C_get_income_plot_titles();
    void E_set_income_plot_info();
    void load_income_selections();
    void plot_years(int years);

protected:
    void fill_titles() override { C_get_income_plot_titles(); }
    void fill_rows() override {
        E_set_income_plot_info();
        load_income_selections();
    }
};

inline constexpr int income_plot_rows = 6;
inline constexpr const char* shocked_income_note = "* = Shocked Income";

IncomePlots& income_plots();
void destroy_income_plots();

// The window object (built on first use), and dropping it (tests).
FinancePlots& finance_plots();
void destroy_finance_plots();

ScreenModule finance_plots_module();
ScreenModule income_plots_module();

}  // namespace tessaly::alm
