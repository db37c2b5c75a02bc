#pragma once
// What every grid screen shares, whatever its family (the holdings grids,
// the statement grids, the parameter grids): a child window built at
// its first opening, its sheets, the current-row highlight, the key walk
// helpers, the window fitted to its grid, the open and changed flags, Save,
// Close and the closing prompt, and the module that joins it to the program.
// A family adds its rows and files on top; a screen adds its cells and rules.
//
// The highlight is a colour of the cells, not a separate mark: moving it
// turns only yellow cells white and only white cells yellow, so red, grey and
// the other colours the rules gave survive it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// ---- The current row ---------------------------------------------------------
// Every yellow cell of the data rows white.
void clear_row_highlight(grid::Sheet& g);
// Every yellow cell white, then every white cell of `row` yellow, the row
// heading included (a row outside the grid highlights nothing).
void highlight_grid_row(grid::Sheet& g, int row);

// ---- The key walk -----------------------------------------------------------
// The nearest row after `row` (step +1) or before it (step -1) that `takes`
// accepts; 0 when there is none.
int next_row_where(const grid::Sheet& g, int row, int step, const std::function<bool(int)>& takes);
// From `row` down to `last`: the first row that `takes` accepts, else `last`
// (a click on a caption lands on the input row below it).
int row_from_where(int row, int last, const std::function<bool(int)>& takes);
// Enter and Right: the next cell, left to right up to `last_col` and then on
// the next row (the last row wraps onto itself), that is neither static text
// nor locked.
// False, with col and row left alone, when a whole walk finds none.
bool walk_to_next_input_cell(const grid::Sheet& g, int& col, int& row, int last_col);

// ---- The window fitted to its grid --------------------------------------------
// How a window is fitted to its grid (twips): the window is the grid's needed
// size plus the extra, kept inside the screen less the margins; a scroll bar
// gives the grid scroll_bar_room more in the other direction. The needed size
// is rounded half to even.
struct WindowFit {
    double twips_per_width_unit = grid::kTwipsPerWidthUnit;
    int extra_width = 1000;
    int extra_height = 2700;
    int scroll_bar_room = 250;
    int screen_width_margin = 600;
    int screen_height_margin = 2700;
};

struct FittedGrid {
    long window_left = 0, window_top = 0, window_width = 0, window_height = 0;
    long grid_left = 0, grid_width = 0, grid_height = 0;
    grid::ScrollBars bars = grid::ScrollBars::None;
};
// The fit of a sheet's columns and rows, as they stand, on the screen: the
// window centred across it and at most 1000 twips from its top.
FittedGrid fit_window_to_grid(const grid::Sheet& g, const WindowFit& fit);

// ---- The base ---------------------------------------------------------------------
// The words of a screen that keeps them for its life.
struct GridWords {
    std::string closing_question{};
    // Before the error when the screen's files cannot be read.
    std::string load_failure_heading{};
};

class GridBase {
public:
    virtual ~GridBase();
    GridBase(const GridBase&) = delete;
    GridBase& operator=(const GridBase&) = delete;

    forms::Form& form() { return *form_; }
    Screen screen_id() const { return id_; }
    // The screen's sheets in their tab order.
    const std::vector<grid::Sheet*>& sheets() const { return sheets_; }
    forms::Control& save_control() { return *save_; }

    // Shows the screen, loading it first when it is not open. Files that
    // cannot be read are reported and the screen does not open.
    void open();
    // Unloads through the closing prompt; true when the screen is closed.
    bool close();
    bool is_open() const { return part_open[id_] && form_->loaded(); }
    bool changed() const { return part_changed[id_]; }
    // Any edit: changed, Save enabled.
    void set_changed();
    // The closing prompt's question, as the user reads it; by default the
    // one the screen was built with.
    virtual std::string closing_question() const { return words_.closing_question; }
    // What the Save button runs: writes (only with changes, unless the
    // screen saves without them), and clears the changed flag and greys
    // Save only once the screen's files were written.
    void save_click();

protected:
    GridBase(const std::string& form_name, Screen id, const std::string& caption, GridWords words = {});
    // A sheet of the form, added in tab order.
    grid::Sheet& add_sheet(const std::string& name);
    // The button Save is; `saves_unchanged`: it writes, and stays enabled,
    // whether or not anything changed.
    void set_save_control(forms::Control& save, bool saves_unchanged = false);
    // Save ("&Save") and Close ("&Close", which unloads the form) under the
    // names the screen gives them; the screen places them and sets their
    // tab order.
    template <class Button = forms::CommandButton>
    Button& add_save_button(const std::string& name, bool saves_unchanged = false) {
        Button& save = form_->add<Button>(name);
        save.set_caption("&Save");
        save.on_click = [this] { save_click(); };
        set_save_control(save, saves_unchanged);
        return save;
    }
    forms::CommandButton& add_close_button(const std::string& name);
    // The sheet that takes the focus back after Save and after a Cancel at
    // the closing prompt (none: the focus stays where it is).
    void refocus_on(grid::Sheet& g) { refocus_sheet_ = &g; }

    // Reads the screen's files and fills its sheets; throws rt::RuntimeError
    // when they cannot be read (the message then starts with
    // load_failure_heading()).
    virtual void load_screen() = 0;
    virtual std::string load_failure_heading() const { return words_.load_failure_heading; }
    // After a load that went well, before the screen counts as open.
    virtual void loaded() {}
    // Writes the screen's files: true once written. It reports its own
    // failures.
    virtual bool write_for_save() = 0;
    // Yes at the closing prompt; by default what Save writes.
    virtual bool write_for_closing() { return write_for_save(); }
    // Closes windows that hang on this screen before its prompt; false keeps
    // the screen open.
    virtual bool close_dependents() { return true; }
    // The screen closed: `had_changes` whether the prompt was asked.
    virtual void closed(bool /*had_changes*/) {}
    // Where the focus goes after Save and after a Cancel at the prompt: by
    // default to the sheet refocus_on named.
    virtual void refocus();
    // After the screen opened or closed: by default the menus held back
    // while it is open follow it.
    virtual void open_screens_changed();

private:
    void load();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
    Screen id_;
    GridWords words_;
    std::vector<grid::Sheet*> sheets_;
    grid::Sheet* refocus_sheet_ = nullptr;
    forms::Control* save_ = nullptr;
    bool saves_unchanged_ = false;
    bool load_failed_ = false;
};

// The module of a grid screen of any family: `make` builds the window's
// screen object at its first opening, the program keeps it for its life,
// and the close-all closes it through its closing prompt. The screen adds
// its writers and the rest to what this returns.
ScreenModule grid_base_module(const std::string& window, std::function<std::unique_ptr<GridBase>()> make);
// The screen object of a window built last and still there (nullptr when
// none): the one the close-all closes and its dialogs act on.
GridBase* live_grid_of(const std::string& window);
// Opens the program's screen of a window, building it with `make` first.
void open_program_grid(const std::string& window, const std::function<std::unique_ptr<GridBase>()>& make);
// The screen object the program built for a window (nullptr before its
// first opening).
GridBase* program_grid_of(const std::string& window);
// Drops the program's screen of a window without its closing prompt (tests).
void destroy_program_grid(const std::string& window);

}  // namespace tessaly::alm
