/*
 * Describes Part 1E once, as a LoanWriter, and hands that description to the shared loan functions
 * that save, print and rebuild.
 */
#include "almgui/business_loans/part1e_writer.h"

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/business_loans/loan_rules.h"

namespace tessaly::alm {

namespace {

// Built on first use and kept. The screen is given as a function, so it is looked up when needed,
// not when the description is built. `false` leaves out the maturity check, which is for
// individual loans.
const LoanWriter& writer() {
    static const LoanWriter w{
        .part = "Part 1E",
        .part_line = "In PART 1E -  PARAMETERS FOR FIXED-RATE MEMBER BUSINESS LOANS",
        .screen = [] { return static_cast<GridScreen*>(part1e_screen()); },
        .layout = &frmbls_layout(),
        .lines = {22, 23, 24, 25},
        .row_passes = fixed_loan_checks("first_offered", false),
        .complete_record = nullptr,
        .add_to_sums =
            [](LineSums& sums, const HoldingsRecord& record) {
                // A row without a line (stored as 21) adds to none.
                const FrmblsRecord r = frmbls_record(record);
                sums.add(r.line, r.balance, r.average_yield, r.rsf);
            },
    };
    return w;
}

}  // namespace

void save_pt_1e(const std::string& file_name, Integer& status) { save_loans(writer(), file_name, status); }

void save_pt_1e_for_print(const std::string& file_name, Integer& status) {
    save_loans_for_print(writer(), file_name, status);
}

void rebuild_totals_pt_1e() { rebuild_loan_lines(writer(), "frmbls.dat"); }

std::optional<LineSums> rebuilt_lines_pt_1e() { return rebuilt_loan_lines(writer(), "frmbls.dat"); }

// Runs the rebuild in memory for its reads alone and drops the sums. An unreadable file throws on
// the way.
void read_sources_pt_1e() {
    // The switches only where the rebuild will want them: a file to total.
    if (rebuilt_lines_pt_1e()) read_mbls_switches();
}

}  // namespace tessaly::alm
