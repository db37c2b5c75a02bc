#pragma once
// The sheet: our spreadsheet grid control. Rows 1..MaxRows and columns
// 1..MaxCols hold data; row 0 (column headers) and column 0 (row headers) are
// cells too and can be addressed like any other.
//
// Every cell's state is data here. The Qt layer draws it and hands what the
// user does back through the user_* methods, which are also what tests call;
// both therefore run the same event path.
//
// Event rules the screens rely on:
//  - Change fires for user edits only (an edit ended with a different text, a
//    combo item picked, a check box toggled). Code that sets cells, sorts,
//    inserts or deletes never fires it.
//  - Setting the active cell from code fires no LeaveCell; the user moving
//    does, and a handler may cancel the move.
//  - KeyDown may swallow a key (set it to 0); KeyPress may refuse a character
//    (0) or change it. The character then goes to the active cell as it is
//    after the handlers ran, so a handler may change that cell's type first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/grid/cell.h"
#include "platform/runtime/errors.h"

namespace tessaly::grid {

// Column widths and row heights are in the grid's own units; the screens
// turn them into twips with these factors.
constexpr double kTwipsPerWidthUnit = 122.2;
constexpr double kTwipsPerHeightUnit = 22.8;

enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// A block of cells, both corners included. -1 in a corner's column (row)
// means every column (row) including the header one.
struct Block {
    int col = -1, row = -1, col2 = -1, row2 = -1;
    static Block cell(int col, int row) { return {col, row, col, row}; }
    static Block rows(int row, int row2) { return {-1, row, -1, row2}; }
    static Block cols(int col, int col2) { return {col, -1, col2, -1}; }
    bool operator==(const Block&) const = default;
};

struct SortKey {
    int col = 1;
    bool ascending = true;
};

// What a renderer is told (all calls on the UI thread, after the change).
class SheetListener {
public:
    virtual ~SheetListener() = default;
    // Content or look of these cells (clipped to the sheet) changed.
    virtual void cells_changed(const Block& /*b*/) {}
    // Rows or columns were added or removed, or sizes changed.
    virtual void shape_changed() {}
    virtual void active_cell_changed() {}
    virtual void edit_mode_changed() {}
    // The sheet is going away; drop every pointer to it.
    virtual void sheet_destroyed() {}
};

class Sheet : public forms::Control {
public:
    Sheet(forms::Form& form, std::string name, int index);
    ~Sheet() override;

    std::string_view kind() const override { return "Sheet"; }

    // --- Shape -------------------------------------------------------------
    int max_rows() const { return static_cast<int>(cells_.size()) - 1; }
    int max_cols() const { return static_cast<int>(widths_.size()) - 1; }
    // Growing adds empty rows (columns) with the default size; shrinking
    // drops what lies beyond.
    void set_max_rows(int n);
    void set_max_cols(int n);
    double col_width(int col) const;
    void set_col_width(int col, double width);  // col -1: every column
    double row_height(int row) const;
    void set_row_height(int row, double height);  // row -1: every row
    // A column (row) of size 0 is hidden.
    bool col_hidden(int col) const { return col_width(col) <= 0; }
    bool row_hidden(int row) const { return row_height(row) <= 0; }
    ScrollBars scroll_bars() const { return scroll_bars_; }
    void set_scroll_bars(ScrollBars s);
    // Columns 1..n stand still beside the row headers while the other
    // columns scroll sideways, so the row titles of a wide grid stay in view.
    int frozen_cols() const { return frozen_cols_; }
    void set_frozen_cols(int n);

    static constexpr double kDefaultColWidth = 9;
    static constexpr double kDefaultRowHeight = 12;

    // --- Cells -------------------------------------------------------------
    bool valid(int col, int row) const {
        return col >= 0 && row >= 0 && col <= max_cols() && row <= max_rows();
    }
    // Throws std::out_of_range outside the sheet.
    const Cell& cell(int col, int row) const;
    // Changes one cell through `fn` and tells the renderer.
    void update(int col, int row, const std::function<void(Cell&)>& fn);
    // The same for every cell of a block.
    void update(const Block& b, const std::function<void(Cell&)>& fn);

