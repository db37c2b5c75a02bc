#pragma once
// The frame every holdings grid screen shares (Parts 1A-1H and 2): a child
// window with one sheet `grid1`, a row of command buttons and a note label.
// A screen is a descriptor - its columns (key, header, width, width toggle,
// cell kind, required, bounds, new-row default), limits, texts and files -
// plus the few things it really owns: its lists, its record layout, its
// cross-field rules, its button cells and the files kept beside its draft.
// Everything else runs here off the descriptor: building the sheet, filling
// cells by their kind, the layout from the screen size, the current-row
// highlight, each column's own rule, new rows, the keyboard walk,
// header-click sorting, deleting and clearing rows, the draft sheet, Save and
// the closing prompt.
//
// Cell colours are the state: red = required or invalid (the writers refuse
// to save while any cell is red), yellow = current row, light grey = button
// face or locked, dark grey = does not apply, magenta = missing from the last
// import. Moving the highlight turns only yellow cells white and only white
// cells yellow, so the other colours survive it.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/import/import_formats.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// ---- Cell makers -------------------------------------------------------------
// Each gives one cell its type, settings and value; the colour is the
// caller's unless the maker names one.
void set_cell_to_text(grid::Sheet& g, int col, int row, int max_length, const std::string& text);
// A masked cell, centred; `text` as it shows through the mask.
void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text);
// Float cells; an empty optional leaves the cell empty. Values are single
// precision, as the data files hold them, so 85.1 stays 85.1 in the value text.
void set_cell_to_amount(grid::Sheet& g, int col, int row, std::optional<Single> value);   // 0 dec, 0..999999999
void set_cell_to_rate(grid::Sheet& g, int col, int row, std::optional<Single> value);     // 3 dec, 0..100
void set_cell_to_percent(grid::Sheet& g, int col, int row, std::optional<Single> value);  // 2 dec, 0..100
// 2 decimals. The -2..+2 range is judged by the screen's rule (which empties
// the cell), so the cell itself lets any number through to it.
void set_cell_to_rsf(grid::Sheet& g, int col, int row, std::optional<Single> value);
void set_cell_to_index(grid::Sheet& g, int col, int row, double value);  // 0 dec, 0..999999
// A centred float cell of the given decimals whose bounds the cell itself
// keeps (an entry outside them is refused by the grid), for the columns no
// maker above fits.
struct FloatFormat {
    int decimals = 0;
    std::string min = "0", max = "0";
};
void set_cell_to_float(grid::Sheet& g, int col, int row, const FloatFormat& format, std::optional<Single> value);
// A combo of the list; item is 1-based, and 0 or a position outside the list
// selects nothing.
void set_cell_to_list(grid::Sheet& g, int col, int row, const TextList& items, int item);
// A button cell on light grey; its button colour as given.
void set_cell_to_button(grid::Sheet& g, int col, int row, const std::string& text = "YES",
                        int button_color = grid::kLightGrey);
// Static " " in dark grey on dark grey: the cell does not apply to the row.
void set_cell_to_not_applicable(grid::Sheet& g, int col, int row);
// A date cell (mm-dd-yy, from `first` to `last` as mmddyyyy, by default
// 12-31-1959 .. 01-01-2070), white with black text; a two-digit year 0-69 is
// 20yy. A month or day that makes no date leaves the cell empty.
void set_cell_to_date(grid::Sheet& g, int col, int row, Long month, Long day, Long year_2digit,
                      const char* first = "12311959", const char* last = "01012070");

