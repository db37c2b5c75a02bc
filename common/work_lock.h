#pragma once
// The program folder's work lock. Both programs stage their work in the one
// program folder they share (the analysis runs' copies, Print Data's
// temp.out, the report packets TEMPn.tmp): each takes this lock around such
// work, so the other program meanwhile says so and touches nothing instead
// of mixing its files with those being worked on.
#include <functional>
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

// What a kill left in the program folder and in its own folders (keydata,
// the graphs folders) at a program's start: each unit stopped in its renames
// is made whole, then the temporaries of processes that are gone are swept.
// Both programs write units there (a restore's control file, the runs'
// staged copies), and either may be the one that starts next. The program
// folder itself only while `work` holds the lock: while the other program
// holds it, what lies there is its work, left for a later start. A unit or
// a temporary of a live process is always left to it. `settle_units` settles
// the program folder's units and tells the user as its program tells.
void settle_program_folder(const std::optional<rt::FileLock>& work,
                           const std::function<void(const std::string& folder)>& settle_units);

}  // namespace tessaly::common
