#pragma once
// Windows shown by name: the registry both programs carry (common/).
// "This screen is not available yet." shows under the edition's title.
#include <string>

#include "almgui/core/program_state.h"
#include "common/window_registry.h"

namespace tessaly::alm {

using common::WindowOpener;
using common::register_window;
using common::register_form_window;
using common::unregister_window;
using common::is_window_registered;
using common::clear_window_registry;
inline bool show_window(const std::string& name) { return common::show_window(name, app_title); }
using common::screen_not_available_message;

}  // namespace tessaly::alm
