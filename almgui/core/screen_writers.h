#pragma once
// The writers of the screens, by screen: the save writer that Save, the
// closing prompt, the run and the save-all call, and the print writer that
// Print Data calls for the input report. Each screen's module installs them
// (screen_module.h); the callers find them here.
#include <functional>
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// A screen's writer: writes the screen's current entries to `file_name`, a bare
// name placed by data_location (rows whose file lives elsewhere get the name
// of the file they write, for the record). A validating writer shows its own
// message and sets `status` to -1 when a check fails; it never sets it back to
// 0. It throws rt::RuntimeError when the file cannot be written.
using ScreenWriter = std::function<void(const std::string& file_name, Integer& status)>;

// Plugs in (or, with an empty function, removes) the save writer of a screen.
void register_screen_writer(Screen screen, ScreenWriter writer);
bool has_screen_writer(Screen screen);
// A copy (empty when none): a writer may plug writers in or out while it runs.
ScreenWriter screen_writer(Screen screen);

// The print writer of a window, by its help key (Print Data goes by the
// active window's link topic); it writes the print copy named by the caller.
void register_print_writer(const std::string& help_key, ScreenWriter writer);
ScreenWriter print_writer(const std::string& help_key);

void clear_screen_writers();  // both kinds

// What Save, the run and the save-all say of an open screen with changes
// that nothing in the program can write; `what` names it ("Part 1A").
std::string missing_writer_message(const std::string& what);

}  // namespace tessaly::alm
