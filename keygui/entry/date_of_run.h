#pragma once
// Date of Run (Key_dates): the financial statement date, always a quarter
// end, and the run date, on or after it, stepped by spin buttons only and
// saved in krdates.dat of the key data.
#include <string>

#include "keygui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* statement_after_run_message =
    "The Key Ratio Report date must be the same as or before the Date of Key Ratio run.";
inline constexpr const char* run_before_statement_message =
    " The date of the Key Ratio run must be the same as or later than the Key Ratio Report date.";
inline constexpr const char* key_dates_question = "Do you wish to save the changes in\n      Key Ratio Dates?";

// Writes the two dates of the open dialog into `file_name` at the data
// location; nothing when the dialog is not open. The file layer's errors
// reach the caller.
void save_key_dates(const std::string& file_name);

forms::Form& key_dates_form();
void destroy_key_dates();
KeyScreenModule key_dates_module();

}  // namespace tessaly::key
