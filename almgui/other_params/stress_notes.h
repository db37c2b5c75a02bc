#pragma once
// The screen `StressNotes` that Part 13's "Edit Notes" button opens: five
// lines of free text, at most 120 characters each, kept in strnotes.dat and
// printed at the bottom of the contingency funding stress test report. It
// has its own closing prompt and leaves the menus alone.
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

constexpr int stress_note_count = 5;
constexpr int stress_note_length = 120;

class StressNotes;
StressNotes* open_stress_notes();
forms::Form* stress_notes_form();
void destroy_stress_notes();  // tests

// save_stress_notes: the open screen's five lines to the named file.
void save_stress_notes(const std::string& file_name);

// Its row of the module list: the window and its place in the close-all; the
// save-all and the run never write it.
ScreenModule stress_notes_module();

extern const char* const stress_notes_question;

}  // namespace tessaly::alm
