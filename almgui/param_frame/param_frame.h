#pragma once
// The frame every parameter screen stands on (the loan parameters, the modes
// and the other parameters): one grid, Save and Close, the load, the changed
// flag and the closing prompt from the grid base, and Save's write of the
// screen's data file.
//
// The other-parameter screens (Parts 10-15 and their switches) add one
// descriptor per screen (caption, opening order, first cell, data file,
// closing prompt, Save rule, click rule), the window fitted to its grid, and
// a grid screen that runs the rest off the descriptor: opening, the
// current-row highlight, the menus held back while it is open, and its
// module.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// ---- The fitted layout ------------------------------------------------------------
// How a screen's window is fitted to its grid (twips). The needed size W0 x
// H0 is the grid's width and height units times their twips, each rounded
// half to even, plus the extras; the window is at most the screen less the
// margins; the bars follow from what did not fit, and the grid takes the
// window less the room of its bar state. Indexed by grid::ScrollBars.
struct FitVariant {
    double twips_per_width_unit = grid::kTwipsPerWidthUnit;
    int width_extra = 600;
    double twips_per_height_unit = grid::kTwipsPerHeightUnit;
    int height_extra = 2700;
    int screen_width_margin = 600;
    int screen_height_margin = 2700;
    // Window less grid, by bar state: none, horizontal, vertical, both.
    int grid_width_room[4] = {600, 600, 370, 370};
    int grid_height_room[4] = {2700, 2470, 2700, 2470};
    // Added to the window once the grid is sized (Left stays).
    int widening = 500;
    int grid_top = 500;
};
// The screens that fit their window unchanged (14A, 14C, 15).
inline const FitVariant fitted_common{};

struct Place {
    long left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Place&) const = default;
};

struct FittedLayout {
    long w0 = 0, h0 = 0;
    Place window, grid, save, close;
    grid::ScrollBars bars = grid::ScrollBars::None;
};

// The fit of a grid of these column widths (columns 0 to MaxCols, character
// units) and row heights (rows 0 to MaxRows) on a screen of this size:
// window centred across the screen and at most 1000 from its top, grid
// centred in the widened window, Save and Close (1200 x 400) centred under
// the grid 500 apart.
FittedLayout fitted_layout(const std::vector<double>& col_widths, const std::vector<double>& row_heights,
                           long screen_width, long screen_height, const FitVariant& variant = fitted_common);
// The same for a sheet as it stands, on the program's screen.
FittedLayout fitted_layout(const grid::Sheet& g, const FitVariant& variant = fitted_common);

// ---- The descriptor -------------------------------------------------------------
// The steps a screen opens by, in its own order.
enum class OpeningStep {
    ReadFinanceTitles,  // the statement's line numbers and titles
    CellProperties,     // grid size, widths, heights, every cell centred static text
    LocateControls,     // window, grid and buttons
    Headers,            // the heading row
    ColumnSetup,        // columns and their headings in one step (11A)
    DataFields,         // the data file into the cells
};

// The closing prompt's first line and shape.
enum class PromptForm {
    Common,         // "Do you wish to save the changes in" LF title LF "before closing the screen?"
    TrailingBlank,  // the same with a blank after "in"
    TwoLines,       // the first line, LF, the title: no third line
};

// What Save needs before it writes, and what lets it clear the flag.
enum class SaveRule {
    WhenChanged,    // writes only with changes; a write clears the flag
    StatusDecides,  // as WhenChanged, but a writer's check that fails (status -1) keeps the flag
};

// Where a click in the grid lands.
struct ClickRule {
    int first_row = 1;  // a click above lands on this row
    int first_col = 2;  // a click left of it lands on this column
    bool as_clicked = false;  // row and column taken as clicked (no limits)
    bool needs_open_flag = true;  // nothing happens while the screen is not open
    int last_col = 0;             // a click right of it lands on this column; 0: none
};

struct ParamScreenSpec {
    Screen id = Screen::TaxRates;
    std::string window{};   // the form's name
    std::string caption{};
    std::vector<OpeningStep> opening{};
    int first_row = 1, first_col = 2;  // the cell current after opening
    std::string data_file{};            // placed by the data location
    std::string prompt_title{};         // the closing prompt's second line
    PromptForm prompt = PromptForm::Common;
    SaveRule save = SaveRule::WhenChanged;
    ClickRule click{};
    // Edits count only while the open flag is set.
    bool edits_need_open_flag = false;
    // The grid's Change event marks nothing: the screen's own click handler
    // decides what is an edit (a check-box click it refuses is none).
    bool change_by_handler_only = false;
    bool max_button = true;
    // "The <what> could not be saved." when a write fails.
    std::string what{};
};

