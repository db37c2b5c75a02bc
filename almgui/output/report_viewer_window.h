#pragma once
// Palvera's report viewer and printer choice: the shared viewer window fed
// from the program-wide report and printer variables.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::common {
class TextControl;
}

namespace tessaly::alm {

// The "TextControl" window (each showing reloads the report named by
// report_file_name, after asking when the one on show was edited);
// installing it makes the "Select Printer" dialog the printer chooser of
// report printing.
ScreenModule report_viewer_module();

// The viewer window once it has been shown (nullptr before); Print Data and
// the PDF dialog print its document.
common::TextControl* report_viewer_window();

// The question asked before an edited report gives way to another.
std::string viewer_replace_question(const std::string& shown, const std::string& chosen);

}  // namespace tessaly::alm
