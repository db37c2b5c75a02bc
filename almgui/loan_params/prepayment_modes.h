#pragma once
// The Part 8 screen `Prepayment_modes`: the 24 monthly prepayment modes the
// loan lines of Parts 6 and 7 name, saved into prepay.dat.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/loan_params/mode_screen.h"

namespace tessaly::alm {

ModeScreen* prepayment_modes_screen();  // nullptr before its first opening
void destroy_prepayment_modes();        // tests

// Writes the open screen's modes (nothing while it is closed); no checks.
void save_pt_8(const std::string& file_name);

// The menu opens it, the close-all closes it; Save, the run, the save-all and
// Print Data write it with save_pt_8.
ScreenModule prepayment_modes_module();

extern const char* const part8_closing_question;

}  // namespace tessaly::alm
