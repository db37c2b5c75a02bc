#include "almgui/bonds/bond_tables.h"

#include <gtest/gtest.h>

#include <span>

#include "almgui/bonds/vr_bond_tables.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {
namespace {

StepSchedule two_steps() {
    StepSchedule s;
    s.count = 2;
    s.month[1] = 6;
    s.day[1] = 30;
    s.year[1] = 27;
    s.coupon[2] = 5.5f;
    return s;
}

// The schedules take their memory only once a row is used; used or not, a
// row reads as a schedule of its own, a copy never shares rows with what it
// was copied from, and the state reset brings every row back to defaults.
TEST(BondTables, RowSchedulesReadAsDefaultsUntilSetAndStayApartFromTheirCopies) {
    rt::reset_registered_state();
    const BondTables& fresh = bond_tables();
    EXPECT_EQ(fresh.stepup_schedule[1000], StepSchedule{}) << "a row never used reads as the default";
    EXPECT_EQ(caps_of_row(1000), CapSchedule{});

    schedule_of_row(3) = two_steps();
    caps_of_row(7) = two_steps();
    const std::span<const StepSchedule> rows = std::span<const StepSchedule>(bond_tables().stepup_schedule).subspan(1, 3);
    EXPECT_EQ(rows[2], two_steps()) << "a span over rows 1..3 sees row 3";

    BondTables copy = bond_tables();
    copy.stepup_schedule[3].count = 9;
    copy.cap_schedule[8] = two_steps();
    EXPECT_EQ(schedule_of_row(3), two_steps());
    EXPECT_EQ(caps_of_row(8), CapSchedule{});
    BondTables assigned;
    assigned = copy;
    copy.stepup_schedule[3].count = 4;
    EXPECT_EQ(assigned.stepup_schedule[3].count, 9);

    rt::reset_registered_state();
    EXPECT_EQ(schedule_of_row(3), StepSchedule{});
    EXPECT_EQ(caps_of_row(7), CapSchedule{});
    EXPECT_THROW(schedule_of_row(1001), std::out_of_range);
}

}  // namespace
}  // namespace tessaly::alm
