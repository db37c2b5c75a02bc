#pragma once
// What the main window's menus and toolbar do: every item of the menu table
// wired to its window, report or command; the four toolbar buttons with their
// yellow help balloons; the identification labels; and the help command that
// opens the help file at the topic of the window the user is working in.
//
// Windows are shown by name through window_registry.h, so the screens of
// later parts of the program plug themselves in there. The import drivers
// and the input-report printing plug in through the hooks below.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "almgui/core/command_hooks.h"
#include "almgui/core/program_state.h"
#include "common/main_window.h"

namespace tessaly::forms {
class Form;
class MenuBar;
}  // namespace tessaly::forms

namespace tessaly::alm {

// Everything below in one call, for the main window after prepare_main_window
// (startup.h): builds the toolbar, wires the menu bar and the identification
// labels, and makes the bar follow the menu exclusions of the open screens.
// The windows themselves come from the screen modules (screen_module.h).
void install_main_window_commands(forms::Form& main);

// The menu exclusions (screen_rules.h) set the Enabled state of the bar's
// items from now on; applied once at once.
void install_menu_enabler(forms::MenuBar& bar);

// Sets the Click handler of every item of the bar that the menu table gives
// an action (items the bar does not have are passed over).
void wire_main_menu(forms::MenuBar& bar);

// Runs a command of the menu table ("exit", "analyze", "print_data", "help",
// "about", "download", "part5b", "close_about"). An unknown name is a
// programming error (std::invalid_argument).
void run_menu_command(std::string_view command);

// ---- Items that do more than show a window -------------------------------

// A report item: report_file_name := the file, then the report viewer
// "TextControl" is shown (brought to the front and reloaded when open).
void view_report(std::string_view report_file);

// File > Download: the warning; Yes shows "Download", No leaves everything.
void download_click();
extern const char* const download_warning_text;

// Enter Data > 5B: the layout named by feeexptp.dat of the current scenario
// ("Fees_and_expenses" for 1, "Fees_and_expenses_2" for any other value; a
// scenario without a readable feeexptp.dat gets the first layout).
void enter_part5b_click();
// The window enter_part5b_click shows for the current scenario.
std::string part5b_window();

// The chart items: what each sets before it shows its window.
struct ChartItem {
    const char* item;
    Integer help_context;
    const char* window;
    bool sets_graph;  // the four graph_* values below are set
    const char* title;
    const char* axis_title;
    const char* file_name;
};
const std::vector<ChartItem>& chart_items();
void chart_item_click(const ChartItem& chart);

// Present Results opened: closes the about box when it is showing.
void present_results_click();

// The import drivers and Print Data are installed through command_hooks.h.
void import_click(bool business_loans, Integer code);

// Print Data (toolbar print_icon, File > Print): the input report of the
// active window, installed by the input-report printing. Until then a main
// window without an active child says there is nothing to print.
extern const char* const nothing_to_print_message;
void print_data_click();

// ---- Help --------------------------------------------------------------

inline constexpr int default_help_context = 10;

// The context of a window's help key (link topic), with the rules of the
// step table, the report viewer and the chart window; 10 for any other key.
int help_context_of(const std::string& link_topic);
// The context the help command would show now (the main window's active
// child window; 10 when none is active).
int active_help_context();
// Help > Contents and the help_icon button. A failing help call is ignored.
void help_command();

// ---- Toolbar -------------------------------------------------------------

// The toolbar, balloon, help command and about box are built by the shared
// main-window pieces (common/main_window.h) from Palvera's table, pictures,
// help file and lookup.
using common::ToolbarButton;
const std::vector<ToolbarButton>& toolbar_buttons();
// The program's pictures (almgui/icons) are compiled into the program; the
// drawing layer reads them by these names.
inline constexpr const char* kIconFolder = ":/icons/";
// The main window's icon of each edition; its children and dialogs show it too.
std::string program_icon(bool bank_edition);
using common::help_balloon_back_color;
using common::help_balloon_delay_ms;

// Adds the four buttons, the balloon pctHelpBalloon and the timer tmrHelp to
// the toolbar picture box Picture1 (made when missing), places the three
// identification labels, and wires the buttons and labels.
void build_main_toolbar(forms::Form& main);

// The mouse-move rule of the four buttons (X and Y relative to the button).
void toolbar_mouse_move(forms::Form& main, const std::string& button, double x, double y);
// Sizes the balloon to toolbar_tip_text, places it and shows it.
using common::hide_help_balloon;
using common::show_help_balloon;

}  // namespace tessaly::alm
