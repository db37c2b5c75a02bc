#pragma once
// Opening the current scenario: its data upgrade and version check (falling
// back to the default scenario), the rebuild of the statement lines that closed
// Part 1 screens feed, the label tables, the statement date and the captions.
#include <functional>
#include <optional>
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

// The scenario data version this program works with.
inline constexpr Integer scenario_data_version = 1027;

// The scenario-data upgrade lives in its own library (almgui/backup), which
// builds on this one; main.cpp plugs it in here. Until it is plugged in, a
// stand-in logs checkpoints U.0-U.6 and converts nothing, so a scenario at 1027
// opens and any other is refused by the version check.
struct UpgradeOutcome {
    bool ok = true;
    std::string message;  // shown when !ok (names the file that stopped it)
    // The data version the upgrade left the scenario at, when it knows it;
    // the opening then does not read version.dat again.
    std::optional<Integer> version;
};
struct ScenarioUpgrade {
    // Upgrades the current scenario's files in place (may show its own boxes).
    std::function<UpgradeOutcome()> update;
    // The first number of the current scenario's version.dat; throws
    // rt::RuntimeError when there is none.
    std::function<Integer()> read_version;
};
void set_scenario_upgrade(ScenarioUpgrade upgrade);  // empty members: the stand-ins
UpgradeOutcome run_scenario_upgrade();
Integer scenario_version();
UpgradeOutcome update_scenario_data_stand_in();
Integer read_data_version_stand_in();

// The windows whose captions name the scenario (the main window sets them at
// start-up; nullptr when not there, as in most tests).
void set_caption_windows(forms::Form* main_window, forms::Form* about_box);

// Caption prefixes of the two editions.
std::string main_caption(const std::string& scenario_name);
std::string about_caption(const std::string& scenario_name);

// Fills month_abbrev, prepayment_mode_names and seasonality_mode_names.
void fill_label_tables();

// Settles the saves a kill stopped half-way in `folder` (each unit of files
// ends all old or all new) and tells the user once, naming the folder, when
// anything was finished or put back. Never throws.
void settle_interrupted_saves(const std::string& folder);

// Makes the scenario current_scenario names ready for work; may set
// current_scenario to 0 (the default) when its data does not fit.
void open_scenario_data();

}  // namespace tessaly::alm
