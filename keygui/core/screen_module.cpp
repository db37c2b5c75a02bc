/*
 * Installs the screens into the registries through which the rest of the program reaches them, and
 * keeps a copy of each module for lookup by window. Clearing undoes this and also runs, after the
 * shared variables are reset, from the state reset registered below.
 */
#include "keygui/core/screen_module.h"

#include <map>

#include "common/window_registry.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {
std::map<KeyWindow, KeyScreenModule>& installed() {
    static std::map<KeyWindow, KeyScreenModule> modules;
    return modules;
}
}  // namespace

void install_key_screen_module(const KeyScreenModule& module) {
    const KeyWindowInfo& info = key_window_info(module.window);
    if (module.open) common::register_window(info.name, module.open);
    if (module.closer.close) register_key_closer(module.window, module.closer);
    if (module.install) module.install();
    // A second install for the same window replaces the stored copy.
    installed()[module.window] = module;
}

void install_key_screen_modules(const std::vector<KeyScreenModule>& modules) {
    for (const auto& m : modules) install_key_screen_module(m);
}

const KeyScreenModule* installed_key_module(KeyWindow w) {
    auto it = installed().find(w);
    return it == installed().end() ? nullptr : &it->second;
}

void clear_key_screen_modules() {
    // The stored modules supply the names to unregister, so this loop must run before the map is
    // cleared.
    for (const auto& [w, m] : installed()) common::unregister_window(key_window_info(w).name);
    installed().clear();
    clear_key_closers();
}

namespace {
// The shared variables and the registries the screens join, before every test.
const bool key_state_reset_registered = rt::register_state_reset("key-ratio program state", [] {
    reset_program_state();
    clear_key_screen_modules();
});
}  // namespace

}  // namespace tessaly::key
