/*
 * Runs a one-grid parameter screen from its descriptor: it builds the window, fits it to the grid,
 * fills the cells, follows clicks and edits and writes the data file. The constructors create the
 * controls and hook the grid's events; load_screen later walks the descriptor's steps, which call
 * the virtual methods a screen overrides. Edits reach on_change, which sets the changed flag, and
 * a save goes through write_for_save to the screen's own write(). The module's writers look the
 * screen up by window name at each call, so they hold no pointer to it.
 */
#include "almgui/param_frame/param_frame.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/param_frame/param_files.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

// ---- The fitted layout ------------------------------------------------------------

namespace {

constexpr long kButtonWidth = 1200;
constexpr long kButtonHeight = 400;

// Units times twips, rounded half to even; snapped first, so that a product
// meant to end in .5 is not taken for a hair below or above it.
long twips_of(double units, double twips_per_unit) {
    // For example, 101.4999999999 snaps to 101.5 and rounds to the even 102; without the snap it
    // would give 101.
    return rt::clng(std::round(units * twips_per_unit * 1e6) / 1e6);
}

double sum_of(const std::vector<double>& v) {
    double total = 0;
    for (double x : v) total += x;
    return total;
}

}  // namespace

// On a 12000 by 9000 screen with the default variant, a need of 9000 by 8000 gives a window 9000
// wide and 9000 - 2700 = 6300 high, at left 1500 and top 600. Only the height falls short, so the
// state is 2 and the grid takes 9000 - 370 = 8630 by 6300 - 2700 = 3600. The window then widens to
// 9500, which puts the grid at left 435, Save at 3300 and Close at 5000.
FittedLayout fitted_layout(const std::vector<double>& col_widths, const std::vector<double>& row_heights,
                           long screen_width, long screen_height, const FitVariant& v) {
    FittedLayout out;
    out.w0 = twips_of(sum_of(col_widths), v.twips_per_width_unit) + v.width_extra;
    out.h0 = twips_of(sum_of(row_heights), v.twips_per_height_unit) + v.height_extra;

    Place& w = out.window;
    w.width = std::min(out.w0, screen_width - v.screen_width_margin);
    w.left = rt::clng((screen_width - w.width) / 2.0);
    w.height = std::min(out.h0, screen_height - v.screen_height_margin);
    w.top = std::min<long>(rt::clng((screen_height - 1500 - w.height) / 2.0), 1000);

    // This has to be decided before the widening: a window 300 short of w0 would look wide enough
    // once 500 is added, and the grid would get no horizontal bar.
    const bool horizontal = w.width < out.w0;
    const bool vertical = w.height < out.h0;
    // The state is both the index into the room tables and the value cast to grid::ScrollBars, so
    // the weights 1 and 2 must keep matching that enum.
    const int state = (horizontal ? 1 : 0) + (vertical ? 2 : 0);
    out.bars = static_cast<grid::ScrollBars>(state);
    out.grid.width = w.width - v.grid_width_room[state];
    out.grid.height = w.height - v.grid_height_room[state];

    w.width += v.widening;
    out.grid.left = rt::clng((w.width - out.grid.width) / 2.0);
    out.grid.top = v.grid_top;

    // With the default variant the grid ends at height - 2200, or at height - 1970 with a
    // horizontal bar, so the buttons start 350 or 120 below it.
    out.save = {out.grid.left + rt::clng((out.grid.width - kButtonWidth - 500 - kButtonWidth) / 2.0), w.height - 1850,
                kButtonWidth, kButtonHeight};
    out.close = {out.save.left + kButtonWidth + 500, out.save.top, kButtonWidth, kButtonHeight};
    return out;
}

// Column 0 and row 0 count too, and the sheet's size, widths and heights must be set before this
// measures them.
FittedLayout fitted_layout(const grid::Sheet& g, const FitVariant& variant) {
    std::vector<double> widths, heights;
    for (int c = 0; c <= g.max_cols(); ++c) widths.push_back(g.col_width(c));
    for (int r = 0; r <= g.max_rows(); ++r) heights.push_back(g.row_height(r));
    return fitted_layout(widths, heights, forms::screen().width(), forms::screen().height(), variant);
}

