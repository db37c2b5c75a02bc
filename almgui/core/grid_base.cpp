/*
 * Gives grid screens their common life cycle, with helpers for rows, key movement and window size.
 * The form's load event runs GridBase::load, which fills the screen, then marks it open and
 * unchanged; typing in a sheet marks it changed; unload closes dependents, asks about changes and
 * tells the open-screens follower. Two tables are keyed by window name: one points at the screen
 * built last under a name, the other owns the screens the program opens. set_save_control must
 * come before the first load or edit, as both use the save control.
 */
#include "almgui/core/grid_base.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/command_hooks.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

using grid::Cell;

// ---- The current row ---------------------------------------------------------

void clear_row_highlight(grid::Sheet& g) {
    // Without rows the block would end above its first row. Row 0 lies outside it, while column 0
    // is recoloured too.
    if (g.max_rows() < 1) return;
    g.recolor(grid::Block{0, 1, g.max_cols(), g.max_rows()}, grid::kYellow, grid::kWhite);
}

// Clears the old row first, so one row at most is lit; a row out of range, such as 0, only clears.
void highlight_grid_row(grid::Sheet& g, int row) {
    clear_row_highlight(g);
    if (row < 1 || row > g.max_rows()) return;
    g.recolor(grid::Block{0, row, g.max_cols(), row}, grid::kWhite, grid::kYellow);
}

// ---- The key walk -----------------------------------------------------------

int next_row_where(const grid::Sheet& g, int row, int step, const std::function<bool(int)>& takes) {
    // Starts one step away, so row itself is not tested: from row 3 with step -1 it tests 2 and 1,
    // then gives 0. The step must not be 0, which would test the same row again and again.
    for (int r = row + step; r >= 1 && r <= g.max_rows(); r += step)
        if (takes(r)) return r;
    return 0;
}

// Unlike next_row_where this tests row itself, and it gives last without testing it: from 2 with
// last 5 and no match, the answer is 5.
int row_from_where(int row, int last, const std::function<bool(int)>& takes) {
    while (row < last && !takes(row)) ++row;
    return row;
}

// Moves right, then to column 1 of the next row. On the last row it wraps within that row: with 4
// rows and last_col 3, column 3 of row 4 leads to column 1 of row 4. col and row change only when
// a cell is found.
bool walk_to_next_input_cell(const grid::Sheet& g, int& col, int& row, int last_col) {
    const int rows = g.max_rows();
    const int last = std::max(last_col, 1);
    int r = row, c = col;
    // A grid of nothing but static cells must not walk forever.
    for (int steps = 0; steps <= rows * last + 1; ++steps) {
        ++c;
        if (c > last) {
            r = std::min(r + 1, rows);
            c = 1;
        }
        // A locked (grey) cell takes no entry either: the walk passes it.
        if (g.cell_type(c, r) != grid::CellType::StaticText && !g.locked(c, r)) {
            col = c;
            row = r;
            return true;
        }
    }
    return false;
}

// ---- The window fitted to its grid --------------------------------------------

