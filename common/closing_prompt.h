#pragma once
// What the screens that keep one changed flag share in both programs: the
// closing question (Yes, No and Cancel) and a save that tells the user when
// the file could not be written. Each program passes its screen's flags and
// its close_cancelled.
#include <functional>
#include <string>

namespace tessaly::common {

// The flags one screen's closing question reads and clears.
struct ClosingFlags {
    bool& open;
    bool& changed;
    bool& close_cancelled;
};

// Runs from the screen's unload handler. With changes, asks the question
// (question icon, `title`; empty: the dialogs' default title). Cancel keeps
// the screen open (cancel := true), sets close_cancelled and runs on_cancel
// (which puts the focus back). Yes runs save; a save that did not write keeps
// the screen open with its edits (cancel := true), which stops a close-all as
// Cancel does. Otherwise the screen closes: its changed and open flags are
// cleared.
void closing_prompt(const ClosingFlags& flags, const std::string& question, const std::function<bool()>& save,
                    bool& cancel, const std::function<void()>& on_cancel = {}, const std::string& title = {});

// Runs the writer. When it throws rt::RuntimeError, shows "The <what> could
// not be saved." with the error and gives false: the caller keeps its changed
// flag, as nothing was written.
bool save_reporting(const std::string& what, const std::function<void()>& writer, const std::string& title = {});

}  // namespace tessaly::common
