/*
 * Fits the shared schedule table dialog to lifetime caps by giving it a description of its data,
 * headers and messages. Opening, finding, closing and dropping the window all go through one slot,
 * so they act on the same table. The working copy and the row being edited live in bond_tables().
 */
#include "almgui/bonds/vr_life_cap.h"

#include "almgui/bonds/variable_rate_bonds.h"

namespace tessaly::alm {

namespace {

void set_cap_headers(BondScheduleTable& t) {
    grid::Sheet& g = t.grid();
    g.set_text(1, 0, "Cap\nStart Dates\n(mm-dd-yy)");
    g.set_text(2, 0, "Coupon\nCap\n (%)");
    g.set_text(3, 0, "Yield\nCap\n (%)");
}

// Built once, on the first call. The window's constructor and the open call both take this same
// object.
const ScheduleTableSpec& cap_spec() {
    static const ScheduleTableSpec spec{
        .form_name = "VRLifeCap",
        .count_name = "number_of_caps",
        .max_entries = cap_max_caps,
        .row = bond_tables().cap_row,
        .bond_id = bond_tables().cap_bond_id,
        .work = bond_tables().cap_work,
        .committed = caps_of_row,
        .open = cap_table_open,
        .changed = bond_tables().cap_table_changed,
        .button_col = part1c_col::cap_table,
        .caption = "Enter Data for a Cap Table",
        .name_caption = "Cap Table for  ID No. or CUSIP:",
        .note_caption = "*Note: Start Cap Dates must be in ascending order.",
        .set_headers = set_cap_headers,
        .flat_headers = true,
        .edits_mark_owner = true,
        .count_follows_edit = true,
        .no_entries_message = "The number of Caps must be greater than 0.",
        .order_message = "Cap dates must be in ascending order.",
        .keep_anyway_question = "Cap data has errors or is incomplete.\nDo you wish to save the data anyway?",
        .close_question = "Do you wish to save the changes in\nthe LifeTime Cap Table?",
    };
    return spec;
}

// Allocated once and never deleted, so no static destructor tears down the slot while the program
// exits.
ScheduleTableSlot& life_cap_slot() {
    static auto* slot = new ScheduleTableSlot();
    return *slot;
}

}  // namespace

VRLifeCap::VRLifeCap(VariableRateBonds& owner) : BondScheduleTable(owner, cap_spec()) {}

// The downcast holds because the constructor accepts only a VariableRateBonds as owner.
VariableRateBonds& VRLifeCap::owner() { return static_cast<VariableRateBonds&>(owner_screen()); }

void open_cap_table(VariableRateBonds& owner) {
    open_schedule_table(life_cap_slot(), owner, cap_spec(), [&owner] { return std::make_unique<VRLifeCap>(owner); });
}

// The only factory given to this slot makes a VRLifeCap, so the cast is valid. A null pointer
// stays null through it.
VRLifeCap* cap_table_window() { return static_cast<VRLifeCap*>(loaded_schedule_table(life_cap_slot())); }

CloseResult close_cap_table() { return close_schedule_table(life_cap_slot()); }

void drop_cap_table(VariableRateBonds& owner) { drop_schedule_table(life_cap_slot(), owner); }

void save_vrlifecap_for_print(const std::string& file_name) {
    if (VRLifeCap* w = cap_table_window()) w->save_for_print(file_name, nullptr);
}

}  // namespace tessaly::alm
