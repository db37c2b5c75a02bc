#pragma once
// Commands of the main window that are no window of their own (Analyze,
// Help Contents, Pre-defined Key Ratios Graphs, Exit): the menus and the
// toolbar reach them by name, and the code that does each registers it, so
// the main window needs none of their headers. A command nothing has
// registered yet says "This screen is not available yet." instead of doing
// nothing.
#include <functional>
#include <string>

namespace tessaly::key {

void register_key_command(const std::string& name, std::function<void()> run);
bool is_key_command_registered(const std::string& name);
// Runs the named command; false (after the message) when none is registered.
bool run_key_command(const std::string& name);
void clear_key_commands();

}  // namespace tessaly::key
