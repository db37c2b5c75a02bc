#include "almgui/bonds/part1a_import.h"

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/holdings/investment_import.h"

namespace tessaly::alm {

namespace c = part1a_col;

void update_part1a_with_imported_data(FixedRateBonds& screen) {
    InvestmentImport how{import::ImportPart::P1A, import::InvestPart::Part1A, c::id, c::issuer, c::par, c::book,
                         c::maturity, c::coupon, c::yield};
    // A step bond keeps the coupon and yield its schedule starts from.
    how.keeps_rates = [&screen](int r) { return list_index(screen.grid().text(c::call_type, r), bond_tables().call_type_list) >= 6; };
    merge_imported_investments(screen, how);
}

}  // namespace tessaly::alm
