#pragma once
// The checks before a run that read the staged MBS and borrowed-funds files
// (frmbs.dat, vrmbs.dat, borrow.dat) record by record, against the statement
// date and the Part 5C market rates. Every failure is an error of the run's
// checking; the variable-rate MBS and the LIBOR borrowings also mark the
// index rates they use, for the index-rate reminder that comes last.
namespace tessaly::alm {

// frmbs.dat. A row whose CMO model has changed (average life -99) ends all
// checking whatever the user answers; otherwise maturities, the original and
// balloon terms, balloon origination, the DUS end dates and CMOs without a
// market rate.
void check_pt_1b(bool& passed, bool& stop);
// vrmbs.dat. Rows whose CMO or index model has changed end all checking;
// otherwise maturities, the amortization term of ARMs and SBAs, CMOs without
// a market rate, floors above the coupon and a repricing term of 0. ARMs,
// SBAs and inverse CMOs mark the index they reprice on.
void check_pt_1d(bool& passed, bool& stop);
// borrow.dat: maturities, variable-rate and convertible borrowings without a
// market rate, balloons shorter than their maturity. A LIBOR borrowing marks
// 3-month LIBOR.
void check_pt_2(bool& passed, bool& stop);

}  // namespace tessaly::alm