// ---- Descriptor --------------------------------------------------------------
// What a column holds. The kind gives the cell its type, limits and
// alignment (through the cell makers above), says how a value fills it and
// what the column's own rule checks when the user changes it.
enum class CellKind {
    Text,     // edit cell of at most `max_length` characters
    Picture,  // masked cell of `mask`
    // "99-99" of years then months; a typed term is judged by `term_rule`
    // and shown again as two two-digit numbers.
    Term,
    // "99-99" of a month then a two-digit year, judged by `month_year_rule`.
    MonthYear,
    // "99-99 to 99-99": a payment window's begin month and year, then its end
    // month and year, judged by `window_rule`.
    Window,
    Amount,   // 0 decimals, 0..999999999
    Rate,     // 3 decimals, 0..100
    Percent,  // 2 decimals, 0..100
    Factor,   // 2 decimals; `bounds` are judged by the rule, which empties the cell
    Float,    // `float_format`: decimals and the cell's own bounds
    Date,     // mm-dd-yy
    List,     // combo of `items`
    Button,
    Hidden,   // a whole number 0..999999 the user never sees (sort positions)
};

struct Bounds {
    double min = 0, max = 0;
};

// The cell a new row starts with in a column.
struct NewRowDefault {
    enum class Is { Empty, Value, NotApplicable };
    Is is = Is::Empty;
    // Value: the text of a Text cell, the number of a number cell, the
    // 1-based item of a List cell.
    std::string value{};
    // Value: the colour it starts with; none = white, which the highlight of
    // the new row turns yellow. An empty cell of a required column is red.
    std::optional<int> color{};

    static NewRowDefault empty() { return {}; }
    static NewRowDefault of(std::string v, std::optional<int> c = std::nullopt) {
        return {Is::Value, std::move(v), c};
    }
    static NewRowDefault not_applicable() { return {Is::NotApplicable, {}, std::nullopt}; }
};

// What a change of a row's class does to a cell of a column that applies in
// the new class (where it does not apply, the cell does not apply).
struct ClassChange {
    enum class Does {
        Keep,   // a cell that applied already stays; one that did not takes `cell`
        Reset,  // the cell takes `cell`, whatever it held
        // A cell that applied stays while it is yellow (taken, in the
        // current row); a red or untaken one takes `cell`.
        KeepTaken,
    };
    Does does = Does::Reset;
    // Empty: empty and red, to be entered. Value: the value (a button's
    // text) in its colour (a button's colour); none = white.
    NewRowDefault cell{};
    // The classes it is for; empty = every class.
    std::vector<int> classes{};
};

// What a List column's stored value that selects no item loads as (see
// GridColumn::red_without_item).
enum class RedWithoutItem { No, Always, UnlessNone };

struct GridColumn {
    std::string key{};                    // unique name of the column
    std::vector<std::string> header{};  // its lines, joined by line feeds; none for a hidden column
    double width = 0;
    double bank_width = -1;  // the bank edition's width; -1 = the same
    // Right-click width toggle: when the width is above `toggle_above` it
    // becomes `toggle_narrow`, otherwise `toggle_wide`. 0 = no toggle.
    double toggle_above = 0;
    double toggle_narrow = 0;
    double toggle_wide = 0;
    // The header lines while the toggle has the column narrow (`header` is
    // the wide one); none = the header stays as it is.
    std::vector<std::string> narrow_header{};

    CellKind kind = CellKind::Text;
    int max_length = 0;      // Text
    std::string mask{};        // Picture
    // Term: the refusals of a typed term; none: any term is taken. A
    // Picture "99-99" of years and months is judged by it too, its text
    // kept as typed.
    const TermMessages* term_rule = nullptr;
    // Window: the refusals of a typed window; none: a required one must not
    // be blank.
    const WindowMessages* window_rule = nullptr;
    // MonthYear: a typed date later than the statement date is refused with
    // `after_statement` (judged first), a month outside 1-12 with `month`,
    // a blank year with `no_year`; an empty message judges nothing. The
    // focus goes back to the grid unless `keeps_focus`.
    struct MonthYearRule {
        std::string after_statement{};
        std::string month{};
        std::string no_year{};
        bool keeps_focus = false;
    } month_year_rule{};
    int new_row_length = 0;  // Text: a new row's limit; 0 = max_length
    const TextList* items = nullptr;  // List: the program-wide list it shows
    int max_drop = 0;                 // List: items the drop-down shows; 0 = the grid's own
    FloatFormat float_format{};         // Float
    // Float: the format of a row of this class, when it differs (the class
    // read from the row's type text).
    std::optional<std::pair<int, FloatFormat>> class_format{};
    // Required: a blank text or an emptied number turns red, and so does an
    // empty new cell. (A number is never taken as 0 for being emptied.)
    bool required = false;
    std::optional<Bounds> bounds{};  // Factor: a value outside is emptied, red, with a beep
    // A maturity date: on or before the statement date it loads red (with
    // one message after the rows) and is refused when typed.
    bool maturity = false;
    NewRowDefault new_row{};
    std::optional<NewRowDefault> bank_new_row{};  // the bank edition's, when it differs


