#pragma once
// The frame of Ostrina's five key-ratio grids (Parts 1 to 5): one child
// window with the grid Grid1 and its buttons, sixteen quarter columns headed
// from a date file, rows described as data, the yellow current row, the
// key-down walk, Move Data 1 Qtr to Right, Zero-Out, Save, Close and the
// closing prompt. A screen gives its KeyGridSpec (rows, files, buttons) and
// overrides only the hooks where it departs:
//   - recompute():       its computed rows, after every edit;
//   - key_down_target(): where a navigation key leads (or key_down() for a
//                        screen with no walk of its own);
//   - key_press():       a typed character before the grid takes it (the
//                        "N/A" cell that becomes a number cell);
//   - clicked(), left_cell(), cell_changed(): a click that lands elsewhere,
//                        a highlight of some columns only, an edit rule;
//   - fill_row(), loaded(), move_row(), zero_row(): a row the plain rules
//                        do not fit (read, shifted or zeroed its own way);
//   - write(), write_for_closing(): its writer and a writer that refuses;
//   - place_controls(), move_click(), zero_out_click(): its own layout and
//                        questions.
//
// The highlight is a colour of the cells: only white cells turn yellow and
// only yellow ones back to white, so light grey (computed), dark grey ("N/A")
// and every title keep their look.
#include <functional>
#include <string>
#include <vector>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/program_state.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr int key_quarter_count = 16;

// ---- Quarter headers -----------------------------------------------------------
// The headers of `count` columns, the first the quarter of the date and each
// next one a quarter earlier. The index is the integer part of month / 4, so
// a month that is no quarter end still picks one (11 gives " Sep-"); the
// two-digit year is read by the key-ratio window (49 is 2049, 50 is 1950).
std::vector<std::string> key_quarter_headers(Integer month, Integer two_digit_year, int count = key_quarter_count);

// The first date of a quarter-end date file at the data location: month,
// day and the two-digit year as written. Throws rt::RuntimeError (53
// missing, 62 short).
struct KeyQuarterEnd {
    Integer month = 0, day = 0, year = 0;
};
KeyQuarterEnd read_key_quarter_end(const std::string& date_file);

// Writes the quarter headers of a date into `row` from `first_col` to the
// grid's last column, each cell given `color`; the cell before first_col
// gets the colour too, and the text " " when it is the label cell.
void write_quarter_row(grid::Sheet& g, int row, int first_col, int color, Integer month, Integer two_digit_year);

// A number as the key-data files hold it: whole digits with a minus sign
// when negative, no sign blank, no exponent (an empty cell's 0 is "0").
std::string key_value_text(double v);

// ---- Rows as data -------------------------------------------------------------------
enum class KeyRowKind : unsigned char {
    Title,     // static text: the label in column 0, a blank in the other cells
    Headers,   // the quarter headers of the date file, column 0 a blank
    Input,     // white number cells the user types into
    Locked,    // light-grey locked number cells (computed, twelve-month)
    Computed,  // light-grey static text, right-aligned (Part 1's totals)
};

struct KeyRow {
    KeyRowKind kind = KeyRowKind::Title;
    const char* label = " ";
    // Of a Title or Headers row; number and computed rows take theirs from
    // the kind (Input white, Locked and Computed light grey).
    int color = grid::kWhite;
    int decimals = 0;
    const char* least = "0";
    const char* greatest = "9999999";
    // Title and header rows are centred across the row; a label of an amount
    // row stands at the left.
    grid::HAlign label_align = grid::HAlign::Left;
    double height = 0;  // 0: the screen's row_height
    // Takes part in Move Data 1 Qtr to Right and Zero-Out (number and
    // computed rows; a title never does).
    bool moves = true;
    // The least figure the file may give when it is below the cell's own:
    // Part 3's "N/A" quarters are written as -1. nullptr: the cell's.
    const char* file_least = nullptr;
    bool is_amount() const { return kind == KeyRowKind::Input || kind == KeyRowKind::Locked; }
};

// Rows of the common kinds: a centred title (or blank) row, a centred row of
// quarter headers, an amount row of whole numbers within its bounds.
KeyRow key_title_row(const char* label, int color);
KeyRow key_headers_row(int color);
KeyRow key_amount_row(KeyRowKind kind, const char* label, const char* least, const char* greatest);