    // The cells of a block whose back colour is `from` take `to`, in one
    // pass with no call per cell. The sheet remembers which rows such a
    // pass over whole rows left without `from`, until a cell of theirs may
    // take it again, and the next pass from that colour passes them over: a
    // highlight moved over thousands of rows visits the rows that changed,
    // not every cell.
    void recolor(const Block& b, int from, int to);

    // Shorthands; reading outside the sheet gives "" / 0, writing there does
    // nothing, as the old control did.
    std::string text(int col, int row) const;
    void set_text(int col, int row, const std::string& t);
    std::string value(int col, int row) const;
    void set_value(int col, int row, const std::string& v);
    double number(int col, int row) const;
    CellType cell_type(int col, int row) const;
    using forms::Control::back_color;
    using forms::Control::fore_color;
    using forms::Control::set_back_color;
    using forms::Control::set_fore_color;
    int back_color(int col, int row) const;
    void set_back_color(int col, int row, int bgr);
    void set_back_color(const Block& b, int bgr);
    int fore_color(int col, int row) const;
    void set_fore_color(int col, int row, int bgr);
    bool locked(int col, int row) const;
    void set_lock(int col, int row, bool lock);
    void set_lock(const Block& b, bool lock);
    // Header cells with no text of their own show the row number or the
    // column letter(s).
    std::string display_text(int col, int row) const;

    // Empties the cells of a block; with data_only the types and looks stay,
    // otherwise the cells become default cells.
    void clear(const Block& b, bool data_only = true);

    // --- Rows ----------------------------------------------------------------
    // New rows are default cells of the default height; MaxRows follows.
    void insert_rows(int before_row, int count = 1);
    void append_rows(int count = 1);
    // Removes rows (the rows below move up); MaxRows follows.
    void delete_rows(int first_row, int count = 1);

    // Sorts the rows of a block (only its columns move), by the keys in
    // order; rows that tie on every key keep their order. Numbers and dates
    // compare by value, check boxes by state, the rest by text ignoring
    // letter case; empty cells come before everything in ascending order.
    // Each row's keys are taken once and each row moves once. Returns, for
    // each row of the block from its first, the place in the block (0-based)
    // it came from; empty when nothing was sorted.
    std::vector<int> sort_rows(const Block& b, const std::vector<SortKey>& keys);
    // sort_rows in two steps, for a caller with work of its own on the rows
    // before they move: the order the sort would give (moving nothing), then
    // the move by that order. move_rows takes only an order of the block's
    // rows, each once, and says whether it moved them.
    std::vector<int> sort_order(const Block& b, const std::vector<SortKey>& keys) const;
    bool move_rows(const Block& b, const std::vector<int>& order);

    // --- Active cell and edit mode -----------------------------------------
    int active_col() const { return active_col_; }
    int active_row() const { return active_row_; }
    // From code: no LeaveCell. An edit in progress ends first (see edit mode).
    void set_active_cell(int col, int row);
    // Edit mode: the active cell's editor is open. Turning it on from code
    // opens the editor on the cell's text; turning it off ends the edit as if
    // the user had pressed Enter (the text is the user's, so Change fires).
    bool edit_mode() const { return edit_mode_; }
    void set_edit_mode(bool on);
    const std::string& edit_text() const { return edit_text_; }
    // The editor's whole text is selected: the next character typed replaces
    // it. So it is after an entry the cell refused (kept for correcting) and
    // when a picture cell's editor opens on its full mask, which no typed
    // character could otherwise reach.
    bool edit_text_selected() const { return edit_selected_; }

    // A static cell that takes a typed number: a KeyPress handler passes the
    // character it was given and, when that is a digit or a point and the
    // active cell is unlocked static text, the cell becomes an empty number
    // cell of these settings, so the character starts its entry. True when
    // the cell turned; the look (colours, alignment) stays the caller's.
    bool open_number_entry_on_key(int key_ascii, int decimals, const std::string& min, const std::string& max);

