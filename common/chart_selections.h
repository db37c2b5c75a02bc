#pragma once
// The chart selections: a grid of tick boxes over the lines a chart can show,
// a chart title and buttons that open the chart window on the ticked lines.
// Each member of the family is a kind (its window, captions, selection file
// and rows) and a subclass that lays out its window and fills its rows; the
// ticks are kept in the member's selection file, which closing the window
// writes and opening it reads back. Both programs build their selections on
// it.
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/numbers.h"

namespace tessaly::common {

inline constexpr const char* no_graphs_selected_message = "No graphs selected.";
inline constexpr const char* graph_limit_message = "Graph limit is 13.";
inline constexpr int graph_title_max_length = 40;

// What one member of the family is made of.
struct ChartSelectionKind {
    // The window's open flag in the program: on from load to unload.
    bool& open;
    const char* window;
    // The window's link topic, from which the program's help finds its
    // help context.
    const char* help_key;
    const char* caption;
    const char* corner_text;
    const char* first_title;
    const char* selection_file;
    int rows;
    grid::ScrollBars scroll_bars;
    // Title of every message box.
    std::function<std::string()> app_title;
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
    void set_next_plot_rows(rt::Integer count);
    void get_last_set_of_graphs(const std::string& file_name);
    void define_plots_requested(rt::Integer& cancel);
    void save_plots_selected(const std::string& file_name);

    // The series number of a tick-box row (0 on a title row).
    int series_of_row(int row) const;
    bool ticked(int row) const;

protected:
    virtual void A_Locate_Controls() = 0;
    virtual void fill_titles() = 0;
    virtual void fill_rows() = 0;
    // Collects the ticks; false when none (or too many) were ticked.
    bool request_chart(rt::Integer mode, const char* axis_title);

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
    void exclaim(const std::string& text) const;

    std::unique_ptr<forms::Form> form_;
    grid::Sheet* grid_ = nullptr;
    forms::TextBox* text1_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::CommandButton* command1_ = nullptr;
    forms::CommandButton* command2_ = nullptr;
    forms::CommandButton* command3_ = nullptr;
};

}  // namespace tessaly::common
