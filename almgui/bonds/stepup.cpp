/*
 * Supplies the shared schedule table dialog with what is particular to step schedules: a spec
 * naming the working copy, the committed schedules, the limits and the messages, and a hook that
 * words the captions by kind of call. One slot holds the window, and opening, finding, closing and
 * dropping it all go through that slot, so they act on the same window.
 */
#include "almgui/bonds/stepup.h"

#include "almgui/bonds/fixed_rate_bonds.h"

namespace tessaly::alm {

namespace {

// Kind 12 passes both tests, so its headings read Call Date and Step-Down. Kind 11 passes only the
// second and reads Call Date beside Step-Up Coupon. Any other kind reads Step-Up throughout.
bool step_down() { return stepup_bond_kind == 12; }
bool call_dates() { return stepup_bond_kind == 11 || stepup_bond_kind == 12; }

// The kind of call may differ from one row to the next, so the words are
// set on every load rather than when the window is built.
void set_stepup_headers(BondScheduleTable& t) {
    grid::Sheet& g = t.grid();
    g.set_text(1, 0, std::string(call_dates() ? "Call" : "Step-Up") + "\nDate\n(mm-dd-yy)");
    const std::string kind = step_down() ? "Step-Down" : "Step-Up ";
    g.set_text(2, 0, kind + "\nCoupon\n (%)");
    g.set_text(3, 0, kind + "\nYield\n (%)");
    t.form().set_caption(step_down() ? "Enter Data for a Step-Down Table" : "Enter Data for a Step-Up Table");
    t.lblName().set_caption(step_down() ? "Step-Down Table for  ID No. or CUSIP:"
                                        : "Step-Up Table for  ID No. or CUSIP:");
    t.note().set_caption(call_dates() ? "*Note: Dates must be in ascending order."
                                      : "*Note: Step-Up Dates must be in ascending order.");
}

const ScheduleTableSpec& stepup_spec() {
    // Built once, on the first call, so bond_tables() is not touched during static initialization.
    static const ScheduleTableSpec spec{
        .form_name = "Stepup",
        .count_name = "number_of_stepups",
        .max_entries = stepup_max_steps,
        .row = bond_tables().stepup_row,
        .bond_id = bond_tables().stepup_bond_id,
        .work = bond_tables().stepup_work,
        .committed = schedule_of_row,
        .open = stepup_open,
        .changed = bond_tables().stepup_changed,
        .button_col = part1a_col::step_table,
        .set_headers = set_stepup_headers,
        // The Part 1A Save writes every row's schedule: it waits until the
        // table is closed and its edits are settled.
        .holds_owner_save = true,
        .no_entries_message = "The number of Stepups must be greater than 0.",
        .order_message = "Stepup dates must be in ascending order.",
        .keep_anyway_question = "The Stepup Data has errors or is incomplete.\nDo you wish to save the data anyway?",
        .close_question = "Do you wish to save the changes in\nthe Step-Up Table?",
    };
    return spec;
}

ScheduleTableSlot& table_slot() {
    // Allocated once and never deleted, so no destructor runs at program exit and the slot stays
    // valid for late calls.
    static auto* slot = new ScheduleTableSlot();
    return *slot;
}

}  // namespace

Stepup::Stepup(FixedRateBonds& owner) : BondScheduleTable(owner, stepup_spec()) {}

FixedRateBonds& Stepup::owner() { return static_cast<FixedRateBonds&>(owner_screen()); }

void open_stepup(FixedRateBonds& owner) {
    open_schedule_table(table_slot(), owner, stepup_spec(), [&owner] { return std::make_unique<Stepup>(owner); });
}

// The cast holds because open_stepup's factory puts nothing but a Stepup in this slot. A null
// pointer stays null through it.
Stepup* stepup_window() { return static_cast<Stepup*>(loaded_schedule_table(table_slot())); }

CloseResult close_stepup() { return close_schedule_table(table_slot()); }

void drop_stepup(FixedRateBonds& owner) { drop_schedule_table(table_slot(), owner); }

void save_stepup_for_print(const std::string& file_name) {
    if (Stepup* w = stepup_window()) w->save_for_print(file_name, &stepup_bond_kind);
}

}  // namespace tessaly::alm
