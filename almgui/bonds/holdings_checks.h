#pragma once
// The checks before a run that read the bond holdings files as staged in the
// program folder, record by record, against the statement date and the
// Part 5C market rates. Every failure is an error of the run's checking.
namespace tessaly::alm {

// frbonds.dat: step-up bonds without steps, maturities before the statement
// month or more than 60 years after it, callable bonds without a market rate.
void check_pt_1a(bool& passed, bool& stop);

// vrbonds.dat: maturities out of range, floating callable bonds without a
// market rate. Each floating row (types 4-7) marks the LIBOR index it uses
// for the index-rate reminder, as soon as the row is read.
void check_pt_1c(bool& passed, bool& stop);

}  // namespace tessaly::alm
