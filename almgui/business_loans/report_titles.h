#pragma once
// The two title lines of the individual-loan input reports (1G and 1H), which
// the analyst words freely: each kept by its own small dialog in a two-line
// file of the scenario (pt1gttl.dat, pt1httl.dat), which the input-report
// formatter prints at the top of its report.
//
// The dialogs edit the current scenario's titles, so they are closed with the
// other screens before the scenario changes (asking about their changes):
// a Save can never write one scenario's titles into another's folder.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

forms::Form& part1g_titles_form();
forms::Form& part1h_titles_form();
void destroy_report_titles();  // tests

// The dialogs' rows of the module list: the Options items open them and the
// close-all closes them. Their writers are the dialogs' own Saves.
ScreenModule part1g_titles_module();
ScreenModule part1h_titles_module();

// Write the open dialog's two lines to the named data file (placed by
// data_location); nothing while it is not open. Throw rt::RuntimeError when
// the file cannot be written (the old one then stays).
void save_part1g_titles(const std::string& file_name);
void save_part1h_titles(const std::string& file_name);

}  // namespace tessaly::alm
