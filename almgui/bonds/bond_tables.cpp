/*
 * Holds the one shared set of bond tables and moves step and cap schedules to and from text. Two
 * layouts are handled: the sheet form writes all 40 slots of every row, while the line form writes
 * only the entries in use. Both readers refuse a count outside 0 to 40 before using it and build
 * their result apart from the shared tables, so a failed read leaves those as they were. A reset
 * puts the whole set back to its starting state.
 */
#include "almgui/bonds/bond_tables.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

BondTables& bond_tables() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static BondTables tables;
    return tables;
}

StepSchedule& schedule_of_row(int row) {
    // Slot 0 exists in the table but belongs to no grid row, so it is refused as well.
    if (row < 1 || row > part1a_max_rows) throw std::out_of_range("step-up schedule of row " + std::to_string(row));
    return bond_tables().stepup_schedule[static_cast<size_t>(row)];
}

Long step_date_key(const StepSchedule& s, int step) {
    const auto k = static_cast<size_t>(step);
    // Keys compare as plain numbers: 3, 15, 24 gives 20240315, which sorts after 19991231. The
    // step is not checked, so callers keep it within the 40 slots.
    return date_key(s.month[k], s.day[k], s.year[k]);
}

void write_schedule_sheet(rt::TextWriter& out, std::span<const StepSchedule> rows) {
    for (const StepSchedule& s : rows) {
        out.print(s.count).end_line();
        // Unused slots are written too, so each row takes 41 lines whatever its count and the
        // reader needs no count to find the next row.
        for (size_t k = 1; k <= stepup_max_steps; ++k) {
            out.print(s.month[k]).zone().print(" ");
            out.print(s.day[k]).zone().print(" ");
            out.print(s.year[k]).zone().print(" ");
            out.print(s.coupon[k]).zone().print(" ");
            out.print(s.yield[k]).end_line();
        }
    }
}

std::vector<StepSchedule> read_schedule_sheet(rt::TextReader& in, int rows) {
    // A negative number of rows is read as none.
    std::vector<StepSchedule> read(static_cast<size_t>(std::max(rows, 0)));
    for (size_t r = 0; r < read.size(); ++r) {
        StepSchedule& s = read[r];
        s.count = in.integer_strict();
        if (s.count < 0 || s.count > stepup_max_steps)
            in.refuse(rt::err::type_mismatch, "count " + std::to_string(s.count) + " of row " + std::to_string(r + 1));
        for (size_t k = 1; k <= stepup_max_steps; ++k) {
            s.month[k] = in.integer_strict();
            s.day[k] = in.integer_strict();
            s.year[k] = in.integer_strict();
            s.coupon[k] = in.single_strict();
            s.yield[k] = in.single_strict();
        }
    }
    return read;
}

StepSchedule read_schedule_lines(rt::TextReader& in, const std::string& what, int row) {
    using Span = rt::TextReader::Span;
    StepSchedule s;
    s.count = in.integer_strict(Span::Line);
    if (s.count < 0 || s.count > stepup_max_steps)
        in.refuse(rt::err::type_mismatch, what + " count " + std::to_string(s.count) + " of row " + std::to_string(row));
    in.end_of_line_strict();
    // Only the entries in use are on file; the slots after them keep the zeros they were created
    // with.
    for (int k = 1; k <= s.count; ++k) {
        s.month[k] = in.integer_strict(Span::Line);
        s.day[k] = in.integer_strict(Span::Line);
        s.year[k] = in.integer_strict(Span::Line);
        s.coupon[k] = in.single_strict(Span::Line);
        s.yield[k] = in.single_strict(Span::Line);
        in.end_of_line_strict();
    }
    return s;
}

void write_schedule_lines(rt::TextWriter& out, const StepSchedule& s) {
    out.print(s.count).end_line();
    // The limit keeps the loop inside the arrays, whose last slot is 40.
    for (int k = 1; k <= std::min<int>(s.count, stepup_max_steps); ++k) {
        const auto i = static_cast<size_t>(k);
        out.print(s.month[i]).print(s.day[i]).print(s.year[i]).print(s.coupon[i]).print(s.yield[i]).end_line();
    }
}

const TextList& call_type_items() {
    static const TextList items = {"Continuous",
                                   "Quarterly",
                                   "Semi-Annual",
                                   "Annual",
                                   "One-Time",
                                   "Step Up w/Continuous Call",
                                   "Step Up w/Qtrly Calls",
                                   "Step Up w/Semi-Annual Calls",
                                   "Step Up w/Annual Calls",
                                   "Step Up w/One-Time Call",
                                   "User-Defined Call/Step Up",
                                   "User-Defined Step DOWN"};
    return items;
}

namespace {
// Initialised for its side effect: it registers reset_bond_tables before any reset can be asked
// for.
const bool tables_reset_registered = rt::register_state_reset("bond tables", reset_bond_tables);
}  // namespace

void reset_bond_tables() {
    // Assigning a fresh struct also frees the row schedules, so references to single rows end
    // here, while references to the struct's own fields stay valid. interest_paid_list lives
    // outside the struct and needs its own clearing.
    bond_tables() = BondTables{};
    interest_paid_list.clear();
}

}  // namespace tessaly::alm
