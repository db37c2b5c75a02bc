#pragma once
// The writers of Part 1C and the rebuild of the statement lines it feeds:
//
//   save_pt_1c            Save, the closing prompt, the run and the save-all:
//                         reads the current LIBOR rates of index.dat, refuses
//                         red cells, checks every row (maturity, flip date,
//                         first call, cap schedule) and lists the bonds whose
//                         par and book differ by 15% or more, then writes
//                         vrbonds.dat with lines 59-63 of finance.dat and
//                         their records of fmvinc.dat as one unit
//   save_pt_1c_for_print  the print copy (vrbonds.tmp): the same records,
//                         refusing only red cells
//   rebuild_totals_pt_1c  lines 59-63 from vrbonds.dat while the screen is
//                         closed
//
// vrbonds.dat: see vrbonds_file.h. A row of type 4, 5 or 7 is followed by its
// cap count and cap lines from the row's committed cap schedule. A row's
// line average takes its book yield; a Range Bond II takes its effective
// margin plus the current LIBOR rate of its LIBOR type while that rate lies
// within its range (bounds included), else its out-of-range yield.
#include <array>
#include <string>

#include "almgui/bonds/vr_bond_tables.h"
#include "almgui/core/program_state.h"

namespace tessaly::alm {

void save_pt_1c(const std::string& file_name, Integer& status);
void save_pt_1c_for_print(const std::string& file_name, Integer& status);
// Throws rt::RuntimeError when vrbonds.dat, index.dat, finance.dat or
// fmvinc.dat cannot be read or written; the statement is then as it was.
void rebuild_totals_pt_1c();
// Reads every file the rebuild takes its lines from, writing nothing (throws
// the reader's error, which names the file).
void read_sources_pt_1c();

// The current LIBOR rates by LIBOR type 1-4 (index 0, no type, is 0).
using LiborRates = std::array<Single, 5>;
// index.dat: past the two index names, the 1-month, 3-month, 6-month and
// 1-year LIBOR rates. Throws rt::RuntimeError.
LiborRates read_libor_rates();
// The yield a row brings into its line's average.
Single part1c_line_yield(int type, Single book_yield, Single libor_rate, Single range_min, Single range_max,
                         Single effective_margin, Single out_of_range_yield);

}  // namespace tessaly::alm
