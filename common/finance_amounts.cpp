/*
 * Fills amounts 1 to 119 from consecutive strict reads, leaving slot 0 at its initial zero.
 */
#include "common/finance_amounts.h"

namespace tessaly::common {

std::array<rt::Long, 120> read_finance_amounts(rt::TextReader& in) {
    std::array<rt::Long, 120> amounts{};
    for (int line = 1; line <= finance_amount_count; ++line) amounts[line] = in.long_strict();
    return amounts;
}

}  // namespace tessaly::common
