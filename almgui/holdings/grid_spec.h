#pragma once
// The descriptor of a holdings grid screen: its columns (key, header, width,
// width toggle, cell kind, required, bounds, new-row default, record fields,
// classes), its buttons, its layout, its limits, texts and files. The frame
// (grid_screen.h) builds, loads, judges and saves the screen off it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/holdings/grid_cells.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "almgui/import/import_formats.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// ---- Descriptor --------------------------------------------------------------
// What a column holds. The kind gives the cell its type, limits and
// alignment (through the cell makers of grid_cells.h), says how a value
// fills it and what the column's own rule checks when the user changes it.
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

}  // namespace tessaly::alm
