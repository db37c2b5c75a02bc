/*
 * Keeps a map from command name to callable, filled by registration and looked up when a command
 * is run. The map is a function-local static, built at first use, so a static initialiser in
 * another source file can register a command whatever the initialisation order. A state reset
 * empties it.
 */
#include "keygui/core/key_commands.h"

#include <map>

#include "common/window_registry.h"
#include "keygui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace {
std::map<std::string, std::function<void()>>& commands() {
    static std::map<std::string, std::function<void()>> map;
    return map;
}
const bool key_commands_reset_registered =
    rt::register_state_reset("key-ratio commands", [] { commands().clear(); });
}  // namespace

void register_key_command(const std::string& name, std::function<void()> run) {
    // An empty function removes the name, so run_key_command does not find an entry that would
    // throw std::bad_function_call.
    if (!run) {
        commands().erase(name);
        return;
    }
    commands()[name] = std::move(run);
}

bool is_key_command_registered(const std::string& name) { return commands().count(name) != 0; }

bool run_key_command(const std::string& name) {
    auto it = commands().find(name);
    if (it == commands().end()) {
        dialogs::msgbox(common::screen_not_available_message, dialogs::Buttons::OK, dialogs::Icon::Information,
                        app_title);
        return false;
    }
    // Copy: a command may register others while it runs.
    auto run = it->second;
    run();
    return true;
}

void clear_key_commands() { commands().clear(); }

}  // namespace tessaly::key