// ---- The descriptor -------------------------------------------------------------

std::string closing_question_of(const ParamScreenSpec& spec) {
    switch (spec.prompt) {
        case PromptForm::TwoLines: return "Do you wish to save the changes in\n" + spec.prompt_title;
        case PromptForm::TrailingBlank:
            return "Do you wish to save the changes in \n" + spec.prompt_title + "\nbefore closing the screen?";
        case PromptForm::Common: break;
    }
    return "Do you wish to save the changes in\n" + spec.prompt_title + "\nbefore closing the screen?";
}

// Only the last dot counts: "a.b.dat" gives "a.b.tmp". A name without a dot is kept whole and gets
// ".tmp" added, since substr takes npos as "to the end".
std::string print_copy_of(const ParamScreenSpec& spec) {
    const size_t dot = spec.data_file.rfind('.');
    return spec.data_file.substr(0, dot) + ".tmp";
}

// ---- The screen ---------------------------------------------------------------------

ParamFrame::ParamFrame(const ParamFrameSpec& frame)
    : GridBase(frame.form, frame.id, frame.caption, frame.words),
      data_file_(frame.data_file),
      what_(frame.what),
      status_decides_(frame.status_decides) {
    form().set_max_button(frame.max_button);
    grid_ = &add_sheet(frame.grid_name);
    grid().set_tab_index(0);
    save_ = &add_save_button("Command2");
    save_->set_tab_index(1);
    close_ = &add_close_button("Command1");
    close_->set_tab_index(2);
    refocus_on(grid());
}

ParamFrame::~ParamFrame() = default;

// status_decides is left at its default of true, so a write() that sets status to -1 keeps the
// changes marked as unsaved.
ParamFrameSpec captioned_frame(const std::string& form, Screen id, const std::string& caption,
                               const std::string& data_file, const std::string& closing_question) {
    ParamFrameSpec f;
    f.form = form;
    f.id = id;
    f.caption = caption;
    f.max_button = false;
    f.data_file = data_file;
    f.what = caption;
    f.words = {closing_question, "The " + caption + " screen cannot be opened:\n"};
    return f;
}

// Status starts at 0 because a writer without checks never touches it. A write that ends with -1
// counts as failed when status_decides_ is set and as done when it is not.
bool ParamFrame::write_for_save() {
    Integer status = 0;
    const bool written = save_reporting(what_, [&] { write(data_file_, status); });
    return written && (!status_decides_ || status != -1);
}

namespace {

ParamFrameSpec frame_of(const ParamScreenSpec& spec) {
    ParamFrameSpec f;
    f.form = spec.window;
    f.id = spec.id;
    f.caption = spec.caption;
    f.max_button = spec.max_button;
    f.data_file = spec.data_file;
    f.what = spec.what;
    f.words = {closing_question_of(spec), "The screen " + spec.caption + " cannot be opened:\n"};
    f.status_decides = spec.save == SaveRule::StatusDecides;
    return f;
}

}  // namespace

// The opening steps are not run here: they are virtual, and the derived screen is not built yet.
ParamScreen::ParamScreen(const ParamScreenSpec& spec) : ParamFrame(frame_of(spec)), spec_(spec) {
    grid::Sheet& g = grid();
    g.on_click = [this](int c, int r) { on_click(c, r); };
    g.on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };
    g.on_change = [this](int c, int r) { on_change(c, r); };
}

ParamScreen::~ParamScreen() = default;

// This default calls write() itself and drops the status, so a screen whose write() checks its
// cells has to override it to get a copy without the checks.
void ParamScreen::write_for_print(const std::string& file_name) {
    Integer status = 0;
    write(file_name, status);
}

void ParamScreen::read_shared_tables() { read_finance_titles(); }

void ParamScreen::place_buttons(const Place& save, const Place& close) {
    save_button().move(static_cast<int>(save.left), static_cast<int>(save.top), static_cast<int>(save.width),
                static_cast<int>(save.height));
    close_button().move(static_cast<int>(close.left), static_cast<int>(close.top), static_cast<int>(close.width),
                 static_cast<int>(close.height));
}

