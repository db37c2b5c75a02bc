#pragma once
// Every screen module of Palvera, in one list: the program installs it at
// start-up and the tests take their screens from it.
//
// A new screen: write its descriptor and its `<screen>_module()` beside it
// (how a module is filled: almgui/core/screen_module.h), then add one row to
// screen_modules() in screen_list.cpp. That is all the wiring there is:
// main.cpp, the menus, Help, the close-all, the run and the save-all take the
// screen from the list.
#include <vector>

#include "almgui/core/screen_module.h"

namespace tessaly::alm {

// One row per screen that the program has built, in no particular order.
std::vector<ScreenModule> screen_modules();

// install_screen_modules(screen_modules()), and Print Data on the input
// reports of the installed screens.
void install_screens();

}  // namespace tessaly::alm
