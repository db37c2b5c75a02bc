#pragma once
// Several files saved together as one unit: either every one of them is
// replaced, or none is.
//
//     rt::SaveUnit unit;
//     rt::TextWriter& steps = unit.add(rt::TextWriter(folder + "/stepup.ss2"));
//     ... write steps ...
//     unit.add(folder + "/frbonds.ss2", sheet.to_ss2());
//     rt::TextWriter& data = unit.add(rt::TextWriter(folder + "/frbonds.dat"));
//     ... write data, whose first line says the two sheets above are valid ...
//     unit.commit();
//
// commit() first flushes, syncs and closes every temporary; the first
// failure (a write that failed earlier included) discards all of them and
// is thrown, so every target keeps its old bytes. Only then are the
// temporaries renamed over their targets, in the order they were added: add
// the file that says the others are valid last, so that it is put in place
// only after them; last, each folder of the unit is synced once, so that the
// renames last. (A rename can still fail half-way, after the temporaries
// are safely on disk; the files renamed so far stay replaced, the rest keep
// their old bytes, and the error is thrown.)
//
// A kill (or a power cut) can still stop the renames half-way. So a unit of
// more than one file first keeps each old target (a second link to it, or a
// copy where the folder takes no links) and writes an intent file in the
// folder of its first file: each temporary, its target and its old file.
// Its temporaries, the intent file and their folders are then synced in one
// phase: each one by its own fsync (so a failure is only ever one of the
// unit's own files, never another program's on the same disk), side by side
// on a few threads, their write-backs started as each was written, so that
// the waits on the disk overlap instead of following one another. A failed sync
// discards the unit with nothing renamed. Only then are the
// temporaries renamed; after the last rename the folders are synced and the
// intent file and the old files go. A rename
// that fails puts back what was already renamed. The next opening of the
// folder (recover_interrupted_units) finds the intent file of a process that
// is gone and finishes the renames, or, where a temporary is missing while
// its target still holds the old file, puts every target back as it was.
//
// A unit that is destroyed without commit() leaves every target as it was.
// Errors are rt::RuntimeError with the runtime's numbers and the path of the
// file concerned, as TextWriter::close() throws them.
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime/textfile.h"

namespace tessaly::rt {

// What the recovery did in a folder with the units a kill left half-done.
struct InterruptedUnits {
    int finished = 0;     // units whose remaining renames were made
    int rolled_back = 0;  // units whose targets were put back as they were
    int stuck = 0;        // units left as found: neither way was possible
    bool changed_anything() const { return finished + rolled_back > 0; }
};

// Settles every unit whose intent file lies in `folder` and whose writing
// process is gone (a live one's is left to it); each folder ends with all the
// unit's files old or all new. Never throws: a unit that cannot be settled
// now keeps its intent file for the next time and counts as stuck.
InterruptedUnits recover_interrupted_units(const std::string& folder);

// While one is alive, a unit committed in this thread drops the old files
// it kept and its intent file on a thread of the scope's, and commit()
// returns as soon as the unit's files are in place for good: freeing a file
// waits on the device on some disks, and the work after a save (a restore
// opening the scenario it restored) need not wait for it. The scope's end
// waits for every drop it took. Scopes nest. A scope must not span the
// removal of a folder a unit in it wrote to.
class DropsInBackground {
public:
    DropsInBackground();
    ~DropsInBackground();
    DropsInBackground(const DropsInBackground&) = delete;
    DropsInBackground& operator=(const DropsInBackground&) = delete;

    // Runs `drop` on a thread of the scope's; false when no thread could be
    // started.
    bool take(const std::function<void()>& drop);

private:
    DropsInBackground* outer_;
    std::vector<std::thread> drops_;
};

class SaveUnit {
public:
    SaveUnit() = default;
    ~SaveUnit();  // discards whatever was not committed
    SaveUnit(const SaveUnit&) = delete;
    SaveUnit& operator=(const SaveUnit&) = delete;

    // Takes an open writer into the unit and hands it back for writing; it
    // stays valid until the unit goes. Close it never yourself: commit() does.
    TextWriter& add(TextWriter writer);
    // A file whose whole content is `bytes` (opened as TextWriter opens it).
    // A staged one is renamed with the others but not synced: for a file
    // that nothing rests on should the machine stop.
    void add(const std::string& path, std::string_view bytes, Durability durability = Durability::Synced);
    // A file that goes with the unit: removed after the renames, or kept
    // when the unit is discarded or put back. Nothing when it is not there.
    void remove(const std::string& path);

    // Puts every file in place, or none (see above). Once only.
    void commit();
    // Drops every temporary; the targets stay as they were.
    void discard();

private:
    void publish_journaled();

    std::vector<std::unique_ptr<TextWriter>> writers_;
    std::vector<std::string> removals_;
    bool done_ = false;
};

}  // namespace tessaly::rt
