#pragma once
// The commands of the main window that later parts of the program supply:
// the two import drivers and the input-report printing install themselves
// here, so that neither the menus need them nor they need the menus.
#include <functional>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// The import drivers (format code by reference, the same value as
// import_format_code); until one is installed the menu item says that the
// import is not available yet.
using ImportDriver = std::function<void(Integer& format_code)>;
void set_import_investments_driver(ImportDriver driver);
void set_import_mbls_driver(ImportDriver driver);
// The installed driver of investments or business loans; empty when none.
const ImportDriver& import_driver(bool business_loans);

// Print Data: the input report of the active window; empty until installed.
void set_print_data_command(std::function<void()> command);
const std::function<void()>& print_data_command();

// The menus that open screens hold back follow each opening and closing of a
// screen. The menu rules install the follower with the shell's enabler
// (statement/screen_rules.h); until then nothing follows.
void set_open_screens_follower(std::function<void()> follow);
void follow_open_screens();

// The program's help file, which the help command and the dialogs with a
// Help button of their own open.
inline constexpr const char* help_file_name = "almhelp.chm";

}  // namespace tessaly::alm