// The closing prompt a descriptor's screen asks.
std::string closing_question_of(const ParamScreenSpec& spec);
// The data file's print copy: its stem with ".tmp".
std::string print_copy_of(const ParamScreenSpec& spec);

// ---- The frame ------------------------------------------------------------------------
// What a parameter screen gives its frame.
struct ParamFrameSpec {
    std::string form{};
    Screen id = Screen::TaxRates;
    std::string caption{};
    std::string grid_name = "grid1";
    bool max_button = true;
    // The file Save writes (placed by the data location), and the words of
    // "The <what> could not be saved." when the write fails.
    std::string data_file{};
    std::string what{};
    GridWords words{};
    // A writer's check that fails (status -1) keeps the changed flag.
    bool status_decides = true;
};

// The frame of a screen that names itself by its caption: "The <caption>
// screen cannot be opened:" before a load's error, "The <caption> could not
// be saved." after a write's; no maximise button.
ParamFrameSpec captioned_frame(const std::string& form, Screen id, const std::string& caption,
                               const std::string& data_file, const std::string& closing_question);

// One grid ("grid1" unless named), Save ("Command2", "&Save") and Close
// ("Command1", "&Close") in that tab order. The grid takes the focus back
// after Save and after a Cancel at the closing prompt.
class ParamFrame : public GridBase {
public:
    ~ParamFrame() override;

    grid::Sheet& grid() { return *grid_; }
    const grid::Sheet& grid() const { return *grid_; }
    forms::CommandButton& save_button() { return *save_; }
    forms::CommandButton& close_button() { return *close_; }

    // The writer of Save, the closing prompt, the save-all and the run:
    // writes the data file, or, when a check fails, shows its message, sets
    // `status` to -1 and writes nothing. Throws rt::RuntimeError when the
    // file cannot be written.
    virtual void write(const std::string& file_name, Integer& status) = 0;

protected:
    explicit ParamFrame(const ParamFrameSpec& frame);

private:
    bool write_for_save() override;

    std::string data_file_;
    std::string what_;
    bool status_decides_ = true;
    grid::Sheet* grid_ = nullptr;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
};

// ---- The screen ---------------------------------------------------------------------
// A one-grid parameter screen: "grid1", Save ("Command2", "&Save") and Close
// ("Command1", "&Close"). A screen adds its cells, its file and its rules.
class ParamScreen : public ParamFrame {
public:
    explicit ParamScreen(const ParamScreenSpec& spec);
    ~ParamScreen() override;

    const ParamScreenSpec& spec() const { return spec_; }

    // The print copy: what write() writes, without its checks.
    virtual void write_for_print(const std::string& file_name);

protected:
    // The opening steps a screen has; those it lacks are never called.
    // By default the statement's line titles.
    virtual void read_shared_tables();
    virtual void set_cell_properties() {}
    virtual void locate_controls();
    virtual void set_headers() {}
    virtual void set_columns() {}
    // Fills the cells from the data file; returns what was wrong with it
    // (empty when nothing was).
    virtual std::string set_data_fields() = 0;
    // An edit the screen does more for than mark itself changed.
    virtual void cell_changed(int /*col*/, int /*row*/) {}
    // The window and the grid placed as the fit of the grid says, with its
    // scroll bars; the layout for the rest of the controls.
    FittedLayout place_window_and_grid(const FitVariant& variant = fitted_common);
    // Places the Save and Close buttons as the layout says.
    void place_buttons(const Place& save, const Place& close);

private:
    void load_screen() override;
    void on_click(int col, int row);
    void on_leave_cell(int new_col, int new_row);
    void on_change(int col, int row);

    ParamScreenSpec spec_;
};

// The screen's row of the module list: the menu opens it (building it with
// `make` the first time), the close-all closes it, Save, the save-all and
// the run write it, Print Data writes its print copy.
ScreenModule param_screen_module(const ParamScreenSpec& spec, std::function<std::unique_ptr<ParamScreen>()> make);
// The program's screen of a window while it is open (nullptr otherwise).
ParamScreen* open_param_screen(const std::string& window);

}  // namespace tessaly::alm
