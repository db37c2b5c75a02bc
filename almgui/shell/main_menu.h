#pragma once
// The main window's menu bar: every menu and item with its name, its caption
// as stored ("&&" shows one ampersand), the edition that shows it and what it
// does, in one table from which the bar is built and wired
// (main_window_commands.h does the wiring).
#include <string_view>
#include <vector>

#include "platform/forms/menu.h"

namespace tessaly::alm {

// Which edition shows an item. Both: left as designed (visible). Neither:
// hidden in both editions (reached by no menu).
enum class MenuEdition { Both, CreditUnion, Bank, Neither };

// What choosing an item does.
enum class MenuAction {
    None,               // a menu that only drops down, or a separator
    Window,             // shows the window named by target
    Report,             // report_file_name := target, then the report viewer
    Command,            // runs the command named by target (see main_window_commands.h)
    ImportInvestments,  // import_format_code := code, then the investment import
    ImportMbls,         // import_format_code := code, then the business-loan import
};

struct MainMenuEntry {
    int depth;                // 0 = a menu of the bar, 1 = its item, ...
    std::string_view name;    // empty for a separator
    std::string_view caption; // "-" for a separator
    MenuEdition edition;
    MenuAction action = MenuAction::None;
    std::string_view target = {};  // window name, report file or command name
    int code = 0;                  // import format code
};

// The whole bar, in menu order (depth-first).
const std::vector<MainMenuEntry>& main_menu_table();
// The table row of an item; nullptr for a name the bar does not have.
const MainMenuEntry* main_menu_entry(std::string_view name);

// Builds the bar from the table into `bar` (which must be empty) and shows
// the items of the edition.
void build_main_menu(forms::MenuBar& bar, bool bank_edition);

// Shows or hides every edition-bound item of the table for the edition.
void apply_edition_menus(forms::MenuBar& bar, bool bank_edition);

}  // namespace tessaly::alm
