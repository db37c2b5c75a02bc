#pragma once
// The analysis run: stage the current scenario in the program folder, lay the
// unsaved edits of the open screens over the staged copies, check the staged
// scenario across Parts, call the outside ALM engine and copy its outputs back
// into the scenario. Also the save of every changed screen into the scenario
// itself, which the backup of the current scenario runs first.
//
// The screens' writers live with their screens; each screen plugs its writer
// in here when it is built. Both save sequences walk one fixed table of
// screens; a row whose screen has no writer plugged in is skipped.
#include <functional>
#include <string>
#include <vector>

#include "almgui/shell/program_state.h"

namespace tessaly::alm {

// The outside ALM engine and its one entry (no arguments, result unused).
inline constexpr const char* engine_library = "Quenlor";
inline constexpr const char* engine_entry = "vorsk";

// A screen's writer: writes the screen's current entries to `file_name`, a bare
// name placed by data_location (rows whose file lives elsewhere get the name
// of the file they write, for the record). A validating writer shows its own
// message and sets `status` to -1 when a check fails; it never sets it back to
// 0. Writers that take no status are handed a status of their own, so nothing
// they do to it reaches the sequence.
using ScreenWriter = std::function<void(const std::string& file_name, Integer& status)>;

enum class RowEdition { Both, Bank, CreditUnion };

struct SaveRow {
    int order;              // 1..39
    Screen screen;
    const char* what;       // "Part 1A", ..., "the chart of accounts"
    const char* file_name;  // handed to the writer
    bool takes_status;
    RowEdition edition;
};

// Rows 1-32: the screens both sequences write. Rows 33-39: the ones only
// save_all_changed writes (Date of Run, chart of accounts, identification and
// the print settings).
const std::vector<SaveRow>& run_save_rows();
const std::vector<SaveRow>& save_all_extra_rows();
// True when the row is walked in the given edition.
bool row_in_edition(const SaveRow& row, bool bank);

// Plugs in (or, with an empty function, removes) the writer of a screen.
void register_screen_writer(Screen screen, ScreenWriter writer);
bool has_screen_writer(Screen screen);
void clear_screen_writers();  // tests

// Writes every open, changed screen of rows 1-32 (edition rules applied) into
// the program folder's staged copies: data_location is "temp" while the
// writers run and put back afterwards. Every such screen is written even after
// a failed check; the caller presets status to 0 and finds -1 when any check
// (or any write) failed. Changed flags are left alone.
void save_changed_for_run(Integer& status);

// Writes every open, changed screen of rows 1-39 where data_location points
// (the scenario's folder when the backup calls it). Sets status to 0 first.
// A screen's changed flag is cleared once its writer has written; a screen
// whose check or write failed keeps it, so its edits are still asked about
// when it closes.
void save_all_changed(Integer& status);

// The run itself (Analyze menu and toolbar). Never throws: a file-system
// failure or a missing engine is reported in a message box and ends the run.
void run_analysis();

// Click of the Analyze menu item: the hourglass around run_analysis.
void analysis_click();

// Messages of the run's own failures.
extern const char* const engine_missing_message;    // followed by the loader's reason
extern const char* const engine_no_reports_message;
extern const char* const run_failed_message;        // followed by the file error

}  // namespace tessaly::alm
