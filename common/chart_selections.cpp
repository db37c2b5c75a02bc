/*
 * Builds a window of tick boxes and turns its ticks into the shared chart request. The grid cells
 * hold the state: a series is the nth tick box from the top, and collecting, row lookup and
 * reading the selection file all count it that way. Loading lays out the grid, lets the subclass
 * fill titles and rows, then marks the window open. A chart request and the save on closing both
 * go through collect_ticks, so both overwrite graph_series and its count.
 */
#include "common/chart_selections.h"

#include <optional>

#include "common/chart_request.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

namespace {

constexpr int kTickColumn = 1;

}  // namespace

// The kind is kept by reference, not copied, so it must outlive the window; load and unload write
// its open flag through it.
ChartSelection::ChartSelection(const ChartSelectionKind& kind)
    : kind_(kind), form_(std::make_unique<forms::Form>(kind.window, forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_link_topic(kind.help_key);
    f.set_back_color(grid::kWhite);
    label1_ = &f.add<forms::Label>("Label1");
    label1_->set_caption("Graph Title:");
    text1_ = &f.add<forms::TextBox>("Text1");
    text1_->set_back_color(grid::kWhite);
    grid_ = &f.add<grid::Sheet>("vaSpread1");
    // Captions and order of the buttons are each member's (its layout).
    command3_ = &f.add<forms::CommandButton>("Command3");
    command2_ = &f.add<forms::CommandButton>("Command2");
    command1_ = &f.add<forms::CommandButton>("Command1");
    command1_->set_caption("&Close");
    command1_->on_click = [this] { form_->unload(); };

    grid_->on_button_clicked = [this](int col, int row, int) {
        if (!grid_->valid(col, row) || grid_->cell_type(col, row) != grid::CellType::CheckBox) return;
        grid_->set_active_cell(col, row);
        grid_->set_text(col, row, grid_->value(col, row) != "0" ? "Yes" : "");
    };
    // Cutting the text may raise the change event again, but by then the length is within the
    // limit, so the handler does nothing more.
    text1_->on_change = [this] {
        if (static_cast<int>(text1_->text().size()) > graph_title_max_length)
            text1_->set_text(text1_->text().substr(0, graph_title_max_length));
    };
    text1_->on_got_focus = [this] {
        text1_->set_sel_start(0);
        text1_->set_sel_length(static_cast<int>(text1_->text().size()));
    };
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool&) { unload(); };
}

void ChartSelection::exclaim(const std::string& text) const {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, kind_.app_title ? kind_.app_title() : "");
}

// The order matters: every row starts as a tick box, the titles must be there before fill_rows
// copies them into the grid, and set_title_row then takes single rows out of the count.
void ChartSelection::load() {
    A_Locate_Controls();
    B_set_cell_properties();
    fill_titles();
    D_set_headers();
    form_->set_caption(kind_.caption);
    fill_rows();
    kind_.open = true;
}

void ChartSelection::unload() {
    try {
        save_plots_selected(kind_.selection_file);
    } catch (const rt::RuntimeError& e) {
        // The window closes all the same: the ticks are only a convenience.
        exclaim("The graph selections could not be saved:\n" + std::string(e.what()));
    }
    kind_.open = false;
}

void ChartSelection::B_set_cell_properties() {
    grid_->set_max_cols(1);
    grid_->set_max_rows(kind_.rows);
    grid_->set_scroll_bars(kind_.scroll_bars);
    grid_->set_col_width(0, 28);
    grid_->set_col_width(1, 10);
    const int last = grid_->max_rows();
    grid_->update(grid::Block{0, 0, 0, last}, [](grid::Cell& c) {
        c.make_static();
        c.h_align = grid::HAlign::Left;
        c.word_wrap = true;
        c.shadow = false;
    });
    // The block includes row 0, so the header cell is a tick box too until D_set_headers makes it
    // static; that is why the headers come second.
    grid_->update(grid::Block{kTickColumn, 0, kTickColumn, last}, [](grid::Cell& c) {
        c.make_check_box();
        c.set_checked(false);
        c.h_align = grid::HAlign::Center;
    });
}

void ChartSelection::D_set_headers() {
    grid_->set_row_height(0, 20);
    grid_->set_text(0, 0, kind_.corner_text);
    grid_->update(kTickColumn, 0, [](grid::Cell& c) {
        c.make_static();
        c.h_align = grid::HAlign::Left;
        c.word_wrap = true;
        c.shadow = false;
        c.set_text("Plot?");
    });
}

// Making the cell static is what takes the row out of the series numbering, since is_tick_box goes
// by the cell type.
void ChartSelection::set_title_row(const std::string& title) {
    const int row = next_row_++;
    grid_->set_row_height(row, 25);
    grid_->set_text(0, row, "\n" + title);
    grid_->update(kTickColumn, row, [](grid::Cell& c) {
        c.make_static();
        c.set_text("");
    });
}

