#pragma once
// Ostrina's main window mainkr: its caption and menus, the start-up that its
// load runs, and the two ways out (Exit and the close box), both through
// close_key_forms, so a screen whose save prompt is cancelled keeps the
// program running.
#include "platform/forms/forms.h"

namespace tessaly::key {

// Caption, menus, the load handler and the unload handlers of the window;
// registers the commands it owns (Exit); the program's message title.
void prepare_key_main_window(forms::Form& main);

// The load: the window fills the screen, the data location becomes "key"
// before anything reads a data file, and the PDF driver is connected.
void run_key_startup(forms::Form& main);

// Exit: closes the open screens; unless one stayed open, ends the PDF driver
// connection and the program.
void exit_key_program();

}  // namespace tessaly::key
