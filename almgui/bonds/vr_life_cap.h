#pragma once
// The lifetime cap table `VRLifeCap` of one Part 1C row: the schedule table
// dialog (bond_schedule_table.h) over the row's caps - a start date, a
// coupon cap and a yield cap each - with bond_tables().cap_work as its working copy. Edits
// and commits mark Part 1C changed; the schedule reaches vrbonds.dat only
// through the Part 1C Save, which (with the import update) stays as it was
// while the table is open.
#include <string>

#include "almgui/bonds/bond_schedule_table.h"
#include "almgui/bonds/vr_bond_tables.h"

namespace tessaly::alm {

class VariableRateBonds;

class VRLifeCap : public BondScheduleTable {
public:
    explicit VRLifeCap(VariableRateBonds& owner);

    forms::EditLong& number_of_caps() { return count_field(); }
    VariableRateBonds& owner();

    // Checks the working copy and commits it into the schedule of bond_tables().cap_row;
    // on failure shows the message and sets failed (cleared first).
    void SaveCapData(bool& failed) { SaveData(failed); }
};

// Shows the table for the row handed over in bond_tables().cap_row and bond_tables().cap_bond_id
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
