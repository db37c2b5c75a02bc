#pragma once
// A bond screen whose rows each carry a schedule beside their cells (1A's
// step-ups, 1C's caps). The schedules are read after their records, start
// empty in a new row, follow their rows through a sort and a deleted row,
// are kept beside the draft sheet in a file of their own, and the dialog
// that edits one closes before the screen does.
#include <functional>
#include <string>
#include <vector>

#include "almgui/bonds/bond_tables.h"
#include "almgui/holdings/grid_screen.h"

namespace tessaly::alm {

struct ScheduleHooks {
    StepSchedule& (*of_row)(int row) = nullptr;
    const char* entry = "step";  // names the entries in the error of a bad count
    std::string draft_file{};    // "stepup.ss2"
    // Whether a stored record carries schedule lines after it.
    std::function<bool(const HoldingsRecord&)> in_record{};
    // Closes the editing dialog if it is open; false when it stays open
    // (Cancel, a refused save): its row must not go from under it.
    std::function<bool()> editor_closed{};
};

class ScheduledBondScreen : public GridScreen {
protected:
    ScheduledBondScreen(GridScreenSpec spec, Integer& row_count, ScheduleHooks schedules);

    // Row `row` takes the schedule its record carried, or none.
    void take_read_schedule(int row, bool carries);

    void record_read(rt::TextReader& in, const HoldingsRecord& record, int row) override;
    // The rows hold the schedules now; kept, the schedules of 1,000 bonds
    // would stay in the process beside the grid.
    void after_load() override;
    void new_row_added(int row) override;
    void rows_reordered(const std::vector<int>& old_row_of) override;
    void row_deleted(int row) override;
    void write_draft_extra(rt::SaveUnit& unit) override;
    void read_draft_extra() override;
    bool close_dependents() override;

private:
    ScheduleHooks schedules_;
    std::vector<StepSchedule> read_;  // the data file's, until the rows are filled
};

}  // namespace tessaly::alm
