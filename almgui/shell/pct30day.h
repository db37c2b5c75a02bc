#pragma once
// The Monthly NII Adjustment screen `Pct30Day`: the estimated percentage of
// interest income earned on a 30-day basis, one number per scenario in
// pct30day.dat. Only the screen's own Save and its closing question write the
// file: an analysis run and the save-all before a backup leave it alone.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

extern const char* const pct30day_explanation;

// The screen's window (made on first use, kept for the program's run).
forms::Form& pct30day_form();
// Options > Monthly NII Adjustment: loads and shows it.
void open_pct30day();
void destroy_pct30day();  // tests

// The screen's row of the module list: Options > Monthly NII Adjustment opens
// it and the close-all closes it. Its writer is the screen's own Save: no
// row of the run or the save-all calls it.
ScreenModule pct30day_module();

// Writes the open screen's percentage to the named data file (placed by
// data_location) as one number in print form. Does nothing while the screen
// is not open; throws rt::RuntimeError when the file cannot be written (the
// old one then stays).
void save_pct30day(const std::string& file_name);

}  // namespace tessaly::alm
