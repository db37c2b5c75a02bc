#pragma once
// The step-up table `Stepup` of one Part 1A row: the schedule table dialog
// (bond_schedule_table.h) over the row's steps - a date, a coupon and a
// yield each - with bond_tables().stepup_work as its working copy. A commit marks Part 1A
// changed; the schedule reaches frbonds.dat only through the Part 1A Save,
// whose writer also checks the coupons and the maturity.
//
// Its captions and headings follow the row's type of call (stepup_bond_kind:
// 11 and 12 have call dates, 12 steps down). While it is open the Part 1A
// Save is held back with the grid and the other row-moving buttons.
#include <string>

#include "almgui/bonds/bond_schedule_table.h"

namespace tessaly::alm {

class FixedRateBonds;

class Stepup : public BondScheduleTable {
public:
    explicit Stepup(FixedRateBonds& owner);

    forms::EditLong& number_of_stepups() { return count_field(); }
    FixedRateBonds& owner();

    // Checks the working copy and commits it into the schedule of
    // bond_tables().stepup_row; on failure shows the message and sets cancel (it is
    // cleared first).
    void SaveStepupData(bool& cancel) { SaveData(cancel); }
};

// Shows the table for the row handed over in bond_tables().stepup_row, stepup_bond_kind
// and bond_tables().stepup_bond_id (nothing happens while it is open or for a row outside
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