    // The record fields the cell shows, loaded into it and saved from it:
    // one for a text, a number or a list; month, day and year for a date;
    // the two of a term (years, months), of a month-and-year date or of a
    // "99-99" picture; begin month, begin year, end month and end year of a
    // payment window (or of a "99-99 to 99-99" picture). None: the column
    // holds no field of the record.
    std::vector<std::string> fields{};
    // List of statement lines: the line of its first item. A stored line
    // outside the list loads as no item; a saved item is found by its number,
    // and no item is saved as the line before the first.
    int first_line = 0;
    // List of statement lines that do not follow one another: the line of
    // each item (first_line is then unused); no item is saved as the line
    // before the first.
    std::vector<int> item_lines{};
    // List: a stored position past the list loads as its last item.
    bool lowered_to_list = false;
    // List: a stored value that selects no item loads red, to be chosen
    // again: any such value, or one that is not "none" either (0, or the
    // line before the first).
    RedWithoutItem red_without_item = RedWithoutItem::No;
    // List: saved as the position of the chosen item, not found by its
    // text (items may be named alike or not named at all).
    bool saves_position = false;
    // A stored number of -99 (not yet defined) loads empty and red.
    bool missing_99 = false;
    // A number saved as the figure the cell shows, not its value.
    bool saves_shown = false;
    // Saved as 0 in the credit-union edition, which does not show it.
    bool bank_only = false;
    // The classes of security type whose rows the column applies to (dark
    // grey in every other row); empty = every class. The grid shows such a
    // column only while a row of one of them is there, or, when
    // `shown_untyped`, a row without type.
    std::vector<int> classes{};
    bool shown_untyped = false;
    // Shown whatever classes the rows have.
    bool shown_always = false;
    // The column applies only while the List column `gate` (a key) holds one
    // of `gate_items` (1-based), besides its classes.
    std::string gate{};
    std::vector<int> gate_items{};
    // What a change of the row's class, or of its gate, does to the cell;
    // the first that is for the new class. None: Reset, empty and red.
    std::vector<ClassChange> on_class_change{};
    // List: the value each item is stored as, in item order, and the value
    // stored for no item; none = the item's own number (0 for none).
    std::vector<int> stored_values{};
    int stored_none = 0;
    // List: the list the cells show while the column is wider than `width`;
    // a saved item is found in either list.
    const TextList* wide_items = nullptr;
    // The value text saved while the cell does not apply; empty = the cell's.
    std::string not_applicable_saves{};
};

enum class ButtonRole { Update, AddRow, Find, DeleteRow, ClearAll, Save, Close };

struct GridButton {
    ButtonRole role = ButtonRole::Save;
    std::string name{};     // "Command3"
    std::string caption{};  // "&Add Row"
    int width = 1215;     // twips
};

// Where B_Locate_Controls puts the window, the grid, the buttons and the note
// (twips): the window fitted to its grid as every grid family fits it, then
// the button row and the note.
struct GridLayout {
    WindowFit fit{};
    int buttons_above_bottom = 1850;  // the button row's top, up from the window's bottom
    int note_below_buttons = 800;
    // The note starts at this button's left edge; none = the grid's.
    std::optional<ButtonRole> note_under;
    // Added to the centred window's left edge.
    int window_left_shift = 0;
};