    // --- Events ------------------------------------------------------------
    std::function<void(int col, int row)> on_change;
    // EditChange: the user's typing changed the text of the open editor (a
    // character, a paste, a character rubbed out), before the edit ends.
    std::function<void(int col, int row)> on_edit_change;
    std::function<void(int col, int row)> on_click;
    std::function<void(int col, int row)> on_dbl_click;
    std::function<void(int col, int row, int button_down)> on_button_clicked;
    std::function<void(int col, int row, int new_col, int new_row, bool& cancel)> on_leave_cell;
    std::function<void(int click_type, int col, int row, int x, int y)> on_right_click;
    // GotFocus/LostFocus and KeyDown/KeyPress/KeyUp are the control's own
    // (on_got_focus, on_key_down, ...).

    // --- What the user does --------------------------------------------------
    // A click: the focus comes to the grid, the active cell moves (LeaveCell,
    // which may cancel); a button cell fires ButtonClicked, a check box
    // toggles (ButtonClicked, Change); then Click. A header cell only fires
    // Click. A disabled grid ignores all user input.
    void user_click(int col, int row);
    // Click, DblClick, then edit mode on an editable cell.
    void user_double_click(int col, int row);
    void user_right_click(int col, int row, int click_type = 0);
    // Types characters into the active cell, each through KeyDown, KeyPress
    // and KeyUp. The first character of an edit replaces the cell's text.
    void user_type(const std::string& chars);
    // A key that is no character (Enter, Escape, arrows, Home, End, F2,
    // Back, Tab ...): KeyDown, KeyPress for Enter/Escape/Back, what the grid
    // does with it, KeyUp. Returns the key as the grid saw it (0 = swallowed).
    // Ctrl+Home and Ctrl+End go straight to the first and the last cell,
    // past the handlers.
    int user_press_key(int key_code, int shift = 0);
    // Click on the cell, type the text, Enter.
    void user_enter(int col, int row, const std::string& text);
    // Picks item `index` of the combo at the cell (makes it active first).
    void user_pick(int col, int row, int index);
    // Pastes a text into the active cell as typing it would go in: each
    // character through the cell's own rules (no key events). A text the
    // cell refuses anywhere is refused whole, with a beep. One trailing line
    // end (a copied cell carries it) is left out.
    bool user_paste(const std::string& text);
    // Whether Tab (Shift+Tab with `back`) has a cell to go to: Tab passes
    // over the cells that take no entry (locked or static), and past the
    // last such cell of the last row (the first of the first) it hands the
    // focus on.
    bool tab_moves(bool back) const;
    // The cell is one the user can type or pick into: shown, not locked,
    // not static text.
    bool takes_entry(int col, int row) const;
    // What Ctrl+C copies: the active cell's text as its editor shows it (the
    // text being typed while the editor is open), so pasting it back into a
    // cell of its kind gives the same entry.
    std::string user_copy() const;
    // The editor (Qt's, or a test) ends the edit with this text. An entry
    // the cell refuses keeps the editor open on it, selected, with a beep;
    // a date cell that cannot hold the typed date keeps what it held and
    // turns red instead, with its reminder, and the edit ends (see
    // date_reminder).
    void user_end_edit(const std::string& text);
    void user_cancel_edit();
    // The focus leaves the grid: an edit ends, then LeaveCell with the new
    // column and row -1. False when the cell refused the entry: the editor
    // stays open on it and the focus belongs back in the grid.
    bool user_leave_grid();
    // After an entry a rule of the screen said was wrong (it turned the cell
    // red): the editor opens again on the cell's entry, selected, so that
    // the next character typed replaces it.
    void reopen_entry_selected();

    // The reminder shown when a date cell of the column cannot hold what was
    // typed into it; a column without one of its own gets
    // kBadDateReminder.
    static constexpr const char* kBadDateReminder = "Not a valid date (mm-dd-yy).";
    void set_date_reminder(int col, const std::string& text);
    const std::string& date_reminder(int col) const;
    // The reminder of a paste the active cell refuses, naming what the cell
    // takes.
    std::string paste_reminder() const;

    // --- Sheet file ----------------------------------------------------------
    // The whole sheet as a .ss2 file (format in platform/grid/ss2_format.md).
    // The file is replaced whole; a failed save leaves the old one.
    rt::Result<void> save_to_file(const std::string& path) const;
    // All or nothing: a file that cannot be read or is malformed leaves the
    // sheet as it was and says why (error 53, 62 or 13 with the line).
    rt::Result<void> load_from_file(const std::string& path);
    // The same on bytes (what the file holds).
    std::string to_ss2() const;
    rt::Result<void> from_ss2(const std::string& bytes);

