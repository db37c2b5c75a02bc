#pragma once
// The checks of the statement-wide rates before a run: the Part 5C market,
// offer and yield rates of every line that carries a balance, and the index
// rates that the holdings refer to. They read only what cross_validate loads
// (and the names of the two user-named indexes), so the driver runs them
// itself; a No to any of their boxes is followed by "Analysis Terminated".
namespace tessaly::alm {

// Fifteen tests over six groups of lines, each a warning that lists the lines
// it finds.
void check_pt_5c(bool& passed, bool& stop);
// The reminder naming the index rates that Parts 1C, 1D and 2 referred to;
// shown at most once per opened scenario (index_reminder_shown).
void check_index_reminder(bool& passed, bool& stop);
// The warning naming the referenced index rates at 0.0% or below; looked at
// only once per opened scenario, from the first run that finds a referenced
// index (zero_index_warning_shown).
void check_zero_index_rates(bool& passed, bool& stop);

}  // namespace tessaly::alm
