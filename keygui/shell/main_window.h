#pragma once
// Ostrina's main window mainkr: its caption and menus, the toolbar with its
// balloons, the three identification lines, the about box shown as the
// splash, the start-up that its load runs, Help by the active screen's link
// topic, the pre-defined key-ratio workbook, and the two ways out (Exit and
// the close box), both through close_key_forms, so a screen whose save prompt
// is cancelled keeps the program running.
#include <string>
#include <vector>

#include "common/main_window.h"
#include "keygui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* key_help_file = "keyhelp.chm";
// The toolbar pictures, compiled into the program under this prefix.
inline constexpr const char* key_icon_folder = ":/icons/";
// The program's own icon: the main window's, and so every window's of it.
inline constexpr const char* key_program_icon = ":/icons/ostrina.svg";
// The about box's picture in the program folder, under a name of its own so
// that Palvera's (vorsk102.bmp) never stands in for it; drawn when missing.
inline constexpr const char* key_about_picture = "ostrina102.bmp";
// The workbook the pre-defined key-ratio graphs open: a copy of the shipped
// one, so the shipped one is never opened.
inline constexpr const char* key_ratio_workbook = "keyratiorpt.xls";
inline constexpr const char* key_ratio_workbook_copy = "keyratiorptt.xls";
inline constexpr const char* no_analysis_run_message = "An analysis must be run before this function can be used.";

const std::vector<common::ToolbarButton>& key_toolbar_buttons();

// Caption, menus, toolbar, labels, the load handler and the unload handlers
// of the window; registers the commands it owns (Exit, Help Contents, the
// pre-defined key-ratio graphs).
void prepare_key_main_window(forms::Form& main);

// The load, in order: the window fills the screen, the data location becomes
// "key", the key data are brought up to date, the PDF driver is connected,
// the identification lines are read, the caption is set and the about box is
// shown as the splash, whose timer starts.
void run_key_startup(forms::Form& main);

// Exit: closes the open screens; unless one stayed open, ends the PDF driver
// connection and the program.
void exit_key_program();

// Help > Contents and the help button: keyhelp at the context of the active
// screen's link topic.
void key_help_contents();

// Present Results > Pre-defined Key Ratios Graphs.
void show_key_ratio_workbook();

// The about box CopyRight (built at the first call); nullptr before
// prepare_key_main_window.
forms::Form* key_about_box();
// Its row of the screen list: Help > About shows it.
KeyScreenModule key_about_module();

}  // namespace tessaly::key
