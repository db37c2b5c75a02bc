#pragma once
// "Update with Imported Data" of the investment grids (Parts 1A to 1D): the
// holdings a broker import staged for a Part are merged into its grid by
// identifier (compared padded to 9 characters with leading zeros, letter
// case ignored). A holding already on the screen takes the imported par,
// book, maturity and - unless the screen keeps them for that row - coupon
// and yield, and what else its screen takes of the record; any other becomes
// a new row; a holding the import lacks turns magenta. The merge is all or
// nothing: more than 1000 staged records, or more new rows than the grid has
// room for, leave the grid as it was.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "almgui/holdings/grid_screen.h"
#include "almgui/import/import_formats.h"
#include "almgui/import/invest_staging.h"

namespace tessaly::alm {

struct InvestmentImport {
    import::ImportPart part;
    import::InvestPart staging;
    int id, issuer, par, book, maturity, coupon, yield;  // columns
    // A matched row that keeps its own coupon and yield (none: every row
    // takes the imported ones).
    std::function<bool(int row)> keeps_rates{};
    // How the coupon and yield cells are made (none: by their column's kind).
    std::function<void(int col, int row, Single value)> put_rate{};
    // The values beyond the rates (the mortgage Parts' prepayment and date
    // columns): what a matched row takes of them, and what a new row starts
    // with, after the shared columns are filled. None: nothing more.
    std::function<void(int row, const import::StagedInvestment& holding)> merge_more{};
    std::function<void(int row, const import::StagedInvestment& holding)> fill_more{};
    // The columns fill_more takes from the import: a new row's cells of
    // them are coloured as the shared ones are.
    std::vector<int> more_cols{};
};

// The update button's Click.
void merge_imported_investments(GridScreen& screen, const InvestmentImport& how);

// ---- What every merge of imported rows shares (the loan merge too) ----------

// Where each staged record goes: the first grid row not matched yet whose
// key is the record's (its target; 0 = a new row). Row keys are 1-based.
struct ImportTargets {
    std::vector<bool> matched;  // by grid row
    std::vector<int> target;    // by staged record
    int new_rows = 0;
};
ImportTargets match_imported(const std::vector<std::string>& row_keys, const std::vector<std::string>& staged_keys);
// The targets of the staged identifiers on the screen, identifiers compared
// by `key` (the grid's in column `id_col`); none, after the message, when
// there are more than `most_staged` of them ("There are more than N
// entries.") or the new rows would pass the screen's row limit.
std::optional<ImportTargets> import_targets(GridScreen& screen, int id_col, const std::vector<std::string>& staged_ids,
                                            size_t most_staged, const std::function<std::string(std::string)>& key);
// Rows 1..rows the import did not match turn magenta over their white and
// yellow cells; true when there was one.
bool paint_rows_not_imported(grid::Sheet& g, const std::vector<bool>& matched, int rows);
// "Lines in Magenta were already in the ALM database, ..."
void tell_rows_not_imported();
// Row 1 current, the screen changed, the offer withdrawn at the next reset
// and the update button disabled.
void finish_import(GridScreen& screen, import::ImportPart part);

}  // namespace tessaly::alm
