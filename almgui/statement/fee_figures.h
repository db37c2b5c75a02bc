#pragma once
// The one reader of the Part 5B figure files, feeexp.dat (one figure a row)
// and feeexp2.dat (six a row), which the screen loads and the run checks:
// four rows, each figure a pair of a whole-number flag (any but 0: dollars)
// and its value. A field that is not what the layout says is refused naming
// the file and the line (rt::TextReader's strict rule), never read as 0.
#include <array>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

inline constexpr int fee_row_count = 4;
inline constexpr int fee_max_positions = 6;

struct FeeFigure {
    bool dollars = false;
    rt::Single value = 0;
};
// rows[1..4][1..positions]; index 0 unused.
using FeeFigureRows = std::array<std::array<FeeFigure, fee_max_positions + 1>, fee_row_count + 1>;

// Reads `positions` figures (1 or 6) of each of the four rows. Throws
// rt::RuntimeError "<file>, line n: ..." (13 a field of no number or a
// fractional flag, 6 a value beyond its field, 62 a file cut short).
FeeFigureRows read_fee_figures(rt::TextReader& in, int positions);

}  // namespace tessaly::alm
