#pragma once
// The analysis run: stage the current scenario in the program folder, lay the
// unsaved edits of the open screens over the staged copies
// (changed_screens.h), check the staged scenario across Parts, call the
// outside ALM engine and copy its outputs back into the scenario.
#include <functional>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/scenarios/changed_screens.h"

namespace tessaly::alm {

// The outside ALM engine and its one entry (no arguments, result unused).
inline constexpr const char* engine_library = "Quenlor";
inline constexpr const char* engine_entry = "vorsk";

// The run itself (Analyze menu and toolbar). Never throws: a file-system
// failure or a missing engine is reported in a message box and ends the run.
void run_analysis();

// Click of the Analyze menu item: the hourglass around run_analysis.
void analysis_click();

// Messages of the run's own failures.
extern const char* const engine_missing_message;    // followed by the loader's reason
extern const char* const engine_no_reports_message;
extern const char* const run_failed_message;        // followed by the file error
// Followed by the file error and what the scenario was left with.
extern const char* const outputs_not_copied_message;


}  // namespace tessaly::alm
