#pragma once
// The conversions that bring the holdings files of Parts 1A (frbonds.dat),
// 1B (frmbs.dat), 1C (vrbonds.dat), 1D (vrmbs.dat) and 2 (borrow.dat) from
// the record layout of one data version to the next. Each reads the old file
// from `in` and writes the whole new file to `out` (built in memory; the step
// writes it only when every file of the step is complete).
//
// An old file that does not match its layout stops the conversion with a
// rt::RuntimeError, and the step then changes nothing: 62 when it ends before
// its count of records or table lines, 13 for a text where a number belongs,
// a record line too short or too long, a negative count or content after the
// last record, and holdings_code_out_of_range for a list code the new list
// has no place for. A record is never dropped or given a value it did not
// have, other than the ones a conversion adds.
#include <string_view>
#include <vector>

#include "almgui/backup/upgrade_conversions.h"

namespace tessaly::alm {

// The runtime's "Subscript out of range": a code outside a recoding table.
inline constexpr int holdings_code_out_of_range = 9;

// Part 1A: the book value (920), the row flag (936), the type of call 10 and
// 11 raised by one (1013). Step tables are copied.
void upgrade_frbonds_920(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frbonds_936(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frbonds_1013(rt::TextReader& in, UpgradeWriter& out);

// Part 1B: the book value (920), the CPR in place of the prepayment mode
// (930), the average life and the new field order (932), the row flag (936),
// the security types renumbered (1010).
void upgrade_frmbs_920(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frmbs_930(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frmbs_932(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frmbs_936(rt::TextReader& in, UpgradeWriter& out);
void upgrade_frmbs_1010(rt::TextReader& in, UpgradeWriter& out);

// Part 1C: the book value (920), the row flag (936), the investment types
// above 1 raised by two (1013). Cap tables are copied.
void upgrade_vrbonds_920(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrbonds_936(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrbonds_1013(rt::TextReader& in, UpgradeWriter& out);

// Part 1D: the book value (920), the CPR (930), index, coupon margin and
// average life (933), the row flag (936), types renumbered and the reset date
// moved (1010), the type "Inverse CMO-PT" made room for (1017).
void upgrade_vrmbs_920(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrmbs_930(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrmbs_933(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrmbs_936(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrmbs_1010(rt::TextReader& in, UpgradeWriter& out);
void upgrade_vrmbs_1017(rt::TextReader& in, UpgradeWriter& out);

// Part 2: loan types beyond the list cleared and the balloon terms added
// (1011), "SPMMA" kept and the annual prepay rate added (1012).
void upgrade_borrow_1011(rt::TextReader& in, UpgradeWriter& out);
void upgrade_borrow_1012(rt::TextReader& in, UpgradeWriter& out);

// Every conversion with the name the steps know it by, in step order.
struct NamedHoldingsUpgrade {
    std::string_view name;
    Conversion conversion;
};
const std::vector<NamedHoldingsUpgrade>& holdings_upgrades();

}  // namespace tessaly::alm
