#pragma once
// The reader of the scenario list, scenario.ctl in the program folder, which
// both programs take the scenarios from. Palvera alone writes and changes it
// (almgui/scenarios/scenario_store.h).
namespace tessaly::common {

// Reads scenario.ctl into current_scenario, last_scenario_index,
// scenario_names and scenario_folders (data_files.h). The list variables
// change only when the whole file was read: a missing file throws
// rt::RuntimeError 53, a short one 62, and a file whose numbers make no list
// (highest index outside 0..999, the current one outside the list) 13.
void read_scenario_list();

}  // namespace tessaly::common
