#pragma once
// The Part 6 screen `Fixed_rate`: how the loans of each fixed-rate loan line
// 2-25 repay, prepay and when they were first offered, saved into frate.dat.
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/loan_params/loan_param_screen.h"

namespace tessaly::alm {

const LoanParamSpec& fixed_rate_spec();

// The screen, once it was first opened (nullptr before).
LoanParamScreen* fixed_rate_screen();
void open_fixed_rate();
void destroy_fixed_rate();  // tests

// The writers of the open screen (nothing while it is closed): frate.dat
// with its row checks, and the print copy with red cells refused only.
void save_pt_6(const std::string& file_name, Integer& status);
void save_pt_6_for_print(const std::string& file_name, Integer& status);

// The menu opens it, the close-all closes it, Save, the run and the save-all
// write it with save_pt_6, Print Data with save_pt_6_for_print; it keeps the
// run's check of the staged frate.dat.
ScreenModule fixed_rate_module();

extern const char* const part6_closing_question;

}  // namespace tessaly::alm
