#include "almgui/bonds/scheduled_rows.h"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/data_files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

ScheduledBondScreen::ScheduledBondScreen(GridScreenSpec spec, Integer& row_count, ScheduleHooks schedules)
    : GridScreen(std::move(spec), row_count), schedules_(std::move(schedules)) {}

void ScheduledBondScreen::take_read_schedule(int row, bool carries) {
    schedules_.of_row(row) =
        carries && static_cast<size_t>(row) <= read_.size() ? read_[static_cast<size_t>(row - 1)] : StepSchedule{};
}

void ScheduledBondScreen::record_read(rt::TextReader& in, const HoldingsRecord& record, int row) {
    if (static_cast<size_t>(row) > read_.size()) read_.resize(static_cast<size_t>(row));
    read_[static_cast<size_t>(row - 1)] =
        schedules_.in_record(record) ? read_schedule_lines(in, schedules_.entry, row) : StepSchedule{};
}

void ScheduledBondScreen::after_load() { read_ = std::vector<StepSchedule>(); }

void ScheduledBondScreen::new_row_added(int row) { schedules_.of_row(row) = StepSchedule{}; }

namespace {

// Byte for byte the schedule of a new row: a schedule that merely compares
// equal (a -0 rate) is not, and moves as any other.
bool blank_schedule(const StepSchedule& s) {
    static_assert(std::is_trivially_copyable_v<StepSchedule>);
    static const StepSchedule blank{};
    return std::memcmp(&s, &blank, sizeof s) == 0;
}

}  // namespace

// Most bonds have no schedule: only the rows that hold one, or take one,
// are written, each once. A walk along the order moving every schedule
// would move half a kilobyte a row from all over the table.
void ScheduledBondScreen::rows_reordered(const std::vector<int>& old_row_of) {
    const int n = static_cast<int>(old_row_of.size()) - 1;
    std::vector<char> blank(old_row_of.size(), 1);
    int held = 0;
    for (int r = 1; r <= n; ++r) {
        blank[static_cast<size_t>(r)] = blank_schedule(schedules_.of_row(r));
        held += !blank[static_cast<size_t>(r)];
    }
    std::vector<std::pair<int, StepSchedule>> moving;
    moving.reserve(static_cast<size_t>(held));
    for (int r = 1; r <= n; ++r) {
        const int from = old_row_of[static_cast<size_t>(r)];
        if (!blank[static_cast<size_t>(from)]) moving.emplace_back(r, schedules_.of_row(from));
    }
    for (int r = 1; r <= n; ++r)
        if (!blank[static_cast<size_t>(r)] && blank[static_cast<size_t>(old_row_of[static_cast<size_t>(r)])])
            schedules_.of_row(r) = StepSchedule{};
    for (const auto& [r, schedule] : moving) schedules_.of_row(r) = schedule;
}

void ScheduledBondScreen::row_deleted(int row) {
    for (int p = row; p <= row_count(); ++p) schedules_.of_row(p) = schedules_.of_row(p + 1);
}

void ScheduledBondScreen::write_draft_extra(rt::SaveUnit& unit) {
    std::vector<StepSchedule> rows;
    for (int r = 1; r <= row_count(); ++r) rows.push_back(schedules_.of_row(r));
    write_schedule_sheet(unit.add(common::open_data_file_out(schedules_.draft_file)), rows);
}

void ScheduledBondScreen::read_draft_extra() {
    rt::TextReader in = common::open_data_file_in(schedules_.draft_file);
    const std::vector<StepSchedule> read = read_schedule_sheet(in, row_count());
    for (int r = 1; r <= row_count(); ++r) schedules_.of_row(r) = read[static_cast<size_t>(r - 1)];
}

bool ScheduledBondScreen::close_dependents() { return schedules_.editor_closed(); }

}  // namespace tessaly::alm
