/*
 * Describes Part 1G once, as a LoanWriter, and hands it to the shared loan functions that save,
 * print and rebuild.
 */
#include "almgui/business_loans/part1g_writer.h"

#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "almgui/business_loans/loan_rules.h"

namespace tessaly::alm {

namespace {

// Built on first use and kept. `true` turns on the maturity check, so a row with a matured term
// can pass its own checks and still leave a finding that makes the save refuse.
const LoanWriter& part1g_loan_writer() {
    static const LoanWriter w{
        .part = "Part 1G",
        .part_line = "In PART 1G -  PARAMETERS FOR INDIVIDUAL FIXED-RATE MEMBER BUSINESS LOANS",
        .screen = [] { return static_cast<GridScreen*>(part1g_screen()); },
        .layout = &ifrmbls_layout(),
        .lines = {22, 23, 24, 25},
        .feed = 2,
        .max_rows = individual_loan_rows,
        .row_passes = fixed_loan_checks("originated", true),
        .complete_record = nullptr,
        .add_to_sums =
            [](LineSums& sums, const HoldingsRecord& record) {
                // A row without a line (stored as 21) adds to none.
                const IfrmblsRecord r = ifrmbls_record(record);
                // The individual loan's rate goes where Part 1E passes its average yield.
                sums.add(r.line, r.balance, r.loan_rate, r.rsf);
            },
    };
    return w;
}

}  // namespace

void save_pt_1g(const std::string& file_name, Integer& status) { save_loans(part1g_loan_writer(), file_name, status); }

void save_pt_1g_for_print(const std::string& file_name, Integer& status) {
    save_loans_for_print(part1g_loan_writer(), file_name, status);
}

void rebuild_totals_pt_1g() { rebuild_loan_lines(part1g_loan_writer(), "ifrmbls.dat"); }

// Returns the sums without writing them, for callers that save them with other changes.
std::optional<LineSums> rebuilt_lines_pt_1g() { return rebuilt_loan_lines(part1g_loan_writer(), "ifrmbls.dat"); }

// Runs the rebuild for its reads alone; the sums are dropped.
void read_sources_pt_1g() {
    // The switches only where the rebuild will want them: a file to total.
    if (rebuilt_lines_pt_1g()) read_mbls_switches();
}

}  // namespace tessaly::alm
