#pragma once
// The checks before a run that read the staged business-loan files, record
// by record, against the statement date; only records on lines switched to
// the checking Part's kind of screen are tested. Every failure is an error.
namespace tessaly::alm {

// frmbls.dat, lines fed by the portfolio screens: first offered after the
// statement date.
void check_pt_1e(bool& passed, bool& stop);
// vrmbls.dat, lines fed by the portfolio screens: first offered after the
// statement date, a floor above the average yield.
void check_pt_1f(bool& passed, bool& stop);
// ifrmbls.dat, lines fed by the individual-loan screens: originated after the
// statement date, an expired original or balloon term. Leaves the file's row
// count in part1g_row_count.
void check_pt_1g(bool& passed, bool& stop);
// ivrmbls.dat, as 1G, and a floor above the loan rate. Takes the line switches
// as the 1G check left them.
void check_pt_1h(bool& passed, bool& stop);

}  // namespace tessaly::alm
