#pragma once
// The step-up table of one Part 1A row, as far as the bond screen needs it:
// opening it on the row handed over in stepup_row (its schedule copied into
// the working copy stepup_work, the bond grid and its row buttons disabled),
// its Save (at least one step, strictly ascending dates, then the working
// copy becomes the row's schedule and the bond screen is changed) and its
// closing (controls enabled again, the row's button labelled by its steps).
// The window that edits the steps sits on these calls.
namespace tessaly::alm {

class FixedRateBonds;

void open_stepup_table(FixedRateBonds& screen);
// The table's Save; false (after its message) when the working copy fails
// its checks.
bool save_stepup_table();
// Unloads the table; nothing happens when it is not open.
void close_stepup_table();

}  // namespace tessaly::alm
