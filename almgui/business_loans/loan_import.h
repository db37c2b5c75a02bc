#pragma once
// "Update with Imported Data" of the individual business-loan grids (Parts
// 1G and 1H): the loans a lender import staged for the Part are merged into
// its grid by loan identifier (trimmed, letter case ignored; each grid row
// matches one staged loan at most, in grid order). A loan already on the
// screen takes the imported balance, method, origination date, terms and
// rate, and what else its Part takes; any other becomes a new row; a loan
// the import lacks turns magenta. The row's method - the imported one, or
// its own when the import names none - decides which of the $-per-100 and
// term cells apply, by the columns' methods.
//
// The merge is all or nothing: a staging file that cannot be read, more
// than 5000 staged loans, or more new rows than the grid has room for leave
// the grid, the changed flag and the update button as they were.
//
// A staged value the cell cannot hold is marked for the user: a negative
// balance or a negative (or three-digit) term or date part leaves its cell
// empty and red, a term of 12 months or more or a date month outside 1-12
// shows red, and an original term of 60 years or more is cleared and red.
#include <functional>
#include <vector>

#include "almgui/holdings/grid_screen.h"
#include "almgui/import/import_formats.h"
#include "almgui/import/mbl_staging.h"

namespace tessaly::alm {

struct LoanImport {
    import::ImportPart part;
    import::StagingPart staging;
    // Columns.
    int id, balance, method, per_100, originated, original_term, io_term, balloon_term, rate, mark;
    // Part 1H: the fixed-rate term a hybrid loan starts with, "00-01" (0:
    // the Part has none).
    int fixed_term = 0;
    // Part 1H: a new loan's repricing interval; one that is not positive is
    // set to a red 00-00 and reported after the magenta rows (0: none).
    int interval = 0;
    // What a matched row takes beyond the shared columns, and what a new
    // row starts with; none: nothing more.
    std::function<void(int row, const import::StagedLoan& loan)> merge_more{};
    std::function<void(int row, const import::StagedLoan& loan)> fill_more{};
    // Part 1H marks the rows the import lacks before it lays the screen out
    // for its new rows; Part 1G after.
    bool marks_before_layout = false;
};

// The update button's Click.
void merge_imported_loans(GridScreen& screen, const LoanImport& how);

// The Parts' descriptions of the merge.
class IndFixedRateMbls;
class IndVariableRateMbls;
void update_part1g_with_imported_data(IndFixedRateMbls& screen);
void update_part1h_with_imported_data(IndVariableRateMbls& screen);

}  // namespace tessaly::alm
