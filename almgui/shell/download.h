#pragma once
// The data-processor download (File > Download): extract files that the
// institution's data processor leaves in the program folder's download folder
// fill a stored scenario's certificate distribution (certs.dat), financial
// statement (finance.dat) and line yields (yldcost.dat into fmvinc.dat).
//
// A taken extract is moved to a .bak copy so that it is not taken twice. The
// scenario's files are written together, or not at all; an extract that
// cannot be read is reported and left where it is.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

extern const char* const no_download_folder_message;

// The screen `Download` (made on first use, kept for the program's run).
forms::Form& download_form();
void open_download();
void destroy_download();  // tests

// Takes the extracts into scenario `index` (0..last_scenario_index) and
// tells the user of every step that failed. False when nothing was written
// into the scenario (no download folder, a refusal, a failed write).
bool download_into_scenario(int index);

// The screen's row of the module list.
ScreenModule download_module();

}  // namespace tessaly::alm
