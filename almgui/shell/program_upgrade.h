#pragma once
// The program folder's own data version (version.ctl) and the chain of steps
// that brings it to 1022 at every start: three steps rewrite the saved report
// selections, one switches the NEV supervisory test on (suptest.ctl).
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

inline constexpr Integer program_data_version = 1022;

// The first number of version.ctl in the program folder. Throws
// rt::RuntimeError when the file is missing (53) or empty (62).
Integer current_version();

// The three rewrites of every saved report selection (reports\rportsNN.ctl,
// NN = 00..the second number of reports.ctl), each leaving a .tmp copy of the
// old file beside it. Every selection is read and rewritten in memory before
// the first file is replaced, so a missing or short selection (rt::RuntimeError
// 53 or 62) changes none of them.
void upgrade_report_selections_930();
void upgrade_report_selections_1010();
void upgrade_report_selections_1013();

// Walks the chain once. True when version.ctl ends at 1022; false when it holds
// a version the chain does not know (nothing is then changed). Throws
// rt::RuntimeError when a file a step needs is missing or unreadable; the step
// that failed has then changed nothing and its version stays.
bool upgrade_program_data();

// The message start-up shows when the program data cannot be brought to 1022.
extern const char* const program_upgrade_failed_message;

}  // namespace tessaly::alm
