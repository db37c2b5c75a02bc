#pragma once
// The menus of Ostrina's main window as data: one row per item, read by the
// code that builds the menu bar and by the tests of the window list. An item
// shows a window (by its name), shows the report viewer on a report of the
// key data, or runs a command (key_commands.h); a menu title or separator
// does none of these.
#include <string_view>
#include <vector>

#include "platform/forms/menu.h"

namespace tessaly::key {

struct KeyMenuEntry {
    int depth;                 // 0 = a menu of the bar
    std::string_view name;     // the item's name
    std::string_view caption;  // as stored: "&" access key, "&&" one ampersand
    std::string_view window;   // the window it shows; empty for none
    std::string_view report;   // View Reports: the report_file_name it sets
    std::string_view command;  // the command it runs; empty for none
    // Hidden: no menu shows the item (a window no menu reaches otherwise).
    bool hidden = false;
};

const std::vector<KeyMenuEntry>& key_menu_table();

// Builds the bar from the table (once) and wires every item.
void build_key_main_menu(forms::MenuBar& bar);

}  // namespace tessaly::key
