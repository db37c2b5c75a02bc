#pragma once
// Readers of the print settings: short control files in the program folder
// that Palvera's print-setting screens write and both programs' printing
// reads. Each file has exactly one reader here, so the screens, the
// typesetter and the packet writer never disagree on what a file means.
//
// A setting file is outside input: a missing, empty or damaged file reads as
// the setting's default, never as an error.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::common {

inline constexpr const char* page_number_file = "pageno.ctl";
inline constexpr const char* print_shading_file = "shading.ctl";
inline constexpr const char* report_width_file = "rptwidth.ctl";
inline constexpr const char* underline_file = "under.ctl";
inline constexpr const char* printer_port_file = "rptport.ctl";
inline constexpr const char* report_font_file = "fontname.ctl";

// Full path of a settings file in the folder (the name alone when the folder
// is empty, as the program folder of a bare test is).
std::string setting_path(const std::string& folder, std::string_view file_name);

// The first number of the file, read as sequential input reads it (a field
// that is no number reads 0); nothing when the file is missing or empty.
std::optional<double> read_setting_number(const std::string& folder, std::string_view file_name);

// pageno.ctl / shading.ctl: on exactly when the file holds 1.
bool page_numbering_setting(const std::string& folder);
bool print_shading_setting(const std::string& folder);

// The first line of fontname.ctl; empty when the file is missing or empty.
std::string report_font_setting(const std::string& folder);

}  // namespace tessaly::common
