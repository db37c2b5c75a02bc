#pragma once
// Every screen module of Ostrina, one row per window that is built.
#include <vector>

#include "keygui/core/screen_module.h"

namespace tessaly::key {

const std::vector<KeyScreenModule>& key_screen_modules();
// Installs every row (main.cpp; the tests that drive the whole program).
void install_key_screens();

}  // namespace tessaly::key
