#pragma once
// The lifetime cap table `VRLifeCap` of one Part 1C row: a child window that
// edits a working copy (cap_work) of the row's cap schedule - at most 40 caps
// of a start date, a coupon cap and a yield cap - and commits it into the
// row's schedule when its Save finds at least one cap and strictly ascending
// dates. Edits and commits mark Part 1C changed; the schedule reaches
// vrbonds.dat only through the Part 1C Save.
//
// While the window is open the Part 1C grid and its Close, Add Row, Delete
// Row, Clear All Rows and Find ID buttons are disabled, so the row it edits
// cannot move (Save and the import update stay as they were). Closing it
// enables them again and labels the row's Define Cap Table button: "YES" on
// light grey with caps in order, "NO" on red otherwise.
#include <memory>
#include <string>

#include "almgui/bonds/vr_bond_tables.h"
#include "almgui/core/screen_registry.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

class VariableRateBonds;

class VRLifeCap {
public:
    explicit VRLifeCap(VariableRateBonds& owner);
    ~VRLifeCap();
    VRLifeCap(const VRLifeCap&) = delete;
    VRLifeCap& operator=(const VRLifeCap&) = delete;

    forms::Form& form() { return *form_; }
    grid::Sheet& grid() { return *grid1_; }
    forms::Label& lblName() { return *lblName_; }
    forms::Label& note() { return *Label2_; }
    forms::TextBox& txtLineItemName() { return *txtLineItemName_; }
    forms::EditLong& number_of_caps() { return *number_of_caps_; }
    forms::CommandButton& cmdClear() { return *cmdClear_; }
    forms::CommandButton& cmdOK() { return *cmdOK_; }
    forms::CommandButton& cmdSDF() { return *cmdSDF_; }
    VariableRateBonds& owner() { return owner_; }

    // Checks the working copy and commits it into the schedule of cap_row;
    // on failure shows the message and sets failed (cleared first).
    void SaveCapData(bool& failed);
    // Asks whether to keep the schedule despite its errors; Yes commits it.
    void SaveGrid();
    void A_set_cell_properties();
    void B_Locate_Controls();
    void C_set_headers();
    void E_set_data_fields();

private:
    void build();
    void load();
    void unload(bool& cancel);
    void commit();
    void on_grid_change(int col, int row);
    void on_leave_cell(int new_col, int new_row);
    void mark_changed(bool owner_too);
    void set_cap_row(int cap);
    void relabel_owner_button();

    VariableRateBonds& owner_;
    std::unique_ptr<forms::Form> form_;
    forms::Label* lblName_ = nullptr;
    forms::TextBox* txtLineItemName_ = nullptr;
    forms::Label* Label1_ = nullptr;
    forms::EditLong* number_of_caps_ = nullptr;
    forms::Label* Label2_ = nullptr;
    grid::Sheet* grid1_ = nullptr;
    forms::CommandButton* cmdClear_ = nullptr;
    forms::CommandButton* cmdOK_ = nullptr;
    forms::CommandButton* cmdSDF_ = nullptr;
    bool filling_ = false;  // the window sets its own cells and field: no edit
};

// Shows the table for the row handed over in cap_row and cap_bond_id
// (nothing happens while it is open or for a row outside the grid).
void open_cap_table(VariableRateBonds& owner);
// The table while it is loaded, else nullptr.
VRLifeCap* cap_table_window();
// Closes it through its closing prompt: Closed, Cancelled (Cancel) or
// SaveFailed (Yes, and its check refused: the window stays open).
CloseResult close_cap_table();
// The owner is going: the table goes without a word, its edits with it.
void drop_cap_table(VariableRateBonds& owner);

// The print copy of the table as it shows (vrlcap.tmp): the ID, the number
// of caps and one line per cap - month, day and two-digit year of the start
// date, the coupon and yield caps as shown - in 14-column print zones.
// Writes nothing while the table is not open.
void save_vrlifecap_for_print(const std::string& file_name);

}  // namespace tessaly::alm
