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
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "almgui/holdings/grid_cells.h"
#include "almgui/holdings/grid_spec.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/holdings/validators.h"
#include "almgui/core/grid_base.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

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
    // Fills rows 1..row count from the data file's records, each read once
    // into its row (from the file the opening holds open, or opened anew).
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
    // Reads the head of the open data file (validity and row count); the
    // records after it are E_set_data_fields' to read into the rows. Throws
    // rt::RuntimeError.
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
    // Whether the records are still in the data file after its head (the
    // default read_data_file's), for E_set_data_fields to read.
    bool records_in_file_ = false;
    // The data file the opening holds open after its head, which
    // E_set_data_fields reads the records from, each into its row through
    // fill_row while `filling_` points at it.
    rt::TextReader* records_from_ = nullptr;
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
