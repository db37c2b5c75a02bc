#pragma once
// The Part 9 screen `Seasonality_modes`: the 24 monthly seasonality modes of
// the anniversary-repricing lines of Part 7, saved into season.dat once every
// user estimate totals 100%.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/loan_params/mode_screen.h"

namespace tessaly::alm {

ModeScreen* seasonality_modes_screen();  // nullptr before its first opening
void destroy_seasonality_modes();        // tests

// The writers of the open screen (nothing while it is closed): season.dat
// with the 100% check, and the print copy without it.
void save_pt_9(const std::string& file_name, Integer& status);
void save_pt_9_for_print(const std::string& file_name);

ScreenModule seasonality_modes_module();

extern const char* const part9_closing_question;

}  // namespace tessaly::alm
