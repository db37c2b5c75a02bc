#pragma once
// "Update with Imported Data" of the Part 1B and Part 1D screens: the shared
// investment merge, plus what an MBS record carries beyond the rates - CPR,
// average life, CMO payment window and the origination (1B) or reset (1D)
// month - each taken only where the row's type lets the column apply.
namespace tessaly::alm {

class FixedRateMbs;
class VariableRateMbs;

// The button's Click.
void import_update(FixedRateMbs& screen);
void import_update(VariableRateMbs& screen);

}  // namespace tessaly::alm