struct GridScreenSpec {
    std::string form_name;  // "Fixed_Rate_Bonds"
    Screen screen = Screen::Fixed_Rate_Bonds;
    std::string caption;
    std::string section_label;       // Label1
    std::string bank_section_label;  // Label1 in the bank edition
    std::string note;                // Label2
    std::string part_title;          // second line of the closing question
    std::string bank_part_title;     // the bank edition's; empty = part_title
    std::string draft_question;      // first line of the draft-sheet question
    std::string data_file;           // "frbonds.dat"
    std::string sheet_file;          // "frbonds.ss2", in the scenario folder
    int max_rows = 1000;
    std::string too_many_rows_message;
    std::string clear_all_question = "Are you sure want to delete ALL entries in this screen?";
    int header_height = 30;
    GridLayout layout;
    std::vector<GridColumn> columns;  // columns 1..n in order
    int first_hidden_col = 0;         // this column and the ones after it are hidden
    int position_col = 0;             // the hidden position key of the sort
    // A header click on this "mm-yy" column sorts by the yyyymm00 key the
    // frame first writes into the hidden `month_year_key_col` (the two-digit
    // year widened, so 01-70 comes before 12-69); 0 = none.
    int month_year_sort_col = 0;
    int month_year_key_col = 0;
    int last_input_col = 0;
    int bank_last_input_col = 0;
    std::vector<GridButton> buttons;  // in the order they stand in the button row
    // A click on a data cell of this column opens its editor at once, unless
    // the cell does not apply (dark grey). 0 = none.
    int edit_on_click_col = 0;
    // A right click on any data cell makes it the active cell; otherwise only
    // a width toggle does.
    bool right_click_activates = false;
    // A "0" typed while the cell shows exactly "-0.00" is dropped.
    bool drop_zero_after_negative_zero = false;
    // The widths of the columns shown only for the classes of security type
    // the grid holds (0 = hidden), applied by reset_form; none = the screen
    // has no such columns.
    std::function<std::vector<std::pair<int, double>>(const grid::Sheet&)> class_widths;
    // The record of a row; with it the frame loads and saves rows by the
    // columns' fields.
    const HoldingsLayout* record_layout = nullptr;
    // The class of a row's type: from the stored position, and from the
    // type column's text. With them the frame makes the columns of other
    // classes not apply and derives the class widths.
    int type_col = 0;
    std::function<int(int position)> class_of_position;
    std::function<int(const std::string& text)> class_of_text;
    // The class a row whose type is cleared takes in a type change (one no
    // stored type has, where the columns of an untyped row are to be
    // entered); none = clearing the type changes no other cell.
    std::optional<int> class_of_no_type{};
    // Some columns are shown only for some classes (reset_form).
    bool has_class_widths() const;
    // Staged imported rows: the opening offers them (the reminder, the Update
    // button) and Save, the draft and the closing withdraw a merged offer.
    // The update-status file's Part; none = the screen takes no imports.
    std::optional<import::ImportPart> import_part;
    // The reminder the loading shows, after the last row, when a row loaded
    // matured (a maturity column's date, or a screen's mark_matured).
    std::string maturity_reminder =
        "Maturity dates must be later than the Financial Statement Date.\n"
        "Maturity dates marked in red are before the Financial Statement Date.";
    // The reminder the opening shows while imported rows wait.
    std::string import_reminder =
        "Imported Investment updates are available, select the \"Update with Imported Data\" button in the next "
        "screen.";
};

// The widths a descriptor's class-dependent columns take for the classes the
// type column of `g` holds (0 = hidden).
std::vector<std::pair<int, double>> class_widths_of(const GridScreenSpec& spec, const grid::Sheet& g);

inline constexpr const char* reminder_title = "Reminder:";
// A reminder: `text` in an OK box without an icon under reminder_title.
void show_reminder(const std::string& text);

