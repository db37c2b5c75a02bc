#pragma once
// The reader of the 119 amounts of a scenario's finance.dat, which Ostrina's
// balance-sheet transfer reads too. Palvera's statement model (totals, writers,
// the rebuilds) stays in almgui/statement/finance_statement.h.
#include <array>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

inline constexpr int finance_amount_count = 119;

// amounts[1..119], one whole number each, in either number form of the file
// (" 123 " or "123"); [0] is unused. Throws rt::RuntimeError naming the file
// and the line: 62 when the file is short, 13 for a value that is not a whole
// number (never read as 0, so a damaged file cannot silently zero a line), 6
// for one beyond 32 bits.
std::array<rt::Long, 120> read_finance_amounts(rt::TextReader& in);

}  // namespace tessaly::common
