#pragma once
// Ostrina's analysis run (Analyze): stage keydata's files in the program
// folder, lay the unsaved edits of the open Part 1, 6, 4 and 5 screens over
// them, refuse an unbalanced Part 1 column, call the outside key-ratio
// engine and copy its outputs back into keydata as one unit.
//
// Nothing is written into keydata but the engine's outputs, so the saved
// key data stay as the analyst last saved them. The run holds the program
// folder's work lock from start to end, and looks for the engine before it
// touches a file: a run that cannot reach the engine changes nothing.
#include <string>
#include <vector>

#include "keygui/core/program_state.h"

namespace tessaly::key {

// The outside key-ratio engine and its one entry (no arguments, result unused).
inline constexpr const char* key_engine_library = "Saltrim";
inline constexpr const char* key_engine_entry = "ratio";

// What the run writes of an open, changed screen, in this order, each through
// the run writer of the screen's module.
struct KeyRunWrite {
    KeyWindow window;
    const char* file_name;
    // Whether the writer's refusal reaches the run (only Part 1's check can
    // refuse; the others are handed a status of their own).
    bool takes_status;
};
const std::vector<KeyRunWrite>& key_run_writes();

// The engine's outputs, deleted before it runs and collected after it, in
// this order of kinds.
const std::vector<std::string>& key_output_extensions();

// Writes every open, changed screen of key_run_writes() into the program
// folder (data location "temp" meanwhile, put back after). Every screen is
// written even after another's refusal; the caller presets status to 0 and
// finds -1 when Part 1's check was refused, a write failed (told), or an
// open, changed screen has no writer (told). Changed flags are left alone.
void save_changed_for_key_run(Integer& status);

// True when every column of Part 1 balances: the open screen's totals
// (recomputed first, on the screen too), else keydata's keyfinc.dat. Each
// unbalanced column is told with a beep, in column order. A keyfinc.dat that
// cannot be read is thrown (rt::RuntimeError).
bool check_key_financial_data();

// Reads every file the engine will read (keydata's, staged for the run, and
// the program folder's identification) with its own reader (key_files.h);
// tells the first that does not read, naming it, and gives false. A file
// that is missing is passed over.
bool key_engine_inputs_read();

// The run itself. Never throws: a missing engine, a failed file step or a
// failed copy of the outputs is told in a message box and ends the run; the
// program runs on.
void run_key_analysis();
// Analyze: the run under the hourglass.
void analysis_click();

// The name the menus and the toolbar reach the run by.
inline constexpr const char* analysis_command = "run_key_analysis";

extern const char* const key_engine_missing_message;  // followed by the loader's reason
extern const char* const key_run_failed_message;      // followed by the file error
// Followed by the copy's error and what keydata was left with.
extern const char* const key_outputs_not_copied_message;
// Followed by the window's name.
extern const char* const key_missing_writer_message;

}  // namespace tessaly::key
