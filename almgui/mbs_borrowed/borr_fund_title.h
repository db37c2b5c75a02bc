#pragma once
// The borrowed-funds title dialog `BorrFundTitle`: the scenario's one word
// (at most 10 characters) that names the first date column of the Part 2
// screen, kept in borrtit.dat as one line. The Part 2 screen reads the file
// each time it opens, so a saved word shows there from its next opening.
//
// The dialog edits the current scenario's word, so it is closed with the
// other screens before the scenario changes (asking about its changes):
// its Save can never write one scenario's word into another's folder.
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

// The dialog's window (made on first use, kept for the program's run).
forms::Form& borr_fund_title_form();
// Options > Borrowed Funds Titles: loads and shows it.
void open_borr_fund_title();
void destroy_borr_fund_title();  // tests

// The dialog's row of the module list: the Options item opens it and the
// close-all closes it. Its writer is the dialog's own Save.
ScreenModule borr_fund_title_module();

// Writes the loaded dialog's word to the named data file (placed by
// data_location) as one line. Does nothing while the dialog is not loaded;
// throws rt::RuntimeError when the file cannot be written (the old one then
// stays).
void save_borr_fund_title(const std::string& file_name);

}  // namespace tessaly::alm
