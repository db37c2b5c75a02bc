#pragma once
// The statement notes `FinanceNotes`: up to five lines of free text, 120
// characters each, printed under the scenario's financial statement. Opened
// by "Edit Notes" of the Part 4 screen; kept in finnotes.dat. The notes are
// written only by their own Save and closing question: the run and the
// save-all leave them alone.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

inline constexpr int finance_note_count = 5;
inline constexpr int finance_note_length = 120;

// The screen's window (made on first use, kept for the program's run).
forms::Form& finance_notes_form();
// Loads and shows it; a second call brings it to the front.
void open_finance_notes();
void destroy_finance_notes();  // tests

ScreenModule finance_notes_module();

// Writes the five boxes of the open screen to the named data file (placed by
// data_location), one line each. Does nothing while the screen is not open;
// throws rt::RuntimeError when the file cannot be written (the old one stays).
void save_finance_notes(const std::string& file_name);

}  // namespace tessaly::alm
