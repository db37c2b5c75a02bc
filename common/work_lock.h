#pragma once
// The program folder's work lock. Both programs stage their work in the one
// program folder they share (the analysis runs' copies, Print Data's
// temp.out, the report packets TEMPn.tmp): each takes this lock around such
// work, so the other program meanwhile says so and touches nothing instead
// of mixing its files with those being worked on.
#include <optional>
#include <string>

#include "platform/runtime/file_lock.h"

namespace tessaly::common {

// In the program folder, hidden, and there only while the lock is held.
inline constexpr const char* work_lock_file_name = ".tessaly-work.lock";
inline constexpr const char* work_lock_busy_message =
    "The other Tessaly program is using the program folder; try again when it has finished.";

// Takes the lock for the work that follows (released with the value). While
// the other program holds it, or when the lock file cannot be made, tells
// the user why (exclamation, `title`; empty: the dialogs' default title) and
// gives nothing: the caller then stops before touching any file.
std::optional<rt::FileLock> take_work_lock(const std::string& title = {});

// Takes the lock without a word: nothing while the other program holds it.
std::optional<rt::FileLock> try_work_lock();

}  // namespace tessaly::common
