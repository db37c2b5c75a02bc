#pragma once
// The 119-line financial statement: finance.dat, its totals and balancing
// line, the rebuild of lines fed by closed Part 1 screens, and the asterisk
// marks of the statement rows.
//
// Amounts are whole thousands held as 32-bit numbers in finance_amount; the
// totals are summed in 64 bits and a total that does not fit 32 bits is refused
// with a message instead of wrapping into a wrong statement.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "almgui/core/part1_rebuild.h"
#include "almgui/core/program_state.h"
#include "common/finance_amounts.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// Reads the 119 amounts of finance.dat (placed by data_location) into
// finance_amount. Throws rt::RuntimeError when the file is missing (53), short
// (62) or holds a value that is not a whole number in range (13, 6); then
// finance_amount is left as it was.
void read_finance_statement();

// Recomputes the totals and the balancing line 77 of finance_amount and writes
// finance.dat in the print form (" 123 " per line). Lines 85, 91, 97, 104, 114
// and 118 are taken as they stand. Returns false, after telling the user, when a
// total would not fit 32 bits: then neither finance_amount nor the file changes.
// Throws rt::RuntimeError when the file cannot be written (the old file stays).
bool update_finance_totals();

// The two steps of update_finance_totals, for saves that write the statement
// together with other files: the amounts with their totals and balancing line
// recomputed (nullopt, after the message, when a total would not fit), and the
// 119 lines of finance.dat into an open writer.
std::optional<std::array<Long, 120>> finance_with_totals(const std::array<Long, 120>& amounts);
void write_finance_statement(rt::TextWriter& out, const std::array<Long, 120>& amounts);

// How the recompute treats the liability subtotals 85, 91, 97, 104, 114 and
// 118: as they stand (the statement screens), or summed from their detail
// lines like every other subtotal (the data-processor download).
enum class LiabilitySubtotals { AsTheyStand, FromTheirLines };

// The recompute behind update_finance_totals, on any statement: every subtotal
// from its lines, line 77 balancing assets against liabilities and capital,
// lines 80 and 119 the totals. Returns false when a total would not fit 32
// bits; then `amounts` is left as it was.
bool recompute_statement(std::array<Long, 120>& amounts, LiabilitySubtotals liability);

// The 119 amounts of a finance.dat (common/finance_amounts.h); errors as
// read_finance_statement.
using common::read_finance_amounts;

// The second number form of finance.dat, written by the Part 4 screen: one
// value per line, "########0" (no blanks, "-" before a negative value), every
// digit exact. amounts[1..119] are the screen's amounts. An amount outside the
// 32-bit range of the statement throws rt::RuntimeError 6 (naming its line)
// before anything is written, so the file the readers refuse is never made.
void write_finance_plain(const std::string& file_name, const std::array<std::int64_t, 120>& amounts);

// The message shown when a statement total would not fit.
extern const char* const statement_total_too_large_message;

// ---- Asterisk marks --------------------------------------------------------
// "*": lines 7-15, 16 in the credit-union edition only, 27-36, 55-57, 64-67.
bool IsAsteriskLine(double line);
// "**": lines 72-75 (the other earning assets).
bool Is2AsteriskLine(double line);

}  // namespace tessaly::alm