// The calendar quarter (1 March ... 4 December) of quarter column t when
// column 1 ends in `month`: column 1 has the integer part of month / 4 plus
// 1, each next column the quarter before (quarter 1 follows quarter 4).
int key_quarter_of_column(Integer month, int t);

// The button names of the four common buttons (each screen's own design).
// A screen without Move (Part 4) names none.
struct KeyGridButtonNames {
    const char* move = "Command1";
    const char* zero_out = "Command2";
    const char* save = "Command4";
    const char* close = "Command5";
};

struct KeyGridSpec {
    KeyWindow window = KeyWindow::YTDIncome;
    const char* caption = "";
    const char* data_file = "";
    // The quarter-end date of the first quarter column; nullptr: no quarter
    // columns (Part 4).
    const char* date_file = nullptr;
    // The closing prompt: "Do you wish to save the changes in" + LF + this.
    const char* closing_question = "";
    // Grid rows from row 0 (the header row) on; the count fixes the grid.
    std::vector<KeyRow> rows;
    int first_quarter_col = 1;
    int last_col = key_quarter_count;
    double label_width = 30;
    double quarter_width = 12;
    double row_height = 11;
    // The active cell after the load, and where Home goes.
    int first_row = 2;
    int first_col = 1;
    // The highlight sweeps of Click and Leave cell begin at this row (Key down
    // always at row 1).
    int click_sweep_from = 1;
    // Whether the file's figures must lie within their cells' bounds. Part 1
    // takes figures from other files that its cells would not let a user
    // type (a balance sheet of ten billion dollars), writes them and must
    // open that file again: its figures need only be whole numbers.
    bool file_values_within_bounds = true;
    KeyGridButtonNames buttons;
};

// The figure the file gives for one quarter of `row`, read as the screen's
// load reads it: a computed row any Single, an entered row one its cell
// holds (within its bounds, or the Single range when the grid's descriptor says so).
Single key_grid_file_value(const KeyGridSpec& spec, int row, KeyFileReader& in);
// The screen's data file read whole as its load reads it, without a window:
// every figure of every amount and computed row, and nothing after them.
void read_key_grid_file(const KeyGridSpec& spec, KeyFileReader& in);

enum class KeyGridButton { Move, ZeroOut, Save, Close };

// ---- The base ------------------------------------------------------------------------
class KeyGrid {
public:
    explicit KeyGrid(const KeyGridSpec& spec);
    virtual ~KeyGrid();
    KeyGrid(const KeyGrid&) = delete;
    KeyGrid& operator=(const KeyGrid&) = delete;

    const KeyGridSpec& spec() const { return spec_; }
    forms::Form& form() { return *form_; }
    grid::Sheet& grid() { return *grid_; }
    const grid::Sheet& grid() const { return *grid_; }
    // Throws std::logic_error for a button the screen does not have.
    forms::CommandButton& button(KeyGridButton b);
    int last_row() const { return static_cast<int>(spec_.rows.size()) - 1; }

    // Shows the screen, loading it first; a data or date file that cannot be
    // read is told (naming it) and the screen does not open.
    void open();
    bool is_open() const { return part_open[spec_.window] && form_->loaded(); }
    bool changed() const { return part_changed[spec_.window]; }
    // Any edit, Move, Zero-Out or transfer: changed, Save enabled.
    void set_changed();

    // The buttons (Part 4 asks its own zero-out question).
    virtual void move_click();
    virtual void zero_out_click();
    void save_click();

    // The writer: the open screen's grid into `file_name` at the data
    // location; a writer that checks sets status to -1 and writes nothing.
    // Throws rt::RuntimeError when the file cannot be written (the old one
    // stays).
    void save_to(const std::string& file_name, Integer& status);

    // The quarter headers of the date file as it is now, into `row`.
    void relabel_quarter_row(int row, int color);

    // The month of the date file as it is now; a file gone since the last
    // read gives the month read then, so an edit is never stopped by it.
    Integer date_file_month();
    // Columns 1-12 of the twelve-month `row` from the year-to-date
    // `source_row`, in single precision: where every column of t..t+4
    // `holds` data, YTD(t) for a December column and YTD(t) + YTD(t + Q(t))
    // - YTD(t + 4) otherwise, else 0 (below 0 kept, or 0 with
    // floor_at_zero); columns 13-16 at 0.
    void derive_twelve_months(int row, int source_row, Integer month, const std::function<bool(int col)>& holds,
                              bool floor_at_zero);

