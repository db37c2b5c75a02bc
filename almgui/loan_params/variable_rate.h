#pragma once
// The Part 7 screen `Variable_rate`: how the loans of each variable-rate loan
// line 27-44 repay, prepay and reprice, saved into vrate.dat.
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/loan_params/loan_param_screen.h"

namespace tessaly::alm {

const LoanParamSpec& variable_rate_spec();

// The screen, once it was first opened (nullptr before).
LoanParamScreen* variable_rate_screen();
void open_variable_rate();
void destroy_variable_rate();  // tests

// The writers of the open screen (nothing while it is closed): vrate.dat
// with its line checks, and the print copy with red cells refused only.
void save_pt_7(const std::string& file_name, Integer& status);
void save_pt_7_for_print(const std::string& file_name, Integer& status);

// The menu opens it, the close-all closes it, Save, the run and the save-all
// write it with save_pt_7, Print Data with save_pt_7_for_print; it keeps the
// run's check of the staged vrate.dat.
ScreenModule variable_rate_module();

extern const char* const part7_closing_question;
// The lists of the repricing columns.
const std::vector<std::string>& repricing_basis_names();
const std::vector<std::string>& repricing_interval_names();

}  // namespace tessaly::alm
