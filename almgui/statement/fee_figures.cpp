/*
 * Reads flag and value pairs row by row into a zeroed table; positions is clamped to 1..6, so
 * figures beyond it stay false and 0.
 */
#include "almgui/statement/fee_figures.h"

#include <algorithm>

namespace tessaly::alm {

FeeFigureRows read_fee_figures(rt::TextReader& in, int positions) {
    positions = std::clamp(positions, 1, fee_max_positions);
    FeeFigureRows rows{};
    for (int r = 1; r <= fee_row_count; ++r)
        for (int p = 1; p <= positions; ++p) {
            FeeFigure& f = rows[static_cast<size_t>(r)][static_cast<size_t>(p)];
            f.dollars = in.long_strict() != 0;
            f.value = in.single_strict();
        }
    return rows;
}

}  // namespace tessaly::alm
