#pragma once
// One module per window of Ostrina: everything the program needs to know of
// it besides its row in the window table (program_state.h).
//
// ---- Adding a screen ---------------------------------------------------------
// Its row in the window table is there already (name, link topic, help
// context, changed flag, place in the close-all). A new screen adds beside
// its code `<screen>_module()`, which fills a KeyScreenModule, and one row in
// key_screen_modules() (keygui/screens/screen_list.cpp). The program installs
// every row; the menus (by window name), Help (by topic), the close-all, the
// analysis run and Print Data take the screen from there, and the test over
// every row (tests/keygui/screens) checks what each must hold.
#include <functional>
#include <string>
#include <vector>

#include "keygui/core/close_forms.h"
#include "keygui/core/program_state.h"

namespace tessaly::key {

// Writes the screen's current contents into a file of the given name at the
// data location; a writer that checks sets status to -1 when it refuses.
using KeyScreenWriter = std::function<void(const std::string& file_name, Integer& status)>;

struct KeyScreenModule {
    KeyWindow window = KeyWindow::CopyRight;
    // Shows the window (building it on first use); the menus reach it by name.
    std::function<void()> open;
    // The screen's place in close_key_forms (a window whose row has one).
    ScreenCloser closer;
    // The analysis run's writer of an open, changed screen (Parts 1, 4, 5, 6).
    KeyScreenWriter run_writer;
    // Print Data with this window active: its row of steps.
    std::function<void()> print_data;
    // Services the screen gives the rest of the program, set up once.
    std::function<void()> install;
    // A window no menu item shows: where it is opened from ("Set Qtr End
    // Date of YTDIncome").
    std::string reached_from;
};

// Registers the window's opener and closer and runs its install.
void install_key_screen_module(const KeyScreenModule& module);
void install_key_screen_modules(const std::vector<KeyScreenModule>& modules);
// The installed module of a window; nullptr when none (not built yet).
const KeyScreenModule* installed_key_module(KeyWindow w);
// Every registry back to empty (tests).
void clear_key_screen_modules();

}  // namespace tessaly::key
