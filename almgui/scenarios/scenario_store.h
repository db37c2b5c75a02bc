#pragma once
// The scenario list and its file scenario.ctl in the program folder, the
// naming of new scenario folders, and the three list changes behind the New,
// Open and Delete Scenario dialogs (the dialogs themselves are in
// scenario_screens.h).
#include <string>

#include "almgui/core/program_state.h"
#include "common/scenario_list.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

// The reader, shared with Ostrina (common/scenario_list.h): the list variables
// change only when the whole file was read; a missing file throws
// rt::RuntimeError 53, a short one 62, a file whose numbers make no list 13.
using common::read_scenario_list;
// The default scenario as the program ships it.
inline constexpr const char* shipped_default_scenario_name = "Base Scenario";
inline constexpr const char* shipped_default_scenario_folder = "ALM00";
// After read_scenario_list refused a damaged scenario.ctl (`error`): keeps the
// file beside as scenario.ctl.bad (scenario.ctl.bad.2, .3 ... when an earlier
// one is there), makes the list of the entries that can still be read (entry
// 0 as the damaged file names it when that much of it is sound and its folder
// is there, else the shipped default), adds every ALMnn folder of the program
// folder that none of them names under its folder name, opens the default
// and writes the list. Returns the
// message for the user, naming the file. Throws rt::RuntimeError, leaving
// scenario.ctl as it was, when the damaged file cannot be kept.
std::string set_aside_damaged_scenario_list(const rt::RuntimeError& error);
// Takes off the list every entry whose folder is there but holds no scenario
// (the rule Delete Scenario uses: a folder such as "exports", or one holding
// only a finance.dat), so that nothing reads from or writes into it: the file
// is kept beside first as set_aside_damaged_scenario_list keeps it, the
// shipped default takes entry 0's place when that entry goes, and the list
// is written. Returns the message for the user naming each entry, "" when
// every entry is kept. Throws rt::RuntimeError, leaving scenario.ctl as it
// was, when the list cannot be kept.
std::string set_aside_entries_without_scenario();
// Replaces scenario.ctl with the list. Throws rt::RuntimeError when it cannot
// be written (the old file then stays).
void write_scenario_list();

// "ALM01".."ALM99", then "ALM0100".."ALM9999": the first name that no entry of
// the program folder bears (case aside); ALM9999 when all are taken.
std::string next_scenario_folder();

// A scenario name centred in its dialog's label by leading blanks.
std::string centred_scenario_name(const std::string& name);

// The last entry 0..last_scenario_index whose name equals `name` exactly; -1
// when none does.
int find_scenario(const std::string& name);

// ---- The list changes -------------------------------------------------------
// Each one shows its own messages (caption app_title, exclamation icon) and
// says whether the dialog that asked for it may close.
enum class ListChange { Done, Refused };

// New Scenario: name typed by the user, base taken from the label text.
ListChange create_scenario(const std::string& new_name, const std::string& base_label_text);
// Open Scenario: the chosen row's text.
ListChange open_scenario(const std::string& chosen_name);
// Delete Scenario: the chosen row's text.
ListChange delete_scenario(const std::string& chosen_name);

// Where each change ended, for the dialogs' focus (tests read it too).
enum class RefusalFocus { None, NameField, CloseButton };
RefusalFocus last_refusal_focus();

}  // namespace tessaly::alm