// Takes the next rows and the next series numbers together, skipping neither, so the title shown
// in a row belongs to the number series_of_row counts for it. A series number past the end of
// graph_series_titles throws from at().
void ChartSelection::set_next_plot_rows(rt::Integer count) {
    for (rt::Integer i = 0; i < count; ++i) {
        const int row = next_row_++;
        const int series = next_series_++;
        grid_->set_text(0, row, graph_series_titles.at(static_cast<size_t>(series)));
    }
}

bool ChartSelection::is_tick_box(int row) const {
    return grid_->cell_type(kTickColumn, row) == grid::CellType::CheckBox;
}

bool ChartSelection::ticked(int row) const { return is_tick_box(row) && grid_->value(kTickColumn, row) == "1"; }

// With a title in row 1, lines in rows 2 and 3 and a title in row 4, row 5 is series 3 and row 4
// gives 0. Rows outside the grid also give 0.
int ChartSelection::series_of_row(int row) const {
    if (row < 1 || row > grid_->max_rows() || !is_tick_box(row)) return 0;
    int series = 0;
    for (int r = 1; r <= row; ++r)
        if (is_tick_box(r)) ++series;
    return series;
}

// Reads a count and then that many series numbers, ticking the boxes in one pass down the grid. It
// counts tick boxes as they stand, so the title rows must be set before the call. For the numbers
// 2 and 5 it ticks the second box, then goes on from the next row to the fifth. Each round moves
// down or ends the loop, so a wrong count cannot keep it running.
void ChartSelection::get_last_set_of_graphs(const std::string& file_name) {
    std::optional<rt::TextReader> in;
    try {
        in.emplace(open_data_file_in(file_name));
    } catch (const rt::RuntimeError&) {
        return;  // never saved: nothing ticked
    }
    const int last = grid_->max_rows();
    try {
        rt::Integer n = in->input_integer();
        int row = 0;
        int counter = 0;
        // Only downwards: a number below the one before it is not found.
        while (n != 0) {
            const rt::Integer s = in->input_integer();
            --n;
            if (row >= last) break;
            bool found = false;
            while (row < last) {
                ++row;
                if (!is_tick_box(row)) continue;
                if (++counter == s) {
                    grid_->set_value(kTickColumn, row, "1");
                    grid_->set_text(kTickColumn, row, "Yes");
                    found = true;
                    break;
                }
            }
            if (!found) break;
        }
    } catch (const rt::RuntimeError&) {
        // What was ticked before the file gave out stays ticked.
    }
}

// Only ticked rows are stored, but every tick box raises the series number. At a 14th tick nothing
// more is stored: the count either stays at 13 (saving) or becomes 14 (a request), which
// define_plots_requested takes as too many.
void ChartSelection::collect_ticks(bool stop_at_limit) {
    graph_series_count = 0;
    int series = 0;
    for (int row = 1; row <= grid_->max_rows(); ++row) {
        if (!is_tick_box(row)) continue;
        ++series;
        if (grid_->value(kTickColumn, row) != "1") continue;
        if (graph_series_count == kMaxChartSeries) {
            if (!stop_at_limit) ++graph_series_count;
            break;
        }
        graph_series[static_cast<size_t>(++graph_series_count)] = static_cast<rt::Integer>(series);
    }
}

void ChartSelection::define_plots_requested(rt::Integer& cancel) {
    collect_ticks(false);
    cancel = 0;
    if (graph_series_count == 0) {
        exclaim(no_graphs_selected_message);
        cancel = -1;
    } else if (graph_series_count > kMaxChartSeries) {
        exclaim(graph_limit_message);
        cancel = -1;
    }
}

// The numbers are written in rising order, which get_last_set_of_graphs relies on.
void ChartSelection::save_plots_selected(const std::string& file_name) {
    collect_ticks(true);
    rt::TextWriter out = open_data_file_out(file_name);
    out.print(graph_series_count).end_line();
    for (int i = 1; i <= graph_series_count; ++i) out.print(graph_series[static_cast<size_t>(i)]).end_line();
    out.close();
}

// A refusal leaves mode and titles as they were, though the series and their count have already
// been replaced. The data file name, labels and periods are not set here.
bool ChartSelection::request_chart(rt::Integer mode, const char* axis_title) {
    rt::Integer cancel = 0;
    define_plots_requested(cancel);
    if (cancel != 0) return false;
    graph_mode = mode;
    graph_title = text1_->text();
    graph_axis_title = axis_title;
    return true;
}

}  // namespace tessaly::common
