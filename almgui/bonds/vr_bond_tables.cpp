#include "almgui/bonds/vr_bond_tables.h"

#include <stdexcept>

#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

Integer part1c_row_count = 0;
std::array<CapSchedule, part1c_max_rows + 1> cap_schedule{};
CapSchedule cap_work{};
Integer cap_row = 0;
std::string cap_bond_id;
bool cap_table_changed = false;

TextList part1c_line_list;
TextList investment_type_list;
TextList part1c_repricing_list;
TextList libor_type_list;
TextList part1c_call_type_list;

CapSchedule& caps_of_row(int row) {
    if (row < 1 || row > part1c_max_rows) throw std::out_of_range("cap schedule of row " + std::to_string(row));
    return cap_schedule[static_cast<size_t>(row)];
}

bool caps_in_order(const CapSchedule& s) {
    for (int k = 1; k < s.count; ++k)
        if (cap_date_key(s, k) >= cap_date_key(s, k + 1)) return false;
    return true;
}

const TextList& investment_type_items() {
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

namespace {
const bool vr_tables_reset_registered = rt::register_state_reset("variable-rate bond tables", reset_vr_bond_tables);
}  // namespace

void reset_vr_bond_tables() {
    part1c_row_count = 0;
    cap_schedule.fill(CapSchedule{});
    cap_work = CapSchedule{};
    cap_row = 0;
    cap_bond_id.clear();
    cap_table_changed = false;
    cap_table_open = false;
    part1c_line_list.clear();
    investment_type_list.clear();
    part1c_repricing_list.clear();
    libor_type_list.clear();
    part1c_call_type_list.clear();
}

}  // namespace tessaly::alm