    // --- Renderers ---------------------------------------------------------
    void add_listener(SheetListener* l);
    void remove_listener(SheetListener* l);

private:
    // A cell to change: a row that stores none stores all of them first.
    Cell& at(int col, int row);
    // A cell to read, valid col and row: a cell never stored is the default.
    const Cell& held(int col, int row) const {
        const auto& r = cells_[static_cast<size_t>(row)];
        return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : default_cell(col, row);
    }
    static const Cell& default_cell(int col, int row);
    // Stores the cells of row `row` up to column `last_col`, defaults where
    // new.
    static void store_up_to(std::vector<Cell>& cells, int last_col, int row);
    // The rows and columns a sort of the block moves; false when none.
    bool sort_block(const Block& b, int& c1, int& r1, int& c2, int& r2) const;
    // sort_rows' order when one key of numbers decides; empty otherwise.
    std::vector<int> numeric_order(int r1, int n, const std::vector<SortKey>& keys) const;
    // sort_rows' last step: row r1 + i takes what row r1 + order[i] held,
    // for whole rows from column `keep` on, or for the `width` columns from c1.
    void permute_whole_rows(int r1, int keep, const std::vector<int>& order);
    void permute_cells(int r1, int c1, int width, const std::vector<int>& order);
    void notify_cells(const Block& b);
    void notify_shape();
    void notify_active();
    void notify_edit();
    // Clips a block to the sheet; false when nothing is left.
    bool clip(const Block& b, int& c1, int& r1, int& c2, int& r2) const;
    // The user moves to a cell: the edit ends, LeaveCell may cancel.
    bool user_move_to(int col, int row);
    void begin_edit(const std::string& initial, bool selected = false);
    // The user's typing made the editor's text `text` (opening the editor
    // when it was closed), then EditChange.
    void typed_into_editor(const std::string& text);
    // Ends an edit with the editor's text; fires Change when it changed. An
    // entry the cell refuses: from the user, the editor stays open on it
    // (selected, a beep) and this returns false; from code, it is dropped
    // and the cell keeps what it held.
    bool commit_edit(std::string text, bool by_user = false);
    void type_char(char c);
    // A letter typed on a list cell picks the next item that starts with
    // it, as a closed drop-down list does.
    void step_list(char c);
    // A refused date entry: the cell empties, turns red and says why.
    void refuse_date(int col, int row);
    void toggle_check(int col, int row);
    void navigate(int key_code, int shift);
    // Where Tab (Shift+Tab) goes from the active cell; false at the end.
    bool next_tab_cell(bool back, int& col, int& row) const;
    bool ignore_user() const { return !enabled(); }

    // [row][col]. A row stores either no cell (every cell the default of
    // its place) or all of them, so a sheet declared large but nearly empty
    // costs its set rows, and a cell changed never moves the other cells of
    // its row.
    std::vector<std::vector<Cell>> cells_;
    // Rows known to hold no cell of back colour `clean_of_` ([row] 1),
    // kept beside cells_ (none known while the sizes differ). A colour of a
    // default cell is never one, since a row stores its defaults unasked.
    std::vector<char> clean_;
    int clean_of_ = -1;
    bool row_clean(int row) const {
        return clean_.size() == cells_.size() && clean_[static_cast<size_t>(row)] != 0;
    }
    void row_unclean(int row) {
        if (clean_.size() == cells_.size()) clean_[static_cast<size_t>(row)] = 0;
    }
    void forget_clean_rows() { clean_.clear(); }
    std::vector<double> widths_;
    std::vector<double> heights_;
    ScrollBars scroll_bars_ = ScrollBars::Both;
    int frozen_cols_ = 0;
    std::vector<std::pair<int, std::string>> date_reminders_;
    int active_col_ = 1, active_row_ = 1;
    bool edit_mode_ = false;
    bool edit_selected_ = false;
    std::string edit_text_;
    std::vector<SheetListener*> listeners_;

    friend struct SheetFile;
};

}  // namespace tessaly::grid
