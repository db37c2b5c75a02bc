#pragma once
// The one barrier between the user's interface and the program's code. The
// Qt layer hands every event it delivers (a click, a key, an edit, a menu
// item, a closed window, a timer) to run_event, so no failure crosses into
// Qt's event loop, and each kind of failure has one answer:
//  - a std::runtime_error that no handler took care of (rt::RuntimeError: a
//    file, folder or device failed) is told to the user in a message box, and
//    the event ends there; the program goes on;
//  - anything else (std::logic_error and the like) is a fault of the program
//    itself: it is appended to the crash log with the event's name, the user
//    is told, and the program ends rather than go on from a state no one
//    planned for.
// A handler that can go on after a failure catches it itself, as narrowly as
// it can; none swallows an exception without a word.
#include <functional>
#include <string>
#include <string_view>

namespace tessaly::forms {

void run_event(std::string_view event, const std::function<void()>& handler);

// The file faults are appended to (the program folder's crash.log); empty:
// standard error only.
void set_crash_log(std::string path);
const std::string& crash_log();

}  // namespace tessaly::forms
