#pragma once
// The Part 1C cap schedules and lists (their tables are in bond_tables()).
#include <array>
#include <string>

#include "almgui/bonds/bond_tables.h"

namespace tessaly::alm {

inline constexpr int cap_max_caps = 40;

// The schedule of a row; a row outside 1..1000 is refused with
// std::out_of_range rather than reaching into another row.
CapSchedule& caps_of_row(int row);
// A cap's start date as yyyymmdd (an empty date is 20000000).
inline Long cap_date_key(const CapSchedule& s, int cap) { return step_date_key(s, cap); }
// Whether caps 1..count have strictly ascending dates.
bool caps_in_order(const CapSchedule& s);

const TextList& investment_type_items();
const TextList& part1c_repricing_items();
const TextList& libor_type_items();
const TextList& part1c_call_type_items();

// Investment types (positions in bond_tables().investment_type_list).
namespace vr_type {
inline constexpr int none = 0, overnight = 1, vr_cds = 2, vr_bonds = 3, fixed_to_float = 4, float_to_fixed = 5,
                     range_bond_1 = 6, range_bond_2 = 7;
}
// Types 4, 5 and 7 carry a cap schedule.
inline bool type_has_caps(int type) { return type == 4 || type == 5 || type == 7; }

}  // namespace tessaly::alm
