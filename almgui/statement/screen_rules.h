#pragma once
// Which main-menu items may be used while data-entry screens are open.
//
// Two screens that write the same statement lines must never be open at once,
// or the later save overwrites the earlier with stale values. So the Enabled
// state of every menu item that a screen holds back is computed in one place
// from the open flags: an item is disabled exactly while at least one open
// screen holds it back. Screens call apply_menu_exclusions() after they open
// or close instead of enabling or disabling items themselves; re-enabling an
// item while another screen that needs it disabled is still open is then
// impossible. In the bank edition the rules hold for the bank edition's own
// twins of the items.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// ---- The three tests the closing screens ask --------------------------------
// No data-entry screen of the "Date of Run" list is open.
bool no_input_form_open();
// None of Parts 1E-1H, 4, 5C, 6 and the loan-line switches screen is open.
bool mbl_switches_menu_allowed();
// None of Parts 1A-1H, 2, 12B and the switch screens for business loans and
// distressed investments is open.
bool part4_5c_menus_allowed();

// ---- Menu exclusions ---------------------------------------------------------
struct MenuExclusion {
    const char* item;       // credit-union edition's item
    const char* bank_item;  // the bank edition's item (the same when it has no twin)
    std::vector<Screen> held_back_by;
    // Of those, the screens that hold back only the credit-union item: in the
    // bank edition they leave its twin alone.
    std::vector<Screen> credit_union_item_only = {};
};
// One row per governed item.
const std::vector<MenuExclusion>& menu_exclusions();

// The items of the edition that this rule governs, in table order.
std::vector<std::string> governed_menu_items(bool bank);
// The items of the edition that are disabled with these screens open.
std::set<std::string> disabled_menu_items(const ScreenFlags& open, bool bank);

// The shell's way to set a menu item's Enabled state by name.
using MenuEnabler = std::function<void(const std::string& item, bool enabled)>;
void set_menu_enabler(MenuEnabler enabler);
// Sets every governed item of bank_edition from part_open through the enabler
// (nothing happens while none is installed).
void apply_menu_exclusions();

}  // namespace tessaly::alm
