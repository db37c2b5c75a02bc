#pragma once
// The Date of Run screen `ALM_dates`: the financial statement date (always a
// month end) and the run date of the current scenario, kept in almdates.dat.
// The statement date is the reference of the whole workbench, so the shared
// statement-date values follow the screen's statement month and year while
// it is open and equal the file again after every save and after closing.
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

// 31; 30 for April, June, September and November; for February 29 when the
// year is divisible by 4, otherwise 28.
int month_end(int year, int month);

// almdates.dat keeps two-digit years, which read back as 1970-2069: a date
// outside these years would come back a century off.
inline constexpr int first_storable_year = 1970;
inline constexpr int last_storable_year = 2069;

extern const char* const statement_after_run_message;
extern const char* const run_before_statement_message;
extern const char* const report_date_refused_message;
extern const char* const date_year_refused_message;

// The screen's window (made on first use, kept for the program's run).
forms::Form& alm_dates_form();
// File > Date of Run: loads and shows the screen (a second time it comes to
// the front). When almdates.dat cannot be read the user is told and the
// screen does not open.
void open_alm_dates();
// Drops the window (tests, between cases).
void destroy_alm_dates();

// The screen's row of the module list: File > Date of Run opens it, the
// close-all closes it, the save-all before a backup writes it.
ScreenModule alm_dates_module();

// Checks the open screen's two dates and writes them to the named data file
// (placed by data_location). When the run date lies before the statement
// date, or a year cannot be stored, tells the user, sets status to -1 and
// leaves the file alone. Does nothing while the screen is not open. Throws
// rt::RuntimeError when the file cannot be written (the old one then stays).
void save_alm_dates(const std::string& file_name, Integer& status);

}  // namespace tessaly::alm
