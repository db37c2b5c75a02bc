#pragma once
// What a restore makes sure of in a backup before it replaces anything: a
// file of the set is a plain file (a link is never followed), no larger than
// its kind can ever be, and, where its layout is the current one, it reads
// through the reader the program itself reads it with.
#include <cstdint>
#include <string>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// Attaches the program's reader of every file of the files table
// (almgui/core/kept_files.h); the screen list's install calls it.
void install_file_readers();

// The problem with the backup's file at `path` before it is read, or "" when
// it may be read: a symbolic link, a FIFO, device or socket (judged before
// any open), or larger than its bound.
std::string backup_file_refusal(const std::string& path);

// Reads the backup's file at `path` through the program's own reader of
// that name, when there is one; the reader's error, naming what did not read,
// or "" when it read (or no reader is known for the name).
std::string backup_file_read_problem(const std::string& path);

}  // namespace tessaly::alm
