#pragma once
// The road of the View Reports items into the report viewer: the report the
// viewer TextControl shows is a file of the key data, named in
// report_file_name and read through the data location ("key").
#include <string>

namespace tessaly::key {

inline constexpr const char* report_viewer_window = "TextControl";

// Sets report_file_name and shows the viewer (which loads that report).
void view_key_report(const std::string& report_file);

}  // namespace tessaly::key
