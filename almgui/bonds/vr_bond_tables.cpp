/*
 * Guards access to the per-row cap schedules, tests the date order within one, and supplies the
 * fixed item lists for the Part 1C choices.
 */
#include "almgui/bonds/vr_bond_tables.h"

#include <stdexcept>

namespace tessaly::alm {

CapSchedule& caps_of_row(int row) {
    // Rows count from 1 and index the array directly, so slot 0 is never handed out here.
    if (row < 1 || row > part1c_max_rows) throw std::out_of_range("cap schedule of row " + std::to_string(row));
    return bond_tables().cap_schedule[static_cast<size_t>(row)];
}

bool caps_in_order(const CapSchedule& s) {
    // Entries are 1-based, so the last pair compared is count-1 and count. A count of 0 or 1
    // passes, while two equal dates fail.
    for (int k = 1; k < s.count; ++k)
        if (cap_date_key(s, k) >= cap_date_key(s, k + 1)) return false;
    return true;
}

const TextList& investment_type_items() {
    // The order must match the numbers in vr_type: "Fixed to Float" is fourth, hence type 4.
    static const TextList items = {"Overnight",      "VR CDs",       "VR Bonds",     "Fixed to Float",
                                   "Float to Fixed", "Range Bond I", "Range Bond II"};
    return items;
}

const TextList& part1c_repricing_items() {
    static const TextList items = {"D       Daily",     "W       Weekly",        "M       Monthly",
                                   "Q       Quarterly", "S       Semi-Annually", "A       Annually"};
    return items;
}

const TextList& libor_type_items() {
    static const TextList items = {"1 Month", "3 Month", "6 Month", "1 Year"};
    return items;
}

const TextList& part1c_call_type_items() {
    static const TextList items = {"Continuous", "Qtrly", "Semi-Ann", "Annual", "One-Time"};
    return items;
}

}  // namespace tessaly::alm
