#pragma once
// What the small screens that keep one changed flag share: the closing
// question ("Do you wish to save the changes in" its Part, with Yes, No and
// Cancel) and a save that tells the user when the file could not be written
// (common/closing_prompt.h, with the screen's flags and app_title).
#include <functional>
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// Runs from the screen's unload handler. With changes, asks the question
// (question icon, app_title). Cancel keeps the screen open (cancel := true),
// sets close_cancelled and runs on_cancel (which puts the focus back). Yes
// runs save; a save that did not write keeps the screen open with its edits
// (cancel := true), which stops a close-all as Cancel does. Otherwise the
// screen closes: its changed and open flags are cleared.
void closing_prompt(Screen screen, const std::string& question, const std::function<bool()>& save, bool& cancel,
                    const std::function<void()>& on_cancel = {});

// Runs the writer. When it throws rt::RuntimeError, shows "The <what> could
// not be saved." with the error and gives false: the caller keeps its changed
// flag, as nothing was written.
bool save_reporting(const std::string& what, const std::function<void()>& writer);

}  // namespace tessaly::alm
