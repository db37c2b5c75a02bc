#pragma once
// The cross-Part checks that screens' modules plug into the run's checking
// (cross_checks.h in the shell runs them, in CheckId order).
//
// Every check takes (passed, stop): it sets passed to false at an error and at
// a No to a warning, reminder or question of its own, and never back to true;
// it sets stop when the checking must end now.
#include <functional>

namespace tessaly::alm {

using CrossCheck = std::function<void(bool& passed, bool& stop)>;

// The checks, in the order cross_validate runs them.
enum class CheckId {
    pt_4,
    pt_3,
    pt_1a,
    pt_1b,
    pt_1c,
    pt_1d,
    pt_1e,
    pt_1f,
    pt_1g,
    pt_1h,
    pt_2,
    pt_5a,
    pt_5b,
    pt_5b_alt,
    pt_6,
    pt_7,
    // The files the engine reads that no other check reads: a damaged one
    // stops the run instead of reaching the engine.
    pt_8,
    pt_9,
    yield_curve,
    engine_params,  // the other parameters' files
    pt_10a,
    pt_5c,
    index_reminder,
    zero_index_rates,
};

// Plugs in (or, with an empty function, removes) a check. A plugged-in check
// takes the place of a built-in one of the same id.
void register_cross_check(CheckId id, CrossCheck check);
// The plugged-in check of an id (empty when none).
CrossCheck plugged_cross_check(CheckId id);
void clear_cross_checks();  // back to the built-in checks alone

}  // namespace tessaly::alm
