#pragma once
// The table dialog of one bond's schedule: a child window that edits a
// working copy of one grid row's dated schedule - at most 40 entries of a
// date, a coupon and a yield - and commits it into the row's schedule when
// its Save finds at least one entry and strictly ascending dates. The
// schedule reaches the bond file only through the bond screen's own Save.
//
// While it is open the bond screen's grid and its row-moving buttons are
// disabled, so the row it edits cannot move; closing it enables them again
// and labels the row's table button "YES" on light grey with the dates in
// order, "NO" on red otherwise.
//
// The step-up table of a fixed-rate bond and the lifetime cap table of a
// variable-rate bond are this one window: a ScheduleTableSpec says which
// program-wide schedule it edits and what its words, limits and small
// differences in behaviour are.
#include <functional>
#include <memory>
#include <string>

#include "almgui/bonds/bond_tables.h"
#include "almgui/core/screen_registry.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

class GridScreen;
class BondScheduleTable;

struct ScheduleTableSpec {
    const char* form_name;   // also its help key and its print writer's name
    const char* count_name;  // the field of the number of valid entries
    int max_entries;
    // The program-wide hand-over: the row, its ID, the working copy, the
    // row's committed schedule and the window's own open and changed flags.
    Integer& row;
    const std::string& bond_id;
    StepSchedule& work;
    StepSchedule& (*committed)(int row);
    bool& open;
    bool& changed;
    int button_col;  // the row's table button in the bond grid

    // Captions that never change, set when the window is built (nullptr:
    // set_headers sets it on every load instead).
    const char* caption = nullptr;
    const char* name_caption = nullptr;
    const char* note_caption = nullptr;
    // The column headings (and any caption that follows the row's kind).
    std::function<void(BondScheduleTable&)> set_headers;
    bool flat_headers = false;  // the header cells lose their raised face

    // Whether an edit of the count or of a cell marks the bond screen
    // changed at once, not only when it is committed.
    bool edits_mark_owner = false;
    // Whether the rows follow the count whenever its edit ends, not only
    // when the field loses the focus.
    bool count_follows_edit = false;
    // Whether the bond screen's Save is held back while the table is open
    // (else it stays as it was and a commit may enable it).
    bool holds_owner_save = false;

    const char* no_entries_message;  // Save with a count of 0
    const char* order_message;       // Save with dates out of order
    const char* keep_anyway_question;
    const char* close_question;
};

class BondScheduleTable {
public:
    BondScheduleTable(GridScreen& owner, const ScheduleTableSpec& spec);
    virtual ~BondScheduleTable();
    BondScheduleTable(const BondScheduleTable&) = delete;
    BondScheduleTable& operator=(const BondScheduleTable&) = delete;

    forms::Form& form() { return *form_; }
    grid::Sheet& grid() { return *grid1_; }
    forms::Label& lblName() { return *lblName_; }
    forms::Label& note() { return *Label2_; }
    forms::TextBox& txtLineItemName() { return *txtLineItemName_; }
    forms::EditLong& count_field() { return *count_; }
    forms::CommandButton& cmdClear() { return *cmdClear_; }
    forms::CommandButton& cmdOK() { return *cmdOK_; }
    forms::CommandButton& cmdSDF() { return *cmdSDF_; }
    GridScreen& owner_screen() { return owner_; }
    const ScheduleTableSpec& spec() const { return spec_; }

    // Checks the working copy and commits it into the row's schedule; on
    // failure shows the message and sets failed (cleared first).
    void SaveData(bool& failed);
    // Asks whether to keep the schedule despite its errors; Yes commits it.
    void SaveGrid();
    void A_set_cell_properties();
    void B_Locate_Controls();
    void C_set_headers();
    void E_set_data_fields();

    // The print copy of the table as it shows: the ID, the kind line when
    // given, the count and one line per entry - month, day and two-digit
    // year of the date, the coupon and the yield as shown - in 14-column
    // print zones.
    void save_for_print(const std::string& file_name, const Integer* kind);

private:
    void build();
    void load();
    void unload(bool& cancel);
    void commit();
    void take_count();
    void on_grid_change(int col, int row);
    void on_leave_cell(int new_col, int new_row);
    void mark_changed(bool owner_too);
    void set_entry_row(int entry);
    void relabel_owner_button();
    bool row_in_grid() const;
    void set_owner_controls_enabled(bool on);

    GridScreen& owner_;
    const ScheduleTableSpec& spec_;
    std::unique_ptr<forms::Form> form_;
    forms::Label* lblName_ = nullptr;
    forms::TextBox* txtLineItemName_ = nullptr;
    forms::Label* Label1_ = nullptr;
    forms::EditLong* count_ = nullptr;
    forms::Label* Label2_ = nullptr;
    grid::Sheet* grid1_ = nullptr;
    forms::CommandButton* cmdClear_ = nullptr;
    forms::CommandButton* cmdOK_ = nullptr;
    forms::CommandButton* cmdSDF_ = nullptr;
    bool filling_ = false;  // the window sets its own cells and field: no edit
};

// Each kind of table lives in one slot of its own. The slot is never
// destroyed: the bond screen, a static of its own, drops the table from its
// destructor at exit.
using ScheduleTableSlot = std::unique_ptr<BondScheduleTable>;

// Shows the slot's table for the handed-over row, building it for this
// owner when needed (nothing happens while it is open or for a row outside
// the grid).
void open_schedule_table(ScheduleTableSlot& slot, GridScreen& owner, const ScheduleTableSpec& spec,
                         const std::function<ScheduleTableSlot()>& make);
// The slot's table while it is loaded, else nullptr.
BondScheduleTable* loaded_schedule_table(const ScheduleTableSlot& slot);
// Closes it through its closing prompt.
CloseResult close_schedule_table(const ScheduleTableSlot& slot);
// The owner is going: the table goes without a word, its edits with it.
void drop_schedule_table(ScheduleTableSlot& slot, GridScreen& owner);

}  // namespace tessaly::alm