FittedGrid fit_window_to_grid(const grid::Sheet& g, const WindowFit& fit) {
    double width_units = 0, height_units = 0;
    for (int c = 0; c <= g.max_cols(); ++c) width_units += g.col_width(c);
    for (int r = 0; r <= g.max_rows(); ++r) height_units += g.row_height(r);
    // Snapped first, so that a product meant to end in .5 is not taken for
    // a hair below or above it.
    auto twips = [](double v) { return static_cast<long>(rt::clng(std::round(v * 1e6) / 1e6)); };
    const long needed_w = twips(width_units * fit.twips_per_width_unit);
    const long needed_h = twips(height_units * grid::kTwipsPerHeightUnit);
    const long screen_w = forms::screen().width();
    const long screen_h = forms::screen().height();

    FittedGrid out;
    out.window_width = std::min<long>(needed_w + fit.extra_width, screen_w - fit.screen_width_margin);
    out.window_height = std::min<long>(needed_h + fit.extra_height, screen_h - fit.screen_height_margin);
    out.window_left = rt::clng((screen_w - out.window_width) / 2.0);
    // On a screen 12000 high, a window 9500 high gets top 500; one 6000 high would get 2250 and is
    // held at 1000.
    out.window_top = std::min<long>(rt::clng((screen_h - 1500 - out.window_height) / 2.0), 1000);
    const bool width_fits = out.window_width >= needed_w + fit.extra_width;
    const bool height_fits = out.window_height >= needed_h + fit.extra_height;

    // The sides cross over: a height that was cut brings a vertical bar, which takes width, so the
    // grid gets wider. With 5000 needed, extra_width 300, scroll_bar_room 250 and only the height
    // cut, the window is 5300 wide, the grid 5250 and its left 25.
    out.grid_width = out.window_width - fit.extra_width + (height_fits ? 0 : fit.scroll_bar_room);
    out.grid_height = out.window_height - fit.extra_height + (width_fits ? 0 : fit.scroll_bar_room);
    if (width_fits && height_fits)
        out.bars = grid::ScrollBars::None;
    else if (height_fits)
        out.bars = grid::ScrollBars::Horizontal;
    else if (width_fits)
        out.bars = grid::ScrollBars::Vertical;
    else
        out.bars = grid::ScrollBars::Both;
    out.grid_left = rt::clng((out.window_width - out.grid_width) / 2.0);
    return out;
}

// ---- The base ---------------------------------------------------------------------

namespace {

// The screen object of each window built last: the one its window name
// reaches (a form name stands for one form at a time).
std::map<std::string, GridBase*>& live_grids() {
    static std::map<std::string, GridBase*> screens;
    return screens;
}

}  // namespace

GridBase* live_grid_of(const std::string& window) {
    const auto it = live_grids().find(window);
    return it == live_grids().end() ? nullptr : it->second;
}

GridBase::GridBase(const std::string& form_name, Screen id, const std::string& caption, GridWords words)
    : form_(std::make_unique<forms::Form>(form_name, forms::FormKind::MdiChild)), id_(id), words_(std::move(words)) {
    form_->set_caption(caption);
    if (const char* key = help_key_of(form_name)) form_->set_link_topic(key);
    form_->on_load = [this] { load(); };
    form_->on_unload = [this](bool& cancel) { unload(cancel); };
    live_grids()[form_name] = this;
}

GridBase::~GridBase() {
    const auto it = live_grids().find(form_->name());
    // A newer screen of the same name may hold the entry by now, and that one must stay.
    if (it != live_grids().end() && it->second == this) live_grids().erase(it);
    if (form_->loaded()) {
        // The program is going: nothing is asked any more, and the screen's
        // own parts are gone already, so no event of the unload reaches them.
        form_->on_unload = nullptr;
        form_->on_query_unload = nullptr;
        form_->on_activate = nullptr;
        form_->on_deactivate = nullptr;
        form_->on_resize = nullptr;
        for (const auto& c : form_->controls()) {
            c->on_got_focus = nullptr;
            c->on_lost_focus = nullptr;
            c->on_key_down = nullptr;
            c->on_key_press = nullptr;
            c->on_key_up = nullptr;
        }
        for (grid::Sheet* g : sheets_) {
            g->on_change = nullptr;
            g->on_edit_change = nullptr;
            g->on_click = nullptr;
            g->on_leave_cell = nullptr;
        }
        form_->unload();
        // With on_unload gone the closing prompt does not clear the flags, so it is done here.
        part_open[id_] = false;
        part_changed[id_] = false;
    }
}

grid::Sheet& GridBase::add_sheet(const std::string& name) {
    grid::Sheet& g = form_->add<grid::Sheet>(name);
    sheets_.push_back(&g);
    // Typing is a change at once, before the cell takes it: Save and its
    // access key then save what was typed.
    g.on_edit_change = [this](int, int) { set_changed(); };
    return g;
}

// With saves_unchanged, Save is enabled right after loading and save_click writes even without an
// edit.
void GridBase::set_save_control(forms::Control& save, bool saves_unchanged) {
    save_ = &save;
    saves_unchanged_ = saves_unchanged;
}