// ---- The frame -----------------------------------------------------------------
// The holdings family on the grid base: one sheet, its rows, drafts, find and
// imports.
class GridScreen : public GridBase {
public:
    GridScreen(GridScreenSpec spec, Integer& row_count);
    ~GridScreen() override;

    const GridScreenSpec& spec() const { return spec_; }
    grid::Sheet& grid() { return *grid_; }
    forms::CommandButton& button(ButtonRole role);
    // "Update with Imported Data" runs `update` while the screen is open; it
    // is offered only while staged rows wait (the opening's check enables it).
    void on_update(std::function<void()> update);
    forms::Label& section_label() { return *label1_; }
    forms::Label& note_label() { return *label2_; }
    // Column number of a key (std::out_of_range when unknown).
    int col(const std::string& key) const;
    // The descriptor of column 1..n (std::out_of_range outside).
    const GridColumn& column(int col) const;

    // open(), close(), is_open() and changed() are the base's: a data file
    // that cannot be read is reported and the screen does not open.
    int row_count() const { return row_count_; }
    int last_input_col() const;
    bool maturity_before_statement() const { return maturity_before_statement_; }

    // A cell as a refusal names it: "Row 3, column 5: Book Value ($000s)"
    // (its heading as shown, the column number alone for a hidden column).
    std::string cell_name(int col, int row) const;
    // Where the writer's last refusal stopped: the cell and, when a rule
    // refused it, the rule's words. The question that offers the draft
    // repeats it, so that neither box leaves the user guessing. Cleared as
    // each save begins.
    const std::string& save_refusal() const { return save_refusal_; }
    void set_save_refusal(std::string where) { save_refusal_ = std::move(where); }

