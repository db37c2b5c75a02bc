/*
 * Derives the totals of the financial statement and writes it, one amount a line.
 * recompute_statement does the arithmetic; finance_with_totals runs it on a copy and reports a
 * total out of range, and update_finance_totals saves that result before it replaces the global
 * finance_amount. write_finance_plain stands apart: it writes the amounts as given, without
 * recomputing.
 */
#include "almgui/statement/finance_statement.h"

#include <cstdint>
#include <limits>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const statement_total_too_large_message =
    "A total of the financial statement is larger than the program can hold "
    "(2,147,483,647 thousand).\r\nThe financial statement was not saved.";

namespace {

using Sums = std::array<std::int64_t, 120>;

std::int64_t sum(const Sums& a, int first, int last) {
    std::int64_t total = 0;
    for (int line = first; line <= last; ++line) total += a[line];
    return total;
}

}  // namespace

void read_finance_statement() {
    auto in = common::open_data_file_in("finance.dat");
    finance_amount = read_finance_amounts(in);
}

bool recompute_statement(std::array<Long, 120>& amounts, LiabilitySubtotals liability) {
    Sums a{};
    for (int line = 1; line <= finance_line_count; ++line) a[line] = amounts[line];

    a[26] = sum(a, 2, 25);
    a[45] = sum(a, 27, 44);
    a[47] = a[26] + a[45] - a[46];
    a[58] = sum(a, 48, 57);
    a[68] = sum(a, 59, 67);
    a[69] = a[58] + a[68];
    a[77] = 0;
    a[78] = sum(a, 70, 77);
    if (liability == LiabilitySubtotals::FromTheirLines) {
        a[85] = sum(a, 81, 84);
        a[91] = sum(a, 86, 90);
        a[97] = sum(a, 92, 96);
        a[104] = sum(a, 98, 103);
        a[114] = sum(a, 112, 113);
        a[118] = sum(a, 115, 117);
    }
    a[111] = sum(a, 105, 110);
    const std::int64_t total = a[85] + a[91] + a[97] + a[104] + a[111] + a[114] + a[118];
    a[77] = total - a[1] - a[47] - a[69] - a[78] - a[79];
    a[78] = a[78] + a[77];
    a[80] = total;
    a[119] = total;

    // The sums are kept in 64 bits so that a value beyond a Long shows here. All lines are checked
    // before one is copied, so a false result leaves amounts as it was.
    for (int line = 1; line <= finance_line_count; ++line)
        if (a[line] > std::numeric_limits<Long>::max() || a[line] < std::numeric_limits<Long>::min()) return false;
    for (int line = 1; line <= finance_line_count; ++line) amounts[line] = static_cast<Long>(a[line]);
    return true;
}

std::optional<std::array<Long, 120>> finance_with_totals(const std::array<Long, 120>& amounts) {
    std::array<Long, 120> out = amounts;
    if (!recompute_statement(out, LiabilitySubtotals::AsTheyStand)) {
        dialogs::msgbox(statement_total_too_large_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation);
        return std::nullopt;
    }
    return out;
}

void write_finance_statement(rt::TextWriter& out, const std::array<Long, 120>& amounts) {
    for (int line = 1; line <= finance_line_count; ++line) out.print(amounts[line]).end_line();
}

bool update_finance_totals() {
    const std::optional<std::array<Long, 120>> amounts = finance_with_totals(finance_amount);
    if (!amounts) return false;
    auto out = common::open_data_file_out("finance.dat");
    write_finance_statement(out, *amounts);
    out.close();
    // Reached once the file is closed; an exception before that leaves finance_amount unchanged.
    finance_amount = *amounts;
    return true;
}

void write_finance_plain(const std::string& file_name, const std::array<std::int64_t, 120>& amounts) {
    // The whole array is checked before the file is opened, so an overflow leaves the file alone.
    for (int line = 1; line <= finance_line_count; ++line) {
        const std::int64_t v = amounts[static_cast<size_t>(line)];
        if (v > std::numeric_limits<Long>::max() || v < std::numeric_limits<Long>::min())
            throw rt::RuntimeError(6, "line " + std::to_string(line) + " of the financial statement (" +
                                          std::to_string(v) + ")");
    }
    auto out = common::open_data_file_out(file_name);
    for (int line = 1; line <= finance_line_count; ++line) out.write_line(std::to_string(amounts[static_cast<size_t>(line)]));
    out.close();
}

// ---- Asterisk marks --------------------------------------------------------

bool IsAsteriskLine(double line) {
    auto in = [line](double first, double last) { return line >= first && line <= last; };
    if (in(7, 15) || in(27, 36) || in(55, 57) || in(64, 67)) return true;
    return line == 16 && !bank_edition;
}

bool Is2AsteriskLine(double line) { return line >= 72 && line <= 75; }

}  // namespace tessaly::alm
