#pragma once
// Palvera's start-up and shutdown: the main window's load handler in its
// fixed order with a run-log checkpoint after each step, the identification
// labels, the about box with its splash timer, the menus of the edition, the
// Exit command and the main window's own close.
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "common/main_window.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

namespace tessaly::alm {

// Adds what start-up fills to the main window (the toolbar picture box
// Picture1 with Label1-Label3, the splash timer TmrSplash), creates the about
// box and wires the main window's load, close and unload handlers and the
// File menu's New, Open, Delete and Exit and Help > About items where the bar
// has them. Showing the main window then runs start-up.
void prepare_main_window(forms::Form& main);

// The start-up sequence itself (the load handler). False when it ended the
// program (program data that cannot be brought to 1022, a program folder that
// cannot be written, a damaged scenario list); the message has then been shown.
bool run_startup(forms::Form& main);

// File > Exit: closes every screen (a screen kept open stops it), writes
// scenario.ctl, ends the PDF driver and ends the program.
void exit_program();

// The about box (created by prepare_main_window).
forms::Form* about_box();
// Help > About: loads and shows it; it stays until the user closes it.
void show_about_box();
// The file of the edition's about picture, in the program folder.
std::string about_picture_name();
// The edition's about picture, drawn by common::about_picture_bmp: a Windows
// bitmap (24 bits).
std::string about_picture_bmp(bool bank);

// Step 8: finds or installs the PDF printer and configures it.
void initialise_pdf_driver();
// Step 9: the three identification labels from ident.dat. Missing lines of a
// short file show as empty labels.
void show_identification_labels(forms::Form& main);
// Step 15: captions and visibility of the edition's menu items; items the bar
// does not have are passed over.
void set_edition_menus(forms::MenuBar& bar);
// Step 17: removes every *.tmp of the program folder, and the atomic writer's
// temporaries that killed processes left in the program folder and the
// current scenario; files that cannot be removed are left.
void delete_stray_temp_files();

// The items step 15 sets, in the order it sets them.
struct EditionMenuItem {
    const char* name;
    const char* caption;
    enum Show { Keep, Shown, Hidden } credit_union, bank;
};
const std::vector<EditionMenuItem>& edition_menu_items();

using common::splash_interval_ms;

}  // namespace tessaly::alm
