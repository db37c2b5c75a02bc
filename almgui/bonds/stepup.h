#pragma once
// The step-up table `Stepup` of one Part 1A row: a child window that edits
// a working copy (stepup_work) of the row's schedule - at most 40 steps of a
// date, a coupon and a yield - and commits it into the row's schedule when
// its Save finds at least one step and strictly ascending dates. A commit
// marks Part 1A changed; the schedule reaches frbonds.dat only through the
// Part 1A Save, whose writer also checks the coupons and the maturity.
//
// While the window is open the Part 1A grid and its Close, Save, Add Row,
// Delete Row, Clear All Rows and Find ID buttons are disabled, so the row it
// edits cannot move. Closing it enables them again and labels the row's
// Define Step Table button: "YES" on light grey with steps in order, "NO" on
// red otherwise.
#include <memory>
#include <string>

#include "almgui/bonds/bond_tables.h"
#include "almgui/core/screen_registry.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

class FixedRateBonds;

class Stepup {
public:
    explicit Stepup(FixedRateBonds& owner);
    ~Stepup();
    Stepup(const Stepup&) = delete;
    Stepup& operator=(const Stepup&) = delete;

    forms::Form& form() { return *form_; }
    grid::Sheet& grid() { return *grid1_; }
    forms::Label& lblName() { return *lblName_; }
    forms::Label& note() { return *Label2_; }
    forms::TextBox& txtLineItemName() { return *txtLineItemName_; }
    forms::EditLong& number_of_stepups() { return *number_of_stepups_; }
    forms::CommandButton& cmdClear() { return *cmdClear_; }
    forms::CommandButton& cmdOK() { return *cmdOK_; }
    forms::CommandButton& cmdSDF() { return *cmdSDF_; }
    FixedRateBonds& owner() { return owner_; }

    // Checks the working copy and commits it into the schedule of
    // stepup_row; on failure shows the message and sets cancel (it is
    // cleared first).
    void SaveStepupData(bool& cancel);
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
    void mark_changed();
    void set_step_row(int step);
    void relabel_owner_button();

    FixedRateBonds& owner_;
    std::unique_ptr<forms::Form> form_;
    forms::Label* lblName_ = nullptr;
    forms::TextBox* txtLineItemName_ = nullptr;
    forms::Label* Label1_ = nullptr;
    forms::EditLong* number_of_stepups_ = nullptr;
    forms::Label* Label2_ = nullptr;
    grid::Sheet* grid1_ = nullptr;
    forms::CommandButton* cmdClear_ = nullptr;
    forms::CommandButton* cmdOK_ = nullptr;
    forms::CommandButton* cmdSDF_ = nullptr;
    bool filling_ = false;  // the window sets its own cells and field: no edit
};

// Shows the table for the row handed over in stepup_row, stepup_bond_kind
// and stepup_bond_id (nothing happens while it is open or for a row outside
// the grid).
void open_stepup(FixedRateBonds& owner);
// The table while it is loaded, else nullptr.
Stepup* stepup_window();
// Closes it through its closing prompt: Closed, Cancelled (Cancel) or
// SaveFailed (Yes, and its check refused: the window stays open).
CloseResult close_stepup();
// The owner is going: the table goes without a word, its edits with it.
void drop_stepup(FixedRateBonds& owner);

// The print copy of the table as it shows (stepup.tmp): the ID, the type of
// call, the number of steps and one line per step - month, day and two-digit
// year of the date, the coupon and the yield as shown - in 14-column print
// zones. Writes nothing while the table is not open.
void save_stepup_for_print(const std::string& file_name);

}  // namespace tessaly::alm
