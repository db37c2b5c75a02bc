#pragma once
// The one table of the files Ostrina keeps: every file of keydata (and the
// run's working copies of them in the program folder), the files of the
// program folder it writes, and the files of Palvera's it reads. For each:
// its name, the strict reader that reads it as its layout says, the most
// bytes it can ever hold, who writes it, whether the key-ratio engine reads
// it from the staged run and whether a key-data backup holds it. The
// folders the program keeps are named here too.
//
// Every road takes what it needs from here: Analyze checks every file the
// engine will read, Backup copies the files the table says a backup holds,
// in their order, and the restores check each file of a backup with the
// file's own reader before anything is replaced. No other list of key-data
// file names or readers stands beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/program_state.h"

namespace tessaly::key {

// Where a file lives.
enum class KeyFilePlace {
    KeyData,        // keydata (the run stages the engine's inputs in the program folder)
    ProgramFolder,  // the program folder itself
    Scenario,       // a Palvera scenario's folder (read only)
};

// Who writes it.
enum class KeyFileWriter {
    Screen,   // an input screen or date dialog, on Save (or its Print Data copy)
    Engine,   // the key-ratio engine, collected into keydata after a run
    Program,  // the program itself (shipped, the version upgrade, a restore)
    Palvera,  // the workbench; Ostrina only reads it
};

struct KeyFile {
    const char* name;  // as the program writes it; looked up without regard to case
    KeyFilePlace place;
    // Reads the whole file strictly; throws rt::RuntimeError naming the
    // file and the line where it does not read.
    void (*read)(KeyFileReader& in);
    std::int64_t max_bytes;
    KeyFileWriter writer;
    // The window that writes it (writer Screen); nullopt otherwise.
    std::optional<KeyWindow> window = std::nullopt;
    // Read by the engine from the working folder: staged there for the run
    // from keydata, or (a program folder's file) read where it lies.
    bool engine_reads = false;
    // The file's place (1..28) in a key-data backup; 0: a backup holds none.
    int backup_order = 0;
};

// Every row, keydata's first.
const std::vector<KeyFile>& key_files();
// The row of a file of that place (name compared without regard to case);
// nullptr when the table holds none.
const KeyFile* key_file(std::string_view name, KeyFilePlace place = KeyFilePlace::KeyData);

// The names a key-data backup holds, in the order they are copied.
const std::vector<std::string>& key_backup_file_names();
// The keydata files the engine reads from the staged run.
std::vector<const KeyFile*> key_engine_inputs();
// Every file the engine reads: those inputs, and the program folder's files
// it reads where it runs (the identification), which the run never stages.
std::vector<const KeyFile*> key_engine_reads();

// The folders of the program folder that Ostrina keeps (keydata, the graphs
// folders, reports, download, webdown, help): never a backup's target or a
// restore's source.
const std::vector<std::string>& key_program_folders();
// The folder of key_program_folders() that `path` (a full path) is or lies
// in, as they resolve on disk; "" when none.
std::string key_program_folder_of(const std::string& path);

// Why the entry at `path` may not be read as the file `row`, before it is
// opened: a symbolic link, a special file (FIFO, device, socket), or larger
// than the file can ever be. "" when it may be read. The entry is never
// opened, so a FIFO cannot hang the program and a link cannot lead outside.
std::string key_entry_refusal(const std::string& path, const KeyFile& row);
// The entry refusal, then the file read whole through its reader: the
// refusal, or the reader's error naming the file and its line ("Type
// mismatch: keypeer.dat, line 3: ..."); "" when it reads.
std::string key_file_problem(const std::string& path, const KeyFile& row);

}  // namespace tessaly::key