    // Public members the other screens and dialogs call.
    void A_set_cell_properties();
    void B_Locate_Controls();
    void C_set_headers();
    // Fills rows 1..row count from the data file's records.
    void E_set_data_fields();
    void LoadGrid();  // throws rt::RuntimeError when the draft cannot be read
    void SaveGrid();
    // The last row gets each column's new-row cell, then the screen's own
    // additions (new_row_added).
    void set_new_row_to_default();
    void sort_ascending(int col, int row);
    void sort_descending(int col, int row);
    void expand_col(int col, int row);
    // Cells made by the column's kind (std::logic_error for a value the kind
    // cannot hold: a programming error of the screen).
    void put_text(int col, int row, const std::string& text);  // Text, Picture, Term, MonthYear, Window
    // Term, MonthYear: two numbers, each shown as two digits; Window: its
    // four. Black text; the colour is the caller's.
    void put_pair(int col, int row, Long first, Long second);
    void put_window(int col, int row, const PayWindow& window);
    void put_number(int col, int row, std::optional<Single> value);     // number kinds, Hidden
    void put_item(int col, int row, int item);                          // List: 1-based, 0 none
    // Date: in a maturity column a date on or before the statement date
    // turns red and is remembered for the load message.
    void put_date(int col, int row, Long month, Long day, Long year_2digit);
    void put_button(int col, int row, const std::string& text = "YES", int button_color = grid::kLightGrey);
    void put_not_applicable(int col, int row);
    // The column's cell without a value, red: still to be entered.
    void put_missing(int col, int row);
    // Every yellow cell white, then every white cell of `row` yellow (a row
    // outside the grid highlights nothing).
    void highlight_row(int row);
    void clear_highlight();
    // Save button (the base's save_click), Add Row, Delete Row, Clear All Rows (what the buttons run).
    void save() { save_click(); }
    void add_row();
    // Add Row for an import that appends many rows: the class columns are
    // fitted once, by the import, after its last row. False when the grid
    // is full (the reminder shown).
    bool append_row();
    void delete_row();
    void clear_all_rows();
    // Shows or hides the class-dependent columns (class_widths) and fits the
    // header row to the captions then shown, then fits the window to the grid.
    void reset_form();
    // The header row as high as the descriptor says, or as the tallest
    // caption of a shown column needs at the grid's font.
    void fit_header_row();
    // Row `row` as a record of `layout` (the data file's or its print
    // copy's), from the columns' fields; a field no column shows stays 0.
    HoldingsRecord record_of_row(int row, const HoldingsLayout& layout) const;
    // The same into `into`, whose items are reused: a writer that passes one
    // record for every row allocates no record per row.
    void record_of_row(int row, const HoldingsLayout& layout, HoldingsRecord& into) const;
    // The class of a row's type (class_of_text; 0 without one).
    int class_of_row(int row) const;
    // The list a List column's cells show at the column's present width.
    const TextList& items_shown(int col) const;
    // What the column's own rule says of the cell as it stands: false where
    // a typed entry would be refused or left red (a required cell blank or
    // empty, a number outside the bounds, a maturity on or before the
    // statement date, a term, month-and-year or window its rule refuses).
    bool passes_own_rule(int col, int row) const;


protected:
    // Reads the open data file whole (validity and row count included), for
    // E_set_data_fields to fill the rows from. Throws rt::RuntimeError.
    struct FileHead {
        int validity = 0;
        int row_count = 0;
    };
    // By default the records of the descriptor's layout.
    virtual FileHead read_data_file(rt::TextReader& in);
    virtual void D_set_list_values() = 0;
    // Fills one row, through the put_ members, from its record of the data
    // file. By default the columns' fields (load_record), then row_loaded.
    virtual void fill_row(int row);
    // Lines the data file holds after a record (a schedule), read here.
    virtual void record_read(rt::TextReader& /*in*/, const HoldingsRecord& /*record*/, int /*row*/) {}
    // Loads the columns' fields of `record` into `row`; a column of other
    // classes than the row's, or whose gate is shut, does not apply.
    void load_record(int row, const HoldingsRecord& record);
    // What a loaded row takes beside its fields.
    virtual void row_loaded(int /*row*/, const HoldingsRecord& /*record*/) {}
    // A new last row has its columns' defaults; what else it starts with.
    virtual void new_row_added(int /*row*/) {}
    // The rules of a changed cell that read or rebuild other cells; they run
    // after the column's own rule (kind, required, bounds, maturity), and the
    // frame then marks the screen changed.
    virtual void cross_field_rule(int /*col*/, int /*row*/) {}
    // A button cell was clicked (under the click guard).
    virtual void button_action(int /*col*/, int /*row*/) {}
    // The Part's validate-and-save writer, the one its module installed for
    // the screen, called with the data file; it sets status to -1 when its
    // checks refuse the grid and may throw rt::RuntimeError when the file
    // cannot be written. False, after a message, when there is none.
    bool run_writer(Integer& status);
    // Rows moved by a sort: row i now holds what was row old_row_of[i]
    // (index 0 unused).
    virtual void rows_reordered(const std::vector<int>& /*old_row_of*/) {}
    // Puts a screen's own per-row data (`slot(row)` a reference to a row's)
    // in the order rows_reordered gives, moving each value once along the
    // cycles of the order, with one held aside: no copy of the whole table.
    template <class Slot>
    static void reorder_rows(const std::vector<int>& old_row_of, Slot&& slot) {
        const int n = static_cast<int>(old_row_of.size()) - 1;
        std::vector<char> placed(old_row_of.size(), 0);
        for (int start = 1; start <= n; ++start) {
            if (placed[start] || old_row_of[start] == start) continue;
            auto aside = std::move(slot(start));
            for (int i = start;;) {
                placed[i] = 1;
                const int from = old_row_of[i];
                if (from == start) {
                    slot(i) = std::move(aside);
                    break;
                }
                slot(i) = std::move(slot(from));
                i = from;
            }
        }
    }
    // The column whose cells a header click on `col` sorts by: the column
    // itself, or a hidden one the screen has just filled with a computed key
    // (by default the descriptor's month-and-year key).
    virtual int sort_key_col(int col);
    // Row `row` was deleted (rows below moved up one place).
    virtual void row_deleted(int /*row*/) {}
    // Files kept beside the draft sheet: added to the draft's unit before the
    // sheet and the data file (which says they are valid, so goes last), and
    // read after the sheet.
    virtual void write_draft_extra(rt::SaveUnit& /*unit*/) {}
    virtual void read_draft_extra() {}
    // Withdraws a merged import offer (import_part); a status file that
    // cannot be written is reported.
    void reset_update_status();
    // After loading, before the screen counts as open.
    virtual void after_load() {}
    // Closes windows that depend on this screen before its closing prompt
    // (close_dependents, the base's): false keeps the screen open.
    // The width toggle changed column `col` (a column that rebuilds its cells
    // for its new width).
    virtual void width_toggled(int /*col*/) {}

