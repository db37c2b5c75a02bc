#pragma once
// The two saves of every open, changed screen: into the program folder's
// staged copies for the analysis run, and into the scenario itself, which
// the backup of the current scenario runs first.
//
// The screens' writers live with their screens and come in through their
// modules (screen_writers.h). Both save sequences walk one fixed table of
// screens. An open, changed screen without a writer stops either sequence
// with a message that names it: its edits are never silently left out.
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_writers.h"

namespace tessaly::alm {

enum class RowEdition { Both, Bank, CreditUnion };

struct SaveRow {
    int order;              // 1..39
    Screen screen;
    const char* what;       // "Part 1A", ..., "the chart of accounts"
    const char* file_name;  // handed to the writer
    // A writer that takes no status is handed one of its own, so nothing it
    // does to it reaches the sequence.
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

// Writes every open, changed screen of rows 1-32 (edition rules applied) into
// the program folder's staged copies: data_location is "temp" while the
// writers run and put back afterwards. Every such screen is written even after
// a failed check; the caller presets status to 0 and finds -1 when any check
// (or any write) failed. An open, changed screen without a writer ends the
// sequence there with missing_writer_message and -1. Changed flags are left
// alone.
void save_changed_for_run(Integer& status);

// Writes every open, changed screen of rows 1-39 where data_location points
// (the scenario's folder when the backup calls it). Sets status to 0 first.
// A screen's changed flag is cleared once its writer has written; a screen
// whose check or write failed keeps it, so its edits are still asked about
// when it closes. An open, changed screen without a writer ends the sequence
// there with missing_writer_message and -1. Returns the name of the first
// screen whose changes were not written ("Part 1A"), empty when all were.
std::string save_all_changed(Integer& status);

}  // namespace tessaly::alm