forms::CommandButton& GridBase::add_close_button(const std::string& name) {
    forms::CommandButton& close = form_->add<forms::CommandButton>(name);
    close.set_caption("&Close");
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };
    return close;
}

void GridBase::open() { show_unless_load_failed(*form_, load_failed_); }

bool GridBase::close() { return !form_->loaded() || form_->unload(); }

void GridBase::set_changed() {
    part_changed[id_] = true;
    save_->set_enabled(true);
}

// A failed load leaves the screen unmarked as open, which is how unload knows to let the window go
// without a question. The pointer is reset before the message, so that the user does not answer it
// under an hourglass.
void GridBase::load() {
    load_failed_ = false;
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    try {
        load_screen();
    } catch (const rt::RuntimeError& e) {
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        load_failed_ = true;
        tell(load_failure_heading() + e.what());
        return;
    }
    save_->set_enabled(saves_unchanged_);
    loaded();
    part_open[id_] = true;
    // Comes after the filling, so that changes made by load_screen or loaded() do not count as
    // edits.
    part_changed[id_] = false;
    open_screens_changed();
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

void GridBase::unload(bool& cancel) {
    if (!part_open[id_]) return;  // a load that failed: nothing to keep
    // Dependents go first: if they do not all close, this screen stays open too, and
    // close_cancelled stops a close-all.
    if (!close_dependents()) {
        cancel = true;
        close_cancelled = true;
        return;
    }
    // Taken now, because closing_prompt clears the changed flag when the screen closes.
    const bool had_changes = changed();
    closing_prompt(id_, closing_question(), [this] { return write_for_closing(); }, cancel, [this] { refocus(); });
    if (cancel) return;
    closed(had_changes);
    open_screens_changed();
}

void GridBase::refocus() {
    if (refocus_sheet_) refocus_sheet_->set_focus();
}

void GridBase::open_screens_changed() { follow_open_screens(); }

void GridBase::save_click() {
    if (saves_unchanged_ || changed()) {
        forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
        const bool written = write_for_save();
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        // A save that did not write keeps the edits flagged, so closing still asks.
        if (written) {
            save_->set_enabled(false);
            part_changed[id_] = false;
        }
    }
    refocus();
}

// ---- The program's grid screens ---------------------------------------------------

namespace {

std::map<std::string, std::unique_ptr<GridBase>>& program_grids() {
    // Built after the live table, so it is gone before the screens it
    // destroys leave that table.
    live_grids();
    static std::map<std::string, std::unique_ptr<GridBase>> screens;
    return screens;
}

}  // namespace

GridBase* program_grid_of(const std::string& window) {
    const auto it = program_grids().find(window);
    return it == program_grids().end() ? nullptr : it->second.get();
}

void destroy_program_grid(const std::string& window) {
    const auto it = program_grids().find(window);
    if (it == program_grids().end()) return;
    // Read before the erase, which destroys the screen. The flags are cleared afterwards because
    // the destructor does so only for a loaded form.
    const Screen id = it->second->screen_id();
    program_grids().erase(it);
    part_open[id] = false;
    part_changed[id] = false;
}

void open_program_grid(const std::string& window, const std::function<std::unique_ptr<GridBase>()>& make) {
    // The reference stays valid even if make adds other entries, as a std::map does not move its
    // elements. Only an empty slot runs make, which must not give null.
    std::unique_ptr<GridBase>& screen = program_grids()[window];
    if (!screen) screen = make();
    screen->open();
}

ScreenModule grid_base_module(const std::string& window, std::function<std::unique_ptr<GridBase>()> make) {
    ScreenModule m;
    m.window = window;
    m.grid = make;
    m.open = [window, make] { open_program_grid(window, make); };
    // A window name without a Screen id gets no closer. The closer looks in the live table, so it
    // closes the screen built last under the name and counts a missing one as closed.
    if (const std::optional<Screen> id = screen_of(window))
        m.closers = {{CloseSlot::of(*id), ScreenCloser{{}, [window] {
                                                            GridBase* s = live_grid_of(window);
                                                            return s ? close_form(s->form()) : CloseResult::Closed;
                                                        }}}};
    return m;
}

}  // namespace tessaly::alm
