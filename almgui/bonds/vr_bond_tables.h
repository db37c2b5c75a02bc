#pragma once
// Program-wide state of the Part 1C holdings that more than the screen reads:
// the row count, the lifetime cap schedule each row carries (with the working
// copy the cap table edits), the hand-over of a row to the cap table, and the
// lists behind the screen's combo cells.
//
// A cap schedule has the shape of a Part 1A step schedule (a count and up to
// 40 dated pairs of rates), so it is the same type. The tables are indexed by
// grid row 1..1000 and cap 1..40 (index 0 unused) and move with the rows when
// the grid is sorted or a row deleted.
#include <array>
#include <string>

#include "almgui/bonds/bond_tables.h"

namespace tessaly::alm {

inline constexpr int part1c_max_rows = 1000;
inline constexpr int cap_max_caps = 40;

// Rows of the Part 1C grid and records of vrbonds.dat.
extern Integer part1c_row_count;

// Start date (month, day, two-digit year), coupon cap and yield cap per cap.
using CapSchedule = StepSchedule;

extern std::array<CapSchedule, part1c_max_rows + 1> cap_schedule;
// The one row the cap table edits.
extern CapSchedule cap_work;
// Grid row and column-1 text of the row handed to the cap table.
extern Integer cap_row;
extern std::string cap_bond_id;
// Edits in the cap table that are not committed yet.
extern bool cap_table_changed;

// The schedule of a row; a row outside 1..1000 is refused with
// std::out_of_range rather than reaching into another row.
CapSchedule& caps_of_row(int row);
// A cap's start date as yyyymmdd (an empty date is 20000000).
inline Long cap_date_key(const CapSchedule& s, int cap) { return step_date_key(s, cap); }
// Whether caps 1..count have strictly ascending dates.
bool caps_in_order(const CapSchedule& s);

// Combo lists of the Part 1C screen, filled when it loads. The interest-paid
// and yes/no lists are the Part 1A screen's (the same items).
extern TextList part1c_line_list;      // lines 59..63: "59   <title>"
extern TextList investment_type_list;  // "Overnight" ... "Range Bond II"
// The screen's own repricing items: no other screen's list changes them.
extern TextList part1c_repricing_list;
extern TextList libor_type_list;        // "1 Month" ... "1 Year"
extern TextList part1c_call_type_list;  // "Continuous" ... "One-Time"

const TextList& investment_type_items();
const TextList& part1c_repricing_items();
const TextList& libor_type_items();
const TextList& part1c_call_type_items();

// Investment types (positions in investment_type_list).
namespace vr_type {
inline constexpr int none = 0, overnight = 1, vr_cds = 2, vr_bonds = 3, fixed_to_float = 4, float_to_fixed = 5,
                     range_bond_1 = 6, range_bond_2 = 7;
}
// Types 4, 5 and 7 carry a cap schedule.
inline bool type_has_caps(int type) { return type == 4 || type == 5 || type == 7; }

// Everything above back to empty (tests).
void reset_vr_bond_tables();

}  // namespace tessaly::alm