FittedLayout ParamScreen::place_window_and_grid(const FitVariant& variant) {
    const FittedLayout lay = fitted_layout(grid(), variant);
    form().move(static_cast<int>(lay.window.left), static_cast<int>(lay.window.top),
                static_cast<int>(lay.window.width), static_cast<int>(lay.window.height));
    grid().set_scroll_bars(lay.bars);
    grid().move(static_cast<int>(lay.grid.left), static_cast<int>(lay.grid.top), static_cast<int>(lay.grid.width),
                static_cast<int>(lay.grid.height));
    return lay;
}

void ParamScreen::locate_controls() {
    const FittedLayout lay = place_window_and_grid();
    place_buttons(lay.save, lay.close);
}

// Steps run in the descriptor's order, and one it does not list is not run. A fault in the data
// file is kept until the cells, the active cell and the highlight are in place, and only then
// told.
void ParamScreen::load_screen() {
    std::string problem;
    for (OpeningStep step : spec_.opening) {
        switch (step) {
            case OpeningStep::ReadFinanceTitles: read_shared_tables(); break;
            case OpeningStep::CellProperties: set_cell_properties(); break;
            case OpeningStep::LocateControls: locate_controls(); break;
            case OpeningStep::Headers: set_headers(); break;
            case OpeningStep::ColumnSetup: set_columns(); break;
            case OpeningStep::DataFields: problem = set_data_fields(); break;
        }
    }
    grid().set_active_cell(spec_.first_col, spec_.first_row);
    highlight_grid_row(grid(), spec_.first_row);
    if (!problem.empty()) tell(param_file_message(spec_.data_file, problem));
}

void ParamScreen::on_click(int col, int row) {
    if (spec_.click.needs_open_flag && !part_open[spec_.id]) return;
    grid::Sheet& g = grid();
    if (spec_.click.as_clicked) {
        // The cell first, then its row.
        g.set_active_cell(std::max(col, 1), std::max(row, 1));
        highlight_grid_row(g, g.active_row());
        return;
    }
    // The upper limit is raised to first_row because std::clamp needs its low bound not to exceed
    // its high one, which a grid with fewer rows would break. With the default rule a click on
    // cell (0, 0) lands on column 2, row 1.
    const int r = std::clamp(row, spec_.click.first_row, std::max(g.max_rows(), spec_.click.first_row));
    highlight_grid_row(g, r);
    int c = std::max(col, spec_.click.first_col);
    if (spec_.click.last_col > 0) c = std::min(c, spec_.click.last_col);
    g.set_active_cell(c, r);
}

void ParamScreen::on_leave_cell(int new_col, int new_row) {
    // The focus leaving the grid moves nothing.
    if (new_col < 0) return;
    highlight_grid_row(grid(), new_row);
}

void ParamScreen::on_change(int col, int row) {
    // With edits_need_open_flag, a change that arrives before the screen counts as open, such as
    // one from filling the cells, marks nothing.
    if (spec_.change_by_handler_only || (spec_.edits_need_open_flag && !part_open[spec_.id])) return;
    set_changed();
    cell_changed(col, row);
}

// ---- The module -----------------------------------------------------------------------

ParamScreen* open_param_screen(const std::string& window) {
    // The cast gives null both for a window without a live screen and for a grid screen of another
    // kind.
    auto* screen = dynamic_cast<ParamScreen*>(live_grid_of(window));
    return screen && screen->is_open() ? screen : nullptr;
}

ScreenModule param_screen_module(const ParamScreenSpec& spec, std::function<std::unique_ptr<ParamScreen>()> make) {
    ScreenModule m = grid_base_module(spec.window, [make]() -> std::unique_ptr<GridBase> { return make(); });
    const std::string window = spec.window;
    // When the screen is not open nothing is written and the status stays as the caller set it.
    m.writer = [window](const std::string& file_name, Integer& status) {
        if (ParamScreen* s = open_param_screen(window)) s->write(file_name, status);
    };
    m.print_writer = [window](const std::string& file_name, Integer&) {
        if (ParamScreen* s = open_param_screen(window)) s->write_for_print(file_name);
    };
    return m;
}

}  // namespace tessaly::alm
