#pragma once
// Palvera's report viewer and printer choice: the shared viewer window fed
// from the program-wide report and printer variables.
#include "almgui/core/screen_module.h"

namespace tessaly::alm {

// The "TextControl" window (each showing reloads the report named by
// report_file_name); installing it makes the "Select Printer" dialog the
// printer chooser of report printing.
ScreenModule report_viewer_module();

}  // namespace tessaly::alm
