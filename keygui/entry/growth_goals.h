#pragma once
// Part 6 (Key_growth): the two target asset growth rates of the key-ratio
// report and the two note lines printed at its foot, kept in keygrwth.dat
// and notes.dat of the key data.
#include <array>
#include <string>

#include "keygui/core/key_file_reader.h"
#include "keygui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* default_report_note = "NOTE: Income results may exclude one-time, non-recurring items.";
inline constexpr const char* key_growth_question =
    "Do you wish to save the changes in\nKey Ratio Growth Rates & Net Worth Goals?";

// The writers of the open screen into a file of that name at the data
// location (keydata for "key", the program folder for the run's "temp"):
// the two rates in print form, and the two note lines as typed. Nothing when
// the screen is not open; the file layer's errors reach the caller.
void save_keygrwth(const std::string& file_name);
void save_key_notes(const std::string& file_name);

// keygrwth.dat: the two rates, Singles, and nothing after them.
std::array<Single, 2> read_keygrwth(KeyFileReader& in);
// notes.dat: the two note lines, each at most as long as its text box takes.
std::array<std::string, 2> read_report_notes(KeyFileReader& in);

forms::Form& key_growth_form();
void destroy_key_growth();
KeyScreenModule key_growth_module();

}  // namespace tessaly::key
