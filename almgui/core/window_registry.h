#pragma once
// Windows shown by name: the registry both programs carry (common/).
// Palvera's message boxes take app_title as the dialogs' default title at
// start-up, so "This screen is not available yet." shows under it.
#include "common/window_registry.h"

namespace tessaly::alm {

using common::WindowOpener;
using common::register_window;
using common::register_form_window;
using common::unregister_window;
using common::is_window_registered;
using common::clear_window_registry;
using common::show_window;
using common::screen_not_available_message;

}  // namespace tessaly::alm
