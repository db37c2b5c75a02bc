#pragma once
// The checks before a run that read the staged loan parameters of Parts 6 and
// 7 against the statement date and the Part 5C rate model. Every failure is
// an error.
namespace tessaly::alm {

// frate.dat, lines 2-25: a date first offered after the statement date (lines
// with a balance, editable in Parts 4-7, neither rate-sensitivity method);
// a non-rate-sensitive line whose Part 5C record uses the market rate only.
void check_pt_6(bool& passed, bool& stop);
// vrate.dat, lines 27-44: the same; the second rule only on lines editable in
// Parts 4-7.
void check_pt_7(bool& passed, bool& stop);
// prepay.dat and season.dat, which only the engine reads otherwise: a file
// that is there but not their layout is an error naming it.
void check_pt_8(bool& passed, bool& stop);
void check_pt_9(bool& passed, bool& stop);

}  // namespace tessaly::alm