    // Single-precision amount of a cell (an empty cell is 0) and its setter.
    Single amount(int col, int row) const;
    void set_amount(int col, int row, Single v);

    // The highlight: every yellow cell of rows `from`..last white, then the
    // white cells of `row` yellow.
    void clear_highlight(int from = 1);
    void highlight_row(int row, int from = 1);

protected:
    // The file a load reads from now on, for the message when it fails.
    void now_reading(std::string file) { reading_ = std::move(file); }
    // Adds a button of the screen's own; the default placing puts these
    // first in the row of buttons, then Move, Zero-Out, Save and Close.
    forms::CommandButton& add_button(const std::string& name, const std::string& caption);

    // --- Hooks ---
    // One amount row from the data file (16 values from the first quarter
    // column); Part 3's "N/A" rows read their own way.
    virtual void fill_row(int row, KeyFileReader& in);
    // After the rows are filled, before the screen counts as open (a
    // derivation, a corner caption, the widths of a screen's own columns).
    virtual void loaded() {}
    // The computed rows, after an edit.
    virtual void recompute() {}
    // The grid's events. By default: an edit (once open) recomputes, then
    // marks the screen changed; a click and a move into a cell move the
    // highlight; a navigation key walks by key_down_target.
    virtual void cell_changed(int col, int row);
    virtual void clicked(int col, int row);
    virtual void left_cell(int new_col, int new_row);
    virtual void key_down(int& key);
    // A typed character before the grid takes it (0 refuses it); the cell
    // may be turned first, so the character starts its entry.
    virtual void key_press(int& /*key_ascii*/) {}
    // Where a navigation key (Enter, Down, Up, Home, End, Left, Right, line
    // feed) leads from row r, column c; false passes the key on to the grid
    // (the target is then the active cell). Part 1's walk by default.
    virtual bool key_down_target(int key, int r, int c, int& to_row, int& to_col);
    // Move and Zero-Out of one row whose `moves` is set.
    virtual void move_row(int row);
    virtual void zero_row(int row);
    // Writes the file; sets status -1 to refuse.
    virtual void write(const std::string& file_name, Integer& status) = 0;
    // Yes at the closing prompt: true once the screen may close (Part 1's
    // refused save asks whether to close without saving).
    virtual bool write_for_closing();
    // Places the window, the grid and the buttons after the load.
    virtual void place_controls();

    bool is_static(int col, int row) const { return grid_->cell_type(col, row) == grid::CellType::StaticText; }
    bool is_grey(int col, int row) const { return grid_->back_color(col, row) == grid::kLightGrey; }

private:
    void load();
    void build_rows();
    void unload(bool& cancel);
    // Runs the writer for Save or Yes; false when it refused or failed.
    bool write_data_file();

    KeyGridSpec spec_;
    std::unique_ptr<forms::Form> form_;
    grid::Sheet* grid_ = nullptr;
    forms::CommandButton* move_ = nullptr;
    forms::CommandButton* zero_out_ = nullptr;
    forms::CommandButton* save_ = nullptr;
    forms::CommandButton* close_ = nullptr;
    bool load_failed_ = false;
    // The file the load is reading, for its message.
    std::string reading_;
    std::vector<forms::CommandButton*> own_buttons_;
    bool building_ = true;
    Integer month_ = 12;
};

// The screen object of a window's key-ratio grid while one exists (nullptr
// when none): what the date dialogs relabel.
KeyGrid* open_key_grid(KeyWindow w);

// The window of a key-ratio grid fitted to its rows and columns (twips):
// the wanted width is the columns' widths x 122.1 + 600, the height the
// rows' heights x 22.8 + 2300, each kept inside the screen; the grid and a
// row of buttons below it follow (Parts 2 and 3).
struct KeyGridFit {
    int left = 0, top = 0, width = 0, height = 0;
    int grid_left = 0, grid_top = 500, grid_width = 0, grid_height = 0;
    grid::ScrollBars bars = grid::ScrollBars::None;
};
KeyGridFit fit_key_grid(const grid::Sheet& g, int screen_width, int screen_height);
// Places the window and the grid by fit_key_grid and the buttons in one row
// whose top is the window height - 1200, the first at the grid's left edge,
// each next 500 to the right of the previous one.
void size_grid_screen(forms::Form& form, grid::Sheet& g, const std::vector<forms::CommandButton*>& buttons);

}  // namespace tessaly::key
