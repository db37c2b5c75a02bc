#pragma once
// The files Palvera keeps, in one table: every file of a scenario's folder
// and the program folder's files the program reads, each with the reader
// that reads it strictly, the most bytes it can hold, who writes it, whether
// the engine reads it from the staged run and whether the backup holds it.
// The opening, Analyze, Backup, every restore and Delete Scenario take their
// files from here; no road keeps a list of names of its own.
//
// The facts of each file are fixed here. The readers live with the screens
// and the statement (a layer above), so they join the table when the screen
// list is installed, as the screens' closers and writers join theirs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::alm {

// Who writes the file: a screen's save (or its draft sheet), the engine's
// run, an import, or the program itself (the data version).
enum class FileWriter { Screen, Engine, Import, Program };
// Where the file lives.
enum class FileHome { Scenario, ProgramFolder };

struct KeptFile {
    // As the backup set spells it; every lookup ignores case.
    const char* name;
    FileWriter writer;
    // The most bytes the file can hold, with room to spare (a thousand rows
    // with their schedules, a long report).
    std::int64_t bound;
    // The engine reads it from the staged run: Analyze reads it first.
    bool engine_reads = false;
    // Only a scenario's folder holds it (its data version): what tells a
    // scenario's folder from any other folder.
    bool marks_scenario = false;
    FileHome home = FileHome::Scenario;
    // In the backup set, in the table's order.
    bool backed_up = true;
};

// Every row, the scenario's files in the order of the backup set.
const std::vector<KeptFile>& kept_files();
// The row of `name` (any case); nullptr for a file the program does not keep.
const KeptFile* kept_file(std::string_view name);
// The backup set: the names of the rows it holds, in order.
const std::vector<std::string>& backup_set_names();
// The most bytes a file of `name` may hold: its row's bound, or the largest
// of the table for a name the program does not keep.
std::int64_t kept_file_bound(std::string_view name);

// ---- Readers ---------------------------------------------------------------
// Reads the file at `path` whole, writing nothing: what did not read (a
// sentence part naming the line, without the path), or "" when it read.
using FileReadCheck = std::function<std::string(const std::string& path)>;
// A reader of a layout refuses what is not it; a text file (titles, notes,
// reports) reads whatever its lines hold, within its bound.
enum class ReaderKind { Layout, Text };
// Attaches the reader of a row; a name the table lacks is a programming
// error (std::logic_error).
void register_file_reader(std::string_view name, FileReadCheck read, ReaderKind kind = ReaderKind::Layout);
// nullptr while no reader is attached.
const FileReadCheck* file_reader(std::string_view name);
std::optional<ReaderKind> file_reader_kind(std::string_view name);
void clear_file_readers();  // tests

// ---- What every road makes sure of before it reads ---------------------------
// The problem with the file at `path` before anything opens it, or "" when
// it may be read: a symbolic link, a FIFO, device or socket, or larger than
// the bound of its row. `whose` begins the sentence ("The backup's file").
std::string kept_file_refusal(const std::string& path, const std::string& whose);
// The reader's problem with the file at `path`, as a sentence beginning with
// `whose`; "" when it read or the table has no reader for its name.
std::string kept_file_read_problem(const std::string& path, const std::string& whose);
// Both, the refusal first.
std::string kept_file_problem(const std::string& path, const std::string& whose);

// True when `folder` holds a scenario: a file of every row that marks one.
bool holds_scenario(const std::string& folder);

}  // namespace tessaly::alm
