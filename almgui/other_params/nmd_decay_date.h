#pragma once
// The dialog `NMDDecayDate` that Part 12A's "Latest Decay Rate Quarter"
// button opens: the latest decay-rate quarter end of the scenario, stepped a
// quarter at a time and kept in nmddate.dat; its Save re-titles the quarter
// columns of the open Part 12A grid.
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

struct QuarterEnd {
    int year = 0, month = 0, day = 0;
    bool operator==(const QuarterEnd&) const = default;
};
// A quarter from a date (step -1 down, +1 up), as the spin arrows step it:
// the month three back or on, then up to its quarter-end month and day. The
// years the two-digit file can hold are 1970 to 2069: a step outside them
// gives the date unchanged (`refused` true).
QuarterEnd step_quarter(const QuarterEnd& from, int step, bool& refused);

// The dialog while it is open (nullptr otherwise).
class NmdDecayDate;
NmdDecayDate* open_nmd_decay_date();
void open_nmd_decay_date_dialog();
void destroy_nmd_decay_date();  // tests
forms::Form* nmd_decay_date_form();
// Once the events of a closing Part 12A are through, the dialog it left open
// (its question cancelled) comes to the front with the focus on its date,
// rather than staying behind whichever screen the closing brought forward.
void bring_nmd_decay_date_forward();

// save_nmd_decay_date: the open dialog's date to the named file (placed by
// the data location); nothing while it is not open.
void save_nmd_decay_date(const std::string& file_name);
// set_nmd_dates: the header row of the open Part 12A grid after a saved date.
void set_nmd_dates();

// Its row of the module list. Its closer goes with Part 12A's module, which
// closes it before its own question (nmd_decay_date_closer).
ScreenModule nmd_decay_date_module();
std::pair<CloseSlot, ScreenCloser> nmd_decay_date_closer();

extern const char* const nmd_decay_date_question;
// Print Data on the dialog while the Part 12A screen is closed.
extern const char* const decay_rates_closed_message;

}  // namespace tessaly::alm
