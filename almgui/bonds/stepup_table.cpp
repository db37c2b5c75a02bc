/*
 * Runs one editing session on a row's step schedule: opening copies the schedule into stepup_work
 * and locks the grid, saving checks the copy and writes it back, closing unlocks the grid and
 * relabels the row's button. stepup_row has to name the same row from opening to closing, because
 * saving and closing look the row up again.
 */
#include "almgui/bonds/stepup_table.h"

#include "almgui/bonds/fixed_rate_bonds.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::alm {
namespace {

FixedRateBonds* table_owner = nullptr;

// Packs the date into one number that orders as the dates do: a year expanded to 2031 with month 4
// and day 15 gives 20310415.
Long step_key(const StepSchedule& s, int k) {
    return common::expand_year(s.year[k]) * 10000 + s.month[k] * 100 + s.day[k];
}

void set_row_controls_enabled(FixedRateBonds& screen, bool on) {
    screen.grid().set_enabled(on);
    for (ButtonRole r : {ButtonRole::Close, ButtonRole::AddRow, ButtonRole::DeleteRow, ButtonRole::ClearAll,
                         ButtonRole::Find})
        screen.button(r).set_enabled(on);
    screen.button(ButtonRole::Save).set_enabled(on && screen.changed());
}

bool row_in_grid(FixedRateBonds& screen) { return stepup_row >= 1 && stepup_row <= screen.row_count(); }

}  // namespace

void open_stepup_table(FixedRateBonds& screen) {
    if (stepup_open || !row_in_grid(screen)) return;
    table_owner = &screen;
    stepup_work = schedule_of_row(stepup_row);
    // Clears the entries past the count, so a count raised later starts from zeros and not from
    // leftovers of an earlier schedule.
    for (int k = stepup_work.count + 1; k <= stepup_max_steps; ++k) {
        stepup_work.month[k] = stepup_work.day[k] = stepup_work.year[k] = 0;
        stepup_work.coupon[k] = stepup_work.yield[k] = 0;
    }
    stepup_open = true;
    set_row_controls_enabled(screen, false);
}

bool save_stepup_table() {
    if (!stepup_open || !table_owner || !row_in_grid(*table_owner)) return false;
    const StepSchedule& w = stepup_work;
    if (w.count <= 0 || w.count > stepup_max_steps) {
        dialogs::msgbox("The number of Stepups must be greater than 0.", dialogs::Buttons::OK,
                        dialogs::Icon::None, app_title);
        return false;
    }
    // Each date is compared with the next, and equal dates fail too. A single step has no pair to
    // compare and passes.
    for (int k = 1; k < w.count; ++k) {
        if (step_key(w, k) >= step_key(w, k + 1)) {
            table_owner->grid().update(part1a_col::step_table, stepup_row,
                                       [](grid::Cell& c) { c.set_button_color(grid::kRed); });
            dialogs::msgbox("Stepup dates must be in ascending order.", dialogs::Buttons::OK, dialogs::Icon::None,
                            app_title);
            return false;
        }
    }
    schedule_of_row(stepup_row) = w;
    table_owner->set_changed();
    table_owner->button(ButtonRole::Save).set_enabled(false);  // stays held back while the table is open
    return true;
}

void close_stepup_table() {
    if (!stepup_open) return;
    stepup_open = false;
    FixedRateBonds* screen = table_owner;
    table_owner = nullptr;
    if (!screen) return;
    // Also releases the hold on Save: the button comes back if the bond screen has changes.
    set_row_controls_enabled(*screen, true);
    if (!row_in_grid(*screen)) return;
    // The label follows the committed schedule, so edits that were never saved do not count.
    if (schedule_of_row(stepup_row).count > 0)
        set_cell_to_button(screen->grid(), part1a_col::step_table, stepup_row, "YES", grid::kLightGrey);
    else
        set_cell_to_button(screen->grid(), part1a_col::step_table, stepup_row, "NO", grid::kRed);
}

}  // namespace tessaly::alm