    // A loaded row is matured (by the screen's own rule): the cell turns red
    // and the loading ends with the maturity reminder.
    void mark_matured(int col, int row);

    // Rule outcomes.
    void accept(int col, int row);
    void mark_red(int col, int row);
    // Beep, red cell, the message under "Reminder:", focus back on the grid
    // unless `keep_focus`.
    void remind(int col, int row, const std::string& message, bool keep_focus = false);
    void focus_grid();

    std::string closing_question() const override;

private:
    void build_form();
    void load_screen() override;
    std::string load_failure_heading() const override;
    void loaded() override;
    bool write_for_save() override;
    bool write_for_closing() override;
    void closed(bool had_changes) override;
    void refocus() override { focus_grid(); }
    void open_screens_changed() override;
    void on_change(int col, int row);
    void column_rule(int col, int row);
    // Red when required and blank, else taken.
    void required_text_rule(const GridColumn& gc, int col, int row);
    // The column's cell kind without a value.
    void put_empty(int col, int row, int text_length);
    void on_click(int col, int row);
    void on_leave_cell(int col, int row, int new_col, int new_row);
    void on_right_click(int click_type, int col, int row);
    void on_key_down(int& key);
    void on_key_press(int& key_ascii);
    void offer_imports();
    void on_button_clicked(int col, int row);
    void sort(int col, bool ascending);
    bool write_draft();
    bool run_writer_reporting(Integer& status);
    std::string sheet_path() const;
    void load_field(const GridColumn& gc, int col, int row, const HoldingsRecord& record);
    // The cells that depend on the changed column (by the class of its type
    // or by a gate), and on them in turn, take their class change.
    void class_change(int col, int row);
    bool gate_open(const GridColumn& gc, int row) const;
    void put_class_cell(int col, int row, const NewRowDefault& cell);

    // Where each column's fields sit in a layout (kNoField: not there),
    // found once per layout the screen is loaded from or written in.
    static constexpr size_t kNoField = static_cast<size_t>(-1);
    using FieldSlots = std::vector<std::vector<size_t>>;
    const FieldSlots& field_slots(const HoldingsLayout& layout) const;
    mutable std::deque<std::pair<const HoldingsLayout*, FieldSlots>> field_slots_;

    GridScreenSpec spec_;
    // The default read_data_file's: its records are read again, each into
    // its row through fill_row while `filling_` points at it.
    bool reads_records_again_ = false;
    const HoldingsRecord* filling_ = nullptr;
    Integer& row_count_;
    grid::Sheet* grid_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::Label* label2_ = nullptr;
    std::vector<forms::CommandButton*> buttons_;  // as in spec_.buttons
    int row_click_guard_ = 0;
    bool maturity_before_statement_ = false;
    std::string save_refusal_;
};

// The module of a grid screen: `make` builds the window's screen object at
// its first opening, the program keeps it for its life, and the close-all
// closes it through its closing prompt. The screen adds its writer, checks
// and the rest to what this returns.
ScreenModule grid_screen_module(const std::string& window, std::function<std::unique_ptr<GridScreen>()> make);
// The screen object of a window built last and still there (nullptr when
// none): the one its closer, its tables and dialogs act on.
GridScreen* grid_screen_of(const std::string& window);

}  // namespace tessaly::alm
