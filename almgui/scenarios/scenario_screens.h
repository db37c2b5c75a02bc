#pragma once
// The New, Open and Delete Scenario dialogs: child windows of the main window
// with the list of stored scenarios, the chosen name centred in a label and
// two buttons. The list changes themselves are in scenario_store.h.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
class ListBox;
}  // namespace tessaly::forms

namespace tessaly::alm {

enum class ScenarioDialog { New, Open, Delete };

// The dialog object (created on first use; lives for the program's run).
forms::Form& scenario_dialog(ScenarioDialog which);
// File > New, Open, Delete: places, fills and shows the dialog.
void show_scenario_dialog(ScenarioDialog which);
// Drops the three dialogs (tests, between cases).
void destroy_scenario_dialogs();

// The dialog's module: shown by File > New, Open and Delete Scenario.
ScreenModule scenario_dialog_module(ScenarioDialog which);

// The bordered label of the chosen scenario (named `chosen_name`) and, under
// the heading "Stored Scenarios", the list of them, placed as the scenario
// dialogs and the download show them. The list is given back for its click.
forms::ListBox& add_scenario_choice(forms::Form& f, const std::string& chosen_name);

}  // namespace tessaly::alm
