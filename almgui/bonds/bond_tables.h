#pragma once
// State of the Part 1A and 1C holdings that more than their screens read:
// the row counts, the step-up and cap schedule each row carries (with the
// working copy the step-up or cap table edits), the hand-over of a row to
// those tables, and the lists behind the screens' combo cells.
//
// The schedule tables are indexed by grid row 1..1000 and step (or cap)
// 1..40 (index 0 unused) and move with the rows when the grid is sorted or a
// row deleted.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "almgui/holdings/validators.h"
#include "almgui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

inline constexpr int part1a_max_rows = 1000;
inline constexpr int stepup_max_steps = 40;

inline constexpr int part1c_max_rows = 1000;

// One row's schedule.
struct StepSchedule {
    Integer count = 0;
    std::array<Integer, stepup_max_steps + 1> month{};
    std::array<Integer, stepup_max_steps + 1> day{};
    std::array<Integer, stepup_max_steps + 1> year{};  // two digits
    std::array<Single, stepup_max_steps + 1> coupon{};
    std::array<Single, stepup_max_steps + 1> yield{};
    bool operator==(const StepSchedule&) const = default;
};

// A 1C cap schedule has the shape of a step schedule (a count and up to 40
// dated pairs of rates): start date, coupon cap and yield cap per cap.
using CapSchedule = StepSchedule;

// A schedule for each grid row (index 0 unused), whose memory is taken on
// first use: a thousand rows of schedules are over half a megabyte, which a
// start that never shows a 1A or 1C row would otherwise clear page by page.
// A copy holds rows of its own; a table never used holds the defaults.
template <class T, size_t N>
class RowSchedules {
public:
    RowSchedules() = default;
    RowSchedules(const RowSchedules& o) : rows_(o.rows_ ? std::make_unique<std::array<T, N>>(*o.rows_) : nullptr) {}
    RowSchedules& operator=(const RowSchedules& o) {
        if (this != &o) rows_ = o.rows_ ? std::make_unique<std::array<T, N>>(*o.rows_) : nullptr;
        return *this;
    }
    RowSchedules(RowSchedules&&) noexcept = default;
    RowSchedules& operator=(RowSchedules&&) noexcept = default;

    T& operator[](size_t i) { return all()[i]; }
    const T& operator[](size_t i) const { return all()[i]; }
    T* data() { return all().data(); }
    const T* data() const { return all().data(); }
    T* begin() { return data(); }
    T* end() { return data() + N; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + N; }
    static constexpr size_t size() { return N; }

private:
    std::array<T, N>& all() const {
        if (!rows_) rows_ = std::make_unique<std::array<T, N>>();
        return *rows_;
    }
    mutable std::unique_ptr<std::array<T, N>> rows_;
};

// The 1A and 1C tables, one struct registered for reset.
struct BondTables {
    // Rows of the Part 1A grid and records of frbonds.dat.
    Integer part1a_row_count = 0;
    // The schedule of every grid row (stepup_count, stepup_month, ... of row
    // r are the fields of stepup_schedule[r]).
    RowSchedules<StepSchedule, part1a_max_rows + 1> stepup_schedule;
    // The one row the step-up table screen edits.
    StepSchedule stepup_work{};
    // Grid row and column-1 text of the row handed to the step-up table
    // (stepup_bond_kind and stepup_open are shared with the shell's state).
    Integer stepup_row = 0;
    std::string stepup_bond_id{};
    // Edits in the step-up table that are not committed yet.
    bool stepup_changed = false;
    // Combo lists of the Part 1A screen, filled when it loads
    // (interest_paid_list, which the borrowed-funds screen shares, is in
    // almgui/holdings/validators.h).
    TextList part1a_line_list{};  // lines 48..54: "48   <24-character title>"
    TextList yes_no_list{};       // "Y", "N"
    TextList call_type_list{};    // "Continuous" ... "User-Defined Step DOWN"

    // Rows of the Part 1C grid and records of vrbonds.dat.
    Integer part1c_row_count = 0;
    RowSchedules<CapSchedule, part1c_max_rows + 1> cap_schedule;
    // The one row the cap table edits.
    CapSchedule cap_work{};
    // Grid row and column-1 text of the row handed to the cap table.
    Integer cap_row = 0;
    std::string cap_bond_id{};
    // Edits in the cap table that are not committed yet.
    bool cap_table_changed = false;
    // Combo lists of the Part 1C screen, filled when it loads. The
    // interest-paid and yes/no lists are the Part 1A screen's (the same items).
    TextList part1c_line_list{};      // lines 59..63: "59   <title>"
    TextList investment_type_list{};  // "Overnight" ... "Range Bond II"
    // The screen's own repricing items: no other screen's list changes them.
    TextList part1c_repricing_list{};
    TextList libor_type_list{};        // "1 Month" ... "1 Year"
    TextList part1c_call_type_list{};  // "Continuous" ... "One-Time"
};
BondTables& bond_tables();

// A step's date as yyyymmdd, the two-digit year widened (0-69 -> 20yy).
Long step_date_key(const StepSchedule& s, int step);

// The schedules kept beside a draft sheet (stepup.ss2, vrlifecap.ss2): per
// row its count, then 40 lines, one per slot used or not, of month, day,
// two-digit year, coupon and yield in 14-column print zones.
void write_schedule_sheet(rt::TextWriter& out, std::span<const StepSchedule> rows);
// Reads `rows` schedules back; throws rt::RuntimeError (13 for a count
// outside 0..40, 62 when the file ends early).
std::vector<StepSchedule> read_schedule_sheet(rt::TextReader& in, int rows);

// A schedule as a holdings file carries it after its record: the count, then
// one line per entry used (month, day, two-digit year, coupon, yield). `what`
// names the entries in the error of a count outside 0..40 ("step", "cap").
StepSchedule read_schedule_lines(rt::TextReader& in, const std::string& what, int row);
void write_schedule_lines(rt::TextWriter& out, const StepSchedule& schedule);

// The schedule of a row; a row outside 1..1000 is refused with
// std::out_of_range rather than reaching into another row.
StepSchedule& schedule_of_row(int row);

// The fixed lists (the line list needs finance_title and is built by the screen).
const TextList& call_type_items();

// Every table of bond_tables() back to empty, as at the program's start.
void reset_bond_tables();

}  // namespace tessaly::alm
